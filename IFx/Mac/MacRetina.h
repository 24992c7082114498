#pragma once

// Pixel doubling for high-density (Retina) displays. The macOS editor draws in points at scale
// 1.0; on a display with two device pixels per point every back-buffer pixel becomes a 2 x 2
// block, so the image stays sharp instead of being smoothed by the system. The doubled image
// lives in a reused buffer; its rows are padded to a multiple of 4 pixels and it starts on a
// 32-byte boundary, so the copy runs on whole vector stores.

#include <cstddef>
#include <cstdint>

// A context whose 1 x 1 point converts to more than this many device pixels is high-density; a
// factor of exactly 1.9 (or less, or not a number) is a normal display.
constexpr double kMacHighDensityThreshold = 1.9;
// The doubled image starts on this boundary.
constexpr size_t kMacDoubledAlignment = 32;

// [any thread]
bool MacIsHighDensity(double deviceWidthOfOnePoint);

// [any thread] Pixels per doubled row: 2 x width rounded up to a multiple of 4
// ((2w + 3) with the two low bits cleared); 0 for a width below 1.
int32_t MacDoubledRowPixels(int32_t width);

// [any thread] Bytes the doubled-image buffer needs: height x rowPixels x 8 (two rows of 4-byte
// pixels per source row) plus the alignment slack; 0 when that exceeds what an int32 byte count
// (the editor's buffers) can hold, or for a height or row below 1.
int32_t MacDoubledBufferBytes(int32_t height, int32_t rowPixels);

// [any thread] The first 32-byte boundary at or after p.
uint32_t* MacAlignDoubled(void* p);

// [UI thread] Writes every source pixel (x, y) of the width x height image (rows srcSpan pixels
// apart) to the four pixels (2x, 2y), (2x + 1, 2y), (2x, 2y + 1), (2x + 1, 2y + 1) of dst, whose
// rows lie dstSpan pixels apart. Pad pixels at the end of a doubled row are not written.
void MacDoublePixels(const uint32_t* src, int32_t srcSpan, int32_t width, int32_t height,
                     uint32_t* dst, int32_t dstSpan);
