// The Windows window's pixel arithmetic: the display scale from the screen's dots per inch, and
// areas converted between editor and window pixels rounding outward, so that a repaint at a
// fractional scale covers every window pixel it was asked for (no seams).

#include <gtest/gtest.h>

#include <cmath>

#include "IFx/Win/IDisplayScale.h"

namespace {

TEST(IDisplayScale, ScaleIsTheLargerDpiOver96AndNeverBelowOne)
{
  struct Case
  {
    int32_t dpiX, dpiY;
    double scale;
  };
  const Case cases[] = {{96, 96, 1.0},
                        {120, 120, 1.25},
                        {144, 144, 1.5},
                        {96, 144, 1.5},
                        {192, 96, 2.0},
                        {168, 168, 1.75},
                        // Under 96 dpi the editor is shown at its own size, not shrunk.
                        {72, 72, 1.0},
                        {48, 90, 1.0},
                        {0, 0, 1.0},
                        {-5, 0, 1.0}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.dpiX << " x " << c.dpiY << " dpi");
    EXPECT_EQ(DisplayScaleForDpi(c.dpiX, c.dpiY), c.scale);
  }
}

TEST(IDisplayScale, AreasRoundOutwardBothWays)
{
  struct Case
  {
    const char* name;
    double scale;
    IRECT from, editorToWindow, windowToEditor;
  };
  const Case cases[] = {
      {"identity", 1.0, {3, 4, 50, 60}, {3, 4, 50, 60}, {3, 4, 50, 60}},
      // 10 x 1.25 = 12.5 and 30 x 1.25 = 37.5: truncating both gave 12..37, a column short.
      {"120 dpi", 1.25, {10, 20, 30, 41}, {12, 25, 38, 52}, {8, 16, 24, 33}},
      {"120 dpi, odd window area",
       1.25,
       {101, 53, 377, 211},
       {126, 66, 472, 264},
       {80, 42, 302, 169}},
      {"144 dpi", 1.5, {200, 100, 201, 101}, {300, 150, 302, 152}, {133, 66, 134, 68}},
      {"whole editor at 144 dpi", 1.5, {0, 0, 640, 524}, {0, 0, 960, 786}, {0, 0, 427, 350}},
      // Products that are whole numbers stay whole despite a scale that is no binary fraction.
      {"110 dpi", 110.0 / 96.0, {0, 0, 96, 192}, {0, 0, 110, 220}, {0, 0, 84, 168}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EditorToWindowRect(c.from, c.scale), c.editorToWindow);
    EXPECT_EQ(WindowToEditorRect(c.from, c.scale), c.windowToEditor);
  }
}

TEST(IDisplayScale, AnEditorAreaRepaintedFromAWindowAreaCoversIt)
{
  // What a paint does with any damaged window area: to editor pixels, then the copy back to the
  // window. The copy must cover the damaged area, or a seam stays on screen.
  const double scales[] = {1.0, 1.25, 1.5, 1.75, 2.0, 110.0 / 96.0, 130.0 / 96.0};
  for (double s : scales)
  {
    SCOPED_TRACE(s);
    for (int32_t left = 0; left < 40; left += 3)
    {
      for (int32_t width = 1; width < 40; width += 5)
      {
        const IRECT damaged(left, left + 1, left + width, left + 1 + width);
        const IRECT copied = EditorToWindowRect(WindowToEditorRect(damaged, s), s);
        ASSERT_LE(copied.left, damaged.left);
        ASSERT_LE(copied.top, damaged.top);
        ASSERT_GE(copied.right, damaged.right);
        ASSERT_GE(copied.bottom, damaged.bottom);
      }
    }
  }
}

TEST(IDisplayScale, WindowSizesTruncate)
{
  EXPECT_EQ(ScaledSize(640, 1.25), 800);
  EXPECT_EQ(ScaledSize(524, 1.25), 655);
  EXPECT_EQ(ScaledSize(524, 1.5), 786);
  EXPECT_EQ(ScaledSize(524, 1.3), 681);
}

}  // namespace
