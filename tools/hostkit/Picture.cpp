/*
 * Writes a Picture as a PNG through libpng. writePng owns the file, the libpng structures and the
 * row buffer, while encode only uses them, so an error that jumps out of libpng still returns to
 * the one place that releases everything.
 */
#include "tools/hostkit/Picture.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

namespace hostkit {

namespace {
// libpng requires that an error handler does not return; this one jumps back to the setjmp in
// encode.
[[noreturn]] void onPngError(png_structp png, png_const_charp) { std::longjmp(png_jmpbuf(png), 1); }
void onPngWarning(png_structp, png_const_charp) {}

// Encodes into an open file; false when libpng reports an error.
bool encode(png_structp png, png_infop info, std::FILE* file, const Picture& picture,
            std::vector<png_byte>& row)
{
  // Must come before the libpng calls below, as their errors land here with a nonzero result. The
  // jump runs no destructors, which is why the row vector belongs to the caller.
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
               static_cast<png_uint_32>(picture.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < picture.height; ++y)
  {
    for (int x = 0; x < picture.width; ++x)
    {
      const std::uint32_t p = picture.at(x, y);
      // PNG wants the bytes as R, G, B: 0x112233 becomes 0x11, 0x22, 0x33.
      row[3 * static_cast<std::size_t>(x)] = static_cast<png_byte>(p >> 16);
      row[3 * static_cast<std::size_t>(x) + 1] = static_cast<png_byte>(p >> 8);
      row[3 * static_cast<std::size_t>(x) + 2] = static_cast<png_byte>(p);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  return true;
}
}  // namespace

bool writePng(const std::string& path, const Picture& picture, std::string& error)
{
  // at() does no bounds check, so the pixel count must match the size before encode reads it.
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.pixels.size() != static_cast<std::size_t>(picture.width) * picture.height)
  {
    error = "no picture to write";
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file)
  {
    error = "cannot write " + path;
    return false;
  }
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onPngError, onPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<png_byte> row(3 * static_cast<std::size_t>(picture.width));
  const bool ok = info && encode(png, info, file, picture, row);
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  // Closing writes out what is still buffered, so a full disk may show only here.
  const bool closed = std::fclose(file) == 0;
  if (!ok || !closed)
  {
    // Leaves no half-written picture behind.
    std::remove(path.c_str());
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace hostkit
