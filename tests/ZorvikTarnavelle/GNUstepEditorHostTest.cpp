// The macOS deliverable's editor as a Mac DAW shows it, through the bundle built against GNUstep:
// loaded through its entry points, its view attached to an NSView of a window (under Xvfb) and
// driven with AppKit events. The host's edits are checked as a strict host checks them (every
// performEdit inside its parameter's beginEdit/endEdit, nothing left open), and the window's
// picture against the back buffer of the same plug-in drawn in this process (the macOS flavour,
// its editor on a stand-in port that reads the tree's images).
//
// One program for the suite, one X server: ctest runs it once under xvfb-run.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "EchoEditorScenario.h"
#include "FakeMacPort.h"
#include "IFx/Mac/IGraphicsMac.h"
#include "IFx/Mac/MacBundle.h"
#include "PluginDriver.h"
#include "ZorvikTarnavelle/ParamIndex.h"
#include "ZorvikTarnavelle/ZorvikTarnavelleEditor.h"
#include "platform/lice/LICE_SysBitmap.h"
#include "pluginterfaces/gui/iplugview.h"
#include "tests/tools/HostTestSupport.h"
#include "tools/vst3host/CocoaHost.h"
#include "tools/vst3host/Module.h"
#include "tools/hostkit/Picture.h"
#include "tools/vst3host/PluginInstance.h"
#include "tools/vst3host/Renderer.h"

// The in-process plug-in's editor: IGraphicsMac on a stand-in port that finds the bundle's
// images in the tree, so this process draws what the bundle's editor draws.
IGraphics* CreateEditorObject(IFxBase* plug, int32_t width, int32_t height, int32_t frameRate)
{
  static FakeMacPort port = [] {
    FakeMacPort p;
    p.bundlePaths[kMacBundleIdentifier] = ZT_ZORVIK_IMAGE_DIR;
    for (const auto& image : ZorvikTarnavelleEditor::kImages)
    {
      const std::string file = std::filesystem::path(image.name).filename().string();
      p.resourcePaths[std::filesystem::path(file).stem().string()] =
          std::string(ZT_ZORVIK_IMAGE_DIR) + "/" + file;
    }
    return p;
  }();
  auto* editor = new IGraphicsMac(plug, width, height, frameRate, port);
  editor->SetBundleIdentifier(kMacBundleIdentifier);
  return editor;
}

namespace {

using namespace Steinberg;
using hostkit::Picture;
using vst3host::CocoaEditorWindow;
using vst3host::ComponentHandler;
using vst3host::Module;
using vst3host::PluginInstance;
using zorvik_test::Change;

constexpr int32_t kWidth = ZorvikTarnavelleEditor::kWidth;
constexpr int32_t kHeight = ZorvikTarnavelleEditor::kHeight;
// Long enough for several ticks of the editor's timer (25 a second) and the redraws they ask for.
constexpr double kRedrawSeconds = 0.2;
// How long the editor may take to finish what the host waits for (a redraw, a gesture that
// closes on a pause), looked at every kSettleStep; on a loaded machine too.
constexpr double kSettleSeconds = 3.0;
constexpr double kSettleStep = 0.05;
constexpr double kWheelStep = 0.01;     // one notch without modifier keys
constexpr double kHalfBar = 6.0 / 7.0;  // "1/2 bar" of the eight sync choices
// Cutoff keeps whole hertz: its normalised value moves by less than this per hertz above 300 Hz.
constexpr double kOneHertz = 3e-4;

// A view point (x, H - y) is editor pixel (x - 2, y - 3): the editor's own offsets. The host
// aims at view points measured from the top left.
int ViewX(int32_t editorX) { return editorX + 2; }
int ViewY(int32_t editorY) { return editorY + 3; }

std::string Kinds(const std::vector<ComponentHandler::Edit>& edits)
{
  std::string k;
  for (const auto& e : edits) k += e.kind;
  return k;
}

// Empty when every performEdit lies inside a beginEdit/endEdit of its parameter and every edit
// begun has ended; else what is wrong.
std::string Unbalanced(const std::vector<ComponentHandler::Edit>& edits)
{
  std::map<Vst::ParamID, bool> open;
  for (size_t i = 0; i < edits.size(); ++i)
  {
    const auto& e = edits[i];
    const std::string at = " (edit " + std::to_string(i) + ", id " + std::to_string(e.id) + ")";
    if (e.kind == 'b' && open[e.id]) return "beginEdit inside an edit" + at;
    if (e.kind != 'b' && !open[e.id]) return std::string(1, e.kind) + " outside an edit" + at;
    open[e.id] = e.kind != 'e';
  }
  for (const auto& o : open)
    if (o.second) return "edit of id " + std::to_string(o.first) + " left open";
  return "";
}

class GNUstepEditor : public zorvik_test::PluginDriver
{
protected:
  void SetUp() override
  {
    PluginDriver::SetUp();  // the in-process instance: the picture's reference
    if (HasFatalFailure()) return;
    Setup(48000.0, 512);
    std::string error;
    module = Module::load(ZT_ZORVIK_BUNDLE, hostLog, error);
    ASSERT_NE(module, nullptr) << error;
    const auto classes = module->classes();
    ASSERT_EQ(classes.size(), 1u);
    instance = PluginInstance::create(module, classes[0].cid, error);
    ASSERT_NE(instance, nullptr) << error;
  }

