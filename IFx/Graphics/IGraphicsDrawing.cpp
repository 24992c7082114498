// The editor object's drawing: image loading through the caches, the back buffer, bitmap and
// frame blits, text drawing and measuring, and the rescaling of cached images.

#include <algorithm>
#include <cstring>

#include "IFx/Graphics/IBitmapCache.h"
#include "IFx/Graphics/IBitmapStripCache.h"
#if IFX_CAIRO_OVERLAY
#include "IFx/Graphics/ICairoOverlay.h"
#endif
#include "IFx/Controls/IControl.h"
#include "IFx/Graphics/IFontCache.h"
#include "IFx/Core/IFxBase.h"
#include "IFx/Core/IFxParameter.h"  // TruncateToInt32
#include "IFx/Graphics/IGraphics.h"
#include "IFx/Graphics/IKitBlend.h"
#include "platform/lice/LICE_Blit.h"
#include "platform/lice/LICE_CachedFont.h"
#include "platform/lice/LICE_MemBitmap.h"
#include "platform/lice/LICE_SysBitmap.h"
#include "platform/lice/LICE_SystemFont.h"

namespace {
constexpr int32_t kRowAlignment = 4;  // pixels per row multiple of every memory bitmap

// The kit's font height and angles are ints; a degree count large enough to overflow tenths of
// a degree is saturated.
int32_t TenthsOfDegree(int32_t degrees)
{
  const int64_t tenths = static_cast<int64_t>(degrees) * 10;
  return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(tenths, INT32_MIN), INT32_MAX));
}

int32_t KitFontQuality(int32_t quality)
{
  switch (quality)
  {
    case kQualityDefault: return LICE_FONT_QUALITY_DEFAULT;
    case kQualityAntiAliased: return LICE_FONT_QUALITY_ANTIALIASED;
#if IFX_GFX_WIN_EDITOR
    case kQualityClearType: return LICE_FONT_QUALITY_CLEARTYPE;
#else
    case kQualityClearType: return LICE_FONT_QUALITY_ANTIALIASED;  // no ClearType on macOS
#endif
    default: return LICE_FONT_QUALITY_NONANTIALIASED;
  }
}

}  // namespace

// --- Lifetime and back buffer --------------------------------------------------------------------

IGraphics::~IGraphics()
{
  delete mKeyCatcher;
  mKeyCatcher = nullptr;
#if IFX_GFX_WIN_EDITOR
  mEditorPainter = nullptr;
#endif
  mControls.DeleteAll(true);
#if IFX_GFX_WIN_EDITOR
  mExtraEntries.DeleteAll(true);
#endif
#if IFX_GFX_STRIP_CACHE
  // The strip records stay in the process-wide cache: the ones this editor rescaled get the
  // shared image back before the editor's own images go.
  for (int32_t i = mLoadedStrips.Count() - 1; i >= 0; --i)
  {
    IGraphicsLoadedStrip* loaded = mLoadedStrips.Get(i);
    if (loaded->ownBitmap)
    {
      loaded->strip->bitmap = loaded->sharedBitmap;
      loaded->strip->width = loaded->sharedWidth;
      loaded->strip->height = loaded->sharedHeight;
      delete loaded->ownBitmap;
    }
  }
  mLoadedStrips.DeleteAll(true);
#endif
  ReleaseBackBuffer();
  // Images and fonts stay: they belong to the process-wide caches.
}

#if IFX_CAIRO_OVERLAY
ICairoOverlay* IGraphics::OverlayOnBackBuffer()
{
  ICairoOverlay* overlay = mPlug ? mPlug->GetCairoOverlay() : nullptr;
  return overlay && overlay->IsAttachedTo(BackBufferBits()) ? overlay : nullptr;
}
#endif

