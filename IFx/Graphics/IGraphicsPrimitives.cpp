// The macOS editor's drawing primitives: rotated and masked bitmaps, points and pixels, lines,
// arcs, circles, rectangles, triangles and polygons drawn straight into the back buffer
// through the drawing kit, and scaled or cropped copies of a bitmap.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "IFx/Core/IFxParameter.h"  // TruncateToInt32
#include "IFx/Graphics/IBitmapCache.h"
#include "IFx/Graphics/IGraphics.h"
#include "IFx/Graphics/IKitBlend.h"
#include "platform/lice/LICE_Blit.h"
#include "platform/lice/LICE_MemBitmap.h"
#include "platform/lice/LICE_Shapes.h"
#include "platform/lice/LICE_SysBitmap.h"
#include "platform/lice/LICE_TransformBlit.h"

#if !IFX_MAC_EXTRAS
#error "The drawing primitives belong to the macOS editor (IFX_MAC_EXTRAS)"
#endif

namespace {
// The row length of a bitmap can exceed its width because of this: a copy 5 pixels wide has rows
// of 8, so code that walks pixels directly must step by getRowSpan(), not getWidth().
constexpr int32_t kRowAlignment = 4;  // pixels per row multiple of every memory bitmap
constexpr double kPi = 3.141592653589793;
// Needed because the kit's rotation takes radians, while BlitRotatedMasked is given degrees; 180
// degrees becomes kPi.
constexpr double kRadiansPerDegree = kPi / 180.0;
// The plain, unfiltered copy at full weight of the editor's own lines.
constexpr IKitBlend kPlainCopy = {LICE_BLIT_MODE_COPY, 1.0f};
// The id under which bitmap copies enter the image cache.
constexpr int32_t kCopyBitmapId = -1;

// A float coordinate truncated toward zero; NaN gives 0, far values saturate.
int32_t Truncate(float v) { return TruncateToInt32(v); }

// A fraction limited to [0, 1]; NaN as 0.
float UnitFraction(float f) { return std::isnan(f) ? 0.0f : std::min(std::max(f, 0.0f), 1.0f); }

// An int64 result saturated to the int32 range: sums of far-out coordinates and sizes stay
// defined and the kit clips them.
int32_t Sat(int64_t v)
{
  // Both limits are applied while the value is still 64 bits wide, so the narrowing cast can't
  // change it: INT32_MAX + 10 comes out as INT32_MAX.
  return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(v, INT32_MIN), INT32_MAX));
}
// One operand is widened first, so the subtraction itself can't overflow: left -2000000000 and
// right 2000000000 give 4000000000, which Sat brings down to 2147483647. A rect whose right lies
// before its left gives a negative width.
int32_t RectWidth(const IRECT& r) { return Sat(int64_t{r.right} - r.left); }
int32_t RectHeight(const IRECT& r) { return Sat(int64_t{r.bottom} - r.top); }

// The strip's bitmap, or null for a missing strip or image.
LICE_IBitmap* BitmapOf(const IBitmapStrip* strip) { return strip ? strip->bitmap : nullptr; }
}  // namespace

// --- Bitmaps -------------------------------------------------------------------------------------

bool IGraphics::BlitRotated(const IBitmapStrip* strip, int32_t cx, int32_t cy, double angle,
                            int32_t yOffset, const IBlend* blend)
{
  // BitmapOf also covers a null strip, so strip may be dereferenced only after this check. With
  // nothing to draw the result is still true, as it is after drawing.
  LICE_IBitmap* bitmap = BitmapOf(strip);
  if (!bitmap) return true;
  const int32_t w = strip->width, h = strip->height;
  const IKitBlend kit = KitBlendOf(blend, true);
  // (cx, cy) is the centre of the drawn box, so half the size is taken off to get its corner:
  // width 5 at cx 100 starts at 98 and covers 98 to 102. The angle goes to the kit unconverted and
  // is therefore in radians, unlike the degrees of BlitRotatedMasked. yOffset moves the point of
  // rotation vertically away from the image centre.
  LICE_RotatedBlit(mBackBuffer, bitmap, Sat(int64_t{cx} - w / 2), Sat(int64_t{cy} - h / 2), w, h,
                   0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h),
                   static_cast<float>(angle), false, kit.alpha, kit.mode, 0.0f,
                   static_cast<float>(yOffset));
  return true;
}

