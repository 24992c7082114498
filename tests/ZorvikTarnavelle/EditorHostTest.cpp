// The Windows DLL's editor on screen, driven as a DAW drives it (under Wine, on a real window):
// the view's window type and size at the display's dots per inch, attaching to and removing from
// a host window (twice, and with two instances), mouse gestures posted to the editor window in
// window pixels and the edits the host's component handler receives (wheel notches and double
// clicks as edits of their own, drags cut short by the view's removal or a lost mouse), host
// automation reaching
// the screen on the next timer tick, a synced LFO's greyed knob and hidden display, the client
// area read back and checked at chosen pixels against the strips' frames, a value typed into the
// Cutoff value box (which automation never paints over) and a division picked from an LFO sync
// caption's menu.
//
// The program runs once per Wine prefix, each set to one display setting (ZT_EXPECTED_DPI names
// it); the pictures it takes are written as PNG files into the build tree.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HostTestSupport.h"
#include "MenuPicker.h"
#include "PaintWatch.h"
#include "platform/lice/LICE_Blit.h"
#include "platform/lice/LICE_MemBitmap.h"
#include "platform/lice/LICE_PNG.h"
#include "tools/vst3host/EditorWindow.h"
#include "tools/hostkit/Picture.h"

namespace {

using namespace Steinberg;
using namespace hostkit;
using namespace vst3host;
using vst3host::testing::BundleHostTest;
using vst3host::testing::joined;

constexpr int32_t kEditorWidth = 640, kEditorHeight = 524;
constexpr Vst::ParamID kCutoff = 0, kCutoffLfoFreq = 7, kCutoffLfoSync = 8;
constexpr double kHalfBarSync = 6.0 / 7.0;  // "1/2 bar" of eight sync choices
constexpr double kKnobGearing = 4.0;
constexpr double kWheelStep = 0.01;  // one notch without modifier keys
// Cutoff keeps whole hertz: its normalised value moves by less than this per hertz above 1000 Hz
// (d/dv of sqrt((v - 20) / 19980) at 1000 Hz is 1 / (2 sqrt(980 x 19980)) = 1.1e-4).
constexpr double kOneHertzNormalized = 1.2e-4;

// The big Cutoff knob: 164 x 164 at (39, 42), its value text below, clickable with it.
constexpr int32_t kCutoffKnobX = 39, kCutoffKnobY = 42, kBigKnobSize = 164;
constexpr int32_t kCutoffTargetTop = 42, kCutoffTargetBottom = 226;
// The Cutoff LFO Freq knob (48 x 48) and its display (45 x 90, hidden while synced).
constexpr int32_t kRateKnobX = 222, kRateKnobY = 409, kSmallKnobSize = 48;
constexpr int32_t kRateDisplayX = 222, kRateDisplayY = 248;
constexpr int32_t kShadeBottom = 315;  // the shade covers the displays' rows 251 to 314
// The version label's rectangle.
constexpr int32_t kVersionLeft = 27, kVersionTop = 502, kVersionRight = 127, kVersionBottom = 515;

// An RGB difference large enough that two colours are told apart on screen.
constexpr int kDistinct = 24;
// Pixels a frame check must find that tell the expected frame from the other one.
constexpr int kEnoughPixels = 10;

// The program's one top-level window, holding every host window the tests make (destroying a
// visible top-level window under Wine without a window manager waits two seconds for the X
// server; child windows go at once). It lives until the program ends.
HWND Desktop()
{
  static const HWND desktop = [] {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ZtEditorTestDesktop";
    RegisterClassA(&wc);
    return CreateWindowExA(0, wc.lpszClassName, "tests", WS_POPUP | WS_VISIBLE, 0, 0, 2000, 1000,
                           nullptr, nullptr, wc.hInstance, nullptr);
  }();
  return desktop;
}

int channelDistance(uint32_t a, uint32_t b)
{
  int d = 0;
  for (int shift : {0, 8, 16})
    d = std::max(
        d, std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)));
  return d;
}

// One of the plug-in's images, decoded from the tree's file (the DLL carries the same bytes).
struct Strip
{
  std::unique_ptr<LICE_IBitmap> bitmap;
  int32_t frames = 1;

  explicit Strip(const char* file, int32_t frameCount)
    : bitmap(LICE_LoadPNG((std::string(ZT_ZORVIK_IMAGE_DIR) + "/" + file).c_str())),
      frames(frameCount)
  {
  }
  int32_t frameHeight() const { return bitmap->getHeight() / frames; }
  // Pixel (x, y) of frame f (1-based), as the kit's word (A << 24 | R << 16 | G << 8 | B).
  LICE_pixel at(int32_t f, int32_t x, int32_t y) const
  {
    const int32_t offset =
        static_cast<int32_t>(static_cast<double>(bitmap->getHeight()) * (f - 1) / frames + 0.5);
    return bitmap->getBits()[(offset + y) * bitmap->getRowSpan() + x];
  }
};