void IGraphics::ReleaseBackBuffer()
{
#if IFX_CAIRO_OVERLAY
  // The overlay's surface must never outlive the pixels it draws into.
  if (ICairoOverlay* overlay = OverlayOnBackBuffer()) overlay->Detach();
#endif
  // Kit bitmaps are deleted through their interface.
  delete static_cast<LICE_IBitmap*>(mBackBuffer);
  delete static_cast<LICE_IBitmap*>(mScratchBitmap);
  mBackBuffer = nullptr;
  mScratchBitmap = nullptr;
}

void IGraphics::CreateBackBuffer()
{
#if IFX_CAIRO_OVERLAY
  // An overlay on the old back buffer moves to the new one.
  ICairoOverlay* overlay = OverlayOnBackBuffer();
#endif
  // Callers may have deleted the old bitmaps first; otherwise they go here, never leaked.
  ReleaseBackBuffer();
  const double scale = DisplayScale();
  mBackBuffer =
      new LICE_SysBitmap(TruncateToInt32(scale * mWidth), TruncateToInt32(scale * mHeight));
  mScratchBitmap = new LICE_MemBitmap(0, 0, kRowAlignment);
#if IFX_CAIRO_OVERLAY
  if (overlay) overlay->Attach(this);
#endif
}

uint32_t* IGraphics::BackBufferBits() { return mBackBuffer ? mBackBuffer->getBits() : nullptr; }

void IGraphics::ResizeEditor(int32_t width, int32_t height)
{
  mWidth = width;
  mHeight = height;
#if !IFX_GFX_WIN_EDITOR
  // The macOS editor drops its controls too; the caller rebuilds them.
  ReleaseMouseCapture();
  mControls.DeleteAll(true);
#endif
  CreateBackBuffer();
  // The editor's size is in editor pixels; the host's view holds the window, scaled by the
  // display.
  const double scale = DisplayScale();
  if (mPlug)
    mPlug->RequestGUIResize(TruncateToInt32(width * scale), TruncateToInt32(height * scale));
}

// --- Images --------------------------------------------------------------------------------------

IBitmapStripRef IGraphics::LoadBitmapStrip(int32_t id, const char* name, int32_t frames,
                                           bool framesAreHorizontal)
{
  IBitmapStrip strip;
  strip.frameCount = std::max(frames, 1);
  strip.framesAreHorizontal = framesAreHorizontal;

  IBitmapCache& images = IBitmapCache::Instance();
  LICE_IBitmap* bitmap = images.Find(id);
  if (bitmap)
  {
    strip.bitmap = bitmap;
    strip.width = bitmap->getWidth();
    strip.height = bitmap->getHeight();
  }
  else if (LICE_IBitmap* loaded = LoadBitmapResource(id, name))
  {
#if IFX_GFX_WIN_EDITOR
    if (mBitmapScale >= 2)
    {
      // Images drawn at a fraction of their size: the strip takes the divided size and the
      // caches get a placeholder that RescaleCachedBitmaps fills.
      strip.width = loaded->getWidth() / mBitmapScale;
      strip.height = loaded->getHeight() / mBitmapScale;
      delete loaded;
      loaded = new LICE_MemBitmap(1, 1, kRowAlignment);
    }
    else
#endif
    {
      strip.width = loaded->getWidth();
      strip.height = loaded->getHeight();
    }
    if (images.Add(id, loaded)) strip.bitmap = loaded;
  }
  // Otherwise the image is missing or undecodable: the strip has no bitmap and size 0 x 0, draws
  // nothing, and the next load of this id tries again.
  if (!strip.bitmap) strip.width = strip.height = 0;

#if IFX_GFX_STRIP_CACHE
  IBitmapStrip* record = IBitmapStripCache::Instance().Add(id, name, new IBitmapStrip(strip));
  if (record)
  {
    // Remembered for this editor's own rescaling; without the note the strip is only never
    // rescaled.
    auto* loaded = new IGraphicsLoadedStrip();
    loaded->strip = record;
    loaded->id = id;
    loaded->name.Set(name ? name : "");
    loaded->sharedBitmap = record->bitmap;
    loaded->sharedWidth = record->width;
    loaded->sharedHeight = record->height;
    if (!mLoadedStrips.Add(loaded)) delete loaded;
  }
  return record;
#else
  return strip;
#endif
}

