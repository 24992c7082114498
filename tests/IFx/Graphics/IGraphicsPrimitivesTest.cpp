// The macOS editor's drawing primitives: where each one draws in editor pixels, the blends'
// kit modes, the decompositions of rounded rectangles and masked rotations, pixel layout,
// bitmap copies in the image cache, and text from a bitmap font.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "IFx/Graphics/IBitmapCache.h"
#include "IFx/Graphics/IGraphics.h"
#include "IFx/Graphics/IKitBlend.h"
#include "TestBinding.h"
#include "TestGraphics.h"
#include "platform/lice/LICE_Blit.h"
#include "platform/lice/LICE_MemBitmap.h"
#include "platform/lice/LICE_Shapes.h"
#include "platform/lice/LICE_SysBitmap.h"
#include "platform/lice/LICE_TransformBlit.h"

namespace {

constexpr float kPi = 3.14159265f;
const IColor kRed(255, 255, 0, 0);

using Pixels = std::set<std::pair<int, int>>;

class Gui : public TestGraphics
{
public:
  using IGraphics::mScratchBitmap;
  using TestGraphics::TestGraphics;
};

class Primitives : public ::testing::Test
{
protected:
  Primitives() { gui.CreateBackBuffer(); }

  LICE_pixel Pixel(int x, int y)
  {
    return gui.BackBufferBits()[y * gui.BackBuffer()->getRowSpan() + x];
  }
  // Every pixel that is no longer 0.
  Pixels Drawn()
  {
    Pixels out;
    for (int y = 0; y < gui.Height(); ++y)
      for (int x = 0; x < gui.Width(); ++x)
        if (Pixel(x, y)) out.insert({x, y});
    return out;
  }
  void Clear() { LICE_Clear(gui.BackBuffer(), 0); }
  // The bitmap-font frame drawn at (x, y) (its red channel), 0 for none.
  int FrameAt(int x, int y)
  {
    const LICE_pixel p = Pixel(x, y);
    return p ? LICE_GETR(p) : 0;
  }
  // A bitmap owned by the test, wrapped in a one-frame strip.
  IBitmapStrip Strip(int w, int h, LICE_pixel (*fill)(int, int))
  {
    auto* b = new LICE_MemBitmap(w, h, 4);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) b->getBits()[y * b->getRowSpan() + x] = fill(x, y);
    owned.emplace_back(b);
    return IBitmapStrip{b, w, h, 1, false};
  }

  std::vector<std::unique_ptr<LICE_IBitmap>> owned;
  TestBinding plug;
  Gui gui{&plug, 64, 48};
};

Pixels Row(int y, int x0, int x1)
{
  Pixels out;
  for (int x = x0; x <= x1; ++x) out.insert({x, y});
  return out;
}

Pixels Column(int x, int y0, int y1)
{
  Pixels out;
  for (int y = y0; y <= y1; ++y) out.insert({x, y});
  return out;
}

Pixels Union(std::initializer_list<Pixels> parts)
{
  Pixels out;
  for (const Pixels& p : parts) out.insert(p.begin(), p.end());
  return out;
}

