/*
 * Sizes, aligns and fills a 2 x 2 enlarged image; the padded row length goes into the byte count
 * and can serve as the copy's destination span.
 */
#include "IFx/Mac/MacRetina.h"

#include <cstdint>

bool MacIsHighDensity(double deviceWidthOfOnePoint)
{
  return deviceWidthOfOnePoint > kMacHighDensityThreshold;
}

int32_t MacDoubledRowPixels(int32_t width)
{
  // The upper bound keeps 2 * width + 3 within int32.
  if (width < 1 || width > (INT32_MAX - 3) / 2) return 0;
  constexpr int32_t kRowMultipleMask = ~3;
  // Width 5 gives 13, masked to 12: 10 pixels and 2 of padding.
  return (2 * width + 3) & kRowMultipleMask;
}

int32_t MacDoubledBufferBytes(int32_t height, int32_t rowPixels)
{
  if (height < 1 || rowPixels < 1) return 0;
  constexpr int64_t kBytesPerSourceRowPixel = 8;  // two doubled rows of 4-byte pixels
  // The added 32 bytes cover the up to 31 that MacAlignDoubled skips.
  const int64_t bytes = static_cast<int64_t>(height) * rowPixels * kBytesPerSourceRowPixel +
                        static_cast<int64_t>(kMacDoubledAlignment);
  return bytes > INT32_MAX ? 0 : static_cast<int32_t>(bytes);
}

uint32_t* MacAlignDoubled(void* p)
{
  const auto address = reinterpret_cast<uintptr_t>(p);
  // Rounds up: address 33 becomes 64, while 32 stays 32.
  const uintptr_t aligned = (address + (kMacDoubledAlignment - 1)) & ~(kMacDoubledAlignment - 1);
  return reinterpret_cast<uint32_t*>(aligned);
}

void MacDoublePixels(const uint32_t* src, int32_t srcSpan, int32_t width, int32_t height,
                     uint32_t* dst, int32_t dstSpan)
{
  if (!src || !dst) return;
  for (int32_t y = 0; y < height; ++y)
  {
    const uint32_t* in = src + static_cast<ptrdiff_t>(y) * srcSpan;
    uint32_t* top = dst + static_cast<ptrdiff_t>(2 * y) * dstSpan;
    uint32_t* bottom = top + dstSpan;
    for (int32_t x = 0; x < width; ++x)
    {
      const uint32_t p = in[x];
      top[2 * x] = top[2 * x + 1] = p;
      bottom[2 * x] = bottom[2 * x + 1] = p;
    }
  }
}
