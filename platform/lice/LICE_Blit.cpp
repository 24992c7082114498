/*
 * Copies, blends and fills pixel areas between bitmaps. A blit first trims its area to both
 * bitmaps, then turns the float alpha into an integer weight and packs pointers, spans and loop
 * directions into one struct. The mode word then picks either a whole-row memmove or a blend loop
 * specialised for the operation. Both paths follow the same row direction, so overlapping areas of
 * one bitmap come out right.
 */
#include "platform/lice/LICE_Blit.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/lice/LICE_PixelMath.h"

namespace {
using lice_detail::CombinePixel;
using lice_detail::kFullWeight;

struct BlitArea
{
  LICE_pixel* dest;
  const LICE_pixel* src;
  int destSpan;
  int srcSpan;
  int width;
  int height;
  bool rowsBackward;     // same bitmap, destination below the source
  bool columnsBackward;  // same bitmap and row, destination right of the source
};

// Operation and alpha use are template arguments, so the choice is made once per blit and not per
// pixel. The area must already be clipped, as nothing is checked here.
template <int Op, bool UseAlpha>
void BlendArea(const BlitArea& a, int weight)
{
  for (int i = 0; i < a.height; ++i)
  {
    const int row = a.rowsBackward ? a.height - 1 - i : i;
    LICE_pixel* d = a.dest + static_cast<std::ptrdiff_t>(row) * a.destSpan;
    const LICE_pixel* s = a.src + static_cast<std::ptrdiff_t>(row) * a.srcSpan;
    for (int j = 0; j < a.width; ++j)
    {
      const int x = a.columnsBackward ? a.width - 1 - j : j;
      const LICE_pixel sp = s[x];
      int k = weight;
      if (UseAlpha) k = lice_detail::ScaleWeight(weight, LICE_GETA(sp));
      d[x] = CombinePixel<Op>(d[x], sp, k);
    }
  }
}

template <int Op>
void BlendArea(const BlitArea& a, int weight, bool useAlpha)
{
  if (useAlpha)
    BlendArea<Op, true>(a, weight);
  else
    BlendArea<Op, false>(a, weight);
}
}  // namespace

void LICE_Blit(LICE_IBitmap* dest, LICE_IBitmap* src, int destX, int destY, int srcX, int srcY,
               int width, int height, float alpha, int mode)
{
  if (dest == nullptr || src == nullptr || width <= 0 || height <= 0) return;
  LICE_pixel* destBits = dest->getBits();
  const LICE_pixel* srcBits = src->getBits();
  if (destBits == nullptr || srcBits == nullptr) return;

  // Clip in 64 bits so that hostile positions and sizes cannot overflow.
  long long dx = destX, dy = destY, sx = srcX, sy = srcY, w = width, h = height;
  // A negative source start moves the destination by the same amount: srcX -3, destX 10, width 8
  // become 0, 13 and 5. The destination checks below can only raise sx and sy, so neither turns
  // negative again.
  if (sx < 0)
  {
    dx -= sx;
    w += sx;
    sx = 0;
  }
  if (sy < 0)
  {
    dy -= sy;
    h += sy;
    sy = 0;
  }
  if (dx < 0)
  {
    sx -= dx;
    w += dx;
    dx = 0;
  }
  if (dy < 0)
  {
    sy -= dy;
    h += dy;
    dy = 0;
  }
  w = std::min({w, src->getWidth() - sx, dest->getWidth() - dx});
  h = std::min({h, src->getHeight() - sy, dest->getHeight() - dy});
  if (w <= 0 || h <= 0) return;

  const int weight = lice_detail::WeightFromAlpha(alpha);
  if (weight == 0) return;  // every mode leaves the destination as it is

  const bool sameBitmap = destBits == srcBits;
  BlitArea a;
  a.destSpan = dest->getRowSpan();
  a.srcSpan = src->getRowSpan();
  a.dest = destBits + dy * a.destSpan + dx;
  a.src = srcBits + sy * a.srcSpan + sx;
  a.width = static_cast<int>(w);
  a.height = static_cast<int>(h);
  // Moving rows 2-11 down to 5-14 must start at the bottom: a forward pass would overwrite row 5
  // before it is read as a source. Column order matters only when source and destination rows
  // coincide.
  a.rowsBackward = sameBitmap && dy > sy;
  a.columnsBackward = sameBitmap && dy == sy && dx > sx;

  const int op = mode & LICE_BLIT_MODE_MASK;
  const bool useAlpha = (mode & LICE_BLIT_USE_ALPHA) != 0;
  if (op == LICE_BLIT_MODE_ADD)
    BlendArea<LICE_BLIT_MODE_ADD>(a, weight, useAlpha);
  else if (op == LICE_BLIT_MODE_DODGE)
    BlendArea<LICE_BLIT_MODE_DODGE>(a, weight, useAlpha);
  else if (!useAlpha && weight == kFullWeight)
  {
    // Plain copy: whole rows; memmove copes with overlap inside a row.
    for (int i = 0; i < a.height; ++i)
    {
      const int row = a.rowsBackward ? a.height - 1 - i : i;
      std::memmove(a.dest + static_cast<std::ptrdiff_t>(row) * a.destSpan,
                   a.src + static_cast<std::ptrdiff_t>(row) * a.srcSpan,
                   static_cast<std::size_t>(a.width) * sizeof(LICE_pixel));
    }
  }
  else
    BlendArea<LICE_BLIT_MODE_COPY>(a, weight, useAlpha);
}

void LICE_Copy(LICE_IBitmap* dest, LICE_IBitmap* src)
{
  if (dest == nullptr || src == nullptr || dest == src) return;
  if (!dest->resize(src->getWidth(), src->getHeight())) return;
  // Fetched after the resize, which can replace the pixel memory.
  LICE_pixel* d = dest->getBits();
  const LICE_pixel* s = src->getBits();
  if (d == nullptr || s == nullptr) return;
  // Row by row, since the two bitmaps may pad their rows differently.
  for (int y = 0; y < src->getHeight(); ++y)
    std::memcpy(d + static_cast<std::ptrdiff_t>(y) * dest->getRowSpan(),
                s + static_cast<std::ptrdiff_t>(y) * src->getRowSpan(),
                static_cast<std::size_t>(src->getWidth()) * sizeof(LICE_pixel));
}

void LICE_Clear(LICE_IBitmap* dest, LICE_pixel color)
{
  if (dest == nullptr || dest->getBits() == nullptr) return;
  LICE_pixel* bits = dest->getBits();
  for (int y = 0; y < dest->getHeight(); ++y)
  {
    // Steps by the row span but fills only the width, leaving any padding untouched.
    LICE_pixel* row = bits + static_cast<std::ptrdiff_t>(y) * dest->getRowSpan();
    std::fill(row, row + dest->getWidth(), color);
  }
}
