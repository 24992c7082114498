// Switches and choices between their steps on the Windows bundle's editor (under Wine, in the
// 96 dpi prefix, where a window pixel is an editor pixel): set by host automation or held by a
// restored state, every switch, selector and display bound to them shows the frame of the
// integer part of the value, the step the host's text names and the plug-in runs
// (SwitchReadingHostTest.cpp hears it). The editor rounded: a value from half a step on showed
// the next step's frame.
//
// And a switch or choice that a host echoes to the controller with a stale value
// (EchoEditorScenario.h): the editor keeps showing what the plug-in plays, also once another
// parameter changes and after a re-activation, pixel for pixel as without the echo.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "EchoEditorScenario.h"
#include "SwitchTable.h"
#include "platform/lice/LICE_PNG.h"
#include "tests/tools/HostTestSupport.h"
#include "tools/hostkit/Picture.h"
#include "tools/vst3host/EditorWindow.h"

using namespace vst3host;
using namespace hostkit;
using namespace switch_table;

namespace {

// A control that draws a switch or choice as a frame of a strip: its parameter, its left-top in
// the editor, its strip's file and frames, and the first of its rows to compare (the displays'
// upper rows lie below the shade).
struct FrameControl
{
  uint32_t param;
  const char* name;
  int32_t left, top;
  const char* file;
  int32_t frames;
  int32_t firstRow;
};

constexpr int32_t kBelowTheShade = 315 - 248;
constexpr FrameControl kFrameControls[] = {
    {2, "Filter Type selector", 296, 409, "4-way-selector.png", 4, 0},
    {2, "Filter Type display", 297, 248, "filter-type-lcd.png", 4, kBelowTheShade},
    {3, "Filter Slope switch", 296, 376, "button.png", 2, 0},
    {9, "Cutoff LFO waveform selector", 161, 409, "4-way-selector.png", 4, 0},
    {9, "Cutoff LFO waveform display", 162, 248, "waveform-lcd.png", 4, kBelowTheShade},
    {16, "Resonance LFO waveform selector", 506, 409, "4-way-selector.png", 4, 0},
    {16, "Resonance LFO waveform display", 507, 248, "waveform-lcd.png", 4, kBelowTheShade},
    {18, "Analog saturation switch", 434, 481, "button.png", 2, 0},
    {19, "Analog hiss switch", 552, 481, "button.png", 2, 0},
};

// One of the plug-in's images, decoded from the tree's file (the DLL carries the same bytes).
struct Strip
{
  std::unique_ptr<LICE_IBitmap> bitmap;
  int32_t frames;

  Strip(const char* file, int32_t frameCount)
    : bitmap(LICE_LoadPNG((std::string(ZT_ZORVIK_IMAGE_DIR) + "/" + file).c_str())),
      frames(frameCount)
  {
  }
  int32_t frameHeight() const { return bitmap->getHeight() / frames; }
  // Pixel (x, y) of frame f (1-based): (A << 24 | R << 16 | G << 8 | B).
  LICE_pixel at(int32_t f, int32_t x, int32_t y) const
  {
    return bitmap->getBits()[((f - 1) * frameHeight() + y) * bitmap->getRowSpan() + x];
  }
};

// The frame of the strip that the picture shows at the control: the one whose opaque pixels,
// where the frames differ, the picture repeats most often; 0 when none is clearly shown.
int32_t ShownFrame(const Picture& p, const FrameControl& c)
{
  const Strip strip(c.file, c.frames);
  if (!strip.bitmap) return -1;
  std::vector<int> matches(static_cast<size_t>(c.frames) + 1, 0);
  int compared = 0;
  for (int32_t y = c.firstRow; y < strip.frameHeight(); ++y)
  {
    for (int32_t x = 0; x < strip.bitmap->getWidth(); ++x)
    {
      bool opaque = true, differ = false;
      for (int32_t f = 1; f <= c.frames; ++f)
      {
        opaque = opaque && LICE_GETA(strip.at(f, x, y)) == 255;
        differ = differ || (strip.at(f, x, y) & 0xffffffu) != (strip.at(1, x, y) & 0xffffffu);
      }
      if (!opaque || !differ) continue;
      ++compared;
      const uint32_t seen = p.at(c.left + x, c.top + y);
      for (int32_t f = 1; f <= c.frames; ++f) matches[f] += (strip.at(f, x, y) & 0xffffffu) == seen;
    }
  }
  int32_t best = 0;
  for (int32_t f = 1; f <= c.frames; ++f)
    if (best == 0 || matches[f] > matches[best]) best = f;
  // Clearly shown: nearly every compared pixel is the frame's own.
  return matches[best] * 10 >= compared * 9 && compared > 0 ? best : 0;
}

// The program's one top-level window, holding the host window (destroying a visible top-level
// window under Wine without a window manager waits for the X server; child windows go at once).
HWND Desktop()
{
  static const HWND desktop = [] {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ZtSwitchEditorTestDesktop";
    RegisterClassA(&wc);
    return CreateWindowExA(0, wc.lpszClassName, "tests", WS_POPUP | WS_VISIBLE, 0, 0, 2000, 1000,
                           nullptr, nullptr, wc.hInstance, nullptr);
  }();
  return desktop;
}

// The editor as the next timer tick draws it.
Picture ShotOf(EditorWindow& window)
{
  window.tick();
  Picture p;
  EXPECT_TRUE(window.capture(p));
  return p;
}

class SwitchEditor : public vst3host::testing::BundleHostTest
{
protected:
  SwitchEditor() : BundleHostTest(ZT_ZORVIK_BUNDLE) {}

