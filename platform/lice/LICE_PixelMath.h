#pragma once

#include <algorithm>

#include "platform/lice/LICE_Blit.h"
#include "platform/lice/LICE_Pixel.h"

// Per-channel arithmetic shared by the blits, the shapes and the text drawing. Weights run
// 0..256 so that a full weight reproduces the source exactly; the four channels are treated
// alike, wherever the layout puts them.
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

// A caller's alpha (0..1) as a weight 0..256; NaN and anything not above 0 give 0, anything
// from 1 up gives the full weight.
inline int WeightFromAlpha(float alpha)
{
  if (!(alpha > 0.0f)) return 0;
  if (alpha >= 1.0f) return kFullWeight;
  return static_cast<int>(static_cast<double>(alpha) * kFullWeight + 0.5);
}

// The additive channel: d plus s at weight k, saturated at 255.
constexpr int AddChannel(int d, int s, int k) { return std::min(255, d + ((s * k + 128) >> 8)); }

// Colour dodge: brightens d by s; s = 0 leaves d, s = 255 saturates every non-zero d.
constexpr int DodgeChannel(int d, int s, int k)
{
  return MixChannel(d, std::min(255, d * 256 / (256 - s)), k);
}

// d combined with s by operation Op (LICE_BLIT_MODE_ADD, _DODGE, anything else copy) at weight
// k, channel by channel.
template <int Op>
LICE_pixel CombinePixel(LICE_pixel d, LICE_pixel s, int k)
{
  LICE_pixel out = 0;
  for (int shift = 0; shift < 32; shift += 8)
  {
    const int dc = static_cast<int>((d >> shift) & 0xff);
    const int sc = static_cast<int>((s >> shift) & 0xff);
    int v;
    if (Op == LICE_BLIT_MODE_ADD)
      v = AddChannel(dc, sc, k);
    else if (Op == LICE_BLIT_MODE_DODGE)
      v = DodgeChannel(dc, sc, k);
    else
      v = MixChannel(dc, sc, k);
    out |= static_cast<LICE_pixel>(v) << shift;
  }
  return out;
}

// One pixel drawn as a mode word says (the blit arithmetic of LICE_Blit.h): s onto d at the
// caller's weight (0..256), scaled by s's alpha with LICE_BLIT_USE_ALPHA.
inline LICE_pixel BlendPixel(LICE_pixel d, LICE_pixel s, int weight, int mode)
{
  const int k = (mode & LICE_BLIT_USE_ALPHA) ? ScaleWeight(weight, LICE_GETA(s)) : weight;
  switch (mode & LICE_BLIT_MODE_MASK)
  {
    case LICE_BLIT_MODE_ADD: return CombinePixel<LICE_BLIT_MODE_ADD>(d, s, k);
    case LICE_BLIT_MODE_DODGE: return CombinePixel<LICE_BLIT_MODE_DODGE>(d, s, k);
    default: return CombinePixel<LICE_BLIT_MODE_COPY>(d, s, k);
  }
}
}  // namespace lice_detail
