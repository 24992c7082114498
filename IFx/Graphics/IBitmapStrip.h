#pragma once

#include <cstdint>

#include "IFx/Graphics/IGraphicsConfig.h"

class LICE_IBitmap;

// One loaded image seen as a strip of frames side by side (horizontal) or stacked (vertical).
// A strip whose image could not be loaded has no bitmap and size 0 x 0: it draws nothing.
struct IBitmapStrip
{
  LICE_IBitmap* bitmap = nullptr;  // owned by the image cache, shared between strips
  int32_t width = 0;               // of the whole image
  int32_t height = 0;
  int32_t frameCount = 1;  // at least 1
  bool framesAreHorizontal = false;

  // One frame's size (integer division).
  int32_t FrameWidth() const { return framesAreHorizontal ? width / FrameDivisor() : width; }
  int32_t FrameHeight() const { return framesAreHorizontal ? height : height / FrameDivisor(); }

private:
  int32_t FrameDivisor() const { return frameCount > 0 ? frameCount : 1; }
};

// The frame rule of bitmap-strip controls: the 1-based frame that value v shows in a strip of
// `frames` frames. frame = min(N, int((N - 1) * v + 0.5) + 1), 1 for a negative truncation or
// N < 2. A value that is not a number shows frame 1.
int32_t FrameForValue(int32_t frames, double v);

// Source offset of a 1-based frame along the strip's direction: int(size * (f - 1) / N + 0.5)
// (computed in double); frame 1, frames below it and one-frame strips start at 0.
int32_t FrameOffset(const IBitmapStrip& strip, int32_t frame);

// How a control keeps the strip it draws. The Windows builds keep pointers to the records of the
// process-wide strip cache; the macOS build has no strip cache and every control keeps its own
// copy of the record that IGraphics::LoadBitmapStrip returns.
#if IFX_GFX_STRIP_CACHE
using IBitmapStripRef = IBitmapStrip*;
inline const IBitmapStrip* StripOf(const IBitmapStripRef& ref) { return ref; }
#else
using IBitmapStripRef = IBitmapStrip;
inline const IBitmapStrip* StripOf(const IBitmapStripRef& ref) { return &ref; }
#endif
