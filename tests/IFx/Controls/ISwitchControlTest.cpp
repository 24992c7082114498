#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "IFx/Controls/ISwitchControl.h"
#include "TestEditorFixture.h"

namespace {

struct StepCase
{
  const char* name;
  int32_t frames;
  double start;  // pushed by the plug-in
  // The value after each click and the frame then shown. The switch stands for the fixture's
  // Filter Type, a choice of four: it shows the frame of the choice's integer part, as the
  // plug-in and the display texts read it.
  std::vector<std::pair<double, int32_t>> afterEachClick;
};

const StepCase kStepCases[] = {
    {"two frames toggle", 2, 0.0, {{1.0, 2}, {0.0, 1}, {1.0, 2}}},
    {"a host value between frames wraps past the end", 2, 0.5, {{0.0, 1}}},
    {"four frames step by thirds and wrap",
     4,
     0.0,
     {{1.0 / 3.0, 2}, {2.0 / 3.0, 3}, {1.0, 4}, {0.0, 1}}},
    {"four frames from the last wrap", 4, 1.0, {{0.0, 1}}},
    {"four frames from 2/3 reach 1 without wrapping", 4, 2.0 / 3.0, {{1.0, 4}}},
    {"one frame steps by 1", 1, 0.0, {{1.0, 1}, {0.0, 1}}},
    // Nine steps of 1/9 add up to 1.0000000000000002: still the last frame, not a wrap. Between
    // the choice's steps (3 x 1/9 = 0.3 stored, 0.7, 1.3, ...) the frame stays at the step's
    // own: frames 1, 4, 7 and 10 of the ten.
    {"ten frames reach the last frame although the steps add up past 1",
     10,
     0.0,
     {{1 / 9.0, 1},
      {2 / 9.0, 1},
      {3 / 9.0, 4},
      {4 / 9.0, 4},
      {5 / 9.0, 4},
      {6 / 9.0, 7},
      {7 / 9.0, 7},
      {8 / 9.0, 7},
      {1.0, 10},
      {0.0, 1}}},
};

// Every click steps once, is reported inside its own edit gesture and shows the next frame.
TEST(SwitchControl, ClicksStepThroughTheFramesAndWrap)
{
  for (const StepCase& c : kStepCases)
  {
    SCOPED_TRACE(c.name);
    EditorFixture f;
    auto* sw =
        f.Add(new ISwitchControl(&f.plug, 10, 10, kTestFilterType, f.Strip(c.frames, 24, 32)));
    EXPECT_EQ(sw->GetRECT(), IRECT(10, 10, 34, 42));
    f.Attach();
    f.gui->PushParamToControls(kTestFilterType, c.start, true);
    for (const auto& [expected, frame] : c.afterEachClick)
    {
      f.plug.ClearCalls();
      f.gui->HandleMouseDown(15, 15, kLeft);
      f.gui->HandleMouseUp(15, 15, kLeft);
      EXPECT_NEAR(sw->GetValue(), expected, kValueTolerance);
      EXPECT_EQ(f.plug.Trace({"begin", "inform", "end"}),
                (std::vector<std::string>{"begin:2", "inform:2", "end:2"}));
      f.PaintAll();
      EXPECT_EQ(f.FrameAt(10, 10), frame) << "value " << expected;
    }
    EXPECT_TRUE(f.plug.errors.empty());
  }
}

// A double click is one more press: down, up, double click, up steps twice, with one gesture
// around the first press and one of its own around the double click.
TEST(SwitchControl, DoubleClickStepsOnceMore)
{
  EditorFixture f;
  auto* sw = f.Add(new ISwitchControl(&f.plug, 0, 0, kTestFilterType, f.Strip(4, 10, 10)));
  f.Attach();
  f.gui->HandleMouseDown(5, 5, kLeft);
  f.gui->HandleMouseUp(5, 5, kLeft);
  EXPECT_FALSE(f.gui->HandleDoubleClick(5, 5, kLeft));
  f.gui->HandleMouseUp(5, 5, kLeft);
  EXPECT_NEAR(sw->GetValue(), 2.0 / 3.0, kValueTolerance);
  EXPECT_EQ(f.Informed(kTestFilterType).size(), 2u);
  EXPECT_EQ(f.plug.Trace({"begin", "end"}),
            (std::vector<std::string>{"begin:2", "end:2", "begin:2", "end:2"}));
  EXPECT_TRUE(f.plug.errors.empty());
}

// The switch's own answer to a right press (what it sees when no host menu takes the press):
// the Windows builds step as for the left button; the macOS build asks for the value prompt
// (which a switch does not allow, so nothing opens) and only reports the unchanged value.
TEST(SwitchControl, RightPress)
{
  EditorFixture f;
  auto* sw = f.Add(new ISwitchControl(&f.plug, 0, 0, kTestAnalogSaturation, f.Strip(2, 10, 10)));
  f.Attach();
  f.gui->PushParamToControls(kTestAnalogSaturation, 0.0, true);
  sw->HandleMouseDown(5, 5, kRight);
#if IFX_GFX_SWITCH_RIGHT_PROMPTS
  EXPECT_EQ(sw->GetValue(), 0.0);
#else
  EXPECT_EQ(sw->GetValue(), 1.0);
#endif
  EXPECT_TRUE(f.gui->menus.empty());
  EXPECT_EQ(f.Informed(kTestAnalogSaturation).size(), 1u);
}

}  // namespace
