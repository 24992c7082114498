#include <gtest/gtest.h>

#include "IFx/Controls/ITextControl.h"
#include "TestEditorFixture.h"

namespace {

const IText kStyle(12, IColor(255, 64, 64, 64));

// Counts the pixels of `rect` that differ from `background`.
int32_t ChangedPixels(const EditorFixture& f, const IRECT& rect, LICE_pixel background)
{
  int32_t n = 0;
  for (int32_t y = rect.top; y < rect.bottom; ++y)
    for (int32_t x = rect.left; x < rect.right; ++x) n += f.Pixel(x, y) != background;
  return n;
}

TEST(TextControl, DrawsItsTextInsideItsRectangle)
{
  EditorFixture f;
  auto* text = f.Add(new ITextControl(&f.plug, IRECT(27, 502, 127, 515), kStyle, "v1.2.1"));
  auto* empty = f.Add(new ITextControl(&f.plug, IRECT(27, 400, 127, 413), kStyle, ""));
  EXPECT_EQ(text->ParamIdx(), -1);
  EXPECT_EQ(text->GetBlend().kind, kBlendNormal);
  f.Attach();
  f.PaintAll();
  EXPECT_GT(ChangedPixels(f, IRECT(27, 502, 127, 515), 0u), 0);
  EXPECT_EQ(ChangedPixels(f, IRECT(0, 380, 640, 440), 0u), 0);  // the empty text draws nothing
  EXPECT_TRUE(empty->Paint(f.gui));

  text->SetTextFromPlug("changed");
  EXPECT_STREQ(text->GetTextStr(), "changed");
  text->SetTextFromPlug(nullptr);
  EXPECT_STREQ(text->GetTextStr(), "");
}

// Rescaling keeps the style but its size, which follows the construction size; the cached font
// is dropped so that the next paint finds the font of the new size.
TEST(TextControl, RescaleResizesTheStyleAndDropsTheFont)
{
  EditorFixture f;
  IText style = kStyle;
  style.align = kAlignFar;
  auto* text = f.Add(new ITextControl(&f.plug, IRECT(0, 0, 100, 20), style, "abc"));
  EXPECT_EQ(text->GetText().cachedFont, nullptr);
  f.Attach();
  f.PaintAll();
  EXPECT_NE(text->GetText().cachedFont, nullptr);

  struct Scale
  {
    double scale;
    int32_t size;
  };
  for (const Scale& s : {Scale{1.5, 18}, Scale{0.7, 8}, Scale{1.0, 12}})
  {
    text->Rescale(s.scale);
    EXPECT_EQ(text->GetText().size, s.size);
    EXPECT_EQ(text->GetText().cachedFont, nullptr);
    EXPECT_EQ(text->GetText().align, kAlignFar);
    EXPECT_EQ(text->GetText().color, kStyle.color);
    EXPECT_EQ(text->GetBaseText().size, 12);
  }
}

}  // namespace
