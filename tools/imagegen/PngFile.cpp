/*
 * Encodes a finished cairo picture as a PNG through libpng. The pixels are first converted into a
 * separate buffer of tightly packed straight-alpha rows, and the output file is opened only after
 * that, so a surface of the wrong format leaves an existing file untouched. Encoding and closing
 * come last, and a failure at either of them gives a message on stderr and a false result.
 */
#include "tools/imagegen/PngFile.h"

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// One premultiplied channel back to straight alpha, rounded to nearest.
uint8_t Unpremultiply(uint32_t channel, uint32_t alpha)
{
  if (alpha == 0) return 0;
  // Adding half the divisor rounds to nearest: channel 64 at alpha 128 gives (16320 + 64) / 128 =
  // 128.
  const uint32_t v = (channel * 255 + alpha / 2) / alpha;
  return static_cast<uint8_t>(v > 255 ? 255 : v);
}

}  // namespace

bool WriteRgbaPng(cairo_surface_t* surface, const char* path)
{
  // Pending drawing has to reach memory before the pixels are read directly below.
  cairo_surface_flush(surface);
  if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32)
  {
    std::fprintf(stderr, "imagegen: %s: surface is not ARGB32\n", path);
    return false;
  }
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);

  // Straight RGBA rows. cairo keeps each pixel as one native-endian word A<<24|R<<16|G<<8|B.
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
  {
    // Source rows are found by stride, which may exceed width * 4; the output rows have no
    // padding.
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    uint8_t* out = &rgba[static_cast<size_t>(y) * width * 4];
    for (int x = 0; x < width; ++x)
    {
      const uint32_t p = row[x];
      const uint32_t a = p >> 24;
      out[4 * x + 0] = Unpremultiply((p >> 16) & 0xff, a);
      out[4 * x + 1] = Unpremultiply((p >> 8) & 0xff, a);
      out[4 * x + 2] = Unpremultiply(p & 0xff, a);
      out[4 * x + 3] = static_cast<uint8_t>(a);
    }
  }

  FILE* file = std::fopen(path, "wb");
  if (!file)
  {
    std::perror(path);
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports an error by jumping back to this setjmp, so a failure in a later png call also
  // ends in this cleanup.
  if (!png || !info || setjmp(png_jmpbuf(png)))
  {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    std::fprintf(stderr, "imagegen: %s: PNG encoding failed\n", path);
    return false;
  }
  png_init_io(png, file);
  // Fixed encoder settings: the bytes depend only on the pixels (and this machine's zlib).
  png_set_compression_level(png, 9);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
               PNG_FILTER_TYPE_BASE);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) png_write_row(png, &rgba[static_cast<size_t>(y) * width * 4]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Closing writes out what is still buffered, so a full disk may show up only here.
  const bool closed = std::fclose(file) == 0;
  if (!closed) std::perror(path);
  return closed;
}
