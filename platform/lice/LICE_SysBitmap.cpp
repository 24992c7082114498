#include "platform/lice/LICE_SysBitmap.h"

#include "platform/lice/LICE_BitmapStorage.h"

LICE_SysBitmap::LICE_SysBitmap(int width, int height) { resize(width, height); }

LICE_SysBitmap::~LICE_SysBitmap() { delete[] mBits; }

bool LICE_SysBitmap::resize(int width, int height)
{
  if (width == mWidth && height == mHeight && width >= 0 && height >= 0) return true;
  int rowSpan = 0;
  return lice_detail::ReallocatePixels(mBits, mWidth, mHeight, rowSpan, width, height, 1);
}
