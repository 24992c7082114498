#pragma once

#include "platform/lice/LICE_Pixel.h"

// The common interface of the kit's bitmaps: a block of LICE_pixel rows, top row first, each
// row getRowSpan() pixels apart (the span is at least the width). Every bitmap is deleted
// through this interface.
//
// A bitmap whose allocation failed (or that was made 0 x 0) has width, height and span 0 and a
// null pixel pointer; every kit operation treats it as having no pixels.
class LICE_IBitmap
{
public:
  virtual ~LICE_IBitmap() = default;

  // [any thread] Pixel rows, top-down; null when the bitmap has no pixels.
  virtual LICE_pixel* getBits() = 0;
  virtual int getWidth() const = 0;
  virtual int getHeight() const = 0;
  // Distance between the starts of two rows, in pixels.
  virtual int getRowSpan() const = 0;

  // [UI thread] Gives the bitmap a new size; the pixels are then undefined (callers draw or
  // copy over them). Returns false, leaving a 0 x 0 bitmap, when the size is negative, too
  // large or cannot be allocated.
  virtual bool resize(int width, int height) = 0;

protected:
  LICE_IBitmap() = default;
  LICE_IBitmap(const LICE_IBitmap&) = delete;
  LICE_IBitmap& operator=(const LICE_IBitmap&) = delete;
};
