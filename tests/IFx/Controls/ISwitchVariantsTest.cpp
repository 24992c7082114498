// The macOS toolkit's switch variants: frames picked by the click position, a pop-up switch,
// an invisible toggle, a momentary contact and an image overlay.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "IFx/Controls/IBitmapOverlayControl.h"
#include "IFx/Controls/IContactControl.h"
#include "IFx/Controls/IInvisibleSwitchControl.h"
#include "IFx/Controls/ISwitchFramesControl.h"
#include "IFx/Controls/ISwitchPopUpControl.h"
#include "TestEditorFixture.h"

namespace {

void Click(EditorFixture& f, int32_t x, int32_t y, const IMouseModifiers& mod = kLeft)
{
  f.gui->HandleMouseDown(x, y, mod);
  f.gui->HandleMouseUp(x, y, mod);
}

// A 4-frame strip, 62 x 20 per frame (stacked), cut into four zones 15 wide: the last two
// pixels belong to no zone.
TEST(SwitchFramesControl, TheClickedZonePicksTheFrame)
{
  EditorFixture f;
  auto* sw =
      f.Add(new ISwitchFramesControl(&f.plug, 0, 0, kTestFilterType, f.Strip(4, 62, 20), true));
  EXPECT_EQ(sw->GetRECT(), IRECT(0, 0, 62, 20));
  ASSERT_EQ(sw->NFrameRects(), 4);
  EXPECT_EQ(sw->FrameRect(0), IRECT(0, 0, 15, 20));
  EXPECT_EQ(sw->FrameRect(3), IRECT(45, 0, 60, 20));
  EXPECT_FALSE(sw->NoValuePrompt());
  f.Attach();

  Click(f, 31, 5);
  EXPECT_DOUBLE_EQ(sw->GetValue(), 2.0 / 3.0);
  EXPECT_EQ(f.plug.Trace({"begin", "inform", "end"}),
            (std::vector<std::string>{"begin:2", "inform:2", "end:2"}));
  f.PaintAll();
  EXPECT_EQ(f.FrameAt(0, 0), 3);

  // Outside every zone: the value stays and is reported again.
  f.plug.ClearCalls();
  Click(f, 61, 5);
  EXPECT_DOUBLE_EQ(sw->GetValue(), 2.0 / 3.0);
  EXPECT_EQ(f.Informed(kTestFilterType).size(), 1u);

  Click(f, 0, 19);
  EXPECT_EQ(sw->GetValue(), 0.0);
  Click(f, 59, 0);
  EXPECT_EQ(sw->GetValue(), 1.0);
}

TEST(SwitchFramesControl, StackedZonesFollowTheControlWhenItMoves)
{
  EditorFixture f;
  auto* sw =
      f.Add(new ISwitchFramesControl(&f.plug, 10, 10, kTestFilterType, f.Strip(4, 30, 20), false));
  EXPECT_EQ(sw->FrameRect(1), IRECT(10, 15, 40, 20));
  sw->MoveTo(100, 200);
  EXPECT_EQ(sw->GetRECT(), IRECT(100, 200, 130, 220));
  EXPECT_EQ(sw->FrameRect(0), IRECT(100, 200, 130, 205));
  EXPECT_EQ(sw->FrameRect(3), IRECT(100, 215, 130, 220));
  f.Attach();
  Click(f, 110, 211);
  EXPECT_DOUBLE_EQ(sw->GetValue(), 2.0 / 3.0);
}

// With one frame there is no step between values: a click reports the value as it is instead
// of dividing by zero.
TEST(SwitchFramesControl, OneFrameKeepsTheValue)
{
  EditorFixture f;
  auto* sw =
      f.Add(new ISwitchFramesControl(&f.plug, 0, 0, kTestFilterType, f.Strip(1, 20, 20), true));
  f.Attach();
  f.gui->PushParamToControls(kTestFilterType, 1.0 / 3.0, true);
  Click(f, 5, 5);
  EXPECT_DOUBLE_EQ(sw->GetValue(), 1.0 / 3.0);
  ASSERT_EQ(f.Informed(kTestFilterType).size(), 1u);
  EXPECT_TRUE(std::isfinite(f.Informed(kTestFilterType)[0]));
}

TEST(SwitchPopUpControl, APressReportsWithoutStepping)
{
  EditorFixture f;
  auto* sw = f.Add(new ISwitchPopUpControl(&f.plug, 0, 0, kTestFilterType, f.Strip(4, 10, 10)));
  f.Attach();
  f.gui->PushParamToControls(kTestFilterType, 1.0 / 3.0, true);
  Click(f, 5, 5);
  EXPECT_DOUBLE_EQ(sw->GetValue(), 1.0 / 3.0);
  EXPECT_EQ(f.Informed(kTestFilterType).size(), 1u);
  // The value prompt is off unless turned on: nothing opened.
  EXPECT_TRUE(f.gui->menus.empty());
  EXPECT_TRUE(f.gui->textEntries.empty());
}

TEST(InvisibleSwitchControl, TogglesAroundOneHalfAndDrawsNothing)
{
  const struct
  {
    double start, after;
  } kCases[] = {{0.0, 1.0}, {0.49, 1.0}, {0.5, 0.0}, {1.0, 0.0}};
  for (const auto& c : kCases)
  {
    SCOPED_TRACE(c.start);
    EditorFixture f;
    auto* sw = f.Add(new IInvisibleSwitchControl(&f.plug, IRECT(0, 0, 20, 20), kTestAnalogHiss));
    EXPECT_EQ(sw->GetBlend().kind, kBlendReplace);
    f.Attach();
    f.gui->PushParamToControls(kTestAnalogHiss, c.start, true);
    Click(f, 3, 3);
    EXPECT_EQ(sw->GetValue(), c.after);
    EXPECT_EQ(f.Informed(kTestAnalogHiss), std::vector<double>{c.after});
    f.PaintAll();
    EXPECT_EQ(f.Pixel(3, 3), 0u);
  }
}

TEST(ContactControl, PressAndReleaseAreEachReported)
{
  EditorFixture f;
  auto* contact = f.Add(new IContactControl(&f.plug, 0, 0, kTestAnalogHiss, f.Strip(2, 10, 10)));
  f.Attach();
  f.gui->PushParamToControls(kTestAnalogHiss, 0.0, true);
  f.gui->HandleMouseDown(5, 5, kLeft);
  EXPECT_EQ(contact->GetValue(), 1.0);
  f.gui->HandleMouseUp(5, 5, kLeft);
  EXPECT_EQ(contact->GetValue(), 0.0);
  EXPECT_EQ(f.plug.Trace({"begin", "inform", "end"}),
            (std::vector<std::string>{"begin:19", "inform:19", "inform:19", "end:19"}));
  EXPECT_EQ(f.Informed(kTestAnalogHiss), (std::vector<double>{1.0, 0.0}));
}

// Closed, the overlay takes clicks only in its target area and draws nothing; open, it covers
// its rectangle and the next click there closes it.
TEST(BitmapOverlayControl, OpensFromTheTargetAreaAndClosesFromItself)
{
  EditorFixture f;
  auto* overlay = f.Add(new IBitmapOverlayControl(&f.plug, 100, 100, kTestAnalogHiss,
                                                  f.Strip(2, 50, 40), IRECT(0, 0, 10, 10)));
  f.Attach();
  f.gui->PushParamToControls(kTestAnalogHiss, 0.0, true);
  f.PaintAll();
  EXPECT_EQ(overlay->GetTargetRECT(), IRECT(0, 0, 10, 10));
  EXPECT_EQ(f.FrameAt(120, 120), 0);

  Click(f, 120, 120);  // on the closed overlay's rectangle: not taken
  EXPECT_EQ(overlay->GetValue(), 0.0);
  EXPECT_TRUE(f.Informed(kTestAnalogHiss).empty());

  Click(f, 5, 5);  // in the target area: opens
  EXPECT_EQ(overlay->GetValue(), 1.0);
  f.PaintAll();
  EXPECT_EQ(overlay->GetTargetRECT(), IRECT(100, 100, 150, 140));
  EXPECT_EQ(f.FrameAt(120, 120), 2);

  Click(f, 5, 5);  // the target area no longer takes clicks
  EXPECT_EQ(overlay->GetValue(), 1.0);
  Click(f, 120, 120);  // the overlay does: closes
  EXPECT_EQ(overlay->GetValue(), 0.0);
  f.PaintAll();
  EXPECT_EQ(overlay->GetTargetRECT(), IRECT(0, 0, 10, 10));
}

}  // namespace