// Where the line primitives land, in editor pixels.
TEST_F(Primitives, LinesLandOnTheirDocumentedPixels)
{
  struct Case
  {
    const char* name;
    void (*draw)(IGraphics&);
    Pixels expected;
  };
  const Case kCases[] = {
      {"StrokeLine truncates toward zero",
       [](IGraphics& g) { g.StrokeLine(kRed, 5.9f, 2.2f, 5.1f, 8.7f, nullptr, false); },
       Column(5, 2, 8)},
      {"StrokeLine from a negative fraction starts at 0",
       [](IGraphics& g) { g.StrokeLine(kRed, -0.9f, 3.0f, 4.0f, 3.0f, nullptr, false); },
       Row(3, 0, 4)},
      {"PlotPoint rounds half up",
       [](IGraphics& g) { g.PlotPoint(kRed, 2.4f, 2.6f, nullptr); },
       {{2, 3}}},
      {"StrokeRadialLine at angle 0 points up",
       [](IGraphics& g) { g.StrokeRadialLine(kRed, 30, 30, 0.0f, 0, 10, nullptr, false); },
       Column(30, 20, 30)},
      {"StrokeRadialLine at a quarter turn points right",
       [](IGraphics& g) { g.StrokeRadialLine(kRed, 30, 30, kPi / 2, 4, 10, nullptr, false); },
       Row(30, 34, 40)},
      {"StrokeVerticalLine", [](IGraphics& g) { g.StrokeVerticalLine(kRed, 7, 3, 9); },
       Column(7, 3, 9)},
      {"StrokeHorizontalLine", [](IGraphics& g) { g.StrokeHorizontalLine(kRed, 7, 3, 9); },
       Row(7, 3, 9)},
      {"StrokeRectOutline draws on the right and bottom values",
       [](IGraphics& g) { g.StrokeRectOutline(kRed, IRECT(2, 2, 6, 5)); },
       Union({Row(2, 2, 6), Row(5, 2, 6), Column(2, 2, 5), Column(6, 2, 5)})},
      {"StrokeVerticalLineAt 1.5 is the right edge",
       [](IGraphics& g) { g.StrokeVerticalLineAt(kRed, IRECT(10, 4, 20, 8), 1.5f); },
       Column(20, 4, 8)},
      {"StrokeVerticalLineAt -0.2 is the left edge",
       [](IGraphics& g) { g.StrokeVerticalLineAt(kRed, IRECT(10, 4, 20, 8), -0.2f); },
       Column(10, 4, 8)},
      {"StrokeVerticalLineAt 0.55 truncates",
       [](IGraphics& g) { g.StrokeVerticalLineAt(kRed, IRECT(10, 4, 20, 8), 0.55f); },
       Column(15, 4, 8)},
      {"StrokeVerticalLineAt NaN is the left edge",
       [](IGraphics& g) {
         g.StrokeVerticalLineAt(kRed, IRECT(10, 4, 20, 8), std::numeric_limits<float>::quiet_NaN());
       },
       Column(10, 4, 8)},
      {"StrokeHorizontalLineAt 0 is the bottom edge",
       [](IGraphics& g) { g.StrokeHorizontalLineAt(kRed, IRECT(10, 4, 20, 14), 0.0f); },
       Row(14, 10, 20)},
      {"StrokeHorizontalLineAt 1 is the top edge",
       [](IGraphics& g) { g.StrokeHorizontalLineAt(kRed, IRECT(10, 4, 20, 14), 1.0f); },
       Row(4, 10, 20)},
      {"StrokeHorizontalLineAt 0.3 counts up from the bottom",
       [](IGraphics& g) { g.StrokeHorizontalLineAt(kRed, IRECT(10, 4, 20, 14), 0.3f); },
       Row(11, 10, 20)},
      {"FillRectArea covers left..right-1, top..bottom-1",
       [](IGraphics& g) { g.FillRectArea(kRed, IRECT(2, 3, 4, 5), nullptr); },
       Union({Row(3, 2, 3), Row(4, 2, 3)})},
      {"FillTriangleArea",
       [](IGraphics& g) { g.FillTriangleArea(kRed, 1, 1, 3, 1, 1, 3, nullptr); },
       Union({Row(1, 1, 3), Row(2, 1, 2), Row(3, 1, 1)})},
      {"FillConvexPolygon",
       [](IGraphics& g) {
         const int32_t xs[] = {4, 6, 6, 4}, ys[] = {4, 4, 5, 5};
         g.FillConvexPolygon(kRed, xs, ys, 4, nullptr);
       },
       Union({Row(4, 4, 6), Row(5, 4, 6)})},
      {"FillDisc of radius 1",
       [](IGraphics& g) { g.FillDisc(kRed, 5, 5, 1.0f, nullptr, false); },
       {{5, 4}, {4, 5}, {5, 5}, {6, 5}, {5, 6}}},
      {"StrokeCircle passes through its four ends",
       [](IGraphics& g) { g.StrokeCircle(kRed, 20, 20, 3, nullptr, false); },
       {{20, 17},
        {19, 17},
        {21, 17},
        {18, 18},
        {22, 18},
        {17, 19},
        {23, 19},
        {17, 20},
        {23, 20},
        {17, 21},
        {23, 21},
        {18, 22},
        {22, 22},
        {19, 23},
        {20, 23},
        {21, 23}}},
      {"StrokeArc from up clockwise to right",
       [](IGraphics& g) { g.StrokeArc(kRed, 20, 20, 3, 0.0f, kPi / 2, nullptr, false); },
       {{20, 17}, {21, 17}, {22, 18}, {23, 19}, {23, 20}}},
      {"StrokeRoundedRect with radius 0 outlines left..right-1",
       [](IGraphics& g) { g.StrokeRoundedRect(kRed, IRECT(2, 2, 6, 5), nullptr, 0, false); },
       Union({Row(2, 2, 5), Row(4, 2, 5), Column(2, 2, 4), Column(5, 2, 4)})},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    Clear();
    c.draw(gui);
    EXPECT_EQ(Drawn(), c.expected);
  }
}