// The frame a control shows for a value (the strips' frame rule).
int32_t frameFor(int32_t frames, double v)
{
  if (frames < 2) return 1;
  const int32_t t = static_cast<int32_t>((frames - 1) * v + 0.5);
  return t < 0 ? 1 : std::min(frames, t + 1);
}

class EditorHost : public BundleHostTest
{
protected:
  EditorHost() : BundleHostTest(ZT_ZORVIK_BUNDLE) {}

  void SetUp() override
  {
    BundleHostTest::SetUp();
    if (HasFatalFailure()) return;
    becomeDpiAware();
    dpi = screenDpi();
    if (const char* expected = std::getenv("ZT_EXPECTED_DPI"))
    {
      ASSERT_EQ(dpi, std::atoi(expected)) << "the Wine prefix is not set to the expected dpi";
    }
    scale = std::max(1.0, dpi / 96.0);
    instance = create();
    ASSERT_NE(instance, nullptr);
  }

  void TearDown() override
  {
    window.reset();
    extra.reset();
    instance.reset();
    BundleHostTest::TearDown();
  }

  void openEditor()
  {
    std::string error;
    window = EditorWindow::open(instance->controller(), error, 0, 0, Desktop());
    ASSERT_NE(window, nullptr) << error;
  }

  // The window pixel whose editor pixel (int(X / scale)) is v.
  int toWindow(int32_t v) const
  {
    int w = static_cast<int>(std::ceil(v * scale - 1e-9));
    while (static_cast<int32_t>(w / scale) < v) ++w;
    return w;
  }
  int windowSize(int32_t v) const { return static_cast<int>(v * scale); }

  // Host automation: the values reach the processor (and the editor's controls) in a process
  // call, as a DAW plays them.
  void automate(const std::vector<ParamSetting>& values)
  {
    std::string error;
    ASSERT_TRUE(applyParameters(*instance, values, error)) << error;
  }

  Picture shot()
  {
    Picture p;
    EXPECT_TRUE(window->capture(p));
    return p;
  }

  // The screen pixel where editor pixel (x, y) is shown, against the colours a 3 x 3
  // neighbourhood of the source can give (a stretched copy may take either neighbour).
  bool showsOneOf(const Picture& p, int32_t x, int32_t y, const std::vector<uint32_t>& colours)
  {
    const int X = std::min(p.width - 1, static_cast<int>((x + 0.5) * scale));
    const int Y = std::min(p.height - 1, static_cast<int>((y + 0.5) * scale));
    const uint32_t seen = p.at(X, Y);
    return std::find(colours.begin(), colours.end(), seen) != colours.end();
  }

  // Checks that the picture shows frame `frame` of the strip at editor (left, top), and not frame
  // `other`, at every sampled pixel where the two differ and the frame is opaque around it.
  // Returns the number of pixels checked (the caller wants enough of them).
  int expectFrame(const Picture& p, const Strip& strip, int32_t frame, int32_t other, int32_t left,
                  int32_t top, int32_t rowFrom = 0, int32_t rowTo = -1)
  {
    const int32_t w = strip.bitmap->getWidth(), h = strip.frameHeight();
    if (rowTo < 0) rowTo = h;
    int checked = 0;
    for (int32_t y = std::max(1, rowFrom); y < std::min(h - 1, rowTo); y += 2)
    {
      for (int32_t x = 1; x < w - 1; x += 2)
      {
        std::vector<uint32_t> mine, theirs;
        bool opaque = true;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
          {
            const LICE_pixel a = strip.at(frame, x + dx, y + dy);
            opaque = opaque && LICE_GETA(a) == 255;
            mine.push_back(a & 0xffffffu);
            theirs.push_back(strip.at(other, x + dx, y + dy) & 0xffffffu);
          }
        if (!opaque) continue;
        bool distinct = true;
        for (uint32_t m : mine)
          for (uint32_t t : theirs) distinct = distinct && channelDistance(m, t) > kDistinct;
        if (!distinct) continue;
        ++checked;
        EXPECT_TRUE(showsOneOf(p, left + x, top + y, mine))
            << "frame " << frame << " at editor (" << left + x << ", " << top + y << ")";
      }
    }
    return checked;
  }

  void save(const Picture& p, const std::string& name)
  {
    std::string error;
    const std::string path =
        std::string(ZT_SCREENSHOT_DIR) + "/" + name + "-" + std::to_string(dpi) + "dpi.png";
    EXPECT_TRUE(writePng(path, p, error)) << error;
  }

  double cutoffValue() { return instance->getParamNormalized(kCutoff); }

  int dpi = 96;
  double scale = 1.0;
  std::unique_ptr<PluginInstance> instance;
  std::unique_ptr<PluginInstance> extra;
  std::unique_ptr<EditorWindow> window;
  Strip bigKnob{"big-knob.png", 101};
  Strip smallKnob{"small-knob.png", 100};
  Strip background{"bkg.png", 1};
};

