#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "IFx/Graphics/IBitmapCache.h"
#include "IFx/Graphics/IBitmapStripCache.h"
#include "IFx/Graphics/IFontCache.h"
#include "IFx/Graphics/IGraphics.h"
#include "platform/lice/LICE_Blit.h"
#include "platform/lice/LICE_CachedFont.h"
#include "platform/lice/LICE_MemBitmap.h"
#include "platform/lice/LICE_PNG.h"
#include "platform/lice/LICE_SysBitmap.h"
#include "TestBinding.h"
#include "TestGraphics.h"
#include "TestImageIds.h"

namespace {

// Frame k (1-based) of a strip painted in a colour of its own.
LICE_pixel FrameColour(int32_t frame) { return LICE_RGBA(frame, 255 - frame, 7, 255); }

const IBitmapStrip* Strip(const IBitmapStripRef& ref) { return StripOf(ref); }

// An editor with a back buffer and a plug-in; painting areas are set directly.
class DrawingTest : public ::testing::Test
{
protected:
  DrawingTest() { gui.CreateBackBuffer(); }
  LICE_pixel Pixel(int x, int y)
  {
    return gui.BackBufferBits()[y * gui.BackBuffer()->getRowSpan() + x];
  }

  TestBinding plug;
  TestGraphics gui{&plug, 200, 200};
};

TEST(FrameRule, ValueSelectsTheFrame)
{
  struct Case
  {
    int32_t frames;
    double value;
    int32_t frame;
  };
  const Case kCases[] = {
      {100, 0.0, 1},
      {100, 0.5, 51},
      {100, 1.0, 100},
      {100, -0.01, 1},
      {100, -0.02, 1},
      {100, 7.0, 100},
      {2, 0.49, 1},
      {2, 0.5, 2},
      {2, 1.0, 2},
      {1, 0.9, 1},
      {0, 0.9, 1},
      {100, std::numeric_limits<double>::quiet_NaN(), 1},
      {100, std::numeric_limits<double>::infinity(), 100},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(testing::Message() << c.frames << " frames at " << c.value);
    EXPECT_EQ(FrameForValue(c.frames, c.value), c.frame);
  }
}

TEST(FrameRule, FrameOffsetAlongTheStrip)
{
  IBitmapStrip vertical;
  vertical.width = 48;
  vertical.height = 4800;
  vertical.frameCount = 100;
  IBitmapStrip horizontal = vertical;
  horizontal.framesAreHorizontal = true;
  horizontal.width = 4800;
  horizontal.height = 48;
  EXPECT_EQ(FrameOffset(vertical, 1), 0);
  EXPECT_EQ(FrameOffset(vertical, 51), 2400);
  EXPECT_EQ(FrameOffset(vertical, 100), 4752);
  EXPECT_EQ(FrameOffset(horizontal, 51), 2400);
  EXPECT_EQ(vertical.FrameHeight(), 48);
  EXPECT_EQ(horizontal.FrameWidth(), 48);
  vertical.frameCount = 1;
  EXPECT_EQ(FrameOffset(vertical, 51), 0);

  // A strip whose length is not a multiple of its frame count: offsets are rounded to the
  // nearest pixel (66.67 gives 67, 33.33 gives 33).
  IBitmapStrip uneven;
  uneven.width = 10;
  uneven.height = 100;
  uneven.frameCount = 3;
  EXPECT_EQ(FrameOffset(uneven, 2), 33);
  EXPECT_EQ(FrameOffset(uneven, 3), 67);
}

TEST_F(DrawingTest, HalfwayOnAHundredFrameStripDrawsFrame51)
{
  constexpr int kSide = 4;
  gui.images[kStripId] = TestGraphics::MakeImage(
      kSide, kSide * 100, [](int, int y) { return FrameColour(y / kSide + 1); });
  const IBitmapStripRef stripRef = gui.LoadBitmapStrip(kStripId, "knob.png", 100, false);
  const IBitmapStrip* strip = Strip(stripRef);
  ASSERT_NE(strip, nullptr);
  ASSERT_EQ(strip->FrameHeight(), kSide);

  gui.mDrawRect = IRECT(0, 0, 200, 200);
  const IRECT dest(10, 20, 10 + kSide, 20 + kSide);
  EXPECT_TRUE(gui.DrawBitmap(strip, dest, FrameForValue(100, 0.5), nullptr));
  for (int y = dest.top; y < dest.bottom; ++y)
    for (int x = dest.left; x < dest.right; ++x) ASSERT_EQ(Pixel(x, y), FrameColour(51));
  EXPECT_EQ(Pixel(dest.right, dest.top), 0u);
  EXPECT_EQ(Pixel(dest.left, dest.bottom), 0u);
}

TEST_F(DrawingTest, BlitsAreClippedToTheAreaBeingPainted)
{
  // Each source pixel knows its own position.
  gui.images[kPositionsId] =
      TestGraphics::MakeImage(40, 40, [](int x, int y) { return LICE_RGBA(x, y, 1, 255); });
  const IBitmapStripRef stripRef = gui.LoadBitmapStrip(kPositionsId, "frame.png", 1, false);
  const IBitmapStrip* strip = Strip(stripRef);
  const IRECT dest(100, 100, 140, 140);

  gui.mDrawRect = IRECT(120, 0, 300, 300);
  EXPECT_TRUE(gui.BlitBitmap(strip, dest, 0, 0, nullptr));
  EXPECT_EQ(Pixel(119, 100), 0u);
  EXPECT_EQ(Pixel(120, 100), LICE_RGBA(20, 0, 1, 255));  // the source start moved with the clip
  EXPECT_EQ(Pixel(139, 139), LICE_RGBA(39, 39, 1, 255));
  EXPECT_EQ(Pixel(140, 100), 0u);

  // Starting exactly at the destination's right edge passes the test but clips to nothing.
  LICE_Clear(gui.BackBuffer(), 0);
  gui.mDrawRect = IRECT(140, 0, 300, 300);
  EXPECT_TRUE(gui.BlitBitmap(strip, dest, 0, 0, nullptr));
  gui.mDrawRect = IRECT();
  EXPECT_TRUE(gui.BlitBitmap(strip, dest, 0, 0, nullptr));
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) ASSERT_EQ(Pixel(x, y), 0u);
}

