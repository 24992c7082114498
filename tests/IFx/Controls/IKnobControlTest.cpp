#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "IFx/Controls/IBitmapControl.h"
#include "IFx/Controls/IKnobControl.h"
#include "TestEditorFixture.h"

namespace {

constexpr int32_t kParam = 4;  // "Cutoff Attack", 0..100 %

struct DragCase
{
  const char* name;
  int32_t direction;
  IMouseModifiers mod;
  int32_t dx, dy;  // one drag from the press position
  double start;
  double value;
};

// 48 x 48 knobs with gearing 4: a drag over 192 pixels covers the range (1920 when fine).
const DragCase kDragCases[] = {
    {"up 24 pixels", 0, kLeft, 0, -24, 0.5, 0.625},
    {"down 24 pixels", 0, kLeft, 0, 24, 0.5, 0.375},
    {"fine with control", 0, kControl, 0, -24, 0.5, 0.5125},
    {"fine with shift", 0, kShift, 0, -24, 0.5, 0.5125},
    {"sideways moves a vertical knob not at all", 0, kLeft, 30, 0, 0.5, 0.5},
    {"clamped at the top", 0, kLeft, 0, -200, 0.5, 1.0},
    {"horizontal, right 48 pixels", 1, kLeft, 48, 0, 0.25, 0.5},
    {"horizontal, left and clamped", 1, kLeft, -200, 5, 0.25, 0.0},
};

// A press captures the knob; a drag is measured from the press position and moves the value
// by the drag over gearing times the knob's size.
TEST(KnobControl, DragsMoveTheValueByTheGearing)
{
  for (const DragCase& c : kDragCases)
  {
    SCOPED_TRACE(c.name);
    EditorFixture f;
    auto* knob = f.Add(
        new IKnobMultiControl(&f.plug, 100, 100, kParam, f.Strip(100, 48, 48), c.direction, 4.0));
    f.Attach();
    f.gui->PushParamToControls(kParam, c.start, true);
    f.gui->HandleMouseDown(120, 120, c.mod);
    f.gui->HandleMouseDrag(120 + c.dx, 120 + c.dy, c.mod);
    f.gui->HandleMouseUp(120 + c.dx, 120 + c.dy, c.mod);
    EXPECT_NEAR(knob->GetValue(), c.value, kValueTolerance);
    EXPECT_EQ(f.plug.Trace({"begin", "end"}), (std::vector<std::string>{"begin:4", "end:4"}));
    EXPECT_NEAR(f.Informed(kParam).back(), c.value, kValueTolerance);
    EXPECT_TRUE(f.plug.errors.empty());
  }
}

const WheelCase kWheelCases[] = {
    {"three notches", kLeft, 0.5, 3, 0.53},
    {"fine with shift", kShift, 0.5, 3, 0.503},
    {"fine with control", kControl, 0.5, 3, 0.503},
    {"minus three near the bottom clamps", kLeft, 0.01, -3, 0.0},
    {"no notches reports the value again", kLeft, 0.4, 0, 0.4},
};

TEST(KnobControl, WheelNotchesStepTheValue)
{
  for (const WheelCase& c : kWheelCases)
  {
    SCOPED_TRACE(c.name);
    EditorFixture f;
    auto* knob = f.Add(new IKnobMultiControl(&f.plug, 0, 0, kParam, f.Strip(100, 48, 48)));
    f.Attach();
    f.gui->PushParamToControls(kParam, c.start, true);
    f.gui->HandleWheel(10, 10, c.mod, c.notches);
    EXPECT_NEAR(knob->GetValue(), c.value, kValueTolerance);
    ASSERT_EQ(f.Informed(kParam).size(), 1u);
    // Each wheel message is an edit of its own.
    EXPECT_EQ(f.plug.Trace({"begin", "inform", "end"}),
              (std::vector<std::string>{"begin:4", "inform:4", "end:4"}));
  }
}

// A double click restores the value the plug-in pushed first, and the frame follows the value.
TEST(KnobControl, DoubleClickRestoresTheFirstPushedValue)
{
  EditorFixture f;
  ASSERT_TRUE(f.plug.GetParam(kParam)->SetFromNormalized(0.3));
  auto* knob = f.Add(new IKnobMultiControl(&f.plug, 0, 0, kParam, f.Strip(100, 48, 48)));
  f.Attach();
  f.gui->PushParamToControls(kParam, 0.8, true);
  f.gui->HandleDoubleClick(10, 10, kLeft);
  EXPECT_DOUBLE_EQ(knob->GetValue(), 0.3);
  EXPECT_EQ(f.Informed(kParam), std::vector<double>{0.3});
  f.PaintAll();
  EXPECT_EQ(f.FrameAt(0, 0), FrameForValue(100, 0.3));
}

// A knob without height (or a gearing of 0) has no drag ratio: a drag reports the value again
// instead of a value that is not a number.
TEST(KnobControl, ADragWithoutExtentKeepsTheValue)
{
  struct NoExtent
  {
    const char* name;
    IRECT rect;
    double gearing;
  };
  const NoExtent kCases[] = {
      {"zero height", IRECT(0, 10, 40, 10), 4.0},
      {"zero gearing", IRECT(0, 0, 40, 40), 0.0},
  };
  class DrawnKnob : public IKnobControl
  {
  public:
    using IKnobControl::IKnobControl;
    bool Paint(IGraphics*) override { return true; }
  };
  for (const NoExtent& c : kCases)
  {
    SCOPED_TRACE(c.name);
    EditorFixture f;
    auto* knob = f.Add(new DrawnKnob(&f.plug, c.rect, kParam, 0, c.gearing));
    f.Attach();
    f.gui->PushParamToControls(kParam, 0.4, true);
    for (int32_t dy : {0, -10, 10})
    {
      knob->HandleMouseDrag(5, 5, 0, dy, kLeft);
      EXPECT_EQ(knob->GetValue(), 0.4);
    }
    for (double v : f.Informed(kParam)) EXPECT_EQ(v, 0.4);
  }
}

// A knob and the display that repeats it share a parameter: a drag on the knob shows on the
// display at once in the Windows builds (the macOS build waits for the value to come back). A
// value that is not finite from the host reaches neither as such: both show the low limit (the
// high one for +inf), and the sharing between them ends.
TEST(KnobControl, ChangesShowOnTheOtherControlsOfTheParameter)
{
  EditorFixture f;
  auto* knob = f.Add(new IKnobMultiControl(&f.plug, 0, 0, kParam, f.Strip(100, 48, 48)));
  auto* lcd = f.Add(new IBitmapControl(&f.plug, 0, 100, kParam, f.Strip(14, 48, 90)));
  f.Attach();
  f.gui->PushParamToControls(kParam, 0.5, true);
  f.gui->HandleMouseDown(10, 10, kLeft);
  f.gui->HandleMouseDrag(10, -38, kLeft);  // up 48 pixels: +0.25
  f.gui->HandleMouseUp(10, -38, kLeft);
  EXPECT_DOUBLE_EQ(knob->GetValue(), 0.75);
#if IFX_GFX_SHARE_CHANGES
  EXPECT_DOUBLE_EQ(lcd->GetValue(), 0.75);
#else
  EXPECT_DOUBLE_EQ(lcd->GetValue(), 0.5);
#endif

  f.plug.ClearCalls();
  for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL})
  {
    f.gui->PushParamToControls(kParam, bad, true);
    const double shown = bad == HUGE_VAL ? 1.0 : 0.0;
    EXPECT_EQ(knob->GetValue(), shown);
    EXPECT_EQ(lcd->GetValue(), shown);
  }
  EXPECT_TRUE(f.plug.calls.empty());
  f.PaintAll();
  EXPECT_EQ(f.FrameAt(0, 0), 1);
  EXPECT_EQ(f.FrameAt(0, 100), 1);
}

}  // namespace