// Composes three layers off screen, then blits the result once. The base stays unrotated while the
// mask and the top turn together by the same angle. The layers are combined at full weight, and
// the caller's blend is applied only to the finished composite, so a partial weight fades the
// whole image evenly instead of letting lower layers show through upper ones.
bool IGraphics::BlitRotatedMasked(const IBitmapStrip* base, const IBitmapStrip* mask,
                                  const IBitmapStrip* top, int32_t x, int32_t y,
                                  double angleDegrees, const IBlend* blend)
{
  // Created on first use and kept in the member for later calls. It can start at 0 by 0 because
  // LICE_Copy below resizes it to the base image.
  if (!mScratchBitmap) mScratchBitmap = new LICE_MemBitmap(0, 0, kRowAlignment);
  LICE_IBitmap* baseBitmap = BitmapOf(base);
  if (!baseBitmap) return true;
  const int32_t w = base->width, h = base->height;
  const auto angle = static_cast<float>(angleDegrees * kRadiansPerDegree);
  // An odd width turns about its middle pixel.
  const float centreX = (w % 2) ? -0.5f : 0.0f;
  const auto fw = static_cast<float>(w), fh = static_cast<float>(h);
  // The mask is added channel by channel, weighted by its own alpha, so a black mask pixel leaves
  // the colour of the base as it is and raises only its alpha. The top layer is instead copied
  // over the result according to its alpha.
  constexpr int kMaskMode = LICE_BLIT_USE_ALPHA | LICE_BLIT_MODE_ADD | LICE_BLIT_FILTER_BILINEAR;
  constexpr int kTopMode = LICE_BLIT_USE_ALPHA | LICE_BLIT_MODE_COPY | LICE_BLIT_FILTER_BILINEAR;

  // Must come before the other layers: it overwrites what the previous call left in the shared
  // scratch bitmap.
  LICE_Copy(mScratchBitmap, baseBitmap);
  if (LICE_IBitmap* m = BitmapOf(mask))
    LICE_RotatedBlit(mScratchBitmap, m, 0, 0, w, h, 0.0f, 0.0f, fw, fh, angle, true, 1.0f,
                     kMaskMode, centreX, 0.0f);
  if (LICE_IBitmap* t = BitmapOf(top))
    LICE_RotatedBlit(mScratchBitmap, t, 0, 0, w, h, 0.0f, 0.0f, fw, fh, angle, true, 1.0f, kTopMode,
                     centreX, 0.0f);

  const IRECT area = IRECT(x, y, Sat(int64_t{x} + w), Sat(int64_t{y} + h)).Clip(mDrawRect);
  if (area.W() <= 0 || area.H() <= 0) return true;
  const IKitBlend kit = KitBlendOf(blend);
  // The source offset skips exactly what the clip cut away, so the image stays in place. With x
  // 10, width 50 and a draw rect that begins at 30, area.left is 30, the source starts at column
  // 20 and 30 columns are drawn.
  LICE_Blit(mBackBuffer, mScratchBitmap, area.left, area.top, area.left - x, area.top - y, area.W(),
            area.H(), kit.alpha, kit.mode);
  return true;
}

IBitmapStrip IGraphics::ScaledBitmapCopy(const IBitmapStrip* strip, int32_t width, int32_t height)
{
  // Without a source image the copy is still created and cached at the requested size, and the
  // strip reports one frame.
  auto* copy = new LICE_MemBitmap(width, height, kRowAlignment);
  if (LICE_IBitmap* source = BitmapOf(strip))
    LICE_ScaledBlit(copy, source, 0, 0, width, height, 0.0f, 0.0f, static_cast<float>(strip->width),
                    static_cast<float>(strip->height), 1.0f,
                    LICE_BLIT_MODE_COPY | LICE_BLIT_FILTER_BILINEAR);
  IBitmapStrip out;
  out.frameCount = strip ? strip->frameCount : 1;
  // From here the cache owns the copy, and DropBitmap is the way to release it early. After a
  // failed Add the pointer is dead, so the bitmap and size fields are filled in only on success
  // and otherwise keep their defaults.
  if (IBitmapCache::Instance().Add(kCopyBitmapId, copy))  // deletes it when it cannot
  {
    out.bitmap = copy;
    out.width = copy->getWidth();
    out.height = copy->getHeight();
  }
  return out;
}