  void TearDown() override
  {
    window.reset();
    instance.reset();
    module.reset();
    EXPECT_TRUE(hostLog.clean()) << "protocol violations:\n"
                                 << vst3host::testing::joined(hostLog.violations());
    PluginDriver::TearDown();
  }

  void OpenEditor()
  {
    std::string error;
    window = CocoaEditorWindow::open(instance->controller(), error);
    ASSERT_NE(window, nullptr) << error;
    CocoaEditorWindow::run(kRedrawSeconds);
  }

  // Host automation, as a DAW plays it: to the bundle and to the in-process reference.
  void Automate(const std::vector<vst3host::ParamSetting>& values)
  {
    std::string error;
    ASSERT_TRUE(vst3host::applyParameters(*instance, values, error)) << error;
    std::vector<Change> changes;
    for (const auto& v : values) changes.push_back({v.id, v.value});
    Process(64, changes);
  }

  // Input at an editor pixel.
  void Press(int32_t x, int32_t y) { window->press(ViewX(x), ViewY(y)); }
  void Drag(int32_t x, int32_t y) { window->drag(ViewX(x), ViewY(y)); }
  void Release(int32_t x, int32_t y) { window->release(ViewX(x), ViewY(y)); }
  void Click(int32_t x, int32_t y)
  {
    Press(x, y);
    Release(x, y);
  }

  // A click at an editor pixel as the action of CocoaEditorWindow::withMenu.
  struct ClickAt
  {
    GNUstepEditor* test;
    int32_t x, y;
    static void Run(void* context)
    {
      auto* at = static_cast<ClickAt*>(context);
      at->test->Click(at->x, at->y);
    }
  };

  std::vector<ComponentHandler::Edit> Edits() { return instance->handler().edits(); }

  // Runs the event loop until no edit is open (a wheel gesture closes on a pause of the editor's
  // own choosing), at most kSettleSeconds.
  void SettleEdits()
  {
    for (double waited = 0.0; waited < kSettleSeconds; waited += kSettleStep)
    {
      const std::string why = Unbalanced(Edits());
      if (why.find("left open") == std::string::npos) return;
      CocoaEditorWindow::run(kSettleStep);
    }
  }
  double Value(Vst::ParamID id) { return instance->getParamNormalized(id); }

  // Pixels of the window's picture that differ from the back buffer of the reference (`plugin`
  // unless another is given), once the editor's timer has had its chance to redraw (looked at
  // until they agree, at most kSettleSeconds). The picture is kept in `p`, the differing pixels
  // in `where` when given.
  int DifferencesOnScreen(Picture& p, std::string& first, ZorvikTarnavelle* reference = nullptr,
                          std::vector<std::pair<int32_t, int32_t>>* where = nullptr)
  {
    int differences = -1;
    for (double waited = 0.0; waited < kSettleSeconds; waited += kSettleStep)
    {
      if (!window->capture(p)) return -1;
      differences = DifferencesFromTheBackBuffer(p, first, reference, where);
      if (differences == 0) break;
      CocoaEditorWindow::run(kSettleStep);
    }
    return differences;
  }