// Each blend kind reaches the kit as its own mode and weight: the editor's blit must equal a
// direct kit blit with the expected mode.
TEST_F(DrawingTest, BlendKindsMapToKitModes)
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
      {"no blend", false, IBlend(), 0x10000, 1.0f},
      {"normal", true, IBlend(kBlendNormal, 0.6f), 0x10000, 0.6f},
      {"greyed", true, IBlend(kBlendNormal, 0.25f), 0x10000, 0.25f},
      {"replace", true, IBlend(kBlendReplace, 0.3f), 0, 0.3f},
      {"additive", true, IBlend(kBlendAdditive, 0.8f), 0x10001, 0.8f},
      {"dodge", true, IBlend(kBlendDodge, 0.9f), 0x10002, 0.9f},
      {"unknown kind", true, IBlend(static_cast<IBlendKind>(9), 0.5f), 0x10000, 0.5f},
  };
  // A half-transparent source over a grey ramp, so every mode gives different pixels.
  gui.images[kBlendId] = TestGraphics::MakeImage(
      8, 8, [](int x, int y) { return LICE_RGBA(200, 30 * x, 20 * y, 128); });
  const IBitmapStripRef stripRef = gui.LoadBitmapStrip(kBlendId, "blend.png", 1, false);
  const IBitmapStrip* strip = Strip(stripRef);
  const auto fillGrey = [](LICE_IBitmap* b) {
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        b->getBits()[y * b->getRowSpan() + x] = LICE_RGBA(16 * x, 100, 16 * y, 255);
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    LICE_MemBitmap expected(8, 8);
    fillGrey(&expected);
    LICE_Blit(&expected, strip->bitmap, 0, 0, 0, 0, 8, 8, c.alpha, c.mode);

    fillGrey(gui.BackBuffer());
    gui.mDrawRect = IRECT(0, 0, 8, 8);
    gui.BlitBitmap(strip, IRECT(0, 0, 8, 8), 0, 0, c.hasBlend ? &c.blend : nullptr);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        ASSERT_EQ(Pixel(x, y), expected.getBits()[y * expected.getRowSpan() + x]) << x << "," << y;
  }
}