TEST_F(EditorHost, ViewTakesAWindowAndReportsTheSizeOfTheDisplaySetting)
{
  IPlugView* view = instance->controller()->createView(Vst::ViewType::kEditor);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeHWND), kResultOk);
  EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeNSView), kResultFalse);
  ViewRect size;
  EXPECT_EQ(view->getSize(&size), kResultOk);
  EXPECT_EQ(size.getWidth(), windowSize(kEditorWidth)) << dpi << " dpi";
  EXPECT_EQ(size.getHeight(), windowSize(kEditorHeight)) << dpi << " dpi";
  if (dpi == 96)
  {
    EXPECT_EQ(size.getWidth(), 640);
    EXPECT_EQ(size.getHeight(), 524);
  }
  if (dpi == 144)
  {
    EXPECT_EQ(size.getWidth(), 960);
    EXPECT_EQ(size.getHeight(), 786);
  }
  EXPECT_EQ(view->release(), 0u);
}

TEST_F(EditorHost, AttachAndRemoveTwiceAndWithTwoInstancesOpen)
{
  for (int round = 0; round < 2; ++round)
  {
    SCOPED_TRACE(round);
    openEditor();
    HWND editor = window->editorWindow();
    ASSERT_NE(editor, nullptr);
    char className[64] = {};
    GetClassNameA(editor, className, sizeof(className));
    EXPECT_STREQ(className, "IFxWndClass");
    RECT client = {};
    GetClientRect(editor, &client);
    EXPECT_EQ(client.right, windowSize(kEditorWidth));
    EXPECT_EQ(client.bottom, windowSize(kEditorHeight));
    window.reset();  // removed, released, host window gone
    EXPECT_FALSE(IsWindow(editor));
  }

  // Two instances, each with its editor in its own host window.
  openEditor();
  extra = create();
  ASSERT_NE(extra, nullptr);
  std::string error;
  auto second =
      EditorWindow::open(extra->controller(), error, windowSize(kEditorWidth) + 8, 0, Desktop());
  ASSERT_NE(second, nullptr) << error;
  EXPECT_NE(second->editorWindow(), window->editorWindow());
  // Closing the second leaves the first drawing (the module's window class stays registered).
  second.reset();
  window->tick();
  const Picture p = shot();
  EXPECT_GE(expectFrame(p, bigKnob, frameFor(101, cutoffValue()), 101, kCutoffKnobX, kCutoffKnobY),
            kEnoughPixels);
}

TEST_F(EditorHost, TheModuleUnloadsAndLoadsAgainAfterItsEditorWasShown)
{
  // Each unload resets the module's own cairo (linked into it) and each load starts it again:
  // editors keep opening and drawing over several load cycles in one process.
  instance.reset();
  module.reset();
  for (int cycle = 0; cycle < 3; ++cycle)
  {
    SCOPED_TRACE(cycle);
    std::string error;
    module = Module::load(ZT_ZORVIK_BUNDLE, log, error);
    ASSERT_NE(module, nullptr) << error;
    instance = create();
    ASSERT_NE(instance, nullptr);
    openEditor();
    window->tick();
    const Picture p = shot();
    EXPECT_GE(
        expectFrame(p, bigKnob, frameFor(101, cutoffValue()), 101, kCutoffKnobX, kCutoffKnobY),
        kEnoughPixels);
    window.reset();
    instance.reset();
    module.reset();
  }
}

TEST_F(EditorHost, DragOnTheCutoffKnobIsOneBalancedEditWithTheGearingsValues)
{
  openEditor();
  const double v0 = cutoffValue();
  instance->handler().clearEdits();
  // Up by 20 editor pixels twice: the knob's clickable height (42 to 226) times the gearing
  // covers the range.
  const int32_t x = 120, y = 124;
  window->press(toWindow(x), toWindow(y));
  window->drag(toWindow(x), toWindow(y - 20));
  window->drag(toWindow(x), toWindow(y - 40));
  window->release(toWindow(x), toWindow(y - 40));
  const double step = -20.0 / (kCutoffTargetTop - kCutoffTargetBottom) / kKnobGearing;
  const double v1 = v0 + step, v2 = v1 + step;
  const std::vector<ComponentHandler::Edit> expected = {{'b', kCutoff, 0.0},
                                                        {'p', kCutoff, v0},
                                                        {'p', kCutoff, v1},
                                                        {'p', kCutoff, v2},
                                                        {'e', kCutoff, 0.0}};
  const auto edits = instance->handler().edits();
  ASSERT_EQ(edits.size(), expected.size());
  for (size_t i = 0; i < edits.size(); ++i)
  {
    EXPECT_EQ(edits[i].kind, expected[i].kind) << i;
    EXPECT_EQ(edits[i].id, expected[i].id) << i;
    EXPECT_DOUBLE_EQ(edits[i].value, expected[i].value) << i;
  }
  // The parameter keeps whole hertz.
  EXPECT_NEAR(cutoffValue(), v2, kOneHertzNormalized);
}