  // Pixels of the picture that differ from the reference's back buffer, drawn whole.
  int DifferencesFromTheBackBuffer(const Picture& p, std::string& first,
                                   ZorvikTarnavelle* reference = nullptr,
                                   std::vector<std::pair<int32_t, int32_t>>* where = nullptr)
  {
    if (where) where->clear();
    IGraphics* gui = (reference ? reference : plugin)->GetGUI();
    gui->PaintRect(IRECT(0, 0, kWidth, kHeight));
    LICE_SysBitmap* bb = gui->BackBuffer();
    int differences = 0;
    for (int y = 0; y < kHeight; ++y)
    {
      for (int x = 0; x < kWidth; ++x)
      {
        const LICE_pixel px = bb->getBits()[y * bb->getRowSpan() + x];
        const uint32_t expected = (static_cast<uint32_t>(LICE_GETR(px)) << 16) |
                                  (static_cast<uint32_t>(LICE_GETG(px)) << 8) | LICE_GETB(px);
        if (p.at(x, y) == expected) continue;
        if (where) where->emplace_back(x, y);
        if (differences++ == 0)
        {
          char text[96];
          std::snprintf(text, sizeof text, "(%d, %d): shown %06X, back buffer %06X", x, y,
                        static_cast<unsigned>(p.at(x, y)), static_cast<unsigned>(expected));
          first = text;
        }
      }
    }
    return differences;
  }

  void Save(const Picture& p, const char* name)
  {
    std::string error;
    EXPECT_TRUE(hostkit::writePng(std::string(ZT_SCREENSHOT_DIR) + "/" + name, p, error)) << error;
  }

  hostkit::CallLog hostLog;
  std::shared_ptr<Module> module;
  std::unique_ptr<PluginInstance> instance;
  std::unique_ptr<CocoaEditorWindow> window;
};

TEST_F(GNUstepEditor, ViewTakesAnNSViewOfSixFortyByFiveTwentyFourPoints)
{
  IPlugView* view = instance->controller()->createView(Vst::ViewType::kEditor);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeNSView), kResultOk);
  EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeHIView), kResultOk);
  EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeHWND), kResultFalse);
  ViewRect size;
  ASSERT_EQ(view->getSize(&size), kResultOk);
  EXPECT_EQ(size.getWidth(), kWidth);
  EXPECT_EQ(size.getHeight(), kHeight);
  EXPECT_EQ(view->release(), 0u);
}

// What the window shows is the editor's back buffer, pixel for pixel: at the defaults, and after
// host automation has moved knobs, synced an LFO (its rate knob greyed, its display hidden) and
// changed the texts.
TEST_F(GNUstepEditor, ThePictureEqualsTheEditorsBackBuffer)
{
  OpenEditor();
  Picture p;
  ASSERT_TRUE(window->capture(p));
  ASSERT_EQ(p.width, kWidth);
  ASSERT_EQ(p.height, kHeight);
  std::string first;
  EXPECT_EQ(DifferencesOnScreen(p, first), 0) << "first at " << first;
  Save(p, "gnustep-editor.png");

  Automate({{kParamCutoff, 0.55},
            {kParamResonance, 0.6},
            {kParamCutoffEnvAmount, 0.75},
            {kParamCutoffLfoAmount, 0.4},
            {kParamResonanceLfoSync, kHalfBar}});
  EXPECT_EQ(DifferencesOnScreen(p, first), 0) << "first at " << first;
  Save(p, "gnustep-editor-automated.png");
}

