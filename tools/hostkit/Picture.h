#pragma once
// A picture read back from the screen: opaque pixels, rows top-down, and its PNG file.

#include <cstdint>
#include <string>
#include <vector>

namespace hostkit {

struct Picture
{
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, width * height, rows top-down

  std::uint32_t at(int x, int y) const
  {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)] &
           0xffffffu;
  }
};

// [any thread] Writes an 8-bit RGB PNG file. False with error when the file cannot be written.
bool writePng(const std::string& path, const Picture& picture, std::string& error);

}  // namespace hostkit