// --- Bitmaps -------------------------------------------------------------------------------------

bool IGraphics::BlitBitmap(const IBitmapStrip* strip, const IRECT& dest, int32_t sx, int32_t sy,
                           const IBlend* blend)
{
  if (!strip || !strip->bitmap || !mBackBuffer) return true;

  // Clip to the area being painted; the source start moves with the clip. The source is not
  // limited to one frame: a destination larger than a frame shows its neighbours.
  const IRECT clipped = dest.Clip(mDrawRect);
  if (clipped.W() <= 0 || clipped.H() <= 0) return true;
  sx += clipped.left - dest.left;
  sy += clipped.top - dest.top;

  const IKitBlend kit = KitBlendOf(blend);
  LICE_Blit(mBackBuffer, strip->bitmap, clipped.left, clipped.top, sx, sy, clipped.W(), clipped.H(),
            kit.alpha, kit.mode);
  return true;
}

bool IGraphics::DrawBitmap(const IBitmapStrip* strip, const IRECT& dest, int32_t frame,
                           const IBlend* blend)
{
  if (!strip) return true;
  const int32_t offset = FrameOffset(*strip, frame);
  const int32_t sx = strip->framesAreHorizontal ? offset : 0;
  const int32_t sy = strip->framesAreHorizontal ? 0 : offset;
  return BlitBitmap(strip, dest, sx, sy, blend);
}

// --- Text ----------------------------------------------------------------------------------------

LICE_CachedFont* IGraphics::FindOrCreateFont(IText& text)
{
  IFontCache& fonts = IFontCache::Instance();
  if (LICE_CachedFont* found = fonts.Find(text.size, text.orientation, text.style, text.font))
  {
    text.cachedFont = found;
    return found;
  }

  const int32_t angle = TenthsOfDegree(text.orientation);
#if IFX_GFX_WIN_EDITOR
  const int32_t escapement = angle;
#else
  const int32_t escapement = 0;  // the macOS layer takes the angle as orientation only
#endif
  LICE_FontHandle handle = LICE_CreateSystemFont(
      text.size, 0, escapement, angle,
      text.style == kTextStyleBold ? LICE_FONT_WEIGHT_BOLD : LICE_FONT_WEIGHT_NORMAL,
      text.style == kTextStyleItalic, false, false, LICE_FONT_CHARSET_ANSI,
      LICE_FONT_PRECISION_DEFAULT, LICE_FONT_PRECISION_DEFAULT, KitFontQuality(text.quality),
      LICE_FONT_PITCH_DEFAULT, text.font);
  if (!handle) return nullptr;  // nothing cached: the next paint tries again

  auto* font = new LICE_CachedFont();
  font->SetFromSystemFont(handle, LICE_FONT_FLAG_OWNS_HFONT | LICE_FONT_FLAG_FORCE_NATIVE);
  if (!fonts.Add(text.size, text.orientation, text.style, text.font, font)) return nullptr;
  text.cachedFont = font;
  return font;
}

int IGraphics::RenderTextFlags(const IText& text, bool measure)
{
  int flags = LICE_DT_SINGLELINE | LICE_DT_NOCLIP | LICE_DT_VCENTER;
  if (text.align == kAlignCenter)
    flags |= LICE_DT_CENTER;
  else if (text.align != kAlignNear)
    flags |= LICE_DT_RIGHT;
#if IFX_GFX_TEXT_VALIGN
  if (text.verticalAlign == 1) flags |= LICE_DT_BOTTOM;
#endif
  constexpr int32_t kOpaque = 255;
  if (text.color.A != kOpaque) flags |= LICE_DT_USEFGALPHA;
  if (measure) flags |= LICE_DT_CALCRECT;
  return flags;
}

