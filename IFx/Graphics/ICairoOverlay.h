#pragma once

#include <cstdint>

#include "IFx/Core/IFxConfig.h"

#if !IFX_CAIRO_OVERLAY
#error "The cairo overlay exists in the Windows builds only"
#endif

// cairo's and FreeType's handles are opaque here; only ICairoOverlay.cpp includes their headers.
typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

class IFxBase;
class IGraphics;

// A cairo drawing surface over the editor's back buffer, so that vector drawing could be mixed
// into the bitmap editor (Windows builds). The surface is an RGB24 image surface on the back
// buffer's own pixels: cairo draws straight into them, the top byte of each pixel ignored.
//
// Owned by the plug-in base (IFxBase::mCairoOverlay); attached when the editor is attached and
// again whenever the editor rebuilds its back buffer (the surface must never point at freed
// pixels); its cairo objects are destroyed before the editor is.
//
// Threads: made and attached on the creating thread; detached or re-attached by the editor on
// the UI thread when the back buffer is rebuilt.
class ICairoOverlay
{
public:
  // [set-up, not processing] Detached; fill colour black; owns no font.
  explicit ICairoOverlay(IFxBase* plug);
  ~ICairoOverlay();

  ICairoOverlay(const ICairoOverlay&) = delete;
  ICairoOverlay& operator=(const ICairoOverlay&) = delete;

  // [set-up, not processing] The module's instance handle, kept for loading resources.
  void SetModuleHandle(void* moduleHandle) { mModuleHandle = moduleHandle; }
  void* ModuleHandle() const { return mModuleHandle; }

  // [set-up, not processing] Or the UI thread. Wraps the editor's back buffer (its size, display
  // scale included) and fills it with the overlay's colour. A previous surface is released first;
  // an editor without a back buffer leaves the overlay detached.
  void Attach(IGraphics* editor);
  // [UI thread] Releases the context and the surface (the pixels stay); the overlay is detached.
  void Detach();
  // True when the surface draws into exactly these pixels.
  bool IsAttachedTo(const uint32_t* pixels) const;

  cairo_surface_t* Surface() const { return mSurface; }
  cairo_t* Context() const { return mContext; }
  int32_t Width() const { return mWidth; }
  int32_t Height() const { return mHeight; }

  // [set-up, not processing] Module load, before any instance exists: one cairo call, so cairo's
  // static locks are made while the loader runs alone (a static cairo has no DLL entry point of
  // its own to make them, and makes them lazily on first use without a lock).
  static void ModuleLoaded();
  // [set-up, not processing] Module unload: cairo's static data (font maps, caches, locks) is
  // freed, as its DLL entry point would do; skipped while any overlay still holds cairo objects.
  static void ModuleUnloading();

private:
  cairo_surface_t* mSurface = nullptr;
  cairo_t* mContext = nullptr;
  int32_t mWidth = 0;
  int32_t mHeight = 0;
  double mRed = 0.0;
  double mGreen = 0.0;
  double mBlue = 0.0;
  IFxBase* mPlug = nullptr;
  bool mOwnsFont = false;  // nothing sets it; the FreeType handles below stay null
  FT_Library mFtLibrary = nullptr;
  FT_Face mFtFace = nullptr;
  void* mModuleHandle = nullptr;
};
