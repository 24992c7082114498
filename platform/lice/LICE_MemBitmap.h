#pragma once

#include "platform/lice/LICE_IBitmap.h"

// A bitmap on the heap: decoded images, placeholders and scratch bitmaps.
//
// Rows are padded to a multiple of `rowAlignment` pixels (the editor asks for 4); 0 or 1 means
// no padding. New pixels are 0 (transparent black).
class LICE_MemBitmap : public LICE_IBitmap
{
public:
  // [UI thread] A bitmap of width x height pixels; 0 x 0 when the size is refused (see resize).
  explicit LICE_MemBitmap(int width = 0, int height = 0, int rowAlignment = 4);
  ~LICE_MemBitmap() override;

  LICE_pixel* getBits() override { return mBits; }
  int getWidth() const override { return mWidth; }
  int getHeight() const override { return mHeight; }
  int getRowSpan() const override { return mRowSpan; }
  bool resize(int width, int height) override;

private:
  LICE_pixel* mBits = nullptr;
  int mWidth = 0;
  int mHeight = 0;
  int mRowSpan = 0;
  int mRowAlignment = 1;
};
