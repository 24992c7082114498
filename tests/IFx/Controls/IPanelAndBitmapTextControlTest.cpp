// The colour panel and the bitmap-font text control.

#include <gtest/gtest.h>

#include "IFx/Controls/IBitmapTextControl.h"
#include "IFx/Controls/IPanelControl.h"
#include "IFx/Graphics/IKitBlend.h"
#include "TestEditorFixture.h"
#include "platform/lice/LICE_Blit.h"

namespace {

TEST(PanelControl, FillsItsRectangleWithItsColour)
{
  EditorFixture f;
  auto* panel = f.Add(new IPanelControl(&f.plug, IRECT(5, 5, 15, 10), IColor(255, 1, 2, 3)));
  EXPECT_EQ(panel->ParamIdx(), -1);
  EXPECT_EQ(panel->GetBlend().kind, kBlendNormal);
  EXPECT_EQ(panel->GetBlend().alpha, 1.0f);
  f.Attach();
  f.PaintAll();
  EXPECT_EQ(f.Pixel(5, 5), KitPixelOf(IColor(255, 1, 2, 3)));
  EXPECT_EQ(f.Pixel(14, 9), KitPixelOf(IColor(255, 1, 2, 3)));
  EXPECT_EQ(f.Pixel(15, 9), 0u);
  EXPECT_EQ(f.Pixel(14, 10), 0u);
  // Greyed, it is drawn at a quarter of the weight over what is there.
  panel->SetGrayed(true);
  LICE_Clear(f.gui->BackBuffer(), 0);
  f.PaintAll();
  EXPECT_EQ(LICE_GETA(f.Pixel(5, 5)), 64);
}

// Two letters 10 wide with an offset of 2, centred in (0, 0, 100, 12): at x 40 and 52, frames
// 34 and 35 of the font strip.
TEST(BitmapTextControl, DrawsItsTextFromTheFontStrip)
{
  EditorFixture f;
  const IBitmapStripRef font = f.Strip(60, 10, 12);
  f.Add(new IBitmapTextControl(&f.plug, IRECT(0, 0, 100, 12), font, "AB", 10, 12, 2));
  auto* empty = f.Add(new IBitmapTextControl(&f.plug, IRECT(0, 20, 100, 32), font, "", 10, 12));
  EXPECT_STREQ(empty->GetString(), "");
  f.Attach();
  f.PaintAll();
  EXPECT_EQ(f.FrameAt(39, 0), 0);
  EXPECT_EQ(f.FrameAt(40, 0), 34);
  EXPECT_EQ(f.FrameAt(49, 11), 34);
  EXPECT_EQ(f.FrameAt(50, 0), 0);
  EXPECT_EQ(f.FrameAt(52, 0), 35);
  EXPECT_EQ(f.FrameAt(61, 0), 35);
  EXPECT_EQ(f.FrameAt(62, 0), 0);
  for (int x = 0; x < 100; ++x) EXPECT_EQ(f.Pixel(x, 25), 0u);
}

}  // namespace