// Every primitive that takes a blend hands the kit the mode and weight of KitBlendOf: the
// result equals the kit's own pixel drawn with the expected mode.
TEST_F(Primitives, BlendsReachTheKitAsTheirModes)
{
  struct Case
  {
    const char* name;
    bool hasBlend;
    IBlend blend;
    int mode;
    float alpha;
  };
  const Case kCases[] = {
      {"none", false, IBlend(), 0x10000, 1.0f},
      {"replace", true, IBlend(kBlendReplace, 0.5f), 0, 0.5f},
      {"additive", true, IBlend(kBlendAdditive, 0.7f), 0x10001, 0.7f},
      {"dodge", true, IBlend(kBlendDodge, 1.0f), 0x10002, 1.0f},
      {"normal", true, IBlend(kBlendNormal, 0.3f), 0x10000, 0.3f},
  };
  const IColor color(128, 200, 100, 50);  // half transparent, so alpha weighting shows
  const LICE_pixel background = LICE_RGBA(40, 80, 120, 255);
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    LICE_MemBitmap expected(1, 1);
    expected.getBits()[0] = background;
    LICE_PutPixel(&expected, 0, 0, LICE_RGBA(200, 100, 50, 128), c.alpha, c.mode);
    const IBlend* blend = c.hasBlend ? &c.blend : nullptr;
    const std::pair<const char*, void (*)(IGraphics&, const IColor&, const IBlend*)> kDraws[] = {
        {"point", [](IGraphics& g, const IColor& k, const IBlend* b) { g.PlotPoint(k, 0, 0, b); }},
        {"line",
         [](IGraphics& g, const IColor& k, const IBlend* b) { g.StrokeLine(k, 0, 0, 0, 0, b, 0); }},
        {"rectangle", [](IGraphics& g, const IColor& k,
                         const IBlend* b) { g.FillRectArea(k, IRECT(0, 0, 1, 1), b); }},
        {"disc",
         [](IGraphics& g, const IColor& k, const IBlend* b) { g.FillDisc(k, 0, 0, 0, b, false); }},
        {"triangle", [](IGraphics& g, const IColor& k,
                        const IBlend* b) { g.FillTriangleArea(k, 0, 0, 0, 0, 0, 0, b); }},
    };
    for (const auto& [what, draw] : kDraws)
    {
      SCOPED_TRACE(what);
      Clear();
      gui.BackBufferBits()[0] = background;
      draw(gui, color, blend);
      EXPECT_EQ(Pixel(0, 0), expected.getBits()[0]);
    }
  }
}