bool IGraphics::RenderText(IText& text, const char* str, IRECT& rect, bool measure)
{
  if (!str || !*str) return true;
  LICE_CachedFont* font = text.cachedFont ? text.cachedFont : FindOrCreateFont(text);
  if (!font) return false;

  font->SetTextColor(KitPixelOf(text.color));
  const int flags = RenderTextFlags(text, measure);
  if (!measure)
  {
    IRECT r = rect;  // the kit works on a copy; the caller's rectangle stays
    font->DrawText(mBackBuffer, str, -1, &r, flags);
    return true;
  }

  IRECT extent;  // all zero: the kit sets right and bottom to the text's width and height
  font->DrawText(mBackBuffer, str, -1, &extent, flags);
  const int32_t w = extent.right;
  const int32_t h = extent.bottom;
  if (text.align == kAlignNear)
  {
    rect.right = rect.left + w;
  }
  else if (text.align == kAlignCenter)
  {
    rect.left = static_cast<int32_t>((static_cast<double>(rect.left) + rect.right) * 0.5) - w / 2;
    rect.right = rect.left + w;
  }
  else
  {
    rect.left = rect.right - w;
  }
  rect.bottom = rect.top + h;
  return true;
}

// --- Rescaling of cached images (resize manager only) --------------------------------------------

#if IFX_GFX_STRIP_CACHE
namespace {
// One channel of a pixel word as a double.
double Channel(LICE_pixel p, int shift) { return static_cast<double>((p >> shift) & 0xffu); }

// Resamples the srcW x srcH area of src at (sx0, sy0) into the dstW x dstH area of dst at
// (dx0, dy0): every destination pixel is the average of bilinear samples over the source pixels
// it covers; each byte of a pixel on its own, truncated. Source pixels outside the area count
// as 0.
void AreaResample(LICE_IBitmap* src, int32_t sx0, int32_t sy0, int32_t srcW, int32_t srcH,
                  LICE_IBitmap* dst, int32_t dx0, int32_t dy0, int32_t dstW, int32_t dstH)
{
  LICE_pixel* sBits = src->getBits();
  LICE_pixel* dBits = dst->getBits();
  if (!sBits || !dBits || srcW <= 0 || srcH <= 0 || dstW <= 0 || dstH <= 0) return;
  const int32_t sSpan = src->getRowSpan();
  const int32_t dSpan = dst->getRowSpan();
  const auto sourceAt = [&](int32_t x, int32_t y) -> LICE_pixel {
    if (x < 0 || y < 0 || x >= srcW || y >= srcH) return 0;
    const int32_t ax = sx0 + x, ay = sy0 + y;
    if (ax < 0 || ay < 0 || ax >= src->getWidth() || ay >= src->getHeight()) return 0;
    return sBits[static_cast<size_t>(ay) * sSpan + ax];
  };
  constexpr double kCeilBias = 0.99999999999;
  const int32_t kx = std::max(0, TruncateToInt32(static_cast<double>(srcW) / dstW + kCeilBias));
  const int32_t ky = std::max(0, TruncateToInt32(static_cast<double>(srcH) / dstH + kCeilBias));
  const double divisor = std::max(1, kx * ky);
  static constexpr int kShifts[4] = {0, 8, 16, 24};
  for (int32_t y = 0; y < dstH; ++y)
  {
    const int32_t dy = dy0 + y;
    if (dy < 0 || dy >= dst->getHeight()) continue;
    const double syPos = static_cast<double>(y) * srcH / dstH;
    const int32_t iy = static_cast<int32_t>(syPos);
    const double fy = syPos - iy;
    for (int32_t x = 0; x < dstW; ++x)
    {
      const int32_t dx = dx0 + x;
      if (dx < 0 || dx >= dst->getWidth()) continue;
      const double sxPos = static_cast<double>(x) * srcW / dstW;
      const int32_t ix = static_cast<int32_t>(sxPos);
      const double fx = sxPos - ix;
      double sum[4] = {0.0, 0.0, 0.0, 0.0};
      for (int32_t b = 0; b < std::max(ky, 1); ++b)
      {
        for (int32_t a = 0; a < std::max(kx, 1); ++a)
        {
          const int32_t px = ix + a, py = iy + b;
          const LICE_pixel p00 = sourceAt(px, py), p10 = sourceAt(px + 1, py);
          const LICE_pixel p01 = sourceAt(px, py + 1), p11 = sourceAt(px + 1, py + 1);
          for (int c = 0; c < 4; ++c)
          {
            const int s = kShifts[c];
            sum[c] += Channel(p00, s) * (1 - fx) * (1 - fy) + Channel(p10, s) * fx * (1 - fy) +
                      Channel(p01, s) * (1 - fx) * fy + Channel(p11, s) * fx * fy;
          }
        }
      }
      LICE_pixel out = 0;
      for (int c = 0; c < 4; ++c)
      {
        const auto v = static_cast<LICE_pixel>(std::min(255.0, std::max(0.0, sum[c] / divisor)));
        out |= v << kShifts[c];
      }
      dBits[static_cast<size_t>(dy) * dSpan + dx] = out;
    }
  }
}

// Resamples a strip frame by frame so that no frame bleeds into its neighbour.
void ResampleBitmapFrames(LICE_IBitmap* src, LICE_IBitmap* dst, int32_t n, bool horizontal)
{
  const int32_t sw = src->getWidth(), sh = src->getHeight();
  const int32_t dw = dst->getWidth(), dh = dst->getHeight();
  if (n < 2)
  {
    AreaResample(src, 0, 0, sw, sh, dst, 0, 0, dw, dh);
    return;
  }
  LICE_Clear(dst, 0);
  for (int32_t i = 0; i < n; ++i)
  {
    const auto start = [&](int32_t size) {
      return TruncateToInt32(static_cast<double>(size) * i / n + 0.5);
    };
    if (horizontal)
      AreaResample(src, start(sw), 0, sw / n, sh, dst, start(dw), 0, (dw - n) / n, dh);
    else
      AreaResample(src, 0, start(sh), sw, sh / n, dst, 0, start(dh), dw, (dh - n) / n);
  }
}
}  // namespace

