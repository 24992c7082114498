#include "platform/lice/LICE_Shapes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "platform/lice/LICE_PixelMath.h"

namespace {
using lice_detail::kFullWeight;

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2.0 * kPi;

// What every shape draws with, and where.
class Pen
{
public:
  Pen(LICE_IBitmap* dest, LICE_pixel color, float alpha, int mode)
    : mBits(dest ? dest->getBits() : nullptr), mWidth(mBits ? dest->getWidth() : 0),
      mHeight(mBits ? dest->getHeight() : 0), mSpan(mBits ? dest->getRowSpan() : 0), mColor(color),
      mWeight(lice_detail::WeightFromAlpha(alpha)), mMode(mode)
  {
  }

  // False when nothing can be drawn: no pixels, or a weight of 0 (every mode then leaves the
  // bitmap as it is).
  bool CanDraw() const { return mBits != nullptr && mWeight > 0; }
  int Width() const { return mWidth; }
  int Height() const { return mHeight; }

  // Draws pixel (x, y) at `coverage` (0..256) of the weight; nothing outside the bitmap.
  void Plot(int64_t x, int64_t y, int coverage = kFullWeight) const
  {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight || coverage <= 0) return;
    LICE_pixel& d = mBits[static_cast<std::ptrdiff_t>(y) * mSpan + x];
    d = lice_detail::BlendPixel(d, mColor, (mWeight * coverage + 128) >> 8, mMode);
  }

  // The rows or columns [lo, hi] (doubles, any size) limited to 0 .. size - 1; false when none
  // is left.
  static bool Limit(double lo, double hi, int size, int* first, int* last)
  {
    if (!(lo <= hi) || hi < 0.0 || lo > size - 1.0) return false;
    *first = static_cast<int>(std::max(lo, 0.0));
    *last = static_cast<int>(std::min(hi, size - 1.0));
    return *first <= *last;
  }

private:
  LICE_pixel* mBits;
  int mWidth;
  int mHeight;
  int mSpan;
  LICE_pixel mColor;
  int mWeight;
  int mMode;
};

// A fraction 0..1 as a coverage 0..256.
int Coverage(double fraction)
{
  if (!(fraction > 0.0)) return 0;
  if (fraction >= 1.0) return kFullWeight;
  return static_cast<int>(fraction * kFullWeight + 0.5);
}

bool Finite(double a, double b, double c) { return std::isfinite(a + b + c); }

// Coverage of a pixel at distance d from the circle line of radius r.
int RingCoverage(double d, double r, bool aa)
{
  const double off = std::fabs(d - r);
  if (aa) return Coverage(1.0 - off);
  return off < 0.5 ? kFullWeight : 0;
}

// Calls draw(x, y, distance from the centre) for every pixel of the bitmap that lies within
// r + 1 of (cx, cy).
template <class Draw>
void ScanCircleBox(const Pen& pen, double cx, double cy, double r, Draw draw)
{
  int x0, x1, y0, y1;
  if (!Pen::Limit(std::floor(cx - r - 1.0), std::ceil(cx + r + 1.0), pen.Width(), &x0, &x1) ||
      !Pen::Limit(std::floor(cy - r - 1.0), std::ceil(cy + r + 1.0), pen.Height(), &y0, &y1))
    return;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) draw(x, y, std::hypot(x - cx, y - cy));
}

// True when the pixel at offset (dx, dy) from the centre lies in the arc from a1 clockwise over
// `span` radians (span < 2 pi).
bool InArc(double dx, double dy, double a1, double span)
{
  const double angle = std::atan2(dx, -dy);  // 0 up, clockwise positive
  double t = std::fmod(angle - a1, kTwoPi);
  if (t < 0.0) t += kTwoPi;
  return t <= span;
}

// A float coordinate or size rounded to a whole pixel, kept well inside the int range (the
// clipping below works on the bitmap's bounds anyway).
int64_t WholePixel(double v)
{
  constexpr double kFar = 1e12;
  return static_cast<int64_t>(std::floor(std::min(std::max(v, -kFar), kFar) + 0.5));
}
}  // namespace

void LICE_PutPixel(LICE_IBitmap* dest, int x, int y, LICE_pixel color, float alpha, int mode)
{
  const Pen pen(dest, color, alpha, mode);
  if (pen.CanDraw()) pen.Plot(x, y);
}