  void SetUp() override
  {
    BundleHostTest::SetUp();
    if (HasFatalFailure()) return;
    becomeDpiAware();
    ASSERT_EQ(screenDpi(), 96) << "one window pixel per editor pixel";
    instance = create();
    ASSERT_NE(instance, nullptr);
    std::string error;
    window = EditorWindow::open(instance->controller(), error, 0, 0, Desktop());
    ASSERT_NE(window, nullptr) << error;
    window->tick();
  }

  void TearDown() override
  {
    window.reset();
    instance.reset();
    BundleHostTest::TearDown();
  }

  Picture Shot() { return ShotOf(*window); }

  std::unique_ptr<PluginInstance> instance;
  std::unique_ptr<EditorWindow> window;
};

TEST_F(SwitchEditor, SwitchesSelectorsAndDisplaysShowTheIntegerPartBetweenSteps)
{
  for (const SwitchParam& p : kSwitchParams)
  {
    for (int32_t k = 0; k + 1 < p.count; ++k)
    {
      for (const double share : kBetweenSteps)
      {
        for (const bool restored : {false, true})
        {
          SCOPED_TRACE(::testing::Message() << p.name << " at " << k + share << " by "
                                            << (restored ? "a restored state" : "automation"));
          std::string error;
          if (restored)
          {
            std::vector<std::uint8_t> state;
            ASSERT_TRUE(instance->getState(state, error)) << error;
            const double stored = k + share;
            std::memcpy(state.data() + 4 + 8 * p.id, &stored, sizeof stored);  // behind the count
            ASSERT_TRUE(instance->setState(state, error)) << error;
          }
          else
          {
            ASSERT_TRUE(applyParameters(*instance, {{p.id, Between(p, k, share)}}, error)) << error;
          }
          EXPECT_EQ(instance->paramText(p.id, instance->getParamNormalized(p.id)), p.texts[k]);
          const Picture picture = Shot();
          for (const FrameControl& c : kFrameControls)
          {
            if (c.param == p.id)
            {
              EXPECT_EQ(ShownFrame(picture, c), k + 1) << c.name;
            }
          }
        }
      }
    }
  }
}

// --- Stale values echoed to the controller --------------------------------------------------

// The LFOs' rate knobs and speed displays, greyed and hidden while their LFO is synced (then
// neither shows a frame of its strip): the sync choice that decides, and the control.
struct RateControl
{
  uint32_t syncParam;
  FrameControl control;
};

constexpr RateControl kRateControls[] = {
    {8, {7, "Cutoff LFO rate knob", 222, 409, "small-knob.png", 100, 0}},
    {8, {7, "Cutoff LFO speed display", 222, 248, "lfo-speed-lcd.png", 28, kBelowTheShade}},
    {15, {14, "Resonance LFO rate knob", 567, 409, "small-knob.png", 100, 0}},
    {15, {14, "Resonance LFO speed display", 567, 248, "lfo-speed-lcd.png", 28, kBelowTheShade}},
};

// The pixels where two pictures of the editor differ (every pixel when their sizes do).
std::vector<std::pair<int32_t, int32_t>> Differing(const Picture& a, const Picture& b)
{
  std::vector<std::pair<int32_t, int32_t>> pixels;
  for (int32_t y = 0; y < a.height; ++y)
  {
    for (int32_t x = 0; x < a.width; ++x)
    {
      if (a.width != b.width || a.height != b.height || a.at(x, y) != b.at(x, y))
        pixels.emplace_back(x, y);
    }
  }
  return pixels;
}

class EchoEditor : public vst3host::testing::BundleHostTest
{
protected:
  EchoEditor() : BundleHostTest(ZT_ZORVIK_BUNDLE) {}

