#include "platform/lice/LICE_TransformBlit.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "platform/lice/LICE_PixelMath.h"

namespace {
using lice_detail::kFullWeight;

// The source pixels a blit may read: columns x0 .. x1 - 1, rows y0 .. y1 - 1.
struct SourceArea
{
  const LICE_pixel* bits = nullptr;
  int span = 0;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

  bool Empty() const { return bits == nullptr || x0 >= x1 || y0 >= y1; }
  bool Holds(int64_t x, int64_t y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
  LICE_pixel At(int64_t x, int64_t y) const
  {
    x = std::min<int64_t>(std::max<int64_t>(x, x0), x1 - 1);
    y = std::min<int64_t>(std::max<int64_t>(y, y0), y1 - 1);
    return bits[static_cast<std::ptrdiff_t>(y) * span + x];
  }
};

// The whole source bitmap, or with `limit` the pixels the area (x, y, w, h) touches within it.
SourceArea AllowedArea(LICE_IBitmap* src, bool limit, double x, double y, double w, double h)
{
  SourceArea a;
  a.bits = src->getBits();
  a.span = src->getRowSpan();
  a.x1 = src->getWidth();
  a.y1 = src->getHeight();
  if (!limit) return a;
  const auto clamp = [](double v, int hi) {
    return static_cast<int>(std::min(std::max(v, 0.0), static_cast<double>(hi)));
  };
  a.x0 = clamp(std::floor(x), a.x1);
  a.y0 = clamp(std::floor(y), a.y1);
  a.x1 = clamp(std::ceil(x + w), a.x1);
  a.y1 = clamp(std::ceil(y + h), a.y1);
  return a;
}

// The colour at the exact source position (fx, fy), pixel centres on whole coordinates:
// interpolated between the four nearest pixels, or the nearest pixel. False when the position
// lies outside the allowed area.
bool Sample(const SourceArea& a, double fx, double fy, bool bilinear, LICE_pixel* out)
{
  const double nx = std::floor(fx + 0.5), ny = std::floor(fy + 0.5);
  if (!(nx >= a.x0 && nx < a.x1 && ny >= a.y0 && ny < a.y1)) return false;  // also NaN
  if (!bilinear)
  {
    *out = a.At(static_cast<int64_t>(nx), static_cast<int64_t>(ny));
    return true;
  }
  const double lx = std::floor(fx), ly = std::floor(fy);
  const int tx = static_cast<int>((fx - lx) * kFullWeight + 0.5);
  const int ty = static_cast<int>((fy - ly) * kFullWeight + 0.5);
  const auto x = static_cast<int64_t>(lx), y = static_cast<int64_t>(ly);
  const LICE_pixel p00 = a.At(x, y), p10 = a.At(x + 1, y);
  const LICE_pixel p01 = a.At(x, y + 1), p11 = a.At(x + 1, y + 1);
  const int w00 = (kFullWeight - tx) * (kFullWeight - ty), w10 = tx * (kFullWeight - ty);
  const int w01 = (kFullWeight - tx) * ty, w11 = tx * ty;
  LICE_pixel p = 0;
  for (int shift = 0; shift < 32; shift += 8)
  {
    const auto c = [shift](LICE_pixel q) { return static_cast<int>((q >> shift) & 0xff); };
    const int v = (c(p00) * w00 + c(p10) * w10 + c(p01) * w01 + c(p11) * w11 + 32768) >> 16;
    p |= static_cast<LICE_pixel>(v) << shift;
  }
  *out = p;
  return true;
}

// Calls position(x, y, &fx, &fy) for every pixel of the destination area on the bitmap and
// draws the source colour found there.
template <class Position>
void DrawMapped(LICE_IBitmap* dest, int destX, int destY, int destW, int destH,
                const SourceArea& area, float alpha, int mode, Position position)
{
  LICE_pixel* bits = dest->getBits();
  const int weight = lice_detail::WeightFromAlpha(alpha);
  if (!bits || area.Empty() || weight == 0) return;
  const int64_t x0 = std::max<int64_t>(destX, 0);
  const int64_t y0 = std::max<int64_t>(destY, 0);
  const int64_t x1 = std::min<int64_t>(int64_t{destX} + destW, dest->getWidth());
  const int64_t y1 = std::min<int64_t>(int64_t{destY} + destH, dest->getHeight());
  const bool bilinear = (mode & LICE_BLIT_FILTER_BILINEAR) != 0;
  const int span = dest->getRowSpan();
  for (int64_t y = y0; y < y1; ++y)
  {
    for (int64_t x = x0; x < x1; ++x)
    {
      double fx, fy;
      position(static_cast<double>(x), static_cast<double>(y), &fx, &fy);
      LICE_pixel s;
      if (!Sample(area, fx, fy, bilinear, &s)) continue;
      LICE_pixel& d = bits[static_cast<std::ptrdiff_t>(y) * span + x];
      d = lice_detail::BlendPixel(d, s, weight, mode);
    }
  }
}

bool Usable(LICE_IBitmap* dest, LICE_IBitmap* src, int destW, int destH, float srcX, float srcY,
            float srcW, float srcH)
{
  return dest && src && dest->getBits() && src->getBits() && destW > 0 && destH > 0 &&
         std::isfinite(srcX) && std::isfinite(srcY) && std::isfinite(srcW) && std::isfinite(srcH) &&
         srcW > 0.0f && srcH > 0.0f;
}
}  // namespace

void LICE_ScaledBlit(LICE_IBitmap* dest, LICE_IBitmap* src, int destX, int destY, int destW,
                     int destH, float srcX, float srcY, float srcW, float srcH, float alpha,
                     int mode)
{
  if (!Usable(dest, src, destW, destH, srcX, srcY, srcW, srcH)) return;
  const SourceArea area = AllowedArea(src, true, srcX, srcY, srcW, srcH);
  const double sx = static_cast<double>(srcW) / destW;
  const double sy = static_cast<double>(srcH) / destH;
  // The centre of destination pixel x lies (x - destX + 0.5) destination pixels into the area.
  DrawMapped(dest, destX, destY, destW, destH, area, alpha, mode,
             [&](double x, double y, double* fx, double* fy) {
               *fx = srcX + (x - destX + 0.5) * sx - 0.5;
               *fy = srcY + (y - destY + 0.5) * sy - 0.5;
             });
}

void LICE_RotatedBlit(LICE_IBitmap* dest, LICE_IBitmap* src, int destX, int destY, int destW,
                      int destH, float srcX, float srcY, float srcW, float srcH, float angle,
                      bool clipToSourceRect, float alpha, int mode, float centreOffsetX,
                      float centreOffsetY)
{
  if (!Usable(dest, src, destW, destH, srcX, srcY, srcW, srcH) || !std::isfinite(angle) ||
      !std::isfinite(centreOffsetX) || !std::isfinite(centreOffsetY))
    return;
  const SourceArea area = AllowedArea(src, clipToSourceRect, srcX, srcY, srcW, srcH);
  const double sx = static_cast<double>(srcW) / destW;
  const double sy = static_cast<double>(srcH) / destH;
  const double c = std::cos(static_cast<double>(angle));
  const double s = std::sin(static_cast<double>(angle));
  const double destCx = destX + destW * 0.5 + centreOffsetX;
  const double destCy = destY + destH * 0.5 + centreOffsetY;
  const double srcCx = srcX + srcW * 0.5 + centreOffsetX * sx;
  const double srcCy = srcY + srcH * 0.5 + centreOffsetY * sy;
  // A destination pixel at offset (dx, dy) from the centre shows the source turned back by the
  // angle: a clockwise turn on screen (y pointing down).
  DrawMapped(dest, destX, destY, destW, destH, area, alpha, mode,
             [&](double x, double y, double* fx, double* fy) {
               const double dx = x - destCx, dy = y - destCy;
               *fx = srcCx + (dx * c + dy * s) * sx;
               *fy = srcCy + (-dx * s + dy * c) * sy;
             });
}