// The rounded rectangle is three rectangles and four discs; where they overlap, an additive
// blend adds twice. Each pixel's count is worked out here from the pieces themselves.
TEST_F(Primitives, FillRoundedRectIsThreeRectanglesAndFourDiscs)
{
  constexpr int kStep = 10;  // added per piece that covers a pixel
  const IBlend additive(kBlendAdditive, 1.0f);
  gui.FillRoundedRect(IColor(255, kStep, kStep, kStep), IRECT(0, 0, 20, 10), &additive, 3, false);

  const struct
  {
    int x, y, w, h;
  } kRects[] = {{3, 0, 14, 10}, {0, 3, 3, 4}, {17, 3, 3, 4}};
  const std::pair<int, int> kDiscs[] = {{3, 3}, {16, 3}, {16, 6}, {3, 6}};
  for (int y = 0; y < gui.Height(); ++y)
  {
    for (int x = 0; x < gui.Width(); ++x)
    {
      int covers = 0;
      for (const auto& r : kRects) covers += x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
      for (const auto& [cx, cy] : kDiscs) covers += std::hypot(x - cx, y - cy) <= 3.0;
      ASSERT_EQ(LICE_GETR(Pixel(x, y)), std::min(255, covers * kStep)) << x << "," << y;
    }
  }
  // With full weight and a plain copy the overlaps do not show: an even rounded shape.
  Clear();
  const IBlend replace(kBlendReplace, 1.0f);
  gui.FillRoundedRect(kRed, IRECT(0, 0, 20, 10), &replace, 3, false);
  EXPECT_EQ(Pixel(0, 0), 0u);
  EXPECT_EQ(Pixel(10, 0), KitPixelOf(kRed));
  EXPECT_EQ(Pixel(19, 9), 0u);
  EXPECT_EQ(Pixel(19, 5), KitPixelOf(kRed));
}

TEST_F(Primitives, PixelsAreBytesAlphaRedGreenBlue)
{
  gui.PutPixelRaw(IColor(255, 1, 2, 3), 4, 5);
  const IColor back = gui.ReadPixel(4, 5);
  EXPECT_EQ(back, IColor(255, 1, 2, 3));
  // In memory: alpha, red, green, blue.
  const auto* bytes = reinterpret_cast<const uint8_t*>(&gui.BackBufferBits()[5 * 64 + 4]);
  EXPECT_EQ(bytes[0], 255);
  EXPECT_EQ(bytes[1], 1);
  EXPECT_EQ(bytes[2], 2);
  EXPECT_EQ(bytes[3], 3);
  // Components are taken modulo 256; no blending, whatever the alpha.
  gui.PutPixelRaw(IColor(0, 257, -1, 512), 0, 0);
  EXPECT_EQ(gui.ReadPixel(0, 0), IColor(0, 1, 255, 0));
  // Outside the back buffer nothing is written and nothing read.
  Clear();
  const std::pair<int32_t, int32_t> kOutside[] = {
      {-1, 0}, {64, 0}, {0, 48}, {INT32_MIN, INT32_MAX}};
  for (const auto& [x, y] : kOutside)
  {
    gui.PutPixelRaw(kRed, x, y);
    EXPECT_EQ(gui.ReadPixel(x, y), IColor(0, 0, 0, 0));
  }
  EXPECT_TRUE(Drawn().empty());
}

TEST_F(Primitives, BlitRotatedCentresTheImage)
{
  const IBitmapStrip strip =
      Strip(5, 5, [](int x, int y) { return LICE_RGBA(10 + x, 20 + y, 30, 255); });
  EXPECT_TRUE(gui.BlitRotated(&strip, 10, 10, 0.0, 0, nullptr));
  // A 5 x 5 image around (10, 10) covers (8, 8, 5, 5), pixel for pixel.
  Pixels expected;
  for (int y = 0; y < 5; ++y)
  {
    for (int x = 0; x < 5; ++x)
    {
      expected.insert({8 + x, 8 + y});
      EXPECT_EQ(Pixel(8 + x, 8 + y), LICE_RGBA(10 + x, 20 + y, 30, 255));
    }
  }
  EXPECT_EQ(Drawn(), expected);

  // A half turn of a 4 x 4 image about its middle: mirrored both ways.
  Clear();
  const IBitmapStrip even =
      Strip(4, 4, [](int x, int y) { return LICE_RGBA(10 + x, 20 + y, 30, 255); });
  gui.BlitRotated(&even, 20, 20, 3.141592653589793, 0, nullptr);
  EXPECT_EQ(Pixel(19, 19), LICE_RGBA(10 + 3, 20 + 3, 30, 255));
}