TEST_F(DrawingTest, GreyedControlsDrawFaintHiddenOnesNotAtAll)
{
  gui.images[kWhiteId] =
      TestGraphics::MakeImage(8, 8, [](int, int) { return LICE_RGBA(255, 255, 255, 255); });
  const IBitmapStripRef stripRef = gui.LoadBitmapStrip(kWhiteId, "white.png", 1, false);
  const IBitmapStrip* strip = Strip(stripRef);
  auto* greyed = new TestControl(&plug, IRECT(0, 0, 8, 8), -1, strip);
  auto* hidden = new TestControl(&plug, IRECT(10, 0, 18, 8), -1, strip);
  auto* normal = new TestControl(&plug, IRECT(20, 0, 28, 8), -1, strip);
  gui.AddControl(greyed);
  gui.AddControl(hidden);
  gui.AddControl(normal);
  greyed->SetGrayed(true);
  hidden->SetHidden(true);
  gui.PaintRect(IRECT(0, 0, 200, 200));

  LICE_MemBitmap expected(1, 1);
  LICE_Blit(&expected, strip->bitmap, 0, 0, 0, 0, 1, 1, 0.25f, 0x10000);
  EXPECT_EQ(Pixel(3, 3), expected.getBits()[0]);
  EXPECT_EQ(Pixel(13, 3), 0u);
  EXPECT_EQ(Pixel(23, 3), LICE_RGBA(255, 255, 255, 255));
}

TEST_F(DrawingTest, ImagesAreDecodedOnceAndSharedBetweenEditors)
{
  int decodes = 0;
  const auto image = TestGraphics::MakeImage(6, 12, [](int, int) { return 1u; });
  gui.images[kSharedId] = [&] {
    ++decodes;
    return image();
  };
  TestGraphics second(&plug, 10, 10);
  second.images[kSharedId] = gui.images[kSharedId];

  const int32_t imagesBefore = IBitmapCache::Instance().Count();
  const int32_t stripsBefore = IBitmapStripCache::Instance().Count();
  const IBitmapStripRef a = gui.LoadBitmapStrip(kSharedId, "switch.png", 2, false);
  const IBitmapStripRef b = second.LoadBitmapStrip(kSharedId, "switch.png", 3, true);
  EXPECT_EQ(decodes, 1);
  EXPECT_EQ(IBitmapCache::Instance().Count(), imagesBefore + 1);
  EXPECT_NE(Strip(a)->bitmap, nullptr);
  EXPECT_EQ(Strip(a)->bitmap, Strip(b)->bitmap);
  EXPECT_EQ(Strip(a)->frameCount, 2);
  EXPECT_EQ(Strip(b)->frameCount, 3);
  EXPECT_TRUE(Strip(b)->framesAreHorizontal);
  EXPECT_EQ(Strip(b)->width, 6);
  EXPECT_EQ(Strip(b)->height, 12);
#if IFX_GFX_STRIP_CACHE
  EXPECT_NE(Strip(a), Strip(b));  // one record per load
  EXPECT_EQ(IBitmapStripCache::Instance().Count(), stripsBefore + 2);
#else
  EXPECT_EQ(IBitmapStripCache::Instance().Count(), stripsBefore);  // records are returned by value
#endif
}

// A missing or undecodable image must not crash the editor's construction: the strip is empty,
// draws nothing, and the image is looked for again on the next load.
TEST_F(DrawingTest, MissingOrUndecodableImagesGiveEmptyStrips)
{
  const std::string garbage = testing::TempDir() + "zt_g1_garbage.png";
  FILE* f = std::fopen(garbage.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("\x89PNG\r\n\x1a\n this is not an image", f);
  std::fclose(f);
  gui.images[kGarbageId] = [&] { return LICE_LoadPNG(garbage.c_str()); };

  for (int32_t id : {kMissingId, kGarbageId})
  {
    SCOPED_TRACE(id);
    const IBitmapStripRef ref = gui.LoadBitmapStrip(id, "gone.png", 60, false);
    const IBitmapStrip* strip = Strip(ref);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->bitmap, nullptr);
    EXPECT_EQ(strip->width, 0);
    EXPECT_EQ(strip->height, 0);
    EXPECT_EQ(strip->frameCount, 60);
    EXPECT_EQ(strip->FrameHeight(), 0);
    gui.mDrawRect = IRECT(0, 0, 200, 200);
    EXPECT_TRUE(gui.DrawBitmap(strip, IRECT(0, 0, 50, 50), 30, nullptr));
    EXPECT_EQ(Pixel(0, 0), 0u);
  }
  std::remove(garbage.c_str());

  // Once the image exists it is loaded.
  gui.images[kMissingId] = TestGraphics::MakeImage(3, 3, [](int, int) { return 5u; });
  EXPECT_NE(Strip(gui.LoadBitmapStrip(kMissingId, "gone.png", 1, false))->bitmap, nullptr);
}