TEST_F(EditorHost, EveryKnobFaderAndSwitchDrivesItsParameter)
{
  openEditor();
  struct Case
  {
    const char* name;
    Vst::ParamID param;
    int32_t x, y;  // editor pixels: the control's middle (a fader's handle at its default)
    bool click;    // a click (switches) instead of a drag upwards
  };
  const Case cases[] = {
      {"Cutoff", 0, 121, 124, false},
      {"Resonance", 1, 520, 124, false},
      {"Cutoff Env Amount", 6, 218, 134, false},
      {"Cutoff LFO Amount", 10, 254, 191, false},
      {"Resonance Env Amount", 13, 389, 134, false},
      {"Resonance LFO Amount", 17, 425, 191, false},
      {"Cutoff Attack", 4, 44, 433, false},
      {"Cutoff Release", 5, 105, 433, false},
      {"Cutoff LFO waveform", 9, 185, 433, false},
      {"Cutoff LFO Freq", 7, 246, 433, false},
      {"Resonance Attack", 11, 391, 433, false},
      {"Resonance Release", 12, 452, 433, false},
      {"Resonanace LFO waveform", 16, 530, 433, false},
      {"Resonance LFO Freq", 14, 591, 433, false},
      {"Filter Type", 2, 320, 433, false},
      {"Filter Slope", 3, 308, 392, true},
      {"Analog saturation", 18, 446, 497, true},
      {"Analog hiss", 19, 564, 497, true},
  };
  constexpr int32_t kDragPixels = 40;
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    const double before = instance->getParamNormalized(c.param);
    instance->handler().clearEdits();
    window->press(toWindow(c.x), toWindow(c.y));
    if (!c.click) window->drag(toWindow(c.x), toWindow(c.y - kDragPixels));
    window->release(toWindow(c.x), toWindow(c.y - (c.click ? 0 : kDragPixels)));
    const auto edits = instance->handler().edits();
    ASSERT_GE(edits.size(), 3u);
    EXPECT_EQ(edits.front().kind, 'b');
    EXPECT_EQ(edits.back().kind, 'e');
    for (const auto& e : edits) EXPECT_EQ(e.id, c.param);
    EXPECT_NE(instance->getParamNormalized(c.param), before);
  }
}

TEST_F(EditorHost, WheelNotchesAndADoubleClickAreEditsOfTheirOwn)
{
  openEditor();
  const double v0 = cutoffValue();
  const int X = toWindow(120), Y = toWindow(124);

  // Each wheel message is an edit of its own around its change, a turn of less than a notch
  // too (it arrives as none: the unchanged value is reported again).
  struct Turn
  {
    int delta;
    double value;  // reported
  };
  const Turn turns[] = {{120, v0 + kWheelStep},
                        {120, v0 + 2 * kWheelStep},
                        {-120, v0 + kWheelStep},
                        {60, v0 + kWheelStep}};
  for (const Turn& t : turns)
  {
    SCOPED_TRACE(t.delta);
    instance->handler().clearEdits();
    window->wheel(X, Y, t.delta);
    const auto edits = instance->handler().edits();
    ASSERT_EQ(edits.size(), 3u);
    EXPECT_EQ(edits[0], (ComponentHandler::Edit{'b', kCutoff, 0.0}));
    EXPECT_EQ(edits[1].kind, 'p');
    EXPECT_DOUBLE_EQ(edits[1].value, t.value);
    EXPECT_EQ(edits[2], (ComponentHandler::Edit{'e', kCutoff, 0.0}));
  }
  EXPECT_NEAR(cutoffValue(), v0 + kWheelStep, kOneHertzNormalized);

  // A double click restores the value the plug-in first pushed: the first click is an edit of
  // its own, and so is the restored value; the last release ends nothing.
  instance->handler().clearEdits();
  window->doubleClick(X, Y);
  const std::vector<char> kinds = {'b', 'p', 'e', 'b', 'p', 'e'};
  const auto edits = instance->handler().edits();
  ASSERT_EQ(edits.size(), kinds.size());
  for (size_t i = 0; i < kinds.size(); ++i)
  {
    EXPECT_EQ(edits[i].kind, kinds[i]) << i;
    EXPECT_EQ(edits[i].id, kCutoff) << i;
  }
  EXPECT_DOUBLE_EQ(edits[1].value, v0 + kWheelStep);
  EXPECT_DOUBLE_EQ(edits[4].value, v0);
  EXPECT_DOUBLE_EQ(cutoffValue(), v0);
  // The strict host saw every value inside its edit (TearDown fails on any violation).
  EXPECT_TRUE(log.clean()) << joined(log.violations());
}