// The masked rotation composes in the scratch bitmap (made when missing) exactly what the kit
// gives for the base, the mask added and the top copied over, turned by the angle in radians
// (45 degrees: 0.785398) about the middle, half a pixel left for an odd width; only the part
// within the painted area reaches the back buffer.
TEST_F(Primitives, BlitRotatedMaskedComposesInTheScratchBitmap)
{
  const IBitmapStrip base =
      Strip(7, 6, [](int x, int y) { return LICE_RGBA(20 * x, 20 * y, 5, 255); });
  const IBitmapStrip mask =
      Strip(7, 6, [](int x, int) { return LICE_RGBA(x == 3 ? 100 : 0, 0, 40, 200); });
  const IBitmapStrip top =
      Strip(7, 6, [](int, int y) { return LICE_RGBA(0, 0, 255, y < 2 ? 255 : 0); });

  LICE_MemBitmap expected(7, 6);
  LICE_Copy(&expected, base.bitmap);
  LICE_RotatedBlit(&expected, mask.bitmap, 0, 0, 7, 6, 0, 0, 7, 6, 0.785398f, true, 1.0f, 0x10101,
                   -0.5f, 0.0f);
  LICE_RotatedBlit(&expected, top.bitmap, 0, 0, 7, 6, 0, 0, 7, 6, 0.785398f, true, 1.0f, 0x10100,
                   -0.5f, 0.0f);

  delete static_cast<LICE_IBitmap*>(gui.mScratchBitmap);
  gui.mScratchBitmap = nullptr;
  gui.mDrawRect = IRECT(0, 0, 64, 48);
  // A plain copy to the back buffer, so the composition shows unchanged.
  const IBlend replace(kBlendReplace, 1.0f);
  EXPECT_TRUE(gui.BlitRotatedMasked(&base, &mask, &top, 30, 20, 45.0, &replace));
  ASSERT_NE(gui.ScratchBitmap(), nullptr);
  for (int y = 0; y < 6; ++y)
  {
    for (int x = 0; x < 7; ++x)
    {
      const LICE_pixel e = expected.getBits()[y * expected.getRowSpan() + x];
      ASSERT_EQ(Pixel(30 + x, 20 + y), e) << x << "," << y;
      ASSERT_EQ(gui.ScratchBitmap()->getBits()[y * gui.ScratchBitmap()->getRowSpan() + x], e);
    }
  }
  EXPECT_EQ(Drawn().size(), 42u);

  // Clipped to the painted area, from the matching offset; nothing for no overlap.
  Clear();
  gui.mDrawRect = IRECT(33, 0, 64, 22);
  gui.BlitRotatedMasked(&base, &mask, &top, 30, 20, 45.0, &replace);
  EXPECT_EQ(Drawn().size(), 4u * 2u);
  EXPECT_EQ(Pixel(33, 20), expected.getBits()[3]);
  Clear();
  gui.mDrawRect = IRECT();
  gui.BlitRotatedMasked(&base, &mask, &top, 30, 20, 45.0, nullptr);
  EXPECT_TRUE(Drawn().empty());
}

