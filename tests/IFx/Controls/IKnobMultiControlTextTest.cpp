#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IFx/Controls/IKnobMultiControlText.h"
#include "TestEditorFixture.h"

namespace {

const IText kStyle(12, IColor(255, 64, 64, 64));

struct PlacementCase
{
  const char* name;
  ITextPlacement placement;
  int32_t offset;
  IRECT text;
  IRECT target;
};

// A 164 x 164 knob at (39, 42) with a size-12 style: the text box is 16 high; side placements
// centre it at y = 42 + 82 - 8 + offset + 2. The right-side boxes are measured from the knob's
// left edge (six sizes wide), so the Right one ends left of where it starts.
using P = ITextPlacement;
const PlacementCase kPlacementCases[] = {
    {"below", P::Below, 0, IRECT(39, 210, 203, 226), IRECT(39, 42, 203, 226)},
    {"below, moved down", P::Below, 5, IRECT(39, 215, 203, 231), IRECT(39, 42, 203, 231)},
    {"above ignores the offset", P::Above, 5, IRECT(39, 22, 203, 42), IRECT(39, 22, 203, 206)},
    {"centred", P::Centred, 0, IRECT(39, 118, 203, 134), IRECT(39, 42, 203, 206)},
    {"left", P::Left, 0, IRECT(-125, 118, 39, 134), IRECT(-125, 42, 203, 206)},
    {"right", P::Right, 3, IRECT(205, 121, 113, 137), IRECT(39, 42, 113, 206)},
    {"right bottom", P::RightBottom, 3, IRECT(199, 190, 107, 206), IRECT(39, 42, 107, 206)},
    {"an unknown placement has no text", static_cast<P>(9), 0, IRECT(), IRECT(39, 42, 203, 206)},
};

TEST(KnobTextLayout, PlacementsSetTheTextAndTargetRectangles)
{
  for (const PlacementCase& c : kPlacementCases)
  {
    SCOPED_TRACE(c.name);
    EditorFixture f;
    auto* knob = f.Add(new IKnobMultiControlText(
        &f.plug, 39, 42, kTestCutoff, f.Strip(101, 164, 164), kStyle, true, c.placement, c.offset));
    EXPECT_EQ(knob->GetRECT(), IRECT(39, 42, 203, 206));
    EXPECT_EQ(knob->GetTextRECT(), c.text);
    EXPECT_EQ(knob->GetTargetRECT(), c.target);
    EXPECT_EQ(knob->Gearing(), 4.0);
    EXPECT_EQ(knob->Direction(), 0);
  }
}

// The editor's cutoff knob: a paint draws the frame and the value text, and shrinks the text
// rectangle to the text's measured extent, centred under the knob and 16 pixels high.
class KnobTextTest : public EditorTest
{
protected:
  void SetUp() override
  {
    const char* kTexts[] = {"Low pass", "High pass", "Band pass", "Band stop"};
    for (int32_t i = 0; i < 4; ++i) plug.GetParam(kTestFilterType)->AddDisplayText(i, kTexts[i]);
    knob = Add(new IKnobMultiControlText(&plug, 39, 42, kTestCutoff, Strip(101, 164, 164), kStyle,
                                         true, ITextPlacement::Below, 0));
    choice = Add(new IKnobMultiControlText(&plug, 438, 42, kTestFilterType, Strip(4, 164, 164),
                                           kStyle, false, ITextPlacement::Below, 0));
    Attach();
    PaintAll();
  }

  IKnobMultiControlText* knob = nullptr;
  IKnobMultiControlText* choice = nullptr;
};

TEST_F(KnobTextTest, APaintShrinksTheTextRectangleToTheMeasuredText)
{
  EXPECT_STREQ(knob->GetTextStr(), "1000 Hz");
  EXPECT_EQ(FrameAt(39, 42), FrameForValue(101, plug.GetParam(kTestCutoff)->ToNormalized()));

  IText style = kStyle;
  IRECT measured(39, 210, 203, 226);
  ASSERT_TRUE(gui->MeasureText(style, "1000 Hz", measured));
  const IRECT& r = knob->GetTextRECT();
  EXPECT_EQ(r.left, measured.left);
  EXPECT_EQ(r.right, measured.right);
  EXPECT_EQ(r.top, 210);
  EXPECT_EQ(r.bottom, 226);
  EXPECT_EQ(r.left, (39 + 203) / 2 - (measured.right - measured.left) / 2);
  EXPECT_LT(r.right - r.left, 164);

  // The text is drawn inside its rectangle and nowhere else below the knob.
  int32_t inside = 0, outside = 0;
  for (int32_t y = 206; y < 240; ++y)
    for (int32_t x = 39; x < 203; ++x) (r.Contains(x, y) ? inside : outside) += Pixel(x, y) != 0u;
  EXPECT_GT(inside, 0);
  EXPECT_EQ(outside, 0);
}

// A press in the text opens the prompt over the text (rebuilt on its centre): a text entry for a
// number, a menu for a choice. A press on the knob reports the unchanged value and starts a drag.
TEST_F(KnobTextTest, TheTextPromptsTheKnobDrags)
{
  const IRECT r = knob->GetTextRECT();
  gui->HandleMouseDown(r.left, r.top, kLeft);
  gui->HandleMouseUp(r.left, r.top, kLeft);
  ASSERT_EQ(gui->textEntries.size(), 1u);
  const IRECT& entry = gui->textEntries[0].rect;
  EXPECT_EQ(entry.top, r.top);
  EXPECT_EQ(entry.bottom, r.bottom);
  EXPECT_LE(r.right - entry.right, 1);
  EXPECT_EQ(gui->textEntries[0].initial, "1000");
  EXPECT_TRUE(Informed(kTestCutoff).empty());

  const IRECT c = choice->GetTextRECT();
  gui->HandleMouseDown(c.left + 1, c.top + 1, kLeft);
  gui->HandleMouseUp(c.left + 1, c.top + 1, kLeft);
  ASSERT_EQ(gui->menus.size(), 1u);
  EXPECT_EQ(gui->menus[0].texts,
            (std::vector<std::string>{"Low pass", "High pass", "Band pass", "Band stop"}));

  // Just left of the measured text is no longer text: the press goes to the knob.
  const double before = knob->GetValue();
  gui->HandleMouseDown(r.left - 1, r.top, kLeft);
  EXPECT_EQ(Informed(kTestCutoff), std::vector<double>{before});
  gui->HandleMouseDrag(r.left - 1, r.top - 41, kLeft);
  gui->HandleMouseUp(r.left - 1, r.top - 41, kLeft);
  // A drag is measured against the target (knob and text, 184 pixels high) in the Windows
  // builds and against the knob's own 164 pixels in the macOS build.
#if IFX_GFX_KNOB_DRAGS_OVER_TARGET
  const double height = 184.0;
#else
  const double height = 164.0;
#endif
  EXPECT_NEAR(knob->GetValue(), before + 41.0 / height / 4.0, kValueTolerance);
  // Each prompt ends the gesture its press began once it returns; the releases add nothing.
  EXPECT_EQ(plug.Trace({"begin", "end"}),
            (std::vector<std::string>{"begin:0", "end:0", "begin:2", "end:2", "begin:0", "end:0"}));
}

}  // namespace
