#pragma once

#include <cstdio>
#include <string>

#include "platform/lice/LICE_IBitmap.h"

// Small helpers shared by the drawing kit's tests.
namespace lice_test {
inline LICE_pixel& At(LICE_IBitmap& b, int x, int y)
{
  return b.getBits()[static_cast<long>(y) * b.getRowSpan() + x];
}

// Every pixel a different, recognisable value: (x, y, tag) opaque.
inline void FillPattern(LICE_IBitmap& b, int tag)
{
  for (int y = 0; y < b.getHeight(); ++y)
    for (int x = 0; x < b.getWidth(); ++x) At(b, x, y) = LICE_RGBA(x, y, tag, 255);
}

inline std::string Hex(LICE_pixel p)
{
  char text[16];
  std::snprintf(text, sizeof(text), "%08x", static_cast<unsigned>(p));
  return text;
}
}  // namespace lice_test
