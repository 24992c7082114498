// Scaled and rotated blits: exact copies at scale 1 and no turn, exact quarter and half turns,
// nearest and bilinear scaling, the allowed source area, and hostile sizes and angles.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "LiceTestBitmaps.h"
#include "platform/lice/LICE_Blit.h"
#include "platform/lice/LICE_MemBitmap.h"
#include "platform/lice/LICE_TransformBlit.h"

namespace {
using lice_test::At;
using lice_test::FillPattern;
using lice_test::Hex;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kPi = 3.14159265358979f;
constexpr int kBilinear = LICE_BLIT_FILTER_BILINEAR;
constexpr LICE_pixel kUntouched = LICE_RGBA(1, 1, 1, 1);

// A destination whose every pixel still reads kUntouched where nothing was drawn.
void Prime(LICE_IBitmap& b)
{
  for (int y = 0; y < b.getHeight(); ++y)
    for (int x = 0; x < b.getWidth(); ++x) At(b, x, y) = kUntouched;
}

int CountTouched(LICE_IBitmap& b)
{
  int n = 0;
  for (int y = 0; y < b.getHeight(); ++y)
    for (int x = 0; x < b.getWidth(); ++x) n += At(b, x, y) != kUntouched;
  return n;
}

TEST(LiceTransformBlit, ScaleOneAndNoTurnCopyExactly)
{
  for (const int mode : {0, kBilinear})
  {
    SCOPED_TRACE(mode);
    LICE_MemBitmap src(7, 5), scaled(12, 9), rotated(12, 9);
    FillPattern(src, 9);
    Prime(scaled);
    Prime(rotated);
    LICE_ScaledBlit(&scaled, &src, 3, 2, 7, 5, 0, 0, 7, 5, 1.0f, mode);
    LICE_RotatedBlit(&rotated, &src, 3, 2, 7, 5, 0, 0, 7, 5, 0.0f, false, 1.0f, mode, 0, 0);
    for (int y = 0; y < 5; ++y)
    {
      for (int x = 0; x < 7; ++x)
      {
        ASSERT_EQ(Hex(At(scaled, x + 3, y + 2)), Hex(At(src, x, y))) << x << "," << y;
        ASSERT_EQ(Hex(At(rotated, x + 3, y + 2)), Hex(At(src, x, y))) << x << "," << y;
      }
    }
    EXPECT_EQ(CountTouched(scaled), 35);
    EXPECT_EQ(CountTouched(rotated), 35);
  }
}

// With the centre moved by half a pixel, an even-sized area turns about its true middle: a
// quarter turn clockwise sends source (sx, sy) to (3 - sy, sx), a half turn to (3 - sx, 3 - sy).
TEST(LiceTransformBlit, QuarterAndHalfTurnsAreExactPermutations)
{
  struct Case
  {
    float angle;
    int (*destX)(int sx, int sy);
    int (*destY)(int sx, int sy);
  };
  const Case kCases[] = {
      {kPi / 2, [](int, int sy) { return 3 - sy; }, [](int sx, int) { return sx; }},
      {kPi, [](int sx, int) { return 3 - sx; }, [](int, int sy) { return 3 - sy; }},
      {-kPi / 2, [](int, int sy) { return sy; }, [](int sx, int) { return 3 - sx; }},
  };
  for (const Case& c : kCases)
  {
    for (const int mode : {0, kBilinear})
    {
      SCOPED_TRACE(testing::Message() << c.angle << " mode " << mode);
      LICE_MemBitmap src(4, 4), dest(4, 4);
      FillPattern(src, 3);
      Prime(dest);
      LICE_RotatedBlit(&dest, &src, 0, 0, 4, 4, 0, 0, 4, 4, c.angle, true, 1.0f, mode, -0.5f,
                       -0.5f);
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
          EXPECT_EQ(Hex(At(dest, c.destX(sx, sy), c.destY(sx, sy))), Hex(At(src, sx, sy)))
              << sx << "," << sy;
    }
  }
}

TEST(LiceTransformBlit, UpscaleRepeatsAndDownscaleAverages)
{
  LICE_MemBitmap src(2, 1);
  At(src, 0, 0) = LICE_RGBA(0, 0, 0, 255);
  At(src, 1, 0) = LICE_RGBA(200, 100, 40, 255);

  // Twice as wide, nearest: every source pixel becomes two.
  LICE_MemBitmap wide(4, 1);
  LICE_ScaledBlit(&wide, &src, 0, 0, 4, 1, 0, 0, 2, 1, 1.0f, 0);
  EXPECT_EQ(At(wide, 0, 0), At(src, 0, 0));
  EXPECT_EQ(At(wide, 1, 0), At(src, 0, 0));
  EXPECT_EQ(At(wide, 2, 0), At(src, 1, 0));
  EXPECT_EQ(At(wide, 3, 0), At(src, 1, 0));

  // Half as wide, bilinear: the one destination pixel sits between the two source pixels.
  LICE_MemBitmap narrow(1, 1);
  LICE_ScaledBlit(&narrow, &src, 0, 0, 1, 1, 0, 0, 2, 1, 1.0f, kBilinear);
  EXPECT_EQ(Hex(At(narrow, 0, 0)), Hex(LICE_RGBA(100, 50, 20, 255)));
}

// Only the allowed area is read: outside it the destination keeps its pixels.
TEST(LiceTransformBlit, PixelsOutsideTheAllowedAreaAreNotDrawn)
{
  LICE_MemBitmap src(6, 6);
  FillPattern(src, 5);

  // The source area (4, 4, 4, 4) runs two pixels past the bitmap: only the 2 x 2 that exist
  // are drawn.
  LICE_MemBitmap dest(4, 4);
  Prime(dest);
  LICE_ScaledBlit(&dest, &src, 0, 0, 4, 4, 4, 4, 4, 4, 1.0f, kBilinear);
  EXPECT_EQ(CountTouched(dest), 4);
  EXPECT_EQ(At(dest, 1, 1), At(src, 5, 5));

  // A rotated blit at scale 1/2 from the source rectangle (1, 1, 2, 2): positions that fall
  // beyond the rectangle (the last column and row) are left alone when it clips to the
  // rectangle, and show the neighbouring source pixels when it does not.
  LICE_MemBitmap clipped(4, 4), open(4, 4);
  Prime(clipped);
  Prime(open);
  LICE_RotatedBlit(&clipped, &src, 0, 0, 4, 4, 1, 1, 2, 2, 0.0f, true, 1.0f, 0, 0, 0);
  LICE_RotatedBlit(&open, &src, 0, 0, 4, 4, 1, 1, 2, 2, 0.0f, false, 1.0f, 0, 0, 0);
  EXPECT_EQ(CountTouched(clipped), 9);
  EXPECT_EQ(At(clipped, 3, 3), kUntouched);
  EXPECT_EQ(CountTouched(open), 16);
  EXPECT_EQ(At(open, 3, 3), At(src, 3, 3));
}

// The mode word and weight act as in LICE_Blit; the filtering bit does not change a copy at
// scale 1.
TEST(LiceTransformBlit, ModeAndWeightAreTheBlits)
{
  LICE_MemBitmap src(3, 3), viaBlit(3, 3), viaScaled(3, 3), viaRotated(3, 3);
  FillPattern(src, 200);
  for (LICE_MemBitmap* b : {&viaBlit, &viaScaled, &viaRotated})
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 3; ++x) At(*b, x, y) = LICE_RGBA(100, 50, 25, 128);
  const int mode = LICE_BLIT_USE_ALPHA | LICE_BLIT_MODE_ADD;
  LICE_Blit(&viaBlit, &src, 0, 0, 0, 0, 3, 3, 0.6f, mode);
  LICE_ScaledBlit(&viaScaled, &src, 0, 0, 3, 3, 0, 0, 3, 3, 0.6f, mode | kBilinear);
  LICE_RotatedBlit(&viaRotated, &src, 0, 0, 3, 3, 0, 0, 3, 3, 0.0f, true, 0.6f, mode | kBilinear, 0,
                   0);
  for (int y = 0; y < 3; ++y)
  {
    for (int x = 0; x < 3; ++x)
    {
      EXPECT_EQ(Hex(At(viaScaled, x, y)), Hex(At(viaBlit, x, y)));
      EXPECT_EQ(Hex(At(viaRotated, x, y)), Hex(At(viaBlit, x, y)));
    }
  }
}