IBitmapStrip IGraphics::CroppedBitmapCopy(const IBitmapStrip* strip, const IRECT& rect)
{
  auto* copy = new LICE_MemBitmap(RectWidth(rect), RectHeight(rect), kRowAlignment);
  // Pixels are copied one to one from the rect, whose right and bottom are exclusive: left 10 and
  // right 30 take columns 10 to 29. The frame count below is carried over from the strip and is
  // not derived from the rect.
  LICE_Blit(copy, BitmapOf(strip), 0, 0, rect.left, rect.top, RectWidth(rect), RectHeight(rect),
            1.0f, LICE_BLIT_MODE_COPY);
  IBitmapStrip out;
  out.frameCount = strip ? strip->frameCount : 1;
  if (IBitmapCache::Instance().Add(kCopyBitmapId, copy))
  {
    out.bitmap = copy;
    out.width = copy->getWidth();
    out.height = copy->getHeight();
  }
  return out;
}

// --- Points and pixels ---------------------------------------------------------------------------

bool IGraphics::PlotPoint(const IColor& color, float x, float y, const IBlend* blend)
{
  const IKitBlend kit = KitBlendOf(blend);
  // Adding a half before truncating rounds a non-negative coordinate to the nearest pixel: 2.4
  // gives 2 and 2.5 gives 3.
  LICE_PutPixel(mBackBuffer, Truncate(x + 0.5f), Truncate(y + 0.5f), KitPixelOf(color), kit.alpha,
                kit.mode);
  return true;
}

bool IGraphics::PutPixelRaw(const IColor& color, int32_t x, int32_t y)
{
  LICE_pixel* bits = mBackBuffer ? mBackBuffer->getBits() : nullptr;
  // The write below bypasses the kit and its clipping, so the bounds have to be checked here; a
  // point outside the buffer is skipped and still returns true.
  if (!bits || x < 0 || y < 0 || x >= mBackBuffer->getWidth() || y >= mBackBuffer->getHeight())
    return true;
  // The colour replaces the pixel without any blending. Rows are getRowSpan() apart: with a span
  // of 8, pixel (3, 2) is entry 19.
  bits[static_cast<int64_t>(y) * mBackBuffer->getRowSpan() + x] = KitPixelOf(color);
  return true;
}

IColor IGraphics::ReadPixel(int32_t x, int32_t y)
{
  // The kit returns 0 for a point outside the bitmap, which becomes a colour with all four
  // channels 0.
  const LICE_pixel p = LICE_GetPixel(mBackBuffer, x, y);
  return IColor(LICE_GETA(p), LICE_GETR(p), LICE_GETG(p), LICE_GETB(p));
}

// --- Lines and outlines --------------------------------------------------------------------------

bool IGraphics::StrokeLine(const IColor& color, float x1, float y1, float x2, float y2,
                           const IBlend* blend, bool antiAlias)
{
  const IKitBlend kit = KitBlendOf(blend);
  // End points are cut to whole pixels, not rounded as in PlotPoint: 10.9 becomes 10. This holds
  // with antiAlias too, which smooths only the slope between them.
  LICE_Line(mBackBuffer, Truncate(x1), Truncate(y1), Truncate(x2), Truncate(y2), KitPixelOf(color),
            kit.alpha, kit.mode, antiAlias);
  return true;
}

bool IGraphics::StrokeArc(const IColor& color, float cx, float cy, float r, float minAngle,
                          float maxAngle, const IBlend* blend, bool antiAlias)
{
  const IKitBlend kit = KitBlendOf(blend);
  // Centre, radius and angles keep their fractions here, unlike the end points of StrokeLine.
  LICE_Arc(mBackBuffer, cx, cy, r, minAngle, maxAngle, KitPixelOf(color), kit.alpha, kit.mode,
           antiAlias);
  return true;
}

