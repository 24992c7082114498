#pragma once

#include "platform/lice/LICE_IBitmap.h"

// The editor's back buffer: the bitmap that every control draws into and that the window copies
// to the screen. Rows are top-down with a span equal to the width.
//
// Natively the pixels live on the heap. In the Windows build they are a top-down 32-bit DIB
// section selected into the bitmap's own memory device context (getDC()), so the window can
// copy them with StretchBlt and GDI can draw into them; GDI reads the same layout as the kit.
#if defined(_WIN32)
struct HDC__;
struct HBITMAP__;
#endif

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

#if defined(_WIN32)
  // [UI thread] The memory device context that holds the pixels (an HDC); it lives as long as
  // the bitmap, also across resizes.
  HDC__* getDC() const { return mDC; }
#endif

private:
  void ReleasePixels();

  LICE_pixel* mBits = nullptr;
  int mWidth = 0;
  int mHeight = 0;
#if defined(_WIN32)
  HDC__* mDC = nullptr;
  HBITMAP__* mBitmap = nullptr;
  void* mPreviousBitmap = nullptr;  // the DC's own bitmap, put back before ours is deleted
#endif
};
