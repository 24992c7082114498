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

// 8-byte aligned: a control keeps its blend as an atomic (IControl::mBlend), which is then one
// lock-free load or store with every compiler (clang with GCC's library calls out to libatomic
// for a 4-aligned 8-byte struct).
struct alignas(8) IBlend
{
  IBlendKind kind = kBlendNormal;
  float alpha = 1.0f;  // 1.0 opaque; hidden controls carry 0.0, greyed ones 0.25

  constexpr IBlend() = default;
  constexpr IBlend(IBlendKind k, float a) : kind(k), alpha(a) {}
};

static_assert(sizeof(IBlend) == 8 && alignof(IBlend) == 8, "one 8-byte word");
