/*
 * Checks measuring and drawing of single lines of text through a font object that wraps a system
 * font handle. The usual path is to build a font, measure a string with a null bitmap, draw the
 * same string onto a small opaque black bitmap, and reduce the result to the bounding box of the
 * pixels that changed. Expectations are relations between such boxes (equal, inside, shifted,
 * wider) instead of stored glyph pictures, so they do not depend on the exact shapes the installed
 * font gives. The last test covers fonts without a usable handle and who deletes the handle.
 */
#include <gtest/gtest.h>

// Windows code includes <windows.h>, whose DrawText macro must not break the kit's font.
#if defined(_WIN32)
#include <windows.h>
#endif

#include <climits>
#include <cstdio>
#include <memory>
#include <string>

#include "LiceTestBitmaps.h"
#include "platform/lice/LICE_Blit.h"
#include "platform/lice/LICE_CachedFont.h"
#include "platform/lice/LICE_SysBitmap.h"

namespace {
using lice_test::At;

constexpr int kCellHeight = 14;
// Pixels are compared whole, alpha included. A new bitmap reads 0, which is not this opaque black,
// so a test must clear to kBackground before ChangedArea can tell drawn pixels from untouched
// ones.
const LICE_pixel kBackground = LICE_RGBA(0, 0, 0, 255);
const LICE_pixel kInk = LICE_RGBA(255, 255, 255, 255);

// A font as the editor makes one: the system font handed over with flags 0x600.
std::unique_ptr<LICE_CachedFont> MakeFont(int weight = LICE_FONT_WEIGHT_NORMAL,
                                          int quality = LICE_FONT_QUALITY_DEFAULT,
                                          const char* face = "Arial", int height = kCellHeight)
{
  auto font = std::make_unique<LICE_CachedFont>();
  LICE_FontHandle handle =
      LICE_CreateSystemFont(height, 0, 0, 0, weight, false, false, false, LICE_FONT_CHARSET_ANSI,
                            LICE_FONT_PRECISION_DEFAULT, LICE_FONT_PRECISION_DEFAULT, quality,
                            LICE_FONT_PITCH_DEFAULT, face);
  // EXPECT and not ASSERT, because gtest's fatal assertions need a function that returns void.
  // After a failure here the test goes on with a null handle.
  EXPECT_NE(handle, nullptr) << "no font installed (scripts/setup.sh installs fonts-liberation)";
  // The ownership flag hands the handle to the font, so no caller of MakeFont deletes it.
  font->SetFromSystemFont(handle, LICE_FONT_FLAG_OWNS_HFONT | LICE_FONT_FLAG_FORCE_NATIVE);
  font->SetTextColor(kInk);
  return font;
}

// Measuring needs no bitmap. The tests expect DrawText to leave the rectangle alone when it has
// nothing to measure, so such a call shows up here as the zero width of a fresh IRECT. A length of
// -1 means up to the terminating zero.
IRECT Measure(LICE_CachedFont& font, const char* text, int length = -1)
{
  IRECT r;
  font.DrawText(nullptr, text, length, &r, LICE_DT_SINGLELINE | LICE_DT_CALCRECT);
  return r;
}

// The bounding box of the pixels that differ from the background, or empty.
IRECT ChangedArea(LICE_IBitmap& b)
{
  // Right and bottom are exclusive: changed pixels at (3, 4) and (5, 4) give the box 3, 4, 6, 5.
  IRECT box;
  // Needed because the first changed pixel must set the box outright; a minimum taken with the
  // initial rectangle would hold left and top at 0.
  bool any = false;
  for (int y = 0; y < b.getHeight(); ++y)
    for (int x = 0; x < b.getWidth(); ++x)
      if (At(b, x, y) != kBackground)
      {
        box = any ? IRECT(std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                          std::max(box.bottom, y + 1))
                  : IRECT(x, y, x + 1, y + 1);
        any = true;
      }
  return box;
}

// An empty fixture: the tests share no state, and each builds its own fonts and bitmaps.
class LiceCachedFont : public ::testing::Test
{
};

// Touching edges count as inside, which suits boxes whose right and bottom are exclusive.
bool Inside(const IRECT& inner, const IRECT& outer)
{
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

TEST_F(LiceCachedFont, MeasuresWidthAndCellHeight)
{
  auto font = MakeFont();
  const IRECT hello = Measure(*font, "Hello");
  EXPECT_EQ(hello.left, 0);
  EXPECT_EQ(hello.top, 0);
  EXPECT_GT(hello.right, 0);
  EXPECT_EQ(hello.bottom, kCellHeight) << "a line is as high as the font's cell";

  const int w = Measure(*font, "W").right;
  EXPECT_EQ(Measure(*font, "WWW").right, 3 * w) << "advances add up";
  EXPECT_GT(Measure(*font, "WWW").right, Measure(*font, "iii").right);
  EXPECT_EQ(Measure(*font, "Hello", 2).right, Measure(*font, "He").right) << "length counts";
  // The literal holds seven characters with a zero as the third, so an explicit length must not
  // carry the text past a zero.
  EXPECT_EQ(Measure(*font, "Hi\0dden", 7).right, Measure(*font, "Hi").right) << "stops at zero";
  EXPECT_GT(Measure(*font, "&").right, 0);
  // Win32's DrawText by default takes '&' as a mnemonic prefix and shows "&&" as one '&'. Double
  // width proves that both characters are kept.
  EXPECT_EQ(Measure(*font, "&&").right, 2 * Measure(*font, "&").right) << "'&' is no prefix";
  // Bold is wider; over a long text, as hinting can round a short one to the same width.
  const char* kLong = "The quick brown fox";
  EXPECT_GT(Measure(*MakeFont(LICE_FONT_WEIGHT_BOLD), kLong).right, Measure(*font, kLong).right);
  const IRECT em =
      Measure(*MakeFont(LICE_FONT_WEIGHT_NORMAL, LICE_FONT_QUALITY_DEFAULT, "Arial", -kCellHeight),
              "Hello");
  EXPECT_GT(em.bottom, kCellHeight) << "a negative height sizes the em, so the line is taller";
  EXPECT_GT(em.right, hello.right);

  // Right and bottom start out left of and above the origin, to show that measuring reads just
  // left and top and replaces the other two. The centre flag must not move the result either.
  IRECT moved(10, 20, 0, 0);
  EXPECT_EQ(font->DrawText(nullptr, "Hello", -1, &moved, LICE_DT_CALCRECT | LICE_DT_CENTER),
            kCellHeight);
  EXPECT_EQ(moved, IRECT(10, 20, 10 + hello.right, 20 + kCellHeight));

  // Empty text, null text and a length of 0 must each return 0 and leave all four edges as they
  // were, so the one comparison at the end covers all three calls.
  IRECT untouched(1, 2, 3, 4);
  EXPECT_EQ(font->DrawText(nullptr, "", -1, &untouched, LICE_DT_CALCRECT), 0);
  EXPECT_EQ(font->DrawText(nullptr, nullptr, -1, &untouched, LICE_DT_CALCRECT), 0);
  EXPECT_EQ(font->DrawText(nullptr, "Hello", 0, &untouched, LICE_DT_CALCRECT), 0);
  EXPECT_EQ(untouched, IRECT(1, 2, 3, 4));
  EXPECT_EQ(font->DrawText(nullptr, "Hello", -1, nullptr, LICE_DT_CALCRECT), 0);
}

// Drawn pixels stay inside the extent that measuring gives, placed in the rectangle by the
// alignment flags; the alignments move the same drawing by exactly the expected offsets.
TEST_F(LiceCachedFont, DrawsInsideTheMeasuredExtentWhereTheFlagsPlaceIt)
{
  auto font = MakeFont();
  const char* kText = "Hello";
  const IRECT extent = Measure(*font, kText);
  // Measure starts at the origin, so right and bottom are the width and height themselves.
  const int w = extent.right, h = extent.bottom;
  const IRECT r(10, 8, 110, 48);

  struct Placement
  {
    const char* name;
    int flags;
    int x, y;  // where the extent's top-left must land
  };
  const Placement kPlacements[] = {
      {"left top", LICE_DT_SINGLELINE, r.left, r.top},
      {"centred", LICE_DT_SINGLELINE | LICE_DT_CENTER | LICE_DT_VCENTER, r.left + (r.W() - w) / 2,
       r.top + (r.H() - h) / 2},
      {"right bottom", LICE_DT_SINGLELINE | LICE_DT_RIGHT | LICE_DT_BOTTOM, r.right - w,
       r.bottom - h},
      {"vertical flags need single line", LICE_DT_VCENTER | LICE_DT_BOTTOM, r.left, r.top},
  };
  IRECT reference;
  for (const Placement& p : kPlacements)
  {
    SCOPED_TRACE(p.name);
    LICE_SysBitmap b(120, 60);
    LICE_Clear(&b, kBackground);
    IRECT rect = r;
    // Clipping is off so that the rectangle cannot cut away stray pixels and hide them from the
    // check against the extent.
    EXPECT_EQ(font->DrawText(&b, kText, -1, &rect, p.flags | LICE_DT_NOCLIP), h);
    EXPECT_EQ(rect, r) << "drawing leaves the rectangle alone";
    const IRECT changed = ChangedArea(b);
    // Fatal, because an empty box would be stored as the reference below, and an empty reference
    // is what marks the first placement.
    ASSERT_FALSE(changed.Empty());
    EXPECT_TRUE(Inside(changed, IRECT(p.x, p.y, p.x + w, p.y + h)))
        << changed.left << "," << changed.top << "," << changed.right << "," << changed.bottom;
    // The first placement stores its box relative to the extent's corner. Each later one must give
    // that box shifted by its own corner, which catches an offset that is wrong by one pixel even
    // where the drawing still fits the extent.
    if (reference.Empty())
      reference =
          IRECT(changed.left - p.x, changed.top - p.y, changed.right - p.x, changed.bottom - p.y);
    else
      EXPECT_EQ(changed, IRECT(reference.left + p.x, reference.top + p.y, reference.right + p.x,
                               reference.bottom + p.y));
  }
}

// Text is always one horizontal line: a rotated font measures and draws like the unrotated one.
TEST_F(LiceCachedFont, RotatedFontsDrawUnrotated)
{
  // Returns the changed box for one fixed rectangle, so two fonts can be compared directly.
  auto DrawnArea = [](LICE_CachedFont& font) {
    LICE_SysBitmap b(120, 60);
    LICE_Clear(&b, kBackground);
    IRECT rect(10, 20, 110, 40);
    font.DrawText(&b, "Hello", -1, &rect, LICE_DT_SINGLELINE);
    return ChangedArea(b);
  };
  auto plain = MakeFont();
  const IRECT expected = DrawnArea(*plain);
  ASSERT_FALSE(expected.Empty());
  EXPECT_TRUE(Inside(expected, IRECT(10, 20, 110, 40)));

  LICE_CachedFont turned;
  // Apart from the two 900 arguments, which are 0 in MakeFont, this handle is created with the
  // same values as the plain font, so a difference in the results can come from the rotation
  // alone.
  turned.SetFromSystemFont(
      LICE_CreateSystemFont(kCellHeight, 0, 900, 900, LICE_FONT_WEIGHT_NORMAL, false, false, false,
                            LICE_FONT_CHARSET_ANSI, LICE_FONT_PRECISION_DEFAULT,
                            LICE_FONT_PRECISION_DEFAULT, LICE_FONT_QUALITY_DEFAULT,
                            LICE_FONT_PITCH_DEFAULT, "Arial"),
      LICE_FONT_FLAG_OWNS_HFONT | LICE_FONT_FLAG_FORCE_NATIVE);
  turned.SetTextColor(kInk);
  EXPECT_EQ(Measure(turned, "Hello"), Measure(*plain, "Hello"));
  EXPECT_EQ(DrawnArea(turned), expected);
}

TEST_F(LiceCachedFont, ClipsToTheRectangleUnlessToldNotTo)
{
  auto font = MakeFont();
  // Six pixels wide, too narrow for the word, while the bitmap leaves room to the right for the
  // text to spill into when clipping is off.
  const IRECT narrow(20, 10, 26, 30);
  {
    LICE_SysBitmap b(80, 40);
    LICE_Clear(&b, kBackground);
    IRECT rect = narrow;
    font->DrawText(&b, "Hello", -1, &rect, LICE_DT_SINGLELINE);
    EXPECT_TRUE(Inside(ChangedArea(b), narrow));
    EXPECT_FALSE(ChangedArea(b).Empty());
  }
  {
    LICE_SysBitmap b(80, 40);
    LICE_Clear(&b, kBackground);
    IRECT rect = narrow;
    font->DrawText(&b, "Hello", -1, &rect, LICE_DT_SINGLELINE | LICE_DT_NOCLIP);
    EXPECT_GT(ChangedArea(b).right, narrow.right);
  }

  // Rectangles far outside or enormous: nothing is written outside the bitmap.
  const IRECT kHostile[] = {IRECT(INT_MIN, INT_MIN, INT_MAX, INT_MAX),
                            IRECT(INT_MAX - 3, INT_MAX - 3, INT_MAX, INT_MAX),
                            IRECT(INT_MIN, INT_MIN, INT_MIN + 2, INT_MIN + 2),
                            IRECT(-30, -5, -2, 0), IRECT(70, 35, 500, 400)};
  // No result is compared: the calls just have to return without touching memory outside the
  // bitmap. The first rectangle's width, INT_MAX - INT_MIN, does not fit in an int, so the centred
  // and right-aligned flags test the offset arithmetic as well as the clipping.
  for (const IRECT& hostile : kHostile)
    for (const int flags : {LICE_DT_SINGLELINE,
                            LICE_DT_SINGLELINE | LICE_DT_CENTER | LICE_DT_VCENTER | LICE_DT_NOCLIP,
                            LICE_DT_SINGLELINE | LICE_DT_RIGHT | LICE_DT_BOTTOM})
    {
      LICE_SysBitmap b(80, 40);
      IRECT rect = hostile;
      font->DrawText(&b, "Hello", -1, &rect, flags);
    }
}

TEST_F(LiceCachedFont, ColourAlphaAndQuality)
{
  struct ColourCase
  {
    const char* name;
    LICE_pixel color;
    int flags;
    int quality;
    int height;
    bool drawsSomething;
    bool onlyPureInk;  // every changed pixel is exactly the ink (opaque, 1-bit glyphs)
  };
  // All but the last case use glyphs without smoothing, so a blended pixel in them can come from
  // the colour's alpha and not from a glyph edge.
  const ColourCase kCases[] = {
      {"alpha ignored without the flag", LICE_RGBA(255, 255, 255, 0), 0,
       LICE_FONT_QUALITY_NONANTIALIASED, kCellHeight, true, true},
      {"transparent colour with the flag", LICE_RGBA(255, 255, 255, 0), LICE_DT_USEFGALPHA,
       LICE_FONT_QUALITY_NONANTIALIASED, kCellHeight, false, false},
      {"coloured ink", LICE_RGBA(255, 0, 0, 255), 0, LICE_FONT_QUALITY_NONANTIALIASED, kCellHeight,
       true, true},
      {"half alpha with the flag", LICE_RGBA(255, 255, 255, 128), LICE_DT_USEFGALPHA,
       LICE_FONT_QUALITY_NONANTIALIASED, kCellHeight, true, false},
      // GDI follows the font's own smoothing table, which keeps small regular Arial sharp; at
      // this size both renderers smooth it.
      {"antialiased edges", LICE_RGBA(255, 255, 255, 255), 0, LICE_FONT_QUALITY_ANTIALIASED, 24,
       true, false},
  };
  for (const ColourCase& c : kCases)
  {
    SCOPED_TRACE(c.name);
    auto font = MakeFont(LICE_FONT_WEIGHT_NORMAL, c.quality, "Arial", c.height);
    font->SetTextColor(c.color);
    EXPECT_EQ(font->GetTextColor(), c.color);
    LICE_SysBitmap b(60, 30);
    LICE_Clear(&b, kBackground);
    IRECT rect(0, 0, 60, 30);
    font->DrawText(&b, "Hello", -1, &rect, LICE_DT_SINGLELINE | c.flags);
    EXPECT_EQ(!ChangedArea(b).Empty(), c.drawsSomething);
    bool pure = true, partial = false;
    for (int y = 0; y < b.getHeight(); ++y)
      for (int x = 0; x < b.getWidth(); ++x)
      {
        const LICE_pixel p = At(b, x, y);
        // The colour's own alpha is overwritten with 255 before comparing, so ink given with alpha
        // 0 but drawn without the alpha flag is expected as opaque white.
        if (p != kBackground && p != (c.color | LICE_RGBA(0, 0, 0, 255))) pure = false;
        // Works because the inks in the table all have red 255: over black, less red means a
        // blend, such as about 128 for half alpha. A new case with a weaker red would count as
        // partial even when drawn solid.
        if (p != kBackground && LICE_GETR(p) < 255) partial = true;
        EXPECT_EQ(LICE_GETA(p), 255) << "text over an opaque background stays opaque";
      }
    // When nothing is drawn, pure stays true and partial false, which says nothing about the ink,
    // so both checks are skipped.
    if (c.drawsSomething)
    {
      EXPECT_EQ(pure, c.onlyPureInk);
      EXPECT_EQ(partial, !c.onlyPureInk);
    }
  }
}

TEST_F(LiceCachedFont, EmptyFontDrawsAndMeasuresNothing)
{
  LICE_CachedFont empty;
  EXPECT_EQ(empty.GetSystemFont(), nullptr);
  IRECT r(1, 2, 3, 4);
  EXPECT_EQ(empty.DrawText(nullptr, "Hello", -1, &r, LICE_DT_CALCRECT), 0);
  EXPECT_EQ(r, IRECT(1, 2, 3, 4));
  LICE_SysBitmap b(10, 10);
  EXPECT_EQ(empty.DrawText(&b, "Hello", -1, &r, 0), 0);
  // The bitmap was never cleared, so 0 is its initial value; (2, 3) is the last pixel inside r.
  EXPECT_EQ(At(b, 2, 3), 0u);

  // A handle kept by its creator (no ownership flag) outlives the font.
  LICE_FontHandle handle =
      LICE_CreateSystemFont(12, 0, 0, 0, 400, false, false, false, 0, 0, 0, 0, 0, "No Such Face");
  ASSERT_NE(handle, nullptr) << "unknown faces are substituted, as Windows does";
  {
    // The inner scope destroys the font before the handle is deleted below. If the font also
    // deleted a handle it does not own, that would be a second deletion.
    LICE_CachedFont borrowing;
    borrowing.SetFromSystemFont(handle, LICE_FONT_FLAG_FORCE_NATIVE);
    EXPECT_EQ(borrowing.GetSystemFont(), handle);
    EXPECT_GT(Measure(borrowing, "x").right, 0);
  }
  LICE_DeleteSystemFont(handle);

#if !defined(_WIN32)
  // A font file that cannot be read as a font leaves the font empty.
  LICE_FontHandle broken =
      LICE_CreateSystemFont(12, 0, 0, 0, 400, false, false, false, 0, 0, 0, 0, 0, "Arial");
  ASSERT_NE(broken, nullptr);
  const std::string notAFont = ::testing::TempDir() + "lice_not_a_font.ttf";
  if (std::FILE* f = std::fopen(notAFont.c_str(), "wb"))
  {
    std::fputs("not a font", f);
    std::fclose(f);
  }
  // The handle is created as a normal Arial one and then redirected to the text file before the
  // font receives it, so creation succeeds and the failure comes from reading the file.
  broken->file = notAFont.c_str();
  LICE_CachedFont unreadable;
  unreadable.SetFromSystemFont(broken, LICE_FONT_FLAG_OWNS_HFONT);
  EXPECT_EQ(Measure(unreadable, "Hello").right, 0);
  std::remove(notAFont.c_str());
#endif
}
}  // namespace