// A drag whose release never comes to the editor: the view removed in the middle of it (a host
// closing the plug-in's window with a shortcut), the host destroying its window first, another
// window taking the mouse, the system cancelling modes. The drag's edit ends at once, and once.
TEST_F(EditorHost, ADragCutShortEndsItsEdit)
{
  struct Case
  {
    const char* name;
    std::function<void()> cut;
    bool editorStays;
  };
  const Case cases[] = {
      {"the view is removed", [this] { window.reset(); }, false},
      {"the host destroys its window, then removes the view",
       [this] {
         DestroyWindow(window->hostWindow());
         EditorWindow::pump();
         EXPECT_EQ(instance->handler().edits().back().kind, 'e') << "ended with the window";
         window.reset();
       },
       false},
      {"another window takes the mouse", [] { SetCapture(Desktop()); }, true},
      {"the system cancels modes",
       [this] { SendMessageA(window->editorWindow(), WM_CANCELMODE, 0, 0); }, true},
  };
  const int32_t x = 120, y = 124;
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    if (!window) openEditor();
    instance->handler().clearEdits();
    window->press(toWindow(x), toWindow(y));
    window->drag(toWindow(x), toWindow(y - 20));
    ASSERT_EQ(instance->handler().edits().size(), 3u);  // begin, the press's and the drag's values
    c.cut();
    EditorWindow::pump();
    auto edits = instance->handler().edits();
    ASSERT_EQ(edits.size(), 4u);
    EXPECT_EQ(edits.back(), (ComponentHandler::Edit{'e', kCutoff, 0.0}));
    if (c.editorStays)
    {
      // Nothing of the gesture follows: no drag edits, the release ends nothing.
      window->drag(toWindow(x), toWindow(y - 40));
      window->release(toWindow(x), toWindow(y - 40));
      ReleaseCapture();
      EXPECT_EQ(instance->handler().edits().size(), 4u);
    }
    EXPECT_TRUE(log.clean()) << joined(log.violations());
  }
  // The editor opens again and takes drags as before.
  window.reset();
  openEditor();
  instance->handler().clearEdits();
  window->press(toWindow(x), toWindow(y));
  window->drag(toWindow(x), toWindow(y - 20));
  window->release(toWindow(x), toWindow(y - 20));
  const auto edits = instance->handler().edits();
  ASSERT_EQ(edits.size(), 4u);
  EXPECT_EQ(edits.front().kind, 'b');
  EXPECT_EQ(edits.back().kind, 'e');
}

TEST_F(EditorHost, AutomationMovesTheKnobFrameOnTheNextTimerTick)
{
  openEditor();
  window->tick();
  window->tick();
  const int32_t before = frameFor(101, cutoffValue());
  automate({{kCutoff, 1.0}});
  Picture p = shot();
  EXPECT_GE(expectFrame(p, bigKnob, before, 101, kCutoffKnobX, kCutoffKnobY), kEnoughPixels)
      << "nothing moves before the tick";
  window->tick();
  p = shot();
  EXPECT_GE(expectFrame(p, bigKnob, 101, before, kCutoffKnobX, kCutoffKnobY), kEnoughPixels);
}

