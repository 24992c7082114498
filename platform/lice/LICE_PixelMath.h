#pragma once

#include "platform/lice/LICE_Pixel.h"

// Per-channel arithmetic shared by the blits and the text drawing. Weights run 0..256 so that
// a full weight reproduces the source exactly; the four channels are treated alike, wherever
// the layout puts them.
namespace lice_detail {
constexpr int kFullWeight = 256;

// A coverage or alpha byte 0..255 as a weight 0..256 (255 -> 256, 0 -> 0).
constexpr int WeightFromByte(int v) { return v + (v >> 7); }

// Weight w scaled by the byte v (0..255), rounded.
constexpr int ScaleWeight(int w, int v) { return (w * WeightFromByte(v) + 128) >> 8; }

// d moved toward t by k/256, rounded; k = 0 gives d, k = 256 gives t.
constexpr int MixChannel(int d, int t, int k) { return (d * (kFullWeight - k) + t * k + 128) >> 8; }

// Every channel of d moved toward t by k/256.
inline LICE_pixel MixPixel(LICE_pixel d, LICE_pixel t, int k)
{
  LICE_pixel out = 0;
  for (int shift = 0; shift < 32; shift += 8)
  {
    const int v =
        MixChannel(static_cast<int>((d >> shift) & 0xff), static_cast<int>((t >> shift) & 0xff), k);
    out |= static_cast<LICE_pixel>(v) << shift;
  }
  return out;
}
}  // namespace lice_detail