  void SetUp() override
  {
    BundleHostTest::SetUp();
    if (HasFatalFailure()) return;
    becomeDpiAware();
    ASSERT_EQ(screenDpi(), 96) << "one window pixel per editor pixel";
  }

  // The case's song played on a new instance with its editor open, with the echoes when `echo`:
  // the editor's picture after each moment. From their arrival on, the controller must read back
  // the stale echo.
  std::vector<Picture> Play(const echo_editor::Case& c, bool echo)
  {
    using namespace echo_editor;
    std::vector<Picture> pictures;
    auto instance = create();
    if (!instance) return pictures;
    std::string error;
    auto window = EditorWindow::open(instance->controller(), error, 0, 0, Desktop());
    EXPECT_NE(window, nullptr) << error;
    if (!window) return pictures;
    Track track(*instance);
    EXPECT_TRUE(track.Start(error)) << error;
    for (int32_t m = 0; m < kMomentCount; ++m)
    {
      const auto moment = static_cast<Moment>(m);
      if (echo && moment == kEchoed)
      {
        for (const double v : Echoes(c)) EXPECT_TRUE(instance->setParamNormalized(c.id, v));
      }
      if (moment == kReactivated)
      {
        EXPECT_TRUE(track.Reactivate(error)) << error;
      }
      for (const auto& block : BlocksAt(c, moment)) EXPECT_TRUE(track.Play(block));
      if (echo && moment >= kEchoed)
      {
        EXPECT_EQ(instance->paramText(c.id, instance->getParamNormalized(c.id)),
                  ParamOf(c).texts[c.from])
            << "the controller reads back the echo, " << kMomentNames[m];
      }
      pictures.push_back(ShotOf(*window));
    }
    window.reset();
    return pictures;
  }
};

// After every moment of the song the editor with the stale echo looks exactly as without it: the
// echoed switch's or choice's display and selector show the step played, a free LFO's rate knob
// is not greyed nor its speed display hidden (and a synced LFO's stay so).
TEST_F(EchoEditor, AStaleValueEchoedToTheControllerIsNeverShown)
{
  using namespace echo_editor;
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    const std::vector<Picture> reference = Play(c, false);
    const std::vector<Picture> echoed = Play(c, true);
    ASSERT_EQ(reference.size(), static_cast<size_t>(kMomentCount));
    ASSERT_EQ(echoed.size(), static_cast<size_t>(kMomentCount));
    for (int32_t m = 0; m < kMomentCount; ++m)
    {
      SCOPED_TRACE(kMomentNames[m]);
      const Picture& p = echoed[static_cast<size_t>(m)];
      ASSERT_EQ(p.width, 640);
      ASSERT_EQ(p.height, 524);
      const auto differing = Differing(p, reference[static_cast<size_t>(m)]);
      EXPECT_TRUE(differing.empty())
          << differing.size() << " pixels differ from the song without the echoes, in "
          << WhereTheyLie(differing);
      for (const FrameControl& control : kFrameControls)
      {
        if (control.param == c.id)
        {
          EXPECT_EQ(ShownFrame(p, control), c.to + 1) << control.name;
        }
      }
      for (const RateControl& rate : kRateControls)
      {
        if (rate.syncParam == c.id)
        {
          EXPECT_EQ(ShownFrame(p, rate.control) > 0, c.to == 0)
              << rate.control.name << (c.to == 0 ? " greyed or hidden" : " shown while synced");
        }
      }
    }
  }
}

}  // namespace