void IGraphics::RescaleCachedBitmaps(double scale)
{
  // Only this editor's strips, into images of its own: the image cache is shared by every
  // editor of the process, and rescaling it for one layout would resize the images under all
  // the others.
  for (int32_t i = 0; i < mLoadedStrips.Count(); ++i)
  {
    IGraphicsLoadedStrip* loaded = mLoadedStrips.Get(i);
    IBitmapStrip* strip = loaded->strip;
    if (!loaded->sharedBitmap) continue;  // an image that never loaded stays empty
    LICE_IBitmap* src = LoadBitmapResource(loaded->id, loaded->name.Get());
    if (!src) continue;
    const int32_t divisor = std::max(mBitmapScale, 1);
    const int32_t w = TruncateToInt32((src->getWidth() / divisor) * scale);
    const int32_t h = TruncateToInt32((src->getHeight() / divisor) * scale);
    const int32_t n = strip->frameCount;
    int32_t tw = w, th = h;
    if (n > 1 && strip->framesAreHorizontal) tw = w + n;
    if (n > 1 && !strip->framesAreHorizontal) th = h + n;
    auto* resampled = new LICE_MemBitmap(std::max(tw, 0), std::max(th, 0), kRowAlignment);
    ResampleBitmapFrames(src, resampled, n, strip->framesAreHorizontal);
    delete src;
    delete loaded->ownBitmap;
    loaded->ownBitmap = resampled;
    strip->bitmap = resampled;
    strip->width = resampled->getWidth();
    strip->height = resampled->getHeight();
  }
}
#endif
