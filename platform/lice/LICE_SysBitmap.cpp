/*
 * Holds the pixels of a bitmap as a DIB section selected into a memory device context on Windows,
 * and as a heap array elsewhere. The constructor goes through resize(), so both share one
 * allocation path, and ReleasePixels() returns the object to 0 x 0 without pixels. On Windows the
 * device context is made by the first resize that needs pixels and is then reused until
 * destruction.
 */
#include "platform/lice/LICE_SysBitmap.h"

#include "platform/lice/LICE_BitmapStorage.h"

#if defined(_WIN32)
#include <windows.h>

#include <cstring>
#endif

LICE_SysBitmap::LICE_SysBitmap(int width, int height) { resize(width, height); }

LICE_SysBitmap::~LICE_SysBitmap()
{
  // Must come before DeleteDC, because the Windows version still selects the old bitmap back into
  // mDC.
  ReleasePixels();
#if defined(_WIN32)
  if (mDC != nullptr) DeleteDC(mDC);
#endif
}

#if defined(_WIN32)

void LICE_SysBitmap::ReleasePixels()
{
  if (mBitmap != nullptr)
  {
    // GDI does not delete a bitmap that is still selected into a device context, so ours is
    // swapped out first.
    SelectObject(mDC, static_cast<HGDIOBJ>(mPreviousBitmap));
    DeleteObject(mBitmap);
  }
  mBitmap = nullptr;
  mPreviousBitmap = nullptr;
  mBits = nullptr;
  mWidth = mHeight = 0;
}

bool LICE_SysBitmap::resize(int width, int height)
{
  if (width == mWidth && height == mHeight && width >= 0 && height >= 0) return true;
  // Released before the checks below, so a refused or failed resize leaves 0 x 0, not the old
  // picture.
  ReleasePixels();
  if (width < 0 || height < 0) return false;
  if (width == 0 || height == 0) return true;
  // Widened before multiplying: 65536 x 65536 would overflow an int.
  if (static_cast<long long>(width) * height > lice_detail::kMaxBitmapPixels) return false;
  if (mDC == nullptr) mDC = CreateCompatibleDC(nullptr);
  if (mDC == nullptr) return false;

  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // negative: rows top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;  // rows of 32-bit pixels need no padding
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(mDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap == nullptr || bits == nullptr)
  {
    if (bitmap != nullptr) DeleteObject(bitmap);
    return false;
  }
  mBitmap = bitmap;
  mPreviousBitmap = SelectObject(mDC, bitmap);
  mBits = static_cast<LICE_pixel*>(bits);
  mWidth = width;
  mHeight = height;
  std::memset(mBits, 0, static_cast<size_t>(width) * height * sizeof(LICE_pixel));
  return true;
}

#else

void LICE_SysBitmap::ReleasePixels()
{
  delete[] mBits;
  mBits = nullptr;
  mWidth = mHeight = 0;
}

bool LICE_SysBitmap::resize(int width, int height)
{
  if (width == mWidth && height == mHeight && width >= 0 && height >= 0) return true;
  int rowSpan = 0;
  return lice_detail::ReallocatePixels(mBits, mWidth, mHeight, rowSpan, width, height, 1);
}

#endif