#if IFX_GFX_STRIP_CACHE
// The strip cache keeps its own copy of each name: the caller's text may change or go away.
TEST_F(DrawingTest, CachedNamesAreCopies)
{
  gui.images[kNamedId] = TestGraphics::MakeImage(4, 4, [](int, int) { return 9u; });
  char name[32];
  std::strcpy(name, "resources/img/fader.png");
  gui.LoadBitmapStrip(kNamedId, name, 1, false);
  std::strcpy(name, "overwritten");
  gui.imageLoads.clear();
  gui.RescaleCachedBitmaps(1.0);
  bool found = false;
  for (const auto& load : gui.imageLoads)
    if (load.first == kNamedId) found = load.second == "resources/img/fader.png";
  EXPECT_TRUE(found);
}

TEST_F(DrawingTest, RescalingResamplesCachedStrips)
{
  gui.images[kRescaleId] =
      TestGraphics::MakeImage(8, 8, [](int, int) { return LICE_RGBA(10, 20, 30, 255); });
  IBitmapStrip* single = gui.LoadBitmapStrip(kRescaleId, "bkg.png", 1, false);
  gui.RescaleCachedBitmaps(0.5);
  EXPECT_EQ(single->width, 4);
  EXPECT_EQ(single->height, 4);
  ASSERT_EQ(single->bitmap->getWidth(), 4);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(single->bitmap->getBits()[i * single->bitmap->getRowSpan() + i],
              LICE_RGBA(10, 20, 30, 255));
  // A strip of frames is resampled frame by frame, with a spare column per frame.
  const LICE_pixel a = LICE_RGBA(255, 0, 0, 255), b = LICE_RGBA(0, 0, 255, 255);
  gui.images[kRescaleFramesId] =
      TestGraphics::MakeImage(8, 4, [&](int x, int) { return x < 4 ? a : b; });
  IBitmapStrip* frames = gui.LoadBitmapStrip(kRescaleFramesId, "switch.png", 2, true);
  gui.RescaleCachedBitmaps(0.5);
  ASSERT_EQ(frames->width, 6);
  ASSERT_EQ(frames->height, 2);
  const LICE_pixel expectedRow[6] = {a, a, 0u, b, b, 0u};
  for (int x = 0; x < 6; ++x) EXPECT_EQ(frames->bitmap->getBits()[x], expectedRow[x]) << x;
}
#endif

TEST_F(DrawingTest, FontsAreSharedByStylesThatDifferOnlyInColour)
{
  IText base(14, IColor(255, 64, 64, 64), "Arial");
  IText red = base;
  red.color = IColor(255, 255, 0, 0);
  LICE_CachedFont* font = gui.FindOrCreateFont(base);
  ASSERT_NE(font, nullptr) << "no font file installed";
  EXPECT_EQ(base.cachedFont, font);
  const int32_t fontsBefore = IFontCache::Instance().Count();
  EXPECT_EQ(gui.FindOrCreateFont(red), font);
  EXPECT_EQ(IFontCache::Instance().Count(), fontsBefore);

  IText bigger = base, turned = base, bold = base, lowerCase = base;
  bigger.size = 15;
  turned.orientation = 90;
  bold.style = kTextStyleBold;
  lowerCase.SetFont("arial");
  for (IText* t : {&bigger, &turned, &bold, &lowerCase})
  {
    LICE_CachedFont* other = gui.FindOrCreateFont(*t);
    EXPECT_NE(other, nullptr);
    EXPECT_NE(other, font);
  }
  EXPECT_EQ(IFontCache::Instance().Count(), fontsBefore + 4);
}

// The kit's flag words the editor draws and measures text with, as each platform's text call
// takes them: one line, unclipped, centred vertically, and the style's alignment.
TEST(TextFlags, EachPlatformsFlagWords)
{
  struct Case
  {
    const char* name;
    int32_t align;
    uint8_t alpha;
    bool measure;
    int windows;  // DT_ values of the Windows text call
    int macos;    // the macOS drawing layer's values
  };
  constexpr Case kCases[] = {
      {"centred", kAlignCenter, 255, false, 0x125, 0x146},
      {"centred, measured", kAlignCenter, 255, true, 0x525, 0x147},
      {"left", kAlignNear, 255, false, 0x124, 0x142},
      {"right", kAlignFar, 255, false, 0x126, 0x162},
      {"translucent colour", kAlignCenter, 128, false, 0x40000125, 0x40000146},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    IText text(12, IColor(c.alpha, 64, 64, 64), "Arial", kTextStyleNormal, c.align);
#if IFX_TARGET_WINDOWS
    EXPECT_EQ(IGraphics::RenderTextFlags(text, c.measure), c.windows);
#else
    EXPECT_EQ(IGraphics::RenderTextFlags(text, c.measure), c.macos);
#endif
  }
}