// Every one of the 31 controls, as a user meets it: a press with a drag upwards, a wheel notch
// and a double click. Each answers with edits of its own parameter only, every performEdit
// inside a beginEdit/endEdit, nothing left open; knobs and faders move, switches step, a double
// click restores the default. The displays, the shade over them and the version label change
// nothing.
TEST_F(GNUstepEditor, EveryControlAnswersPressDragWheelAndDoubleClickWithBalancedEdits)
{
  OpenEditor();
  enum Kind
  {
    kKnob,     // drags and wheel turns move it; a double click restores the default
    kFader,    // the same (a press puts the handle under the mouse)
    kSwitch,   // every press steps it; the wheel does nothing
    kCaption,  // a press or a double click opens the division menu (another test)
    kDisplay,  // shows its parameter; a double click restores the default
    kInert,    // no parameter
  };
  struct Case
  {
    int index;
    const char* name;
    int param;
    int32_t x, y;  // editor pixels: the control's middle (a fader's handle at its default)
    Kind kind;
  };
  const Case cases[] = {
      {1, "Cutoff", kParamCutoff, 121, 124, kKnob},
      {2, "Resonance", kParamResonance, 520, 124, kKnob},
      {3, "Cutoff Env Amount", kParamCutoffEnvAmount, 218, 134, kFader},
      {4, "Cutoff LFO Amount", kParamCutoffLfoAmount, 254, 191, kFader},
      {5, "Resonance Env Amount", kParamResonanceEnvAmount, 389, 134, kFader},
      {6, "Resonance LFO Amount", kParamResonanceLfoAmount, 425, 191, kFader},
      {7, "Cutoff Attack", kParamCutoffAttack, 44, 433, kKnob},
      {8, "Cutoff Release", kParamCutoffRelease, 105, 433, kKnob},
      {9, "Cutoff LFO waveform", kParamCutoffLfoWaveform, 185, 433, kKnob},
      {10, "Cutoff LFO Freq", kParamCutoffLfoFreq, 246, 433, kKnob},
      {11, "Resonance Attack", kParamResonanceAttack, 391, 433, kKnob},
      {12, "Resonance Release", kParamResonanceRelease, 452, 433, kKnob},
      {13, "Resonanace LFO waveform", kParamResonanceLfoWaveform, 530, 433, kKnob},
      {14, "Resonance LFO Freq", kParamResonanceLfoFreq, 591, 433, kKnob},
      {15, "Filter Type", kParamFilterType, 320, 433, kKnob},
      {16, "Filter Slope", kParamFilterSlope, 308, 392, kSwitch},
      {17, "Analog saturation", kParamAnalogSaturation, 446, 497, kSwitch},
      {18, "Analog hiss", kParamAnalogHiss, 564, 497, kSwitch},
      {19, "Cutoff LFO sync", kParamCutoffLfoSync, 236, 357, kCaption},
      {20, "Resonance LFO sync", kParamResonanceLfoSync, 581, 357, kCaption},
      {21, "Cutoff Attack display", kParamCutoffAttack, 45, 326, kDisplay},
      {22, "Cutoff Release display", kParamCutoffRelease, 107, 326, kDisplay},
      {23, "Cutoff LFO waveform display", kParamCutoffLfoWaveform, 184, 326, kDisplay},
      {24, "Cutoff LFO Freq display", kParamCutoffLfoFreq, 244, 326, kDisplay},
      {25, "Filter Type display", kParamFilterType, 319, 326, kDisplay},
      {26, "Resonance Attack display", kParamResonanceAttack, 393, 326, kDisplay},
      {27, "Resonance Release display", kParamResonanceRelease, 452, 326, kDisplay},
      {28, "Resonanace LFO waveform display", kParamResonanceLfoWaveform, 529, 326, kDisplay},
      {29, "Resonance LFO Freq display", kParamResonanceLfoFreq, 589, 326, kDisplay},
      {30, "shade over the displays", -1, 320, 283, kInert},
      {31, "version label", -1, 77, 508, kInert},
  };
  ASSERT_EQ(std::size(cases), 31u);
  constexpr int32_t kDragPixels = 40;  // enough for a step of the four-choice knobs

  // Where to aim: a fader takes the mouse on its handle only, which follows its value (the
  // 38-pixel handle on a 152-pixel track from y 58).
  auto aimY = [&](const Case& c) {
    if (c.kind != kFader) return c.y;
    constexpr int32_t kTrackTop = 58, kTrack = 152, kHandle = 38;
    const double v = Value(static_cast<Vst::ParamID>(c.param));
    return static_cast<int32_t>(kTrackTop + (1.0 - v) * (kTrack - kHandle) + kHandle / 2);
  };
  // A performed value against the parameter's, which keeps its own steps (whole hertz, whole
  // percent, choices).
  constexpr double kStepTolerance = 0.02;

  // Every edit is of the control's parameter and balanced; returns the performed values.
  auto check = [&](const Case& c, const char* gesture) {
    SCOPED_TRACE(gesture);
    const auto edits = Edits();
    std::vector<double> performed;
    for (const auto& e : edits)
    {
      EXPECT_EQ(static_cast<int>(e.id), c.param) << Kinds(edits);
      if (e.kind == 'p') performed.push_back(e.value);
    }
    EXPECT_EQ(Unbalanced(edits), "") << Kinds(edits);
    instance->handler().clearEdits();
    return performed;
  };

  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    const Vst::ParamID id = static_cast<Vst::ParamID>(c.param);
    const double before = c.param >= 0 ? Value(id) : 0.0;
    instance->handler().clearEdits();

    // Press and drag up (switches: a click).
    if (c.kind != kCaption)
    {
      Press(c.x, c.y);
      if (c.kind == kKnob || c.kind == kFader) Drag(c.x, c.y - kDragPixels);
      Release(c.x, c.y - (c.kind == kKnob || c.kind == kFader ? kDragPixels : 0));
      const auto performed = check(c, "press");
      if (c.kind == kKnob || c.kind == kFader || c.kind == kSwitch)
      {
        ASSERT_FALSE(performed.empty());
        EXPECT_NE(Value(id), before);
        EXPECT_NEAR(performed.back(), Value(id), kStepTolerance);
      }
      else
      {
        EXPECT_TRUE(performed.empty());
        if (c.param >= 0)
        {
          EXPECT_EQ(Value(id), before);
        }
      }
    }

    // One wheel notch: knobs and faders move by a hundredth of their range.
    const double beforeWheel = c.param >= 0 ? Value(id) : 0.0;
    window->wheel(ViewX(c.x), ViewY(aimY(c)), 1.0);
    SettleEdits();
    const auto wheeled = check(c, "wheel");
    if (c.kind == kKnob || c.kind == kFader)
    {
      ASSERT_EQ(wheeled.size(), 1u);
      EXPECT_NEAR(wheeled[0], std::min(1.0, beforeWheel + kWheelStep), kStepTolerance);
    }
    else
    {
      EXPECT_TRUE(wheeled.empty());
    }

    // A double click: the second press restores the default (a switch steps once more).
    if (c.kind != kCaption)
    {
      window->doubleClick(ViewX(c.x), ViewY(aimY(c)));
      const auto performed = check(c, "double click");
      if (c.kind == kKnob || c.kind == kDisplay)
      {
        ASSERT_FALSE(performed.empty());
        EXPECT_NEAR(performed.back(), Value(id), kStepTolerance);
      }
      if (c.kind == kInert)
      {
        EXPECT_TRUE(performed.empty());
      }
    }
  }
}