TEST_F(EditorHost, ASyncedLfoGreysItsRateKnobAndHidesItsDisplay)
{
  openEditor();
  automate({{kCutoffLfoSync, kHalfBarSync}});
  window->tick();
  window->tick();
  const Picture p = shot();
  save(p, "editor-synced");

  // The display's window shows the background (below the shade).
  int checked = 0;
  for (int32_t y = kShadeBottom + 2; y < kRateDisplayY + 88; y += 4)
  {
    for (int32_t x = kRateDisplayX + 2; x < kRateDisplayX + 43; x += 4)
    {
      std::vector<uint32_t> around;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          around.push_back(background.at(1, x + dx, y + dy) & 0xffffffu);
      EXPECT_TRUE(showsOneOf(p, x, y, around)) << x << ", " << y;
      ++checked;
    }
  }
  EXPECT_GT(checked, 20);

  // The knob is drawn at a quarter of its opacity over the background.
  const int32_t frame = frameFor(100, instance->getParamNormalized(kCutoffLfoFreq));
  LICE_MemBitmap greyed(kSmallKnobSize, kSmallKnobSize, 4);
  LICE_Blit(&greyed, background.bitmap.get(), 0, 0, kRateKnobX, kRateKnobY, kSmallKnobSize,
            kSmallKnobSize, 1.0f, LICE_BLIT_MODE_COPY);
  LICE_Blit(&greyed, smallKnob.bitmap.get(), 0, 0, 0, (frame - 1) * kSmallKnobSize, kSmallKnobSize,
            kSmallKnobSize, 0.25f, LICE_BLIT_USE_ALPHA | LICE_BLIT_MODE_COPY);
  checked = 0;
  for (int32_t y = 1; y < kSmallKnobSize - 1; y += 3)
  {
    for (int32_t x = 1; x < kSmallKnobSize - 1; x += 3)
    {
      std::vector<uint32_t> around;
      bool differs = true;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
        {
          const uint32_t g = greyed.getBits()[(y + dy) * greyed.getRowSpan() + x + dx] & 0xffffffu;
          const uint32_t full = smallKnob.at(frame, x + dx, y + dy) & 0xffffffu;
          around.push_back(g);
          differs = differs && LICE_GETA(smallKnob.at(frame, x + dx, y + dy)) == 255 &&
                    channelDistance(g, full) > kDistinct;
        }
      if (!differs) continue;
      ++checked;
      EXPECT_TRUE(showsOneOf(p, kRateKnobX + x, kRateKnobY + y, around)) << x << ", " << y;
    }
  }
  EXPECT_GT(checked, 10);

  // Back to "No Sync": the knob and its display return.
  automate({{kCutoffLfoSync, 0.0}});
  window->tick();
  const Picture back = shot();
  EXPECT_GE(expectFrame(back, smallKnob, frame, frame == 100 ? 1 : 100, kRateKnobX, kRateKnobY), 0);
  int restored = 0;
  for (int32_t y = kShadeBottom + 2; y < kRateDisplayY + 88; y += 4)
    for (int32_t x = kRateDisplayX + 2; x < kRateDisplayX + 43; x += 4)
      restored +=
          back.at(static_cast<int>((x + 0.5) * scale), static_cast<int>((y + 0.5) * scale)) !=
          p.at(static_cast<int>((x + 0.5) * scale), static_cast<int>((y + 0.5) * scale));
  EXPECT_GT(restored, 0) << "the display is drawn again";
}

TEST_F(EditorHost, ScreenshotShowsTheStripsFramesAndDrawnTexts)
{
  openEditor();
  window->tick();
  window->tick();
  const Picture p = shot();
  save(p, "editor");
  ASSERT_EQ(p.width, windowSize(kEditorWidth));
  ASSERT_EQ(p.height, windowSize(kEditorHeight));

  // The two big knobs at their defaults' frames (Cutoff 1000 Hz, Resonance 0 %).
  const int32_t cutoffFrame = frameFor(101, cutoffValue());
  EXPECT_EQ(cutoffFrame, 23);
  EXPECT_GE(expectFrame(p, bigKnob, cutoffFrame, 101, kCutoffKnobX, kCutoffKnobY), kEnoughPixels);
  EXPECT_GE(expectFrame(p, bigKnob, 1, 101, 438, kCutoffKnobY), kEnoughPixels);

  // The background where no control lies: the strip between the big knobs' row and the faders.
  int checked = 0;
  for (int32_t x = 300; x < 370; x += 5)
  {
    for (int32_t y = 10; y < 40; y += 5)
    {
      std::vector<uint32_t> around;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          around.push_back(background.at(1, x + dx, y + dy) & 0xffffffu);
      EXPECT_TRUE(showsOneOf(p, x, y, around)) << x << ", " << y;
      ++checked;
    }
  }
  EXPECT_GT(checked, 50);

  // Texts (drawn with the system's fonts, so only their presence is checked): the version label
  // and the Cutoff value below its knob differ from the bare background somewhere.
  struct Area
  {
    const char* name;
    int32_t left, top, right, bottom;
  };
  const Area texts[] = {{"version", kVersionLeft, kVersionTop, kVersionRight, kVersionBottom},
                        {"cutoff value", kCutoffKnobX, kCutoffTargetBottom - 16,
                         kCutoffKnobX + kBigKnobSize, kCutoffTargetBottom}};
  for (const Area& a : texts)
  {
    int inked = 0;
    for (int32_t y = a.top; y < a.bottom; ++y)
      for (int32_t x = a.left; x < a.right; ++x)
      {
        const uint32_t seen =
            p.at(static_cast<int>((x + 0.5) * scale), static_cast<int>((y + 0.5) * scale));
        inked += channelDistance(seen, background.at(1, x, y) & 0xffffffu) > kDistinct;
      }
    EXPECT_GT(inked, 10) << a.name;
  }
}

