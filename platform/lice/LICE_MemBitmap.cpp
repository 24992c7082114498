/*
 * Allocates, resizes and frees heap pixel blocks; construction takes the same path as a later
 * resize, so a refused size yields an empty bitmap, not an exception.
 */
#include "platform/lice/LICE_MemBitmap.h"

#include <cstddef>
#include <new>

#include "platform/lice/LICE_BitmapStorage.h"

namespace lice_detail {
bool ReallocatePixels(LICE_pixel*& bits, int& width, int& height, int& rowSpan, int newWidth,
                      int newHeight, int rowAlignment)
{
  // Freed and zeroed before the size checks, so every failure return leaves a consistent empty
  // bitmap, with the old pixels gone.
  delete[] bits;
  bits = nullptr;
  width = height = rowSpan = 0;
  if (newWidth < 0 || newHeight < 0) return false;
  if (newWidth == 0 || newHeight == 0) return true;

  const long long align = rowAlignment > 1 ? rowAlignment : 1;
  // Rounds up to whole alignment units: width 5 with alignment 4 gives (5 + 3) / 4 * 4 = 8.
  const long long span = (static_cast<long long>(newWidth) + align - 1) / align * align;
  if (span > kMaxBitmapPixels || span * newHeight > kMaxBitmapPixels) return false;

  bits = new (std::nothrow) LICE_pixel[static_cast<std::size_t>(span * newHeight)]();
  if (bits == nullptr) return false;
  width = newWidth;
  height = newHeight;
  rowSpan = static_cast<int>(span);
  return true;
}
}  // namespace lice_detail

LICE_MemBitmap::LICE_MemBitmap(int width, int height, int rowAlignment)
  : mRowAlignment(rowAlignment > 1 ? rowAlignment : 1)
{
  resize(width, height);
}

LICE_MemBitmap::~LICE_MemBitmap() { delete[] mBits; }

bool LICE_MemBitmap::resize(int width, int height)
{
  // An unchanged size keeps the block and its old pixels; nothing is cleared.
  if (width == mWidth && height == mHeight && width >= 0 && height >= 0) return true;
  return lice_detail::ReallocatePixels(mBits, mWidth, mHeight, mRowSpan, width, height,
                                       mRowAlignment);
}
