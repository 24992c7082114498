#pragma once

// How the Windows editor window maps editor pixels (the layout's coordinates) to window pixels
// (its client area): window pixels = editor pixels x the display scale. Plain arithmetic, free
// of Win32, so every build can test it.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "IFx/Graphics/IRECT.h"

// The dots per inch at which one editor pixel is one window pixel.
constexpr double kBaseDpi = 96.0;

// Products and quotients that are whole numbers in exact arithmetic may come out a hair above or
// below them in floating point (110 dpi is not a binary fraction); outward rounding ignores that
// much, so a rectangle never grows by a pixel that it does not touch.
constexpr double kScaleSlack = 1e-9;

// Window pixels per editor pixel for a screen of dpiX x dpiY dots per inch: the larger of the two
// over 96. A screen under 96 dpi (or one that reports nothing) gives 1: a smaller scale would make
// a back buffer smaller than the editor and shrink the drawing instead of showing it whole.
inline double DisplayScaleForDpi(int32_t dpiX, int32_t dpiY)
{
  return std::max(1.0, std::max(dpiX, dpiY) / kBaseDpi);
}

// A size in window pixels: int(v x scale), truncated (the window and back buffer sizes).
inline int32_t ScaledSize(int32_t v, double scale) { return static_cast<int32_t>(v * scale); }

// An editor rectangle in window pixels, rounded outward: left and top down, right and bottom up,
// so every window pixel the rectangle touches is inside.
inline IRECT EditorToWindowRect(const IRECT& r, double scale)
{
  return IRECT(static_cast<int32_t>(std::floor(r.left * scale + kScaleSlack)),
               static_cast<int32_t>(std::floor(r.top * scale + kScaleSlack)),
               static_cast<int32_t>(std::ceil(r.right * scale - kScaleSlack)),
               static_cast<int32_t>(std::ceil(r.bottom * scale - kScaleSlack)));
}

// A window rectangle in editor pixels, rounded outward likewise.
inline IRECT WindowToEditorRect(const IRECT& r, double scale)
{
  return IRECT(static_cast<int32_t>(std::floor(r.left / scale + kScaleSlack)),
               static_cast<int32_t>(std::floor(r.top / scale + kScaleSlack)),
               static_cast<int32_t>(std::ceil(r.right / scale - kScaleSlack)),
               static_cast<int32_t>(std::ceil(r.bottom / scale - kScaleSlack)));
}
