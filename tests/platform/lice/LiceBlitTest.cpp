/*
 * Tests LICE_Blit in four respects: the arithmetic of each mode on a single pixel, clipping
 * against both bitmaps, overlapping areas within one bitmap, and null or empty arguments. Blending
 * is compared with fixed values, clipping with a reference computed pixel by pixel, and overlap
 * with the same blit made from a separate copy. The overlap test therefore means something only
 * while the blending and clipping tests pass.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "LiceTestBitmaps.h"
#include "platform/lice/LICE_Blit.h"
#include "platform/lice/LICE_MemBitmap.h"
#include "platform/lice/LICE_SysBitmap.h"

namespace {
using lice_test::At;
using lice_test::FillPattern;
using lice_test::Hex;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct BlendCase
{
  const char* name;
  LICE_pixel dest, src;
  // The weight of the whole call, separate from the alpha inside the source pixel, which 0x10000
  // and 0x10001 multiply in as well.
  float alpha;
  int mode;
  // At weight 0.5, k is 128: a copy takes 10 towards 200 as 10 + 190 * 128 / 256 = 105, and an
  // addition gives 200 + 100 * 128 / 256 = 250. Dodge by 128 scales 100 by 256 / (256 - 128) to
  // 200, and half weight stops midway at 150.
  LICE_pixel expected;
};

// Expected values worked out by hand from the documented per-channel rules (weight k/256,
// rounded); the cases hold the points where a slip shows: full and zero weights must be exact,
// additions saturate, dodge by 0 is neutral and by 255 saturates.
const BlendCase kBlendCases[] = {
    {"copy is an exact word copy", LICE_RGBA(10, 20, 30, 40), LICE_RGBA(200, 100, 50, 255), 1.0f, 0,
     LICE_RGBA(200, 100, 50, 255)},
    {"copy ignores source alpha", LICE_RGBA(10, 20, 30, 40), LICE_RGBA(200, 100, 50, 0), 1.0f, 0,
     LICE_RGBA(200, 100, 50, 0)},
    {"copy at half weight", LICE_RGBA(10, 20, 30, 40), LICE_RGBA(200, 100, 50, 0), 0.5f, 0,
     LICE_RGBA(105, 60, 40, 20)},
    {"copy at zero weight", LICE_RGBA(10, 20, 30, 40), LICE_RGBA(200, 100, 50, 255), 0.0f, 0,
     LICE_RGBA(10, 20, 30, 40)},
    {"alpha copy of an opaque source", LICE_RGBA(10, 20, 30, 40), LICE_RGBA(1, 2, 3, 255), 1.0f,
     0x10000, LICE_RGBA(1, 2, 3, 255)},
    {"alpha copy of a transparent source", LICE_RGBA(10, 20, 30, 40), LICE_RGBA(1, 2, 3, 0), 1.0f,
     0x10000, LICE_RGBA(10, 20, 30, 40)},
    {"alpha copy, source alpha 128", LICE_RGBA(0, 100, 255, 255), LICE_RGBA(255, 100, 0, 128), 1.0f,
     0x10000, LICE_RGBA(128, 100, 127, 191)},
    {"alpha copy, weight 0.25", LICE_RGBA(0, 0, 0, 0), LICE_RGBA(255, 255, 255, 255), 0.25f,
     0x10000, LICE_RGBA(64, 64, 64, 64)},
    {"alpha copy, weight times source alpha", LICE_RGBA(0, 0, 0, 0), LICE_RGBA(255, 255, 255, 128),
     0.5f, 0x10000, LICE_RGBA(65, 65, 65, 33)},
    {"additive saturates", LICE_RGBA(200, 10, 0, 255), LICE_RGBA(100, 20, 0, 255), 1.0f, 0x10001,
     LICE_RGBA(255, 30, 0, 255)},
    {"additive at half weight", LICE_RGBA(200, 10, 0, 100), LICE_RGBA(100, 20, 7, 255), 0.5f,
     0x10001, LICE_RGBA(250, 20, 4, 228)},
    {"additive of a transparent source", LICE_RGBA(200, 10, 0, 100), LICE_RGBA(100, 20, 7, 0), 1.0f,
     0x10001, LICE_RGBA(200, 10, 0, 100)},
    {"dodge by black is neutral", LICE_RGBA(100, 50, 0, 255), LICE_RGBA(0, 0, 0, 255), 1.0f,
     0x10002, LICE_RGBA(100, 50, 0, 255)},
    {"dodge brightens and saturates", LICE_RGBA(100, 50, 0, 255), LICE_RGBA(128, 255, 255, 255),
     1.0f, 0x10002, LICE_RGBA(200, 255, 0, 255)},
    {"dodge at half weight", LICE_RGBA(100, 50, 0, 255), LICE_RGBA(128, 255, 255, 255), 0.5f,
     0x10002, LICE_RGBA(150, 153, 0, 255)},
    {"NaN alpha draws nothing", LICE_RGBA(10, 20, 30, 40), LICE_RGBA(1, 2, 3, 255), kNaN, 0,
     LICE_RGBA(10, 20, 30, 40)},
    {"negative alpha draws nothing", LICE_RGBA(10, 20, 30, 40), LICE_RGBA(1, 2, 3, 255), -1.0f,
     0x10001, LICE_RGBA(10, 20, 30, 40)},
    {"alpha above 1 acts as 1", LICE_RGBA(10, 20, 30, 40), LICE_RGBA(1, 2, 3, 255), 7.0f, 0x10000,
     LICE_RGBA(1, 2, 3, 255)},
};

TEST(LiceBlit, BlendArithmeticPerMode)
{
  for (const BlendCase& c : kBlendCases)
  {
    SCOPED_TRACE(c.name);
    // Three pixels wide and drawn at x = 1, so a write one pixel too far on either side is caught.
    LICE_MemBitmap dest(3, 1, 4), src(1, 1, 4);
    LICE_Clear(&dest, c.dest);
    At(src, 0, 0) = c.src;
    LICE_Blit(&dest, &src, 1, 0, 0, 0, 1, 1, c.alpha, c.mode);
    EXPECT_EQ(Hex(At(dest, 1, 0)), Hex(c.expected));
    EXPECT_EQ(At(dest, 0, 0), c.dest) << "neighbours untouched";
    EXPECT_EQ(At(dest, 2, 0), c.dest) << "neighbours untouched";
  }
}

// Clipping is checked against a pixel-by-pixel reference: a destination pixel changes exactly
// when it lies in the requested area and its source pixel lies inside the source.
struct ClipCase
{
  const char* name;
  // Destination corner, source corner and size, in the order LICE_Blit takes them.
  int dx, dy, sx, sy, w, h;
};

// In "negative source" the source starts at column -3, so the first three columns are skipped:
// destination columns 4 and 5 receive source columns 0 and 1. The INT_MIN and INT_MAX rows make
// plain int sums such as 1 + INT_MAX overflow, so clipping has to avoid them.
constexpr ClipCase kClipCases[] = {
    {"inside both", 2, 1, 1, 1, 3, 2},
    {"negative destination", -2, -1, 0, 0, 5, 4},
    {"negative source", 1, 1, -3, -2, 5, 4},
    {"beyond destination", 6, 4, 0, 0, 5, 4},
    {"beyond source", 0, 0, 3, 2, 5, 4},
    {"entirely left of destination", -5, 0, 0, 0, 5, 4},
    {"entirely past the source", 0, 0, 5, 0, 5, 4},
    {"huge size", 1, 1, 0, 0, INT_MAX, INT_MAX},
    {"huge size from far left", INT_MIN, INT_MIN, 0, 0, INT_MAX, INT_MAX},
    {"far right destination", INT_MAX, INT_MAX, 0, 0, INT_MAX, INT_MAX},
    {"far negative source", 0, 0, INT_MIN, INT_MIN, INT_MAX, INT_MAX},
    {"far positive source", 0, 0, INT_MAX, INT_MAX, 5, 4},
    {"negative source, huge size", 0, 0, -INT_MAX, -INT_MAX, INT_MAX, INT_MAX},
    {"zero width", 1, 1, 0, 0, 0, 4},
    {"negative height", 1, 1, 0, 0, 5, -4},
};

TEST(LiceBlit, ClipsToBothBitmapsWhateverTheArguments)
{
  // The destination is larger than the source in both directions, so even a full blit leaves
  // pixels that must stay untouched.
  constexpr int kDestW = 8, kDestH = 6, kSrcW = 5, kSrcH = 4;
  const LICE_pixel kUntouched = LICE_RGBA(0xee, 0xee, 0xee, 0xee);
  LICE_MemBitmap src(kSrcW, kSrcH, 4);
  FillPattern(src, 7);
  for (const ClipCase& c : kClipCases)
  {
    SCOPED_TRACE(c.name);
    // A new destination for each case, so nothing drawn by an earlier one remains.
    LICE_SysBitmap dest(kDestW, kDestH);
    LICE_Clear(&dest, kUntouched);
    LICE_Blit(&dest, &src, c.dx, c.dy, c.sx, c.sy, c.w, c.h, 1.0f, 0);
    for (int y = 0; y < kDestH; ++y)
      for (int x = 0; x < kDestW; ++x)
      {
        // Computed in 64 bits because 0 - INT_MIN does not fit an int; the reference must not
        // overflow on the very cases it judges.
        const long long ox = static_cast<long long>(x) - c.dx;
        const long long oy = static_cast<long long>(y) - c.dy;
        const long long sx = c.sx + ox, sy = c.sy + oy;
        // A pixel counts as drawn only if its source position is inside the source, so the
        // narrowing casts and the read below stay in range.
        const bool drawn = ox >= 0 && oy >= 0 && ox < c.w && oy < c.h && sx >= 0 && sy >= 0 &&
                           sx < kSrcW && sy < kSrcH;
        const LICE_pixel expected =
            drawn ? At(src, static_cast<int>(sx), static_cast<int>(sy)) : kUntouched;
        ASSERT_EQ(Hex(At(dest, x, y)), Hex(expected)) << "at " << x << "," << y;
      }
  }
}

// A bitmap blitted onto itself acts as if the source had been read first, in every direction
// and for the blending modes too.
TEST(LiceBlit, OverlappingAreasOfOneBitmap)
{
  // Each direction endangers a different loop order. Shifting right by one, a plain left-to-right
  // loop would overwrite column 1 with column 0 and then read it as the source of column 2;
  // shifting left, a right-to-left loop fails in the same way.
  constexpr ClipCase kShifts[] = {{"right", 1, 0, 0, 0, 4, 3},      {"left", 0, 0, 1, 0, 4, 3},
                                  {"down", 0, 1, 0, 0, 5, 2},       {"up", 0, 0, 0, 1, 5, 2},
                                  {"down right", 2, 1, 0, 0, 3, 2}, {"up left", 0, 0, 2, 1, 3, 2}};
  // The additive mode also reads the destination, so it fails where a simple move of memory would
  // satisfy the copy mode.
  for (const int mode : {0, 0x10001})
    for (const ClipCase& c : kShifts)
    {
      SCOPED_TRACE(std::string(c.name) + (mode ? " additive" : " copy"));
      LICE_MemBitmap b(5, 3, 4), before(5, 3, 4);
      FillPattern(b, 3);
      FillPattern(before, 3);
      LICE_MemBitmap expected(5, 3, 4);
      // The expected bitmap needs the original pixels first: those outside the area must remain,
      // and additive blending builds on them.
      LICE_Copy(&expected, &before);
      // Source and destination are separate here, so no pixel can be read after it was written.
      LICE_Blit(&expected, &before, c.dx, c.dy, c.sx, c.sy, c.w, c.h, 1.0f, mode);
      LICE_Blit(&b, &b, c.dx, c.dy, c.sx, c.sy, c.w, c.h, 1.0f, mode);
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) ASSERT_EQ(At(b, x, y), At(expected, x, y)) << x << "," << y;
    }
}

TEST(LiceBlit, NullAndEmptyBitmapsDrawNothing)
{
  LICE_MemBitmap b(2, 2, 4), empty(0, 0, 4);
  FillPattern(b, 1);
  LICE_Blit(&b, nullptr, 0, 0, 0, 0, 2, 2, 1.0f, 0);
  LICE_Blit(nullptr, &b, 0, 0, 0, 0, 2, 2, 1.0f, 0);
  LICE_Blit(&b, &empty, 0, 0, 0, 0, 2, 2, 1.0f, 0);
  LICE_Blit(&empty, &b, 0, 0, 0, 0, 2, 2, 1.0f, 0);
  // Still the pattern's value, so neither the null nor the empty source drew into b. With a null
  // or empty destination the call only has to return.
  EXPECT_EQ(At(b, 1, 1), LICE_RGBA(1, 1, 1, 255));
}
}  // namespace
