/*
 * Checks the pixel word, the two bitmap classes and the operations that treat a bitmap as a whole.
 * Channel order in memory comes first, then a table of sizes run through both classes, then
 * resize, LICE_Copy and LICE_Clear. Rows may be longer than the visible width, so the tests go
 * through At for single pixels and check the row span on its own. On Windows a last test writes
 * through GDI and through memory in turn to show that both reach the same pixels.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "LiceTestBitmaps.h"
#include "platform/lice/LICE_Blit.h"
#include "platform/lice/LICE_MemBitmap.h"
#include "platform/lice/LICE_SysBitmap.h"

namespace {
using lice_test::At;
using lice_test::FillPattern;

// The bytes of one pixel in memory are what the window (GDI, cairo RGB24) or CoreGraphics read.
TEST(LicePixelLayout, BytesInMemoryMatchThePlatform)
{
  // Four different channel values, so any two swapped channels show.
  const LICE_pixel p = LICE_RGBA(0x11, 0x22, 0x33, 0x44);
  unsigned char bytes[4];
  // Copying the word yields its bytes in address order: 0x44112233 on a little-endian machine
  // reads 33 22 11 44.
  std::memcpy(bytes, &p, sizeof(bytes));
#if LICE_MACOS_CONVENTIONS
  const unsigned char expected[4] = {0x44, 0x11, 0x22, 0x33};  // A, R, G, B
#else
  const unsigned char expected[4] = {0x33, 0x22, 0x11, 0x44};  // the word A<<24|R<<16|G<<8|B
  EXPECT_EQ(p, 0x44112233u);
#endif
  EXPECT_EQ(0, std::memcmp(bytes, expected, sizeof(bytes)));
  EXPECT_EQ(LICE_GETR(p), 0x11);
  EXPECT_EQ(LICE_GETG(p), 0x22);
  EXPECT_EQ(LICE_GETB(p), 0x33);
  EXPECT_EQ(LICE_GETA(p), 0x44);
  // Channels wrap instead of saturating: 257 becomes 1, -1 becomes 255 and 511 becomes 255.
  EXPECT_EQ(LICE_RGBA(256 + 1, -1, 2, 511), LICE_RGBA(1, 255, 2, 255)) << "modulo 256";
}

struct SizeCase
{
  const char* name;
  bool system;  // LICE_SysBitmap, else LICE_MemBitmap with `alignment`
  int width, height, alignment;
  // A span of 0 also stands for a bitmap without pixels, whose getBits is null.
  int expectWidth, expectHeight, expectSpan;
};

// The span is the width rounded up to the alignment: 5 becomes 8 with 4 and stays 5 with 1 or 0.
// The absurd sizes would overflow 32-bit arithmetic: 100000 x 100000 is 10 billion pixels, and
// rounding 0x7fffffff up to a multiple of 4 leaves the int range.
constexpr SizeCase kSizeCases[] = {
    {"mem aligned to 4", false, 5, 3, 4, 5, 3, 8},
    {"mem already aligned", false, 8, 2, 4, 8, 2, 8},
    {"mem unaligned", false, 5, 3, 1, 5, 3, 5},
    {"mem alignment 0 means none", false, 5, 3, 0, 5, 3, 5},
    {"mem scratch 0 x 0", false, 0, 0, 4, 0, 0, 0},
    {"mem negative width", false, -1, 5, 4, 0, 0, 0},
    {"mem absurd size", false, 100000, 100000, 4, 0, 0, 0},
    {"mem absurd row", false, 0x7fffffff, 1, 4, 0, 0, 0},
    {"sys span is the width", true, 5, 3, 0, 5, 3, 5},
    {"sys negative height", true, 4, -2, 0, 0, 0, 0},
    {"sys absurd size", true, 70000, 70000, 0, 0, 0, 0},
};

// Sizes the kit refuses leave a bitmap without pixels instead of failing or overflowing.
TEST(LiceBitmap, SizesSpansAndRefusals)
{
  for (const SizeCase& c : kSizeCases)
  {
    SCOPED_TRACE(c.name);
    std::unique_ptr<LICE_IBitmap> b;
    if (c.system)
      b.reset(new LICE_SysBitmap(c.width, c.height));
    else
      b.reset(new LICE_MemBitmap(c.width, c.height, c.alignment));
    EXPECT_EQ(b->getWidth(), c.expectWidth);
    EXPECT_EQ(b->getHeight(), c.expectHeight);
    EXPECT_EQ(b->getRowSpan(), c.expectSpan);
    EXPECT_EQ(b->getBits() == nullptr, c.expectSpan == 0);
    if (b->getBits() != nullptr)
    {
      for (int y = 0; y < b->getHeight(); ++y)
        for (int x = 0; x < b->getWidth(); ++x) ASSERT_EQ(At(*b, x, y), 0u) << "new pixels are 0";
    }
  }
}

TEST(LiceBitmap, ResizeKeepsAlignmentAndRefusalEmpties)
{
  LICE_MemBitmap b(3, 3, 4);
  // Width 9 with the constructor's alignment of 4 gives a span of 12.
  ASSERT_TRUE(b.resize(9, 2));
  EXPECT_EQ(b.getRowSpan(), 12);
  // A refused resize does not keep the old pixels; the bitmap ends up empty but can be resized
  // again.
  EXPECT_FALSE(b.resize(-3, 2));
  EXPECT_EQ(b.getWidth(), 0);
  EXPECT_EQ(b.getBits(), nullptr);
  ASSERT_TRUE(b.resize(2, 2));
  EXPECT_EQ(b.getRowSpan(), 4);
}

// Copy takes the source's size and pixels whatever the two row spans; the padding of the
// source never shows.
TEST(LiceCopy, ExactCopySizeIncluded)
{
  struct Target
  {
    const char* name;
    std::unique_ptr<LICE_IBitmap> bitmap;
  };
  // The targets start larger, empty and differently shaped, and their spans for width 3 differ
  // from the source's 4 in two cases, so one block copy of the memory would misplace rows.
  Target targets[3] = {{"larger sys bitmap", std::make_unique<LICE_SysBitmap>(7, 7)},
                       {"empty mem bitmap", std::make_unique<LICE_MemBitmap>(0, 0, 4)},
                       {"unaligned mem bitmap", std::make_unique<LICE_MemBitmap>(1, 9, 1)}};
  LICE_MemBitmap src(3, 2, 4);
  FillPattern(src, 9);
  for (Target& t : targets)
  {
    SCOPED_TRACE(t.name);
    LICE_Copy(t.bitmap.get(), &src);
    // Fatal, because At below must not read outside a target of the wrong size.
    ASSERT_EQ(t.bitmap->getWidth(), 3);
    ASSERT_EQ(t.bitmap->getHeight(), 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_EQ(At(*t.bitmap, x, y), At(src, x, y));
  }

  LICE_SysBitmap target(4, 4);
  LICE_MemBitmap empty(0, 0, 4);
  LICE_Copy(&target, &empty);
  EXPECT_EQ(target.getWidth(), 0) << "copying an empty bitmap empties the target";
  LICE_Copy(nullptr, &src);
  LICE_Copy(&src, nullptr);
  LICE_Copy(&src, &src);
  // The pattern stores x, y and the seed as red, green and blue. Finding it here shows that the
  // null and self copies left the source alone.
  EXPECT_EQ(At(src, 2, 1), LICE_RGBA(2, 1, 9, 255));
}

TEST(LiceClear, EveryPixelOfEveryRow)
{
  LICE_MemBitmap b(5, 3, 4);
  // New pixels are already 0, so without the pattern a clear that does nothing would pass.
  FillPattern(b, 1);
  LICE_Clear(&b, 0);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(At(b, x, y), 0u) << x << "," << y;
  LICE_Clear(&b, LICE_RGBA(1, 2, 3, 4));
  // The last pixel of the last row is reached only if the clear steps by the span of 8, not the
  // width of 5.
  EXPECT_EQ(At(b, 4, 2), LICE_RGBA(1, 2, 3, 4));
  LICE_MemBitmap empty(0, 0, 4);
  // Nothing to compare: clearing an empty or null bitmap only has to return.
  LICE_Clear(&empty, 0);
  LICE_Clear(nullptr, 0);
}
}  // namespace

#if defined(_WIN32)
#include <windows.h>

namespace {
// GDI sees the back buffer's pixels through its device context in the kit's layout, both ways.
TEST(LiceSysBitmap, DeviceContextSharesThePixels)
{
  LICE_SysBitmap b(4, 3);
  ASSERT_NE(b.getDC(), nullptr);
  lice_test::At(b, 1, 2) = LICE_RGBA(0x11, 0x22, 0x33, 0xff);
  EXPECT_EQ(GetPixel(b.getDC(), 1, 2), RGB(0x11, 0x22, 0x33));

  SetPixel(b.getDC(), 3, 0, RGB(0xaa, 0xbb, 0xcc));
  // GDI may batch drawing calls; without the flush the memory could be read before the pixel has
  // arrived.
  GdiFlush();
  // Alpha is masked out because a GDI colour carries none.
  EXPECT_EQ(lice_test::At(b, 3, 0) & 0x00ffffffu, LICE_RGBA(0xaa, 0xbb, 0xcc, 0));

  ASSERT_TRUE(b.resize(7, 5));
  EXPECT_EQ(b.getRowSpan(), 7);
  // This position lies outside the old 4 x 3 area, and the context is fetched again rather than
  // kept from before the resize.
  lice_test::At(b, 6, 4) = LICE_RGBA(1, 2, 3, 0xff);
  EXPECT_EQ(GetPixel(b.getDC(), 6, 4), RGB(1, 2, 3)) << "the DC follows a resize";
}
}  // namespace
#endif
