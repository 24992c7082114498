#include "IFx/Graphics/ICairoOverlay.h"

#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <atomic>

#include "IFx/Graphics/IGraphics.h"
#include "platform/lice/LICE_SysBitmap.h"

namespace {
// Overlays that hold cairo objects right now: cairo's static data may only be reset at unload
// when none does.
std::atomic<int32_t> gLiveOverlays{0};
}  // namespace

ICairoOverlay::ICairoOverlay(IFxBase* plug) : mPlug(plug) {}

ICairoOverlay::~ICairoOverlay()
{
  Detach();
  if (mOwnsFont)
  {
    if (mFtFace) FT_Done_Face(mFtFace);
    if (mFtLibrary) FT_Done_FreeType(mFtLibrary);
  }
}

void ICairoOverlay::Attach(IGraphics* editor)
{
  Detach();
  LICE_SysBitmap* backBuffer = editor ? editor->BackBuffer() : nullptr;
  uint32_t* pixels = editor ? editor->BackBufferBits() : nullptr;
  if (!backBuffer || !pixels || backBuffer->getWidth() <= 0 || backBuffer->getHeight() <= 0) return;

  mWidth = backBuffer->getWidth();
  mHeight = backBuffer->getHeight();
  // RGB24 is the back buffer's own word layout (x << 24 | R << 16 | G << 8 | B), rows of the
  // back buffer's span.
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, backBuffer->getRowSpan());
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(pixels), CAIRO_FORMAT_RGB24, mWidth, mHeight, stride);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
  {
    cairo_surface_destroy(surface);  // cairo's error surface: destroying it is allowed
    mWidth = mHeight = 0;
    return;
  }
  mSurface = surface;
  mContext = cairo_create(mSurface);
  ++gLiveOverlays;

  cairo_set_source_rgb(mContext, mRed, mGreen, mBlue);
  cairo_rectangle(mContext, 0, 0, mWidth, mHeight);
  cairo_fill(mContext);
  cairo_surface_flush(mSurface);
}

void ICairoOverlay::Detach()
{
  if (!mSurface && !mContext) return;
  if (mContext) cairo_destroy(mContext);
  if (mSurface) cairo_surface_destroy(mSurface);
  mContext = nullptr;
  mSurface = nullptr;
  mWidth = mHeight = 0;
  --gLiveOverlays;
}

bool ICairoOverlay::IsAttachedTo(const uint32_t* pixels) const
{
  return mSurface && pixels &&
         cairo_image_surface_get_data(mSurface) == reinterpret_cast<const unsigned char*>(pixels);
}

void ICairoOverlay::ModuleLoaded()
{
#if defined(CAIRO_WIN32_STATIC_BUILD)
  // Any surface makes cairo create its static locks.
  cairo_surface_destroy(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1));
#endif
}

void ICairoOverlay::ModuleUnloading()
{
#if defined(CAIRO_WIN32_STATIC_BUILD)
  // Only a cairo linked into this module is ours to reset: a shared cairo (the native build) is
  // the whole process's. With live cairo objects the reset would free what they still use.
  if (gLiveOverlays.load() == 0) cairo_debug_reset_static_data();
#endif
}