// Three wheel notches in a row move the Cutoff knob by three hundredths and a double click
// restores its default: hosts see every performEdit inside a beginEdit/endEdit (a wheel gesture
// may stay open while notches keep coming, and closes on a pause).
TEST_F(GNUstepEditor, ThreeWheelNotchesAndADoubleClickAreBalancedEdits)
{
  OpenEditor();
  const double v0 = Value(kParamCutoff);
  instance->handler().clearEdits();
  for (int notch = 0; notch < 3; ++notch) window->wheel(ViewX(121), ViewY(124), 1.0);
  SettleEdits();
  auto edits = Edits();
  EXPECT_EQ(Unbalanced(edits), "") << Kinds(edits);
  ASSERT_FALSE(edits.empty());
  EXPECT_EQ(std::count_if(edits.begin(), edits.end(), [](const auto& e) { return e.kind == 'p'; }),
            3);
  EXPECT_NEAR(Value(kParamCutoff), v0 + 3 * kWheelStep, kOneHertz);

  instance->handler().clearEdits();
  window->doubleClick(ViewX(121), ViewY(124));
  edits = Edits();
  EXPECT_EQ(Unbalanced(edits), "") << Kinds(edits);
  EXPECT_NEAR(Value(kParamCutoff), v0, kOneHertz);
  instance->handler().clearEdits();
}

// A drag cut short by the host removing the view ends its edit; the editor opens again and
// takes the next drag.
TEST_F(GNUstepEditor, ADragCutByRemovedEndsItsEdit)
{
  OpenEditor();
  instance->handler().clearEdits();
  Press(121, 124);
  Drag(121, 104);
  EXPECT_EQ(Unbalanced(Edits()), "edit of id 0 left open");
  window->detach();
  EXPECT_EQ(Unbalanced(Edits()), "");
  EXPECT_EQ(Edits().back().kind, 'e');
  window.reset();

  OpenEditor();
  instance->handler().clearEdits();
  Press(121, 124);
  Drag(121, 104);
  Release(121, 104);
  EXPECT_EQ(Unbalanced(Edits()), "");
  EXPECT_EQ(Kinds(Edits()), "bppe");
}

