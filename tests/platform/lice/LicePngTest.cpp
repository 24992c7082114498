/*
 * Checks the PNG loader against images that libpng's own encoder writes, or that are put together
 * byte by byte. Pixel expectations are computed while the samples are encoded, then the file is
 * loaded from disk or from memory and compared pixel by pixel. The other half feeds in missing,
 * damaged and oversize input and expects null. Images travel through temporary files that delete
 * themselves when they leave scope.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "LiceTestBitmaps.h"
#include "platform/lice/LICE_PNG.h"

namespace {
using lice_test::At;
using lice_test::Hex;

struct Rgba
{
  int r, g, b, a;
};

// A file in the test's temporary folder, removed at the end of the test.
class TempFile
{
public:
  // The process id keeps test processes running side by side from sharing a file. Within one
  // process, two objects alive at once need different names. Nothing is created on disk until
  // something is written to the path.
  explicit TempFile(const char* name)
    : mPath(::testing::TempDir() + "lice_" + std::to_string(getpid()) + "_" + name)
  {
  }
  ~TempFile() { std::remove(mPath.c_str()); }
  const char* Path() const { return mPath.c_str(); }

  // Returns void because ASSERT_NE requires it; a failed open leaves this helper but does not stop
  // the calling test.
  void WriteBytes(const std::vector<unsigned char>& bytes) const
  {
    std::FILE* f = std::fopen(Path(), "wb");
    ASSERT_NE(f, nullptr);
    // An empty vector may have a null data pointer, so the write is skipped; opening the file has
    // already made it exist with length 0.
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  // A file that cannot be opened gives an empty vector, so callers must check the result before
  // they slice it.
  std::vector<unsigned char> ReadBytes() const
  {
    std::vector<unsigned char> bytes;
    std::FILE* f = std::fopen(Path(), "rb");
    if (f == nullptr) return bytes;
    // An int, so that a 0xff byte stays distinct from EOF.
    int c;
    while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<unsigned char>(c));
    std::fclose(f);
    return bytes;
  }

private:
  std::string mPath;
};

// Writes a PNG with libpng's encoder: `rows` holds the raw sample bytes of each row in the
// colour type's own format.
bool WritePng(const char* path, int width, int height, int colorType, int bitDepth, bool interlaced,
              std::vector<std::vector<png_byte>>& rows, const std::vector<png_color>& palette = {},
              const std::vector<png_byte>& transparency = {})
{
  std::FILE* f = std::fopen(path, "wb");
  if (f == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<png_bytep> pointers;
  // libpng takes an array of row pointers. They point into the caller's rows, which must stay
  // unchanged in size until the image is written.
  for (auto& row : rows) pointers.push_back(row.data());
  // libpng reports an error by jumping back to this line with a nonzero value. The pointer vector
  // is built before it, because jumping over the construction of an object that has a destructor
  // is undefined behaviour in C++.
  if (setjmp(png_jmpbuf(png)))
  {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, width, height, bitDepth, colorType,
               interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // Palette and transparency must be set before png_write_info, which writes their chunks ahead of
  // the image data.
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  if (!transparency.empty())
    png_set_tRNS(png, info, transparency.data(), static_cast<int>(transparency.size()), nullptr);
  png_write_info(png, info);
  // Runs the interlace passes itself, so the rows are complete image rows for Adam7 files too.
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
  return true;
}

// The colour every test image has at (x, y), before the format reduces it.
Rgba SourceColor(int x, int y)
{
  // Each channel varies differently with position, so swapped channels, rows or columns show up as
  // wrong pixels. The mask wraps values into a byte: (1, 2) gives 48, 113, 37, 171, and red at x =
  // 7 is 270, which wraps to 14.
  return {(x * 37 + 11) & 0xff, (y * 53 + 7) & 0xff, (x * y * 17 + 3) & 0xff,
          (x * 29 + y * 71) & 0xff};
}

enum class Format
{
  kRgba8,
  kRgb8,
  kGray16,
  kGrayAlpha8,
  kPalette2WithTransparency
};

struct DecodeCase
{
  const char* name;
  Format format;
  bool interlaced;
  int width, height;
};

// The 9 x 9 size goes past Adam7's 8 x 8 pattern, so the passes start a second tile. The palette
// image is 7 wide, so the second byte of each row is only partly used.
constexpr DecodeCase kDecodeCases[] = {
    {"RGBA 8-bit", Format::kRgba8, false, 5, 3},
    {"RGBA 8-bit interlaced", Format::kRgba8, true, 9, 9},
    {"RGB 8-bit becomes opaque", Format::kRgb8, false, 4, 2},
    {"grey 16-bit keeps the high byte", Format::kGray16, false, 3, 3},
    {"grey and alpha", Format::kGrayAlpha8, true, 6, 5},
    {"2-bit palette with transparency", Format::kPalette2WithTransparency, false, 7, 2},
};

const std::vector<png_color> kPalette = {{10, 20, 30}, {200, 0, 100}, {1, 2, 3}, {255, 254, 253}};
const std::vector<png_byte> kPaletteAlpha = {0, 128};  // entries 2 and 3 stay opaque

// Encodes the source colours in the case's format; returns the pixel the kit must give.
LICE_pixel EncodeSample(Format format, int x, int y, std::vector<png_byte>& row)
{
  // Samples are appended, so a row must start empty and be filled with x rising from 0; the
  // palette format also depends on this to pack its bits.
  const Rgba c = SourceColor(x, y);
  switch (format)
  {
    case Format::kRgba8:
      row.insert(row.end(), {png_byte(c.r), png_byte(c.g), png_byte(c.b), png_byte(c.a)});
      return LICE_RGBA(c.r, c.g, c.b, c.a);
    case Format::kRgb8:
      row.insert(row.end(), {png_byte(c.r), png_byte(c.g), png_byte(c.b)});
      return LICE_RGBA(c.r, c.g, c.b, 255);
    case Format::kGray16:
      // PNG stores 16-bit samples high byte first. The low byte holds red as noise that must not
      // reach the result: at (0, 0) the sample is 0x070b and the expected grey is 7.
      row.insert(row.end(), {png_byte(c.g), png_byte(c.r)});
      return LICE_RGBA(c.g, c.g, c.g, 255);
    case Format::kGrayAlpha8:
      row.insert(row.end(), {png_byte(c.g), png_byte(c.a)});
      return LICE_RGBA(c.g, c.g, c.g, c.a);
    case Format::kPalette2WithTransparency:
    {
      // Runs through the four entries along a row and starts three entries further on in each new
      // row.
      const int index = (x + 3 * y) % 4;
      // Four pixels share a byte, so a new one begins at every fourth x.
      if (x % 4 == 0) row.push_back(0);
      // The leftmost pixel takes the top two bits, with shifts of 6, 4, 2 and 0. Indices 0, 1, 2,
      // 3 pack to 0x1b, and the 0, 1, 2 that end a row of seven pack to 0x18.
      row.back() = png_byte(row.back() | (index << (6 - 2 * (x % 4))));
      const png_color& p = kPalette[index];
      const int alpha = index < static_cast<int>(kPaletteAlpha.size()) ? kPaletteAlpha[index] : 255;
      return LICE_RGBA(p.red, p.green, p.blue, alpha);
    }
  }
  return 0;
}

TEST(LiceLoadPNG, DecodesEveryFormatIntoTheKitLayout)
{
  for (const DecodeCase& c : kDecodeCases)
  {
    SCOPED_TRACE(c.name);
    std::vector<std::vector<png_byte>> rows(c.height);
    // Filled row by row, so pixel (x, y) is found at y * width + x.
    std::vector<LICE_pixel> expected;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) expected.push_back(EncodeSample(c.format, x, y, rows[y]));

    int colorType = PNG_COLOR_TYPE_RGBA, depth = 8;
    if (c.format == Format::kRgb8) colorType = PNG_COLOR_TYPE_RGB;
    if (c.format == Format::kGray16) colorType = PNG_COLOR_TYPE_GRAY, depth = 16;
    if (c.format == Format::kGrayAlpha8) colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
    const bool palette = c.format == Format::kPalette2WithTransparency;
    if (palette) colorType = PNG_COLOR_TYPE_PALETTE, depth = 2;

    TempFile file("decode.png");
    ASSERT_TRUE(WritePng(file.Path(), c.width, c.height, colorType, depth, c.interlaced, rows,
                         palette ? kPalette : std::vector<png_color>{},
                         palette ? kPaletteAlpha : std::vector<png_byte>{}));
    // The caller owns the returned bitmap, so it goes straight into a unique_ptr, here and in the
    // other tests.
    std::unique_ptr<LICE_IBitmap> b(LICE_LoadPNG(file.Path()));
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->getWidth(), c.width);
    ASSERT_EQ(b->getHeight(), c.height);
    EXPECT_EQ(b->getRowSpan() % 4, 0) << "rows aligned to 4 pixels";
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        ASSERT_EQ(Hex(At(*b, x, y)), Hex(expected[y * c.width + x])) << "at " << x << "," << y;
  }
}

// The bytes of a PNG file in memory (a module's resource) decode exactly as the file does.
TEST(LiceLoadPNG, DecodesFromMemoryAsFromAFile)
{
  TempFile file("memory.png");
  std::vector<std::vector<png_byte>> rows(7);
  // The largest products are 160, 180 and 216, so no sample wraps.
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 5; ++x)
      rows[y].insert(rows[y].end(),
                     {png_byte(x * 40), png_byte(y * 30), 0x80, png_byte(x * y * 9)});
  ASSERT_TRUE(WritePng(file.Path(), 5, 7, PNG_COLOR_TYPE_RGBA, 8, true, rows));
  const std::vector<unsigned char> bytes = file.ReadBytes();
  std::unique_ptr<LICE_IBitmap> fromFile(LICE_LoadPNG(file.Path()));
  std::unique_ptr<LICE_IBitmap> fromMemory(LICE_LoadPNGFromMemory(bytes.data(), bytes.size()));
  ASSERT_NE(fromFile, nullptr);
  ASSERT_NE(fromMemory, nullptr);
  ASSERT_EQ(fromMemory->getWidth(), 5);
  ASSERT_EQ(fromMemory->getHeight(), 7);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 5; ++x) ASSERT_EQ(Hex(At(*fromMemory, x, y)), Hex(At(*fromFile, x, y)));
  // Every prefix that cuts into the image data is refused (the end chunk is never read).
  constexpr size_t kEndChunkBytes = 12;
  // The end chunk has no data, just a 4-byte length, type and checksum. The subtraction is
  // unsigned and would wrap on a short vector, but the assertions above have already shown that
  // these bytes decode. The first prefix is empty.
  for (size_t n = 0; n < bytes.size() - kEndChunkBytes; n += 7)
    EXPECT_EQ(std::unique_ptr<LICE_IBitmap>(LICE_LoadPNGFromMemory(bytes.data(), n)), nullptr) << n;
}

// A PNG that is nothing but its signature and a header chunk: enough to claim any size.
std::vector<unsigned char> HeaderOnlyPng(uint32_t width, uint32_t height, bool corruptCrc)
{
  std::vector<unsigned char> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13};
  // The checksum covers the chunk's type and data but not its length: 4 + 13 = 17 bytes, starting
  // here at offset 12.
  const size_t typeStart = bytes.size();
  // PNG integers are big-endian: 100000 is written as 00 01 86 a0.
  auto appendBigEndian = [&bytes](uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(png_byte(v >> shift));
  };
  bytes.insert(bytes.end(), {'I', 'H', 'D', 'R'});
  appendBigEndian(width);
  appendBigEndian(height);
  bytes.insert(bytes.end(), {8, PNG_COLOR_TYPE_RGBA, 0, 0, 0});
  uint32_t crc = static_cast<uint32_t>(crc32(0, bytes.data() + typeStart, 17));
  // One flipped bit makes the checksum the only thing wrong with the header.
  if (corruptCrc) crc ^= 1;
  appendBigEndian(crc);
  return bytes;
}

// A valid 1-bit grey image of any size; all-zero rows compress to almost nothing.
void WriteBlankPng(const char* path, int width, int height)
{
  // Eight pixels fit in a byte and the last byte may be partly used: 8193 pixels need 1025 bytes.
  std::vector<std::vector<png_byte>> rows(height, std::vector<png_byte>((width + 7) / 8, 0));
  ASSERT_TRUE(WritePng(path, width, height, PNG_COLOR_TYPE_GRAY, 1, false, rows));
}

// Whatever the file holds, the loader answers null and never crashes; sizes over the limits
// are refused from the header, before the image is allocated or decoded.
TEST(LiceLoadPNG, RefusesMissingDamagedAndOversizeFiles)
{
  EXPECT_EQ(LICE_LoadPNG(nullptr), nullptr);
  EXPECT_EQ(LICE_LoadPNG(""), nullptr);
  EXPECT_EQ(LICE_LoadPNG((::testing::TempDir() + "lice_no_such_file.png").c_str()), nullptr);
  EXPECT_EQ(LICE_LoadPNG(::testing::TempDir().c_str()), nullptr) << "a folder";

  TempFile good("good.png");
  {
    std::vector<std::vector<png_byte>> rows(16, std::vector<png_byte>(16 * 4, 0x5a));
    ASSERT_TRUE(WritePng(good.Path(), 16, 16, PNG_COLOR_TYPE_RGBA, 8, false, rows));
  }
  const std::vector<unsigned char> valid = good.ReadBytes();
  // Fatal, because the cases below cut slices out of these bytes and subtract from the unsigned
  // size.
  ASSERT_GT(valid.size(), 60u);
  const long half = static_cast<long>(valid.size()) / 2;

  struct BadFile
  {
    const char* name;
    std::vector<unsigned char> bytes;
  };
  const BadFile kBadFiles[] = {
      {"empty", {}},
      {"garbage", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g', ' ', 'f', 'i', 'l', 'e'}},
      {"signature only", std::vector<unsigned char>(valid.begin(), valid.begin() + 8)},
      {"truncated in the image data",
       std::vector<unsigned char>(valid.begin(), valid.begin() + half)},
      {"damaged image data",
       [&] {
         std::vector<unsigned char> v = valid;
         // Signature and header take 33 bytes and the image chunk's length and type 8 more, so
         // starting at 45 keeps the 2-byte zlib header intact. The 20 bytes left at the end are
         // the zlib checksum, the chunk's checksum and the 12-byte end chunk.
         for (size_t i = 45; i < v.size() - 20; ++i) v[i] ^= 0xa5;
         return v;
       }()},
      {"header claims 100000 x 100000", HeaderOnlyPng(100000, 100000, false)},
      {"header claims 0 x 5", HeaderOnlyPng(0, 5, false)},
      {"header with a bad checksum", HeaderOnlyPng(4, 4, true)},
  };
  for (const BadFile& bad : kBadFiles)
  {
    SCOPED_TRACE(bad.name);
    TempFile file("bad.png");
    file.WriteBytes(bad.bytes);
    std::unique_ptr<LICE_IBitmap> b(LICE_LoadPNG(file.Path()));
    EXPECT_EQ(b, nullptr);
    // For the empty case this passes a size of 0, with a data pointer that may be null.
    std::unique_ptr<LICE_IBitmap> m(LICE_LoadPNGFromMemory(bad.bytes.data(), bad.bytes.size()));
    EXPECT_EQ(m, nullptr) << "from memory";
  }
  EXPECT_EQ(LICE_LoadPNGFromMemory(nullptr, 100), nullptr);

  // Valid images just over each limit: only the limits can refuse them.
  struct Oversize
  {
    const char* name;
    int width, height;
  };
  const Oversize kOversize[] = {
      {"wider than the side limit", LICE_PNG_MAX_SIDE + 1, 1},
      {"more pixels than the limit", 8193, 8193},
  };
  // 8193 x 8193 is 67,125,249 pixels. The assertion keeps this case meaningful if the limits
  // change: the side must stay allowed so that the pixel count alone is the cause of refusal.
  static_assert(8193LL * 8193 > LICE_PNG_MAX_PIXELS && 8193 <= LICE_PNG_MAX_SIDE, "");
  for (const Oversize& o : kOversize)
  {
    SCOPED_TRACE(o.name);
    TempFile file("big.png");
    WriteBlankPng(file.Path(), o.width, o.height);
    std::unique_ptr<LICE_IBitmap> b(LICE_LoadPNG(file.Path()));
    EXPECT_EQ(b, nullptr);
  }
  TempFile atLimit("side.png");
  WriteBlankPng(atLimit.Path(), LICE_PNG_MAX_SIDE, 1);
  std::unique_ptr<LICE_IBitmap> b(LICE_LoadPNG(atLimit.Path()));
  ASSERT_NE(b, nullptr) << "the side limit itself is allowed";
  // Reads the last column to show that the full width was decoded. Black with alpha 255 also
  // differs from a pixel that was left at 0.
  EXPECT_EQ(At(*b, LICE_PNG_MAX_SIDE - 1, 0), LICE_RGBA(0, 0, 0, 255));
}
}  // namespace