TEST_F(EditorHost, PartialRepaintsLeaveNoSeams)
{
  openEditor();
  window->tick();
  window->tick();
  HWND editor = window->editorWindow();
  const Picture whole = shot();

  // The system asks for a repaint of odd window pixels (a window moved over the editor, say),
  // where something else had been drawn meanwhile.
  constexpr uint32_t kMagenta = 0xff00ffu;
  const RECT damaged = {101, 53, 377, 211};
  HDC dc = GetDC(editor);
  HBRUSH brush = CreateSolidBrush(RGB(255, 0, 255));
  FillRect(dc, &damaged, brush);
  DeleteObject(brush);
  ReleaseDC(editor, dc);
  InvalidateRect(editor, &damaged, FALSE);
  UpdateWindow(editor);
  const Picture repaired = shot();

  for (int y = damaged.top; y < damaged.bottom; ++y)
    for (int x = damaged.left; x < damaged.right; ++x)
      ASSERT_NE(repaired.at(x, y), kMagenta) << "seam at window pixel " << x << ", " << y;
  // What was repainted is the drawing itself: every pixel is one the whole picture shows there
  // or next to it (a partial stretch may take a neighbouring source pixel).
  for (int y = 0; y < whole.height; ++y)
  {
    for (int x = 0; x < whole.width; ++x)
    {
      bool found = false;
      for (int dy = -1; dy <= 1 && !found; ++dy)
        for (int dx = -1; dx <= 1 && !found; ++dx)
        {
          const int nx = std::clamp(x + dx, 0, whole.width - 1);
          const int ny = std::clamp(y + dy, 0, whole.height - 1);
          found = repaired.at(x, y) == whole.at(nx, ny);
        }
      ASSERT_TRUE(found) << "window pixel " << x << ", " << y;
    }
  }
}

// --- Value box and division menu ---------------------------------------------------------------

// The middle of the Cutoff and Resonance value texts below their knobs, and of the Cutoff LFO
// sync caption (5 pixels high).
constexpr int32_t kCutoffTextX = 121, kResonanceTextX = 520, kValueTextY = 218;
constexpr Vst::ParamID kResonance = 1;
constexpr int32_t kSyncCaptionX = 236, kSyncCaptionY = 357;
constexpr int kValueBoxId = 99;
constexpr LRESULT kValueBoxLimit = 7;
constexpr int32_t kSyncChoices = 8;

class EditorPrompt : public EditorHost
{
protected:
  // The editor in its host window, its own timer stopped: only the test's ticks complete a box.
  void openPromptEditor()
  {
    openEditor();
    KillTimer(window->editorWindow(), EditorWindow::kEditorTimerId);
  }
  // A press and release at an editor pixel.
  void click(int32_t x, int32_t y)
  {
    window->press(toWindow(x), toWindow(y));
    window->release(toWindow(x), toWindow(y));
  }
  HWND valueBox() const { return GetDlgItem(window->editorWindow(), kValueBoxId); }
  // Opens a big knob's value box (the first tick draws the text, which shrinks to its width).
  HWND openValueBox(int32_t x = kCutoffTextX)
  {
    window->tick();
    click(x, kValueTextY);
    return valueBox();
  }
  void type(HWND box, const std::string& text)
  {
    for (char c : text) PostMessageA(box, WM_CHAR, static_cast<unsigned char>(c), 0);
    EditorWindow::pump();
  }
  void key(HWND box, WPARAM virtualKey)
  {
    PostMessageA(box, WM_KEYDOWN, virtualKey, 0);
    EditorWindow::pump();
  }
  static std::string text(HWND box)
  {
    char t[32] = {};
    GetWindowTextA(box, t, sizeof(t));
    return t;
  }
  // The edit kinds the host received ('b', 'p', 'e'), all for `param`.
  std::string editKinds(Vst::ParamID param)
  {
    std::string kinds;
    for (const auto& e : instance->handler().edits())
    {
      EXPECT_EQ(e.id, param);
      kinds += e.kind;
    }
    return kinds;
  }
};

TEST_F(EditorPrompt, ATypedValueIsAppliedOnTheNextTickAsOneEditAndEscapeDropsIt)
{
  openPromptEditor();
  struct Case
  {
    const char* name;
    int32_t x;  // the value text's middle
    Vst::ParamID param;
    const char* shown;  // the box's first text
    const char* typed;  // letters included
    const char* kept;
    double applied;  // normalised
  };
  const Case cases[] = {
      {"Cutoff", kCutoffTextX, kCutoff, "1000", "2k0Hz00", "2000",
       std::sqrt((2000.0 - 20.0) / (20000.0 - 20.0))},
      {"Resonance", kResonanceTextX, kResonance, "0", "4x5%", "45", 0.45},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    const double before = instance->getParamNormalized(c.param);
    instance->handler().clearEdits();
    HWND box = openValueBox(c.x);
    ASSERT_NE(box, nullptr) << "a press in the value text opens the box";
    EXPECT_EQ(text(box), c.shown);
    EXPECT_EQ(SendMessageA(box, EM_GETLIMITTEXT, 0, 0), kValueBoxLimit);
    EXPECT_EQ(GetFocus(), box);
    EXPECT_EQ(editKinds(c.param), "be") << "the press's own edit ends when the box opens";

    // The whole text is selected: typing replaces it; letters are dropped.
    type(box, c.typed);
    EXPECT_EQ(text(box), c.kept);
    key(box, VK_RETURN);
    EXPECT_EQ(editKinds(c.param), "be") << "nothing before the tick";
    window->tick();
    EXPECT_EQ(valueBox(), nullptr);
    EXPECT_FALSE(IsWindow(box));
    ASSERT_EQ(editKinds(c.param), "bebpe");
    EXPECT_NEAR(instance->handler().edits()[3].value, c.applied, 1e-12);
    EXPECT_NEAR(instance->getParamNormalized(c.param), c.applied, kOneHertzNormalized);
    EXPECT_NE(c.applied, before);

    // Escape: the box goes on the next tick and nothing is applied.
    instance->handler().clearEdits();
    box = openValueBox(c.x);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(text(box), c.kept);
    type(box, "7");
    key(box, VK_ESCAPE);
    window->tick();
    EXPECT_EQ(valueBox(), nullptr);
    EXPECT_EQ(editKinds(c.param), "be");
    EXPECT_NEAR(instance->getParamNormalized(c.param), c.applied, kOneHertzNormalized);
  }
}