LICE_pixel LICE_GetPixel(LICE_IBitmap* dest, int x, int y)
{
  const LICE_pixel* bits = dest ? dest->getBits() : nullptr;
  if (!bits || x < 0 || y < 0 || x >= dest->getWidth() || y >= dest->getHeight()) return 0;
  return bits[static_cast<std::ptrdiff_t>(y) * dest->getRowSpan() + x];
}

void LICE_Line(LICE_IBitmap* dest, int x1, int y1, int x2, int y2, LICE_pixel color, float alpha,
               int mode, bool aa)
{
  const Pen pen(dest, color, alpha, mode);
  if (!pen.CanDraw()) return;
  const int64_t dx = int64_t{x2} - x1;
  const int64_t dy = int64_t{y2} - y1;
  const bool steep = std::llabs(dy) > std::llabs(dx);
  // Walk the longer (major) axis one pixel per step, i = 0 .. n.
  const int64_t major0 = steep ? y1 : x1;
  const int64_t minor0 = steep ? x1 : y1;
  const int64_t majorDelta = steep ? dy : dx;
  const int64_t minorDelta = steep ? dx : dy;
  const int64_t n = std::llabs(majorDelta);
  const int64_t step = majorDelta < 0 ? -1 : 1;
  const int majorSize = steep ? pen.Height() : pen.Width();

  // Only the steps whose major coordinate lies on the bitmap: a line from far outside costs
  // no more than one crossing of the bitmap.
  int64_t first = 0, last = n;
  if (step > 0)
  {
    first = std::max<int64_t>(first, -major0);
    last = std::min<int64_t>(last, majorSize - 1 - major0);
  }
  else
  {
    first = std::max<int64_t>(first, major0 - (majorSize - 1));
    last = std::min<int64_t>(last, major0);
  }

  const auto plot = [&](int64_t major, int64_t minor, int coverage) {
    if (steep)
      pen.Plot(minor, major, coverage);
    else
      pen.Plot(major, minor, coverage);
  };
  for (int64_t i = first; i <= last; ++i)
  {
    const int64_t major = major0 + step * i;
    // Exact position on the minor axis (exact in double for every coordinate a bitmap has).
    const double m = n == 0 ? static_cast<double>(minor0)
                            : minor0 + static_cast<double>(minorDelta) * static_cast<double>(i) /
                                           static_cast<double>(n);
    if (!aa)
    {
      plot(major, static_cast<int64_t>(std::floor(m + 0.5)), kFullWeight);
      continue;
    }
    const double lower = std::floor(m);
    const double fraction = m - lower;
    plot(major, static_cast<int64_t>(lower), Coverage(1.0 - fraction));
    plot(major, static_cast<int64_t>(lower) + 1, Coverage(fraction));
  }
}

void LICE_Circle(LICE_IBitmap* dest, float cx, float cy, float r, LICE_pixel color, float alpha,
                 int mode, bool aa)
{
  const Pen pen(dest, color, alpha, mode);
  if (!pen.CanDraw() || !Finite(cx, cy, r) || r < 0.0f) return;
  ScanCircleBox(pen, cx, cy, r,
                [&](int x, int y, double d) { pen.Plot(x, y, RingCoverage(d, r, aa)); });
}

void LICE_Arc(LICE_IBitmap* dest, float cx, float cy, float r, float a1, float a2, LICE_pixel color,
              float alpha, int mode, bool aa)
{
  const Pen pen(dest, color, alpha, mode);
  if (!pen.CanDraw() || !Finite(cx, cy, r) || r < 0.0f || !Finite(a1, a2, 0.0)) return;
  const double start = std::min(a1, a2);
  const double span = std::fabs(static_cast<double>(a2) - a1);
  ScanCircleBox(pen, cx, cy, r, [&](int x, int y, double d) {
    if (span >= kTwoPi || InArc(x - cx, y - cy, start, span))
      pen.Plot(x, y, RingCoverage(d, r, aa));
  });
}

void LICE_FillCircle(LICE_IBitmap* dest, float cx, float cy, float r, LICE_pixel color, float alpha,
                     int mode, bool aa)
{
  const Pen pen(dest, color, alpha, mode);
  if (!pen.CanDraw() || !Finite(cx, cy, r) || r < 0.0f) return;
  ScanCircleBox(pen, cx, cy, r, [&](int x, int y, double d) {
    if (aa)
      pen.Plot(x, y, Coverage(r + 0.5 - d));
    else if (d <= r)
      pen.Plot(x, y);
  });
}