bool IGraphics::StrokeCircle(const IColor& color, float cx, float cy, float r, const IBlend* blend,
                             bool antiAlias)
{
  const IKitBlend kit = KitBlendOf(blend);
  LICE_Circle(mBackBuffer, cx, cy, r, KitPixelOf(color), kit.alpha, kit.mode, antiAlias);
  return true;
}

bool IGraphics::StrokeRoundedRect(const IColor& color, const IRECT& rect, const IBlend* blend,
                                  int32_t cornerRadius, bool antiAlias)
{
  const IKitBlend kit = KitBlendOf(blend);
  LICE_RoundRect(mBackBuffer, static_cast<float>(rect.left), static_cast<float>(rect.top),
                 static_cast<float>(RectWidth(rect)), static_cast<float>(RectHeight(rect)),
                 cornerRadius, KitPixelOf(color), kit.alpha, kit.mode, antiAlias);
  return true;
}

bool IGraphics::StrokeVerticalLine(const IColor& color, int32_t x, int32_t top, int32_t bottom)
{
  LICE_Line(mBackBuffer, x, top, x, bottom, KitPixelOf(color), kPlainCopy.alpha, kPlainCopy.mode,
            false);
  return true;
}

bool IGraphics::StrokeHorizontalLine(const IColor& color, int32_t y, int32_t left, int32_t right)
{
  LICE_Line(mBackBuffer, left, y, right, y, KitPixelOf(color), kPlainCopy.alpha, kPlainCopy.mode,
            false);
  return true;
}

bool IGraphics::StrokeRectOutline(const IColor& color, const IRECT& rect)
{
  // The right and bottom edges are drawn on rect.right and rect.bottom themselves. For a rect from
  // 0 to 10 the outline covers columns 0 to 10, whereas FillRectArea covers only 0 to 9.
  StrokeHorizontalLine(color, rect.top, rect.left, rect.right);
  StrokeHorizontalLine(color, rect.bottom, rect.left, rect.right);
  StrokeVerticalLine(color, rect.left, rect.top, rect.bottom);
  StrokeVerticalLine(color, rect.right, rect.top, rect.bottom);
  return true;
}

bool IGraphics::StrokeVerticalLineAt(const IColor& color, const IRECT& rect, float fraction)
{
  const auto width = static_cast<float>(RectWidth(rect));
  // Fraction 0 is the left edge and 1 the right: a rect from 100 to 300 with 0.25 gives x 150.
  // UnitFraction keeps the line within the rect.
  const int32_t x = Sat(rect.left + int64_t{Truncate(width * UnitFraction(fraction))});
  return StrokeVerticalLine(color, x, rect.top, rect.bottom);
}

bool IGraphics::StrokeHorizontalLineAt(const IColor& color, const IRECT& rect, float fraction)
{
  const auto height = static_cast<float>(RectHeight(rect));
  // Measured upward from the bottom, as on a level display: top 50 and bottom 250 with 0.25 give y
  // 200, and fraction 1 gives the top edge.
  const int32_t y = Sat(rect.bottom - int64_t{Truncate(height * UnitFraction(fraction))});
  return StrokeHorizontalLine(color, y, rect.left, rect.right);
}

bool IGraphics::StrokeRadialLine(const IColor& color, float cx, float cy, float angle,
                                 float innerRadius, float outerRadius, const IBlend* blend,
                                 bool antiAlias)
{
  // Angle 0 points up and angles grow clockwise (y points down).
  const float s = std::sin(angle), c = std::cos(angle);
  // With the centre at (50, 50) and radii 10 and 40, angle 0 runs from (50, 40) to (50, 10), and a
  // quarter turn, given in radians, from (60, 50) to (90, 50). StrokeLine then truncates these
  // points.
  return StrokeLine(color, cx + innerRadius * s, cy - innerRadius * c, cx + outerRadius * s,
                    cy - outerRadius * c, blend, antiAlias);
}

// --- Filled shapes -------------------------------------------------------------------------------