TEST_F(Primitives, BitmapCopiesLiveInTheImageCacheUntilDropped)
{
  const IBitmapStrip source =
      Strip(4, 6, [](int x, int y) { return LICE_RGBA(10 * x, 10 * y, 7, 255); });
  IBitmapStrip framed = source;
  framed.frameCount = 3;
  framed.framesAreHorizontal = true;
  IBitmapCache& cache = IBitmapCache::Instance();
  const int32_t before = cache.Count();

  const IBitmapStrip scaled = gui.ScaledBitmapCopy(&framed, 8, 12);
  ASSERT_NE(scaled.bitmap, nullptr);
  EXPECT_EQ(scaled.width, 8);
  EXPECT_EQ(scaled.height, 12);
  EXPECT_EQ(scaled.frameCount, 3);
  EXPECT_FALSE(scaled.framesAreHorizontal);
  EXPECT_EQ(cache.Count(), before + 1);
  EXPECT_EQ(scaled.bitmap->getBits()[0], LICE_RGBA(0, 0, 7, 255));

  const IBitmapStrip cropped = gui.CroppedBitmapCopy(&source, IRECT(1, 2, 3, 5));
  ASSERT_NE(cropped.bitmap, nullptr);
  EXPECT_EQ(cropped.width, 2);
  EXPECT_EQ(cropped.height, 3);
  EXPECT_EQ(cropped.bitmap->getBits()[0], LICE_RGBA(10, 20, 7, 255));
  EXPECT_EQ(cropped.bitmap->getBits()[2 * cropped.bitmap->getRowSpan() + 1],
            LICE_RGBA(20, 40, 7, 255));
  EXPECT_EQ(cache.Count(), before + 2);

  gui.DropBitmap(&scaled);
  gui.DropBitmap(&cropped);
  EXPECT_EQ(cache.Count(), before);
  // A bitmap the cache does not hold is neither removed nor deleted (the test still owns it).
  gui.DropBitmap(&source);
  gui.DropBitmap(nullptr);
  EXPECT_EQ(cache.Count(), before);
  EXPECT_EQ(source.bitmap->getBits()[0], LICE_RGBA(0, 0, 7, 255));
}

// Missing strips, absent bitmaps and far-out coordinates draw nothing and never write outside
// the back buffer.
TEST_F(Primitives, HostileArgumentsAreSafe)
{
  const IBitmapStrip missing;
  EXPECT_TRUE(gui.BlitRotated(nullptr, 10, 10, 1.0, 0, nullptr));
  EXPECT_TRUE(gui.BlitRotated(&missing, INT32_MIN, INT32_MAX, 1.0, INT32_MAX, nullptr));
  gui.mDrawRect = IRECT(0, 0, 64, 48);
  EXPECT_TRUE(gui.BlitRotatedMasked(&missing, nullptr, nullptr, 0, 0, 10.0, nullptr));
  const IBlend blend(kBlendNormal, 1.0f);
  gui.FillRoundedRect(kRed, IRECT(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX), &blend, INT32_MAX,
                      true);
  gui.StrokeVerticalLineAt(kRed, IRECT(INT32_MAX, 0, INT32_MIN, 10), 1.0f);
  gui.StrokeLine(kRed, 1e30f, -1e30f, std::numeric_limits<float>::quiet_NaN(), 3e38f, &blend, true);
  const IBitmapStrip copy = gui.CroppedBitmapCopy(&missing, IRECT(INT32_MIN, 0, INT32_MAX, 4));
  gui.DropBitmap(&copy);
  const IBitmapStrip small = gui.ScaledBitmapCopy(nullptr, -5, 4);
  EXPECT_EQ(small.width, 0);
  gui.DropBitmap(&small);
  EXPECT_EQ(gui.ReadPixel(INT32_MAX, INT32_MIN), IColor(0, 0, 0, 0));
}

// --- Text from a bitmap font -------------------------------------------------------------------

// A font strip of `frames` stacked frames of 10 x 12, frame f filled with red = f.
IBitmapStrip FontStrip(std::vector<std::unique_ptr<LICE_IBitmap>>& owned, int frames)
{
  auto* b = new LICE_MemBitmap(10, 12 * frames, 4);
  for (int y = 0; y < 12 * frames; ++y)
    for (int x = 0; x < 10; ++x)
      b->getBits()[y * b->getRowSpan() + x] = LICE_RGBA(y / 12 + 1, 1, 2, 255);
  owned.emplace_back(b);
  return IBitmapStrip{b, 10, 12 * frames, frames, false};
}