void LICE_RoundRect(LICE_IBitmap* dest, float x, float y, float w, float h, int r, LICE_pixel color,
                    float alpha, int mode, bool aa)
{
  const Pen pen(dest, color, alpha, mode);
  if (!pen.CanDraw() || !Finite(x, y, 0.0) || !Finite(w, h, 0.0)) return;
  const int64_t left = WholePixel(x), top = WholePixel(y);
  const int64_t width = WholePixel(w), height = WholePixel(h);
  if (width <= 0 || height <= 0) return;
  const int64_t right = left + width - 1, bottom = top + height - 1;  // inclusive
  const int64_t radius = std::min<int64_t>(std::max(r, 0), (std::min(width, height) - 1) / 2);
  // Corner centres; a pixel left of cl (or right of cr) and above ct (or below cb) lies in a
  // corner and is drawn by the quarter circle around it, every other one by the edges.
  const int64_t cl = left + radius, cr = right - radius;
  const int64_t ct = top + radius, cb = bottom - radius;

  int x0, x1, y0, y1;
  if (!Pen::Limit(static_cast<double>(left), static_cast<double>(right), pen.Width(), &x0, &x1) ||
      !Pen::Limit(static_cast<double>(top), static_cast<double>(bottom), pen.Height(), &y0, &y1))
    return;
  for (int py = y0; py <= y1; ++py)
  {
    for (int px = x0; px <= x1; ++px)
    {
      const bool cornerX = px < cl || px > cr;
      const bool cornerY = py < ct || py > cb;
      if (cornerX && cornerY)
      {
        const double ccx = static_cast<double>(px < cl ? cl : cr);
        const double ccy = static_cast<double>(py < ct ? ct : cb);
        pen.Plot(px, py, RingCoverage(std::hypot(px - ccx, py - ccy), radius, aa));
      }
      else if (px == left || px == right || py == top || py == bottom)
      {
        pen.Plot(px, py);
      }
    }
  }
}

void LICE_FillRect(LICE_IBitmap* dest, int x, int y, int w, int h, LICE_pixel color, float alpha,
                   int mode)
{
  const Pen pen(dest, color, alpha, mode);
  if (!pen.CanDraw() || w <= 0 || h <= 0) return;
  int x0, x1, y0, y1;
  if (!Pen::Limit(x, static_cast<double>(x) + w - 1, pen.Width(), &x0, &x1) ||
      !Pen::Limit(y, static_cast<double>(y) + h - 1, pen.Height(), &y0, &y1))
    return;
  for (int py = y0; py <= y1; ++py)
    for (int px = x0; px <= x1; ++px) pen.Plot(px, py);
}

void LICE_FillTriangle(LICE_IBitmap* dest, int x1, int y1, int x2, int y2, int x3, int y3,
                       LICE_pixel color, float alpha, int mode)
{
  const int xs[3] = {x1, x2, x3};
  const int ys[3] = {y1, y2, y3};
  LICE_FillConvexPolygon(dest, xs, ys, 3, color, alpha, mode);
}

void LICE_FillConvexPolygon(LICE_IBitmap* dest, const int* xs, const int* ys, int n,
                            LICE_pixel color, float alpha, int mode)
{
  const Pen pen(dest, color, alpha, mode);
  if (!pen.CanDraw() || !xs || !ys || n < 1) return;
  const auto [minY, maxY] = std::minmax_element(ys, ys + n);
  int y0, y1;
  if (!Pen::Limit(*minY, *maxY, pen.Height(), &y0, &y1)) return;
  for (int y = y0; y <= y1; ++y)
  {
    // The row's span: the extreme crossings of the edges (the closing edge included) with it.
    double lo = INFINITY, hi = -INFINITY;
    for (int i = 0; i < n; ++i)
    {
      const int j = i + 1 < n ? i + 1 : 0;
      const double ax = xs[i], ay = ys[i], bx = xs[j], by = ys[j];
      if (y < std::min(ay, by) || y > std::max(ay, by)) continue;
      if (ay == by)
      {
        lo = std::min({lo, ax, bx});
        hi = std::max({hi, ax, bx});
        continue;
      }
      // Exact for every coordinate of a bitmap; far-out corners may be a pixel off, which the
      // clipping below keeps harmless.
      const double cross = ax + (y - ay) * (bx - ax) / (by - ay);
      lo = std::min(lo, cross);
      hi = std::max(hi, cross);
    }
    int x0, x1;
    if (!Pen::Limit(std::ceil(lo), std::floor(hi), pen.Width(), &x0, &x1)) continue;
    for (int x = x0; x <= x1; ++x) pen.Plot(x, y);
  }
}
