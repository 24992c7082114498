#pragma once

#include <cstdint>

// How a control's bitmaps are drawn into the back buffer (kit modes in IGraphics::BlitBitmap).
enum IBlendKind : int32_t
{
  kBlendNormal = 0,    // weighted by source alpha times the blend alpha
  kBlendReplace = 1,   // plain copy
  kBlendAdditive = 2,  // added, weighted like Normal
  kBlendDodge = 3,     // colour dodge, weighted like Normal
};

struct IBlend
{
  IBlendKind kind = kBlendNormal;
  float alpha = 1.0f;  // 1.0 opaque; hidden controls carry 0.0, greyed ones 0.25

  constexpr IBlend() = default;
  constexpr IBlend(IBlendKind k, float a) : kind(k), alpha(a) {}
};
