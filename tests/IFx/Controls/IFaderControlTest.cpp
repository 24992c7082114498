#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "IFx/Controls/IFaderControl.h"
#include "TestEditorFixture.h"

namespace {

constexpr int32_t kParam = 6;  // "Cutoff Env Amount", -100..100 %, no display texts

// The editor's modulation faders: a vertical track of 152 pixels at (209, 58) for an 18 x 38
// handle, so the handle moves over 114 pixels.
class FaderTest : public EditorTest
{
protected:
  IFaderControl* MakeFader(int32_t direction = 0, bool handleOnly = true, int32_t length = 152)
  {
    return Add(
        new IFaderControl(&plug, 209, 58, length, kParam, Strip(1, 18, 38), direction, handleOnly));
  }
};

TEST_F(FaderTest, GeometryFollowsTheTrackAndTheHandle)
{
  IFaderControl* v = MakeFader(0);
  EXPECT_EQ(v->GetRECT(), IRECT(209, 58, 227, 210));
  EXPECT_EQ(v->GetTargetRECT(), v->GetRECT());
  EXPECT_TRUE(v->GetLayoutRECT().Empty());
  EXPECT_EQ(v->HandleLength(), 38);
  EXPECT_EQ(v->HandleRect(1.0), IRECT(209, 58, 227, 96));  // value 1 at the top
  EXPECT_EQ(v->HandleRect(0.0), IRECT(209, 172, 227, 210));
  EXPECT_EQ(v->HandleRect(0.5), IRECT(209, 115, 227, 153));

  auto* h = Add(new IFaderControl(&plug, 10, 300, 100, kParam, Strip(1, 20, 12), 1, false));
  EXPECT_EQ(h->GetRECT(), IRECT(10, 300, 110, 312));
  EXPECT_EQ(h->HandleLength(), 20);
  EXPECT_EQ(h->HandleRect(0.0), IRECT(10, 300, 30, 312));
  EXPECT_EQ(h->HandleRect(1.0), IRECT(90, 300, 110, 312));  // value 1 at the right
  EXPECT_EQ(h->HandleRect(0.25), IRECT(30, 300, 50, 312));

  h->Rescale(1.5);
  EXPECT_EQ(h->Length(), 150);
  EXPECT_EQ(h->HandleLength(), 30);
}

// A press or drag centres the handle on the mouse; the value is reported each time.
TEST_F(FaderTest, PressAndDragSnapTheHandleToTheMouse)
{
  IFaderControl* fader = MakeFader(0, false);
  Attach();
  struct Snap
  {
    int32_t y;
    double value;
  };
  const Snap kSnaps[] = {{58 + 19, 1.0}, {172 + 19, 0.0}, {115 + 19, 0.5}, {60, 1.0}, {209, 0.0}};
  gui->HandleMouseDown(215, kSnaps[0].y, kLeft);
  EXPECT_DOUBLE_EQ(fader->GetValue(), kSnaps[0].value);
  for (const Snap& s : kSnaps)
  {
    SCOPED_TRACE(s.y);
    gui->HandleMouseDrag(300, s.y, kLeft);  // drags go to the captured fader, even outside it
    EXPECT_DOUBLE_EQ(fader->GetValue(), s.value);
  }
  gui->HandleMouseDrag(300, 209, kLeft);  // the same position again is not a move
  gui->HandleMouseUp(300, 209, kLeft);
  EXPECT_EQ(Informed(kParam).size(), 6u);
  PaintAll();
  EXPECT_EQ(FrameAt(209, 172), 1);  // the handle at the bottom
  EXPECT_EQ(FrameAt(209, 171), 0);
}

TEST_F(FaderTest, WithHandleOnlyATrackPressOutsideTheHandleIsNotTaken)
{
  IFaderControl* fader = MakeFader(0, true);
  Attach();
  gui->PushParamToControls(kParam, 1.0, true);  // handle at the top, (209, 58, 227, 96)
  gui->HandleMouseDown(215, 150, kLeft);
  gui->HandleMouseUp(215, 150, kLeft);
  EXPECT_EQ(fader->GetValue(), 1.0);
  EXPECT_TRUE(plug.calls.empty());
  EXPECT_TRUE(fader->ContainsPoint(209, 58));
  EXPECT_FALSE(fader->ContainsPoint(227, 60));
  EXPECT_FALSE(fader->ContainsPoint(215, 96));
}

const WheelCase kWheelCases[] = {
    {"three notches", kLeft, 0.5, 3, 0.53},
    {"fine with shift", kShift, 0.5, 3, 0.503},
    {"fine with control", kControl, 0.5, -3, 0.497},
    {"clamped at the bottom", kLeft, 0.01, -3, 0.0},
    {"clamped at the top", kLeft, 0.99, 5, 1.0},
};

TEST_F(FaderTest, WheelNotchesStepTheValue)
{
  IFaderControl* fader = MakeFader(0, false);
  Attach();
  for (const WheelCase& c : kWheelCases)
  {
    SCOPED_TRACE(c.name);
    gui->PushParamToControls(kParam, c.start, true);
    gui->HandleWheel(215, 100, c.mod, c.notches);
    EXPECT_NEAR(fader->GetValue(), c.value, kValueTolerance);
    EXPECT_NEAR(Informed(kParam).back(), c.value, kValueTolerance);
  }
}

// A fader that allows value prompts.
class PromptingFader : public IFaderControl
{
public:
  using IFaderControl::IFaderControl;
  void AllowPrompt() { mNoValuePrompt = false; }
};

// A right press never snaps: it opens the value prompt (a text entry over the fader) when the
// fader allows one, and otherwise does nothing.
TEST_F(FaderTest, RightPressPromptsInsteadOfSnapping)
{
  IFaderControl* plain = MakeFader(0, false);
  auto* prompting = Add(new PromptingFader(&plug, 300, 58, 152, kParam, Strip(1, 18, 38)));
  prompting->AllowPrompt();
  Attach();
  plain->HandleMouseDown(215, 100, kRight);
  EXPECT_TRUE(gui->textEntries.empty());
  prompting->HandleMouseDown(305, 100, kRight);
  ASSERT_EQ(gui->textEntries.size(), 1u);
#if IFX_GFX_WIN_EDITOR
  EXPECT_EQ(gui->textEntries[0].rect, IRECT(300, 58, 318, 210));
#else
  EXPECT_EQ(gui->textEntries[0].rect, IRECT(299, 43, 319, 225));  // 1.2 times the fader
#endif
  EXPECT_EQ(gui->textEntries[0].initial, "0");
  EXPECT_TRUE(Informed(kParam).empty());
  EXPECT_EQ(plain->GetValue(), 0.5);
  EXPECT_EQ(prompting->GetValue(), 0.5);
}

// A track that is not longer than its handle has no room to move: presses, drags and paints
// neither divide by zero nor send a value that is not a number.
TEST(FaderNoRoom, ATrackNoLongerThanItsHandleChangesNothing)
{
  for (int32_t length : {38, 20})
  {
    SCOPED_TRACE(length);
    EditorFixture f;
    auto* fader = f.Add(new IFaderControl(&f.plug, 209, 58, length, kParam, f.Strip(1, 18, 38)));
    f.Attach();
    f.gui->PushParamToControls(kParam, 0.25, true);
    f.plug.ClearCalls();
    f.gui->HandleMouseDown(215, 60, kLeft);
    f.gui->HandleMouseDrag(215, 70, kLeft);
    f.gui->HandleMouseUp(215, 70, kLeft);
    EXPECT_EQ(fader->GetValue(), 0.25);
    EXPECT_TRUE(f.Informed(kParam).empty());
    for (const BindingCall& c : f.plug.calls) EXPECT_TRUE(std::isfinite(c.value));
    EXPECT_EQ(fader->HandleRect(), IRECT(209, 58, 227, 96));
    f.PaintAll();
    EXPECT_EQ(f.FrameAt(209, 58), 1);
  }
}

}  // namespace