// Open and close twice, and once with the host taking the plug-in's view out of its own view
// before removed(), as some hosts do: each time the editor comes back whole and the host's view
// is left empty.
TEST_F(GNUstepEditor, OpensAndClosesAgainAlsoWhenTheHostRemovesTheViewFirst)
{
  for (int round = 0; round < 3; ++round)
  {
    SCOPED_TRACE(round);
    OpenEditor();
    EXPECT_EQ(window->editorSubviewCount(), 1);
    Picture p;
    std::string first;
    EXPECT_EQ(DifferencesOnScreen(p, first), 0) << "first at " << first;
    if (round == 2)
    {
      window->removeEditorSubviews();
      EXPECT_EQ(window->editorSubviewCount(), 0);
      CocoaEditorWindow::run(kRedrawSeconds);  // the editor's timer is gone with its view
    }
    window->detach();
    EXPECT_EQ(window->editorSubviewCount(), 0);
    window.reset();
  }
  // Still an editor: a click on a switch is an edit.
  OpenEditor();
  instance->handler().clearEdits();
  Click(446, 497);
  EXPECT_EQ(Kinds(Edits()), "bpe");
}

// --- Stale values echoed to the controller -----------------------------------------------------

// A host echoes a switch's or choice's older value to the controller (EchoEditorScenario.h): the
// controller reads it back, and after every moment of the song the window shows, pixel for pixel,
// the back buffer of the in-process plug-in that played the same song without the echoes: the
// display, selector, switch or sync caption of what is played, an LFO's rate knob greyed and its
// speed display hidden only while it plays synced.
TEST_F(GNUstepEditor, AStaleValueEchoedToTheControllerIsNeverShown)
{
  using namespace echo_editor;
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    // Each case on a new instance of the bundle with its editor open, and a new reference.
    window.reset();
    std::string error;
    instance = PluginInstance::create(module, module->classes()[0].cid, error);
    ASSERT_NE(instance, nullptr) << error;
    ZorvikTarnavelle* reference = Create();
    ASSERT_NE(reference, nullptr);
    Setup(kSampleRate, kBlock, Vst::kSample64, reference);
    OpenEditor();
    Track track(*instance);
    ASSERT_TRUE(track.Start(error)) << error;
    for (int32_t m = 0; m < kMomentCount; ++m)
    {
      SCOPED_TRACE(kMomentNames[m]);
      const auto moment = static_cast<Moment>(m);
      if (moment == kEchoed)
      {
        for (const double v : Echoes(c)) EXPECT_TRUE(instance->setParamNormalized(c.id, v));
      }
      if (moment == kReactivated)
      {
        EXPECT_TRUE(track.Reactivate(error)) << error;
        EXPECT_EQ(reference->setActive(false), kResultOk);
        EXPECT_EQ(reference->setActive(true), kResultOk);
      }
      for (const auto& block : BlocksAt(c, moment))
      {
        const Vst::ProcessContext context = ContextAt(track.blocks());
        EXPECT_TRUE(track.Play(block));
        std::vector<Change> changes;
        for (const auto& point : block) changes.push_back({point.id, point.value});
        Process(kBlock, changes, &context, reference);
      }
      if (moment >= kEchoed)
      {
        EXPECT_EQ(instance->paramText(c.id, Value(c.id)), ParamOf(c).texts[c.from])
            << "the controller reads back the echo";
      }
      CocoaEditorWindow::run(kRedrawSeconds);  // the editor's timer redraws what it will
      Picture p;
      std::string first;
      std::vector<std::pair<int32_t, int32_t>> where;
      EXPECT_EQ(DifferencesOnScreen(p, first, reference, &where), 0)
          << "first at " << first << "; in " << WhereTheyLie(where);
    }
  }
}

// --- The sync captions' menus ------------------------------------------------------------------