TEST(LiceTransformBlit, HostileSizesAndAnglesAreSafe)
{
  LICE_MemBitmap src(4, 4), dest(8, 8);
  FillPattern(src, 1);
  Prime(dest);
  LICE_ScaledBlit(&dest, &src, 0, 0, 8, 8, 0, 0, kNaN, 4, 1.0f, 0);
  LICE_ScaledBlit(&dest, &src, 0, 0, 8, 8, 0, 0, -4, 4, 1.0f, 0);
  LICE_ScaledBlit(&dest, &src, 0, 0, 0, 8, 0, 0, 4, 4, 1.0f, 0);
  LICE_RotatedBlit(&dest, &src, 0, 0, 8, 8, 0, 0, 4, 4, kNaN, false, 1.0f, 0, 0, 0);
  LICE_RotatedBlit(&dest, &src, 0, 0, 8, 8, 0, 0, 4, 4, 1.0f, false, 1.0f, 0, kNaN, 0);
  LICE_RotatedBlit(&dest, nullptr, 0, 0, 8, 8, 0, 0, 4, 4, 1.0f, false, 1.0f, 0, 0, 0);
  EXPECT_EQ(CountTouched(dest), 0);

  // Huge destination areas are clipped to the bitmap; far-away source areas read nothing.
  LICE_ScaledBlit(&dest, &src, INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 0, 4, 4, 1.0f, kBilinear);
  LICE_RotatedBlit(&dest, &src, INT_MIN / 2, INT_MIN / 2, INT_MAX, INT_MAX, 0, 0, 4, 4, 1e30f,
                   false, 1.0f, kBilinear, 3e38f, -3e38f);
  LICE_ScaledBlit(&dest, &src, 0, 0, 8, 8, 1e30f, -1e30f, 4, 4, 1.0f, kBilinear);
  LICE_MemBitmap fresh(8, 8);
  Prime(fresh);
  LICE_ScaledBlit(&fresh, &src, 0, 0, 8, 8, 1e30f, -1e30f, 3e38f, 3e38f, 1.0f, kBilinear);
  EXPECT_EQ(CountTouched(fresh), 0);
}

}  // namespace
