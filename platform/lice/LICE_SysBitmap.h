#pragma once

#include "platform/lice/LICE_IBitmap.h"

// The editor's back buffer: the bitmap that every control draws into and that the window copies
// to the screen. Rows are top-down with a span equal to the width.
//
// Natively the pixels live on the heap. In the Windows build this class is also a DIB section
// selected into its own memory device context, so the window can copy it with StretchBlt; that
// part is added with the Windows window (getDC() below) and changes nothing of this interface.
class LICE_SysBitmap : public LICE_IBitmap
{
public:
  // [UI thread] A back buffer of width x height pixels, all 0; 0 x 0 when the size is refused.
  explicit LICE_SysBitmap(int width = 0, int height = 0);
  ~LICE_SysBitmap() override;

  LICE_pixel* getBits() override { return mBits; }
  int getWidth() const override { return mWidth; }
  int getHeight() const override { return mHeight; }
  int getRowSpan() const override { return mWidth; }
  bool resize(int width, int height) override;

  // Windows build only, with the window: HDC getDC() const;

private:
  LICE_pixel* mBits = nullptr;
  int mWidth = 0;
  int mHeight = 0;
};