#if !defined(_WIN32)
// What a style asks of the system font: the cell height, the rotation in tenths of a degree
// (the macOS layer takes it as orientation only), weight, slant, quality and face. Each case has
// a size of its own: the font cache keys fonts by size, orientation, style and face only.
TEST_F(DrawingTest, StylesMapToSystemFontParameters)
{
  struct Case
  {
    const char* name;
    int32_t size;
    int32_t style;
    int32_t orientation;
    int32_t quality;
    int weight;
    bool italic;
    int kitQuality;
  };
#if IFX_TARGET_WINDOWS
  constexpr int kClearType = LICE_FONT_QUALITY_CLEARTYPE;
#else
  constexpr int kClearType = LICE_FONT_QUALITY_ANTIALIASED;  // no ClearType on macOS
#endif
  constexpr Case kCases[] = {
      {"plain", 17, kTextStyleNormal, 0, kQualityDefault, 400, false, LICE_FONT_QUALITY_DEFAULT},
      {"bold, turned", 18, kTextStyleBold, 90, kQualityAntiAliased, 700, false,
       LICE_FONT_QUALITY_ANTIALIASED},
      {"italic, ClearType", 19, kTextStyleItalic, -45, kQualityClearType, 400, true, kClearType},
      {"1-bit", 20, kTextStyleNormal, 0, kQualityNonAntiAliased, 400, false,
       LICE_FONT_QUALITY_NONANTIALIASED},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    IText text(c.size, IColor(255, 0, 0, 0), "Courier New", c.style, kAlignCenter, c.orientation,
               c.quality);
    LICE_CachedFont* font = gui.FindOrCreateFont(text);
    ASSERT_NE(font, nullptr) << "no font file installed";
    const LICE_SystemFont* system = font->GetSystemFont();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->height, c.size);
    EXPECT_EQ(system->orientation, c.orientation * 10);
#if IFX_TARGET_WINDOWS
    EXPECT_EQ(system->escapement, c.orientation * 10);
#else
    EXPECT_EQ(system->escapement, 0);
#endif
    EXPECT_EQ(system->weight, c.weight);
    EXPECT_EQ(system->italic, c.italic);
    EXPECT_EQ(system->quality, c.kitQuality);
    EXPECT_STREQ(system->face, "Courier New");
  }
}
#endif

TEST_F(DrawingTest, MeasuringPlacesTheTextExtentByAlignment)
{
  IText style(12, IColor(255, 0, 0, 0), "Arial");
  const char* kText = "Cutoff 1000 Hz";
  LICE_CachedFont* font = gui.FindOrCreateFont(style);
  ASSERT_NE(font, nullptr);
  IRECT extent;
  font->DrawText(nullptr, kText, -1, &extent, LICE_DT_CALCRECT | LICE_DT_SINGLELINE);
  const int32_t w = extent.right, h = extent.bottom;
  ASSERT_GT(w, 0);
  ASSERT_GT(h, 0);

  struct Case
  {
    int32_t align;
    IRECT expected;
  };
  const Case kCases[] = {
      {kAlignNear, IRECT(10, 50, 10 + w, 50 + h)},
      {kAlignCenter, IRECT(60 - w / 2, 50, 60 - w / 2 + w, 50 + h)},
      {kAlignFar, IRECT(110 - w, 50, 110, 50 + h)},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.align);
    style.align = c.align;
    IRECT r(10, 50, 110, 66);
    EXPECT_TRUE(gui.MeasureText(style, kText, r));
    EXPECT_EQ(r, c.expected);
  }

  // Nothing to measure or draw: true, rectangle unchanged, nothing drawn.
  IRECT r(10, 50, 110, 66);
  EXPECT_TRUE(gui.RenderText(style, "", r, true));
  EXPECT_TRUE(gui.RenderText(style, nullptr, r, false));
  EXPECT_EQ(r, IRECT(10, 50, 110, 66));
  // Drawing leaves the rectangle as it is and marks pixels.
  EXPECT_TRUE(gui.RenderText(style, kText, r, false));
  EXPECT_EQ(r, IRECT(10, 50, 110, 66));
  int marked = 0;
  for (int y = 50; y < 66; ++y)
    for (int x = 10; x < 110; ++x) marked += Pixel(x, y) != 0u;
  EXPECT_GT(marked, 0);
}

}  // namespace