TEST_F(Primitives, BitmapFontTextIsPlacedByAlignment)
{
  const IBitmapStrip font = FontStrip(owned, 60);  // characters 32 .. 91
  gui.mDrawRect = IRECT(0, 0, 64, 48);
  IText centred;
  centred.align = kAlignCenter;
  gui.DrawTextFromBitmapFont(&font, IRECT(0, 0, 64, 12), centred, nullptr, "AB", false, false, 10,
                             12, 2);
  // total 20 wide, from (64 - 20) / 2 = 22; B one width plus the offset further.
  EXPECT_EQ(FrameAt(21, 0), 0);
  EXPECT_EQ(FrameAt(22, 0), 'A' - 31);
  EXPECT_EQ(FrameAt(31, 11), 'A' - 31);
  EXPECT_EQ(FrameAt(32, 0), 0);
  EXPECT_EQ(FrameAt(34, 0), 'B' - 31);
  EXPECT_EQ(FrameAt(43, 0), 'B' - 31);
  EXPECT_EQ(FrameAt(22, 12), 0);

  Clear();
  IText right;
  right.align = kAlignFar;
  gui.DrawTextFromBitmapFont(&font, IRECT(0, 10, 60, 40), right, nullptr, "AB", true, false, 10, 12,
                             0);
  // From 60 - 20 = 40, vertically centred: 10 + (30 - 12) / 2 = 19.
  EXPECT_EQ(FrameAt(40, 19), 'A' - 31);
  EXPECT_EQ(FrameAt(50, 30), 'B' - 31);
  EXPECT_EQ(FrameAt(40, 18), 0);
}

// Multi-line text gives every character a place: as many lines as the characters need, the
// width's worth per line (three lines of one for a width of 19).
TEST_F(Primitives, BitmapFontLinesHoldEveryCharacter)
{
  const IBitmapStrip font = FontStrip(owned, 60);
  gui.mDrawRect = IRECT(0, 0, 64, 48);
  IText left;
  left.align = kAlignNear;
  gui.DrawTextFromBitmapFont(&font, IRECT(0, 0, 19, 12), left, nullptr, "ABC", false, true, 10, 12,
                             0);
  EXPECT_EQ(FrameAt(0, 0), 'A' - 31);
  EXPECT_EQ(FrameAt(0, 12), 'B' - 31);
  EXPECT_EQ(FrameAt(0, 24), 'C' - 31);
  EXPECT_EQ(FrameAt(10, 0), 0);

  // Without multiLine only what fits the width is drawn.
  Clear();
  gui.DrawTextFromBitmapFont(&font, IRECT(0, 0, 25, 12), left, nullptr, "ABC", false, false, 10, 12,
                             0);
  EXPECT_EQ(FrameAt(10, 0), 'B' - 31);
  EXPECT_EQ(FrameAt(20, 0), 0);
  EXPECT_EQ(FrameAt(0, 12), 0);
}

// Characters the strip has no frame for (below the blank, beyond the last frame, bytes above
// 127) draw nothing, and leave their place empty.
TEST_F(Primitives, BitmapFontCharactersOutsideTheStripDrawNothing)
{
  const IBitmapStrip font = FontStrip(owned, 34);  // characters 32 .. 65 ('A')
  gui.mDrawRect = IRECT(0, 0, 64, 48);
  IText left;
  left.align = kAlignNear;
  gui.DrawTextFromBitmapFont(&font, IRECT(0, 0, 64, 12), left, nullptr,
                             "\x1f"
                             "B\xe9"
                             "A",
                             false, false, 10, 12, 0);
  EXPECT_EQ(FrameAt(0, 0), 0);
  EXPECT_EQ(FrameAt(10, 0), 0);
  EXPECT_EQ(FrameAt(20, 0), 0);
  EXPECT_EQ(FrameAt(30, 0), 'A' - 31);
  // Nothing for no text, no strip or a character width of 0.
  Clear();
  EXPECT_TRUE(gui.DrawTextFromBitmapFont(&font, IRECT(0, 0, 64, 12), left, nullptr, "", false,
                                         false, 10, 12, 0));
  gui.DrawTextFromBitmapFont(nullptr, IRECT(0, 0, 64, 12), left, nullptr, "A", false, false, 10, 12,
                             0);
  gui.DrawTextFromBitmapFont(&font, IRECT(0, 0, 64, 12), left, nullptr, "A", false, true, 0, 12, 0);
  EXPECT_TRUE(Drawn().empty());
}

}  // namespace