bool IGraphics::FillRectArea(const IColor& color, const IRECT& rect, const IBlend* blend)
{
  const IKitBlend kit = KitBlendOf(blend);
  LICE_FillRect(mBackBuffer, rect.left, rect.top, RectWidth(rect), RectHeight(rect),
                KitPixelOf(color), kit.alpha, kit.mode);
  return true;
}

bool IGraphics::FillRoundedRect(const IColor& color, const IRECT& rect, const IBlend* blend,
                                int32_t cornerRadius, bool antiAlias)
{
  const IKitBlend kit = KitBlendOf(blend);
  const LICE_pixel pixel = KitPixelOf(color);
  // Edges are widened to 64 bits so that the sums below can't overflow before Sat limits them.
  const int64_t l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
  // The layout relies on twice the radius fitting into both width and height; beyond that the band
  // sizes turn negative. For a 100 by 60 rect at the origin with radius 10, the middle band spans
  // columns 10 to 89, and the side bands take columns 0 to 9 and 90 to 99 over rows 10 to 49.
  const int64_t w = r - l, h = b - t, cr = cornerRadius;
  // The middle band over the full height, then the left and right bands between the corners.
  LICE_FillRect(mBackBuffer, Sat(l + cr), Sat(t), Sat(w - 2 * cr), Sat(h), pixel, kit.alpha,
                kit.mode);
  LICE_FillRect(mBackBuffer, Sat(l), Sat(t + cr), Sat(cr), Sat(h - 2 * cr), pixel, kit.alpha,
                kit.mode);
  LICE_FillRect(mBackBuffer, Sat(r - cr), Sat(t + cr), Sat(cr), Sat(h - 2 * cr), pixel, kit.alpha,
                kit.mode);
  // The corners: discs that overlap the bands (so a weight below 1 shows the overlaps twice).
  const auto fr = static_cast<float>(cr);
  // The extra 1 on the right and lower centres accounts for the exclusive edges: with right 100
  // and radius 10 the centre is 89, so the disc reaches column 99, the last one inside. On the
  // left the centre is 10 and the disc reaches column 0.
  const auto left = static_cast<float>(l + cr), right = static_cast<float>(r - cr - 1);
  const auto upper = static_cast<float>(t + cr), lower = static_cast<float>(b - cr - 1);
  LICE_FillCircle(mBackBuffer, left, upper, fr, pixel, kit.alpha, kit.mode, antiAlias);
  LICE_FillCircle(mBackBuffer, right, upper, fr, pixel, kit.alpha, kit.mode, antiAlias);
  LICE_FillCircle(mBackBuffer, right, lower, fr, pixel, kit.alpha, kit.mode, antiAlias);
  LICE_FillCircle(mBackBuffer, left, lower, fr, pixel, kit.alpha, kit.mode, antiAlias);
  return true;
}

bool IGraphics::FillDisc(const IColor& color, int32_t cx, int32_t cy, float r, const IBlend* blend,
                         bool antiAlias)
{
  const IKitBlend kit = KitBlendOf(blend);
  LICE_FillCircle(mBackBuffer, static_cast<float>(cx), static_cast<float>(cy), r, KitPixelOf(color),
                  kit.alpha, kit.mode, antiAlias);
  return true;
}

bool IGraphics::FillTriangleArea(const IColor& color, int32_t x1, int32_t y1, int32_t x2,
                                 int32_t y2, int32_t x3, int32_t y3, const IBlend* blend)
{
  const IKitBlend kit = KitBlendOf(blend);
  LICE_FillTriangle(mBackBuffer, x1, y1, x2, y2, x3, y3, KitPixelOf(color), kit.alpha, kit.mode);
  return true;
}

bool IGraphics::FillConvexPolygon(const IColor& color, const int32_t* xs, const int32_t* ys,
                                  int32_t count, const IBlend* blend)
{
  const IKitBlend kit = KitBlendOf(blend);
  // xs and ys are parallel arrays that must each hold at least count entries, and the kit's fill
  // is meant for convex outlines only.
  LICE_FillConvexPolygon(mBackBuffer, xs, ys, count, KitPixelOf(color), kit.alpha, kit.mode);
  return true;
}