TEST_F(EditorPrompt, ClosingTheEditorWithABoxOpenAppliesNothingAndTheNextEditorTakesBoxes)
{
  openPromptEditor();
  const double v0 = cutoffValue();
  HWND box = openValueBox();
  ASSERT_NE(box, nullptr);
  type(box, "5000");
  key(box, VK_RETURN);  // pending until a tick that never comes
  instance->handler().clearEdits();
  window.reset();
  EXPECT_FALSE(IsWindow(box));
  EXPECT_EQ(editKinds(kCutoff), "");
  EXPECT_EQ(cutoffValue(), v0);

  openPromptEditor();
  box = openValueBox();
  ASSERT_NE(box, nullptr);
  window->tick();
  ASSERT_TRUE(IsWindow(box)) << "the new box is idle";
  type(box, "300");
  key(box, VK_RETURN);
  window->tick();
  EXPECT_EQ(valueBox(), nullptr);
  EXPECT_NEAR(cutoffValue(), std::sqrt((300.0 - 20.0) / (20000.0 - 20.0)), kOneHertzNormalized);
}

// The Cutoff value box sits over the value text below the knob, outside the knob's own
// rectangle. Host automation of any parameter marks every control dirty; the ticks that repaint
// the editor around the box never paint over it: whenever the box is asked to paint, its own
// drawing (white, with the dark digits) is still there.
TEST_F(EditorPrompt, AutomationRepaintsAroundTheValueBoxNeverOverIt)
{
  const COLORREF white = RGB(255, 255, 255);
  openPromptEditor();
  HWND box = openValueBox();
  ASSERT_NE(box, nullptr);
  UpdateWindow(box);
  EditorWindow::pump();
  const double drawn = PaintWatch::ShareOfColour(box, white);
  EXPECT_GT(drawn, 0.4) << "the box as it drew itself";
  {
    PaintWatch watch(box, white);
    for (double v : {0.2, 0.7, 0.4})
    {
      SCOPED_TRACE(v);
      automate({{kResonance, v}});
      window->tick();
      window->tick();
    }
    EditorWindow::pump();
    for (double share : watch.SharesBeforePaints()) EXPECT_NEAR(share, drawn, 0.02);
  }
  EXPECT_NEAR(PaintWatch::ShareOfColour(box, white), drawn, 0.02);
  save(shot(), "editor-value-box");
  EXPECT_EQ(valueBox(), box);
  key(box, VK_ESCAPE);
  window->tick();
}

TEST_F(EditorPrompt, TheSyncCaptionsMenuAppliesTheChosenDivisionInOneEditOrNothing)
{
  openPromptEditor();
  window->tick();
  struct Case
  {
    const char* name;
    std::vector<WPARAM> keys;  // none: the menu is dismissed
    int32_t division;          // -1: nothing chosen
  };
  const Case cases[] = {{"third division", {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, 2},
                        {"dismissed", {}, -1},
                        {"first division", {VK_DOWN, VK_RETURN}, 0}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    const double before = instance->getParamNormalized(kCutoffLfoSync);
    instance->handler().clearEdits();
    {
      MenuPicker picker(c.keys);
      click(kSyncCaptionX, kSyncCaptionY);
      EXPECT_TRUE(picker.Acted()) << "the menu was shown";
    }
    if (c.division < 0)
    {
      EXPECT_EQ(editKinds(kCutoffLfoSync), "be");
      EXPECT_EQ(instance->getParamNormalized(kCutoffLfoSync), before);
      continue;
    }
    const double chosen = static_cast<double>(c.division) / (kSyncChoices - 1);
    ASSERT_EQ(editKinds(kCutoffLfoSync), "bpe");
    EXPECT_NEAR(instance->handler().edits()[1].value, chosen, 1e-12);
    EXPECT_NEAR(instance->getParamNormalized(kCutoffLfoSync), chosen, 1e-12);
  }
}

}  // namespace