// Each LFO's sync caption opens the menu of the eight divisions; the
// choice "1/2 bar" is one edit inside the press's gesture, and a dismissed menu changes nothing.
TEST_F(GNUstepEditor, TheSyncCaptionsMenusSetHalfABar)
{
  OpenEditor();
  struct Case
  {
    const char* name;
    Vst::ParamID param;
    int32_t x, y;  // the caption's middle (5 pixels high)
  };
  const Case cases[] = {{"Cutoff LFO sync", kParamCutoffLfoSync, 236, 357},
                        {"Resonance LFO sync", kParamResonanceLfoSync, 581, 357}};
  const std::vector<std::string> kDivisions = {"No Sync", "16th",    "8th",     "8th dot",
                                               "4th",     "4th dot", "1/2 bar", "1 bar"};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    ClickAt at{this, c.x, c.y};
    instance->handler().clearEdits();
    EXPECT_EQ(window->withMenu("", &ClickAt::Run, &at), kDivisions) << "dismissed";
    EXPECT_EQ(Kinds(Edits()), "be");
    EXPECT_EQ(Value(c.param), 0.0);

    instance->handler().clearEdits();
    EXPECT_EQ(window->withMenu("1/2 bar", &ClickAt::Run, &at), kDivisions);
    const auto edits = Edits();
    ASSERT_EQ(Kinds(edits), "bpe");
    EXPECT_EQ(edits[1].id, c.param);
    EXPECT_NEAR(edits[1].value, kHalfBar, 1e-12);
    EXPECT_NEAR(Value(c.param), kHalfBar, 1e-12);
    EXPECT_EQ(instance->paramText(c.param, Value(c.param)), "1/2 bar");
  }
}

// --- The value field ---------------------------------------------------------------------------

// The middle of the Cutoff value text below its knob.
constexpr int32_t kCutoffTextX = 121, kCutoffTextY = 218;
constexpr unsigned short kReturnKeyCode = 36;

// Typing 500 into the Cutoff field and pressing Return sets 500 Hz, one edit of its own after
// the press's; letters cannot be typed, so a text of letters leaves the value as it was.
TEST_F(GNUstepEditor, TypedValuesAreOneEditOfTheirOwnAndRefusedTextChangesNothing)
{
  OpenEditor();
  instance->handler().clearEdits();
  Click(kCutoffTextX, kCutoffTextY);
  ASSERT_EQ(window->editorSubviewCount(), 1);
  EXPECT_EQ(Kinds(Edits()), "be") << "the press's own edit";
  window->key("5");
  window->key("0");
  window->key("0");
  window->key("\r", kReturnKeyCode);
  const auto edits = Edits();
  ASSERT_EQ(Kinds(edits), "bebpe");
  EXPECT_NEAR(edits[3].value, zorvik_test::CutoffNormalized(500.0), 1e-12);
  EXPECT_NEAR(Value(kParamCutoff), zorvik_test::CutoffNormalized(500.0), kOneHertz);
  EXPECT_EQ(instance->paramText(kParamCutoff, Value(kParamCutoff)), "500");

  instance->handler().clearEdits();
  const double before = Value(kParamCutoff);
  Click(kCutoffTextX, kCutoffTextY);
  for (const char* letter : {"k", "H", "z"}) window->key(letter);
  window->key("\r", kReturnKeyCode);
  EXPECT_EQ(Value(kParamCutoff), before);
  EXPECT_EQ(Unbalanced(Edits()), "");
}

// The host closes the editor while the field is open: nothing typed is applied, and the next
// editor takes a new field.
TEST_F(GNUstepEditor, ClosingWithTheFieldOpenAppliesNothing)
{
  OpenEditor();
  const double before = Value(kParamCutoff);
  Click(kCutoffTextX, kCutoffTextY);
  window->key("7");
  window->key("0");
  instance->handler().clearEdits();
  window.reset();
  EXPECT_EQ(Kinds(Edits()), "");
  EXPECT_EQ(Value(kParamCutoff), before);

  OpenEditor();
  Click(kCutoffTextX, kCutoffTextY);
  window->key("3");
  window->key("0");
  window->key("0");
  window->key("\r", kReturnKeyCode);
  EXPECT_NEAR(Value(kParamCutoff), zorvik_test::CutoffNormalized(300.0), kOneHertz);
}

}  // namespace
