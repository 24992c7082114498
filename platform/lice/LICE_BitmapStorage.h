#pragma once

#include "platform/lice/LICE_Pixel.h"

namespace lice_detail {
// Largest bitmap the kit allocates, in pixels including row padding (1 GB of pixels). Sizes
// beyond it, negative sizes and failed allocations leave a bitmap 0 x 0.
constexpr long long kMaxBitmapPixels = 1LL << 28;

// Reallocates `bits` for width x height pixels with rows padded to `rowAlignment` pixels,
// all 0; on failure frees it and sets every size to 0. Returns true on success (a 0 x 0 size
// succeeds with no pixels).
bool ReallocatePixels(LICE_pixel*& bits, int& width, int& height, int& rowSpan, int newWidth,
                      int newHeight, int rowAlignment);
}  // namespace lice_detail
