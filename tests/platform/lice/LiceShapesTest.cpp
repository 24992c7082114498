// The kit's shapes: exact pixels of small shapes, the angle convention of arcs, antialiased
// coverage, one blend per pixel, and clipping of hostile coordinates.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "LiceTestBitmaps.h"
#include "platform/lice/LICE_Blit.h"
#include "platform/lice/LICE_MemBitmap.h"
#include "platform/lice/LICE_Shapes.h"

namespace {
using lice_test::At;
using lice_test::Hex;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kPi = 3.14159265f;
constexpr LICE_pixel kInk = LICE_RGBA(200, 100, 50, 255);
constexpr int kCopy = LICE_BLIT_MODE_COPY;

using Picture = std::vector<std::string>;

// The bitmap as text: '#' where the pixel is kInk, '+' where it changed to anything else, '.'
// where it is still 0.
Picture Draw(LICE_IBitmap& b)
{
  Picture rows;
  for (int y = 0; y < b.getHeight(); ++y)
  {
    std::string row;
    for (int x = 0; x < b.getWidth(); ++x)
    {
      const LICE_pixel p = At(b, x, y);
      row += p == kInk ? '#' : p == 0 ? '.' : '+';
    }
    rows.push_back(row);
  }
  return rows;
}

std::string Show(const Picture& p)
{
  std::string s = "\n";
  for (const std::string& row : p) s += row + "\n";
  return s;
}

int CountChanged(LICE_IBitmap& b)
{
  int n = 0;
  for (int y = 0; y < b.getHeight(); ++y)
    for (int x = 0; x < b.getWidth(); ++x) n += At(b, x, y) != 0;
  return n;
}

// The pictures below were worked out by hand from each shape's rule in LICE_Shapes.h (and
// checked with a few lines of Python computing the same distances).
struct ShapeCase
{
  const char* name;
  int w, h;
  void (*draw)(LICE_IBitmap*);
  Picture expected;
};

const ShapeCase kShapeCases[] = {
    {"line, shallow slope, halves round down",
     6,
     3,
     [](LICE_IBitmap* b) { LICE_Line(b, 0, 0, 4, 2, kInk, 1.0f, kCopy, false); },
     {"#.....", ".##...", "...##."}},
    {"line drawn backwards covers the same pixels (steep)",
     3,
     5,
     [](LICE_IBitmap* b) { LICE_Line(b, 1, 4, 0, 0, kInk, 1.0f, kCopy, false); },
     {"#..", "#..", ".#.", ".#.", ".#."}},
    {"line of one point",
     3,
     3,
     [](LICE_IBitmap* b) { LICE_Line(b, 1, 1, 1, 1, kInk, 1.0f, kCopy, false); },
     {"...", ".#.", "..."}},
    {"circle of radius 3",
     11,
     11,
     [](LICE_IBitmap* b) { LICE_Circle(b, 5, 5, 3, kInk, 1.0f, kCopy, false); },
     {"...........", "...........", "....###....", "...#...#...", "..#.....#..", "..#.....#..",
      "..#.....#..", "...#...#...", "....###....", "...........", "..........."}},
    {"filled circle of radius 3 covers centres within 3",
     11,
     11,
     [](LICE_IBitmap* b) { LICE_FillCircle(b, 5, 5, 3, kInk, 1.0f, kCopy, false); },
     {"...........", "...........", ".....#.....", "...#####...", "...#####...", "..#######..",
      "...#####...", "...#####...", ".....#.....", "...........", "..........."}},
    {"arc from 0 (up) clockwise to pi/2 (right)",
     11,
     11,
     [](LICE_IBitmap* b) { LICE_Arc(b, 5, 5, 3, 0.0f, kPi / 2, kInk, 1.0f, kCopy, false); },
     {"...........", "...........", ".....##....", ".......#...", "........#..", "........#..",
      "...........", "...........", "...........", "...........", "..........."}},
    {"arc ends in either order",
     11,
     11,
     [](LICE_IBitmap* b) { LICE_Arc(b, 5, 5, 3, kPi / 2, 0.0f, kInk, 1.0f, kCopy, false); },
     {"...........", "...........", ".....##....", ".......#...", "........#..", "........#..",
      "...........", "...........", "...........", "...........", "..........."}},
    {"rounded rectangle, radius 2",
     11,
     9,
     [](LICE_IBitmap* b) { LICE_RoundRect(b, 1, 1, 9, 7, 2, kInk, 1.0f, kCopy, false); },
     {"...........", "..#######..", ".#.......#.", ".#.......#.", ".#.......#.", ".#.......#.",
      ".#.......#.", "..#######..", "..........."}},
    {"rounded rectangle, radius 0 is the plain outline",
     5,
     4,
     [](LICE_IBitmap* b) { LICE_RoundRect(b, 0, 0, 5, 4, 0, kInk, 1.0f, kCopy, false); },
     {"#####", "#...#", "#...#", "#####"}},
    {"filled triangle includes its edges",
     9,
     9,
     [](LICE_IBitmap* b) { LICE_FillTriangle(b, 1, 1, 7, 1, 1, 7, kInk, 1.0f, kCopy); },
     {".........", ".#######.", ".######..", ".#####...", ".####....", ".###.....", ".##......",
      ".#.......", "........."}},
    {"filled rectangle",
     5,
     4,
     [](LICE_IBitmap* b) { LICE_FillRect(b, 1, 1, 3, 2, kInk, 1.0f, kCopy); },
     {".....", ".###.", ".###.", "....."}},
};

TEST(LiceShapes, SmallShapesHaveTheirExactPixels)
{
  for (const ShapeCase& c : kShapeCases)
  {
    SCOPED_TRACE(c.name);
    LICE_MemBitmap b(c.w, c.h);
    c.draw(&b);
    EXPECT_EQ(Draw(b), c.expected) << Show(Draw(b));
  }
}

// Corner order and winding do not matter; a square polygon fills what FillRect fills.
TEST(LiceShapes, ConvexPolygonIsIndependentOfCornerOrder)
{
  const int xs[] = {2, 7, 7, 2}, ys[] = {1, 1, 5, 5};
  const int rxs[] = {2, 2, 7, 7}, rys[] = {5, 1, 1, 5};
  LICE_MemBitmap a(10, 8), b(10, 8), r(10, 8);
  LICE_FillConvexPolygon(&a, xs, ys, 4, kInk, 1.0f, kCopy);
  LICE_FillConvexPolygon(&b, rxs, rys, 4, kInk, 1.0f, kCopy);
  LICE_FillRect(&r, 2, 1, 6, 5, kInk, 1.0f, kCopy);
  EXPECT_EQ(Draw(a), Draw(r)) << Show(Draw(a));
  EXPECT_EQ(Draw(b), Draw(r)) << Show(Draw(b));
}

// A weight below 1 must show one blend on every pixel a shape touches: shapes made of parts
// (rectangle edges and corner arcs, line steps) never draw a pixel twice.
TEST(LiceShapes, EveryPixelIsBlendedOnce)
{
  constexpr LICE_pixel kGrey = LICE_RGBA(40, 40, 40, 255);
  // Additive at weight 0.5: once gives 20 per channel, twice 40.
  const LICE_pixel once = LICE_RGBA(20, 20, 20, 128);
  const struct
  {
    const char* name;
    void (*draw)(LICE_IBitmap*, LICE_pixel);
  } kCases[] = {
      {"rounded rectangle",
       [](LICE_IBitmap* b, LICE_pixel c) {
         LICE_RoundRect(b, 2, 2, 20, 14, 5, c, 0.5f, 1, false);
       }},
      {"circle",
       [](LICE_IBitmap* b, LICE_pixel c) { LICE_Circle(b, 12, 9, 7, c, 0.5f, 1, false); }},
      {"whole-turn arc",
       [](LICE_IBitmap* b, LICE_pixel c) { LICE_Arc(b, 12, 9, 7, -1, 9, c, 0.5f, 1, false); }},
      {"line",
       [](LICE_IBitmap* b, LICE_pixel c) { LICE_Line(b, 0, 0, 23, 17, c, 0.5f, 1, false); }},
      {"filled circle",
       [](LICE_IBitmap* b, LICE_pixel c) { LICE_FillCircle(b, 12, 9, 6, c, 0.5f, 1, false); }},
  };
  for (const auto& c : kCases)
  {
    SCOPED_TRACE(c.name);
    LICE_MemBitmap b(24, 18);
    c.draw(&b, kGrey);
    int touched = 0;
    for (int y = 0; y < 18; ++y)
    {
      for (int x = 0; x < 24; ++x)
      {
        const LICE_pixel p = At(b, x, y);
        if (p == 0) continue;
        ++touched;
        ASSERT_EQ(Hex(p), Hex(once)) << "at " << x << "," << y;
      }
    }
    EXPECT_GT(touched, 10);
  }
}

// Antialiased shapes share each step between the two nearest pixels by distance; where a shape
// runs exactly on pixel centres it is as sharp as without antialiasing.
TEST(LiceShapes, AntialiasingSharesCoverageByDistance)
{
  constexpr LICE_pixel kWhite = LICE_RGBA(255, 255, 255, 255);
  LICE_MemBitmap b(6, 3);
  LICE_Line(&b, 0, 0, 4, 2, kWhite, 1.0f, kCopy, true);
  // Step 1 lies exactly between rows 0 and 1: half of the weight each (128 of 256).
  EXPECT_EQ(Hex(At(b, 1, 0)), Hex(LICE_RGBA(128, 128, 128, 128)));
  EXPECT_EQ(Hex(At(b, 1, 1)), Hex(LICE_RGBA(128, 128, 128, 128)));
  // Steps 0, 2 and 4 lie on pixel centres: full weight there, nothing beside them.
  EXPECT_EQ(At(b, 0, 0), kWhite);
  EXPECT_EQ(At(b, 2, 1), kWhite);
  EXPECT_EQ(At(b, 4, 2), kWhite);
  EXPECT_EQ(At(b, 2, 0), 0u);
  EXPECT_EQ(At(b, 2, 2), 0u);

  LICE_MemBitmap plain(11, 11), smooth(11, 11);
  LICE_Circle(&plain, 5, 5, 3, kWhite, 1.0f, kCopy, false);
  LICE_Circle(&smooth, 5, 5, 3, kWhite, 1.0f, kCopy, true);
  // The four points where the circle crosses pixel centres are full in both.
  const std::pair<int, int> kOnCentres[] = {{5, 2}, {8, 5}, {5, 8}, {2, 5}};
  for (const auto& [x, y] : kOnCentres)
  {
    EXPECT_EQ(At(smooth, x, y), kWhite);
    EXPECT_EQ(At(plain, x, y), kWhite);
  }
  // The centre is far from the line in both.
  EXPECT_EQ(At(smooth, 5, 5), 0u);
  // (3, 3) lies 0.17 inside the circle: 1 - 0.17 of the weight.
  const int expected = static_cast<int>(255 * (1 - std::fabs(std::hypot(2.0, 2.0) - 3)) + 0.5);
  EXPECT_NEAR(LICE_GETR(At(smooth, 3, 3)), expected, 1);
}

TEST(LiceShapes, PixelsReadBackAndWriteWithTheBlendMode)
{
  LICE_MemBitmap b(4, 4);
  LICE_PutPixel(&b, 1, 2, LICE_RGBA(1, 2, 3, 255), 1.0f, kCopy);
  EXPECT_EQ(LICE_GetPixel(&b, 1, 2), LICE_RGBA(1, 2, 3, 255));
  // Weighted by the colour's alpha (128) with mode 0x10000: halfway to the colour.
  LICE_PutPixel(&b, 0, 0, LICE_RGBA(200, 100, 0, 128), 1.0f, LICE_BLIT_USE_ALPHA);
  EXPECT_EQ(Hex(LICE_GetPixel(&b, 0, 0)), Hex(LICE_RGBA(101, 50, 0, 65)));
  // Outside the bitmap: nothing written, 0 read.
  LICE_PutPixel(&b, 4, 0, kInk, 1.0f, kCopy);
  LICE_PutPixel(&b, -1, 0, kInk, 1.0f, kCopy);
  EXPECT_EQ(CountChanged(b), 2);
  EXPECT_EQ(LICE_GetPixel(&b, -1, 0), 0u);
  EXPECT_EQ(LICE_GetPixel(&b, 0, 4), 0u);
  EXPECT_EQ(LICE_GetPixel(nullptr, 0, 0), 0u);
}

// Coordinates far outside the bitmap are clipped before any pixel loop: these calls would run
// for ages (or write out of bounds) otherwise. Non-finite or negative inputs draw nothing.
TEST(LiceShapes, HostileCoordinatesAreClipped)
{
  LICE_MemBitmap b(20, 10);
  LICE_Line(&b, INT_MIN, 5, INT_MAX, 5, kInk, 1.0f, kCopy, false);
  for (int x = 0; x < 20; ++x) EXPECT_EQ(At(b, x, 5), kInk) << x;
  EXPECT_EQ(CountChanged(b), 20);

  LICE_MemBitmap c(20, 10);
  LICE_Line(&c, INT_MIN, INT_MIN, INT_MAX, INT_MAX, kInk, 1.0f, kCopy, true);
  LICE_FillRect(&c, INT_MIN, INT_MIN, INT_MAX, INT_MAX, kInk, 1.0f, kCopy);
  LICE_FillRect(&c, INT_MAX, INT_MAX, INT_MAX, INT_MAX, kInk, 1.0f, kCopy);
  const int xs[] = {INT_MIN, INT_MAX, 0}, ys[] = {INT_MIN, 0, INT_MAX};
  LICE_FillConvexPolygon(&c, xs, ys, 3, kInk, 1.0f, kCopy);
  LICE_Circle(&c, 1e30f, -1e30f, 3e38f, kInk, 1.0f, kCopy, true);
  LICE_FillCircle(&c, 10, 5, 3e38f, kInk, 1.0f, kCopy, true);
  LICE_RoundRect(&c, -3e38f, -3e38f, 3e38f, 3e38f, INT_MAX, kInk, 1.0f, kCopy, true);

  LICE_MemBitmap d(20, 10);
  LICE_Circle(&d, kNaN, 5, 3, kInk, 1.0f, kCopy, false);
  LICE_FillCircle(&d, 5, 5, -1, kInk, 1.0f, kCopy, false);
  LICE_Arc(&d, 5, 5, 3, kNaN, 1, kInk, 1.0f, kCopy, false);
  LICE_RoundRect(&d, 1, 1, kNaN, 5, 1, kInk, 1.0f, kCopy, false);
  LICE_RoundRect(&d, 1, 1, -5, 5, 1, kInk, 1.0f, kCopy, false);
  LICE_FillRect(&d, 1, 1, 0, 5, kInk, 1.0f, kCopy);
  LICE_FillConvexPolygon(&d, xs, nullptr, 3, kInk, 1.0f, kCopy);
  LICE_FillConvexPolygon(&d, xs, ys, 0, kInk, 1.0f, kCopy);
  LICE_Line(&d, 0, 0, 5, 5, kInk, kNaN, kCopy, false);
  LICE_Line(nullptr, 0, 0, 5, 5, kInk, 1.0f, kCopy, false);
  LICE_MemBitmap empty(0, 0);
  LICE_FillRect(&empty, 0, 0, 5, 5, kInk, 1.0f, kCopy);
  EXPECT_EQ(CountChanged(d), 0);
}

}  // namespace
