#pragma once

#include "IFx/Graphics/IBlend.h"
#include "IFx/Graphics/IColor.h"
#include "platform/lice/LICE_Pixel.h"

// How the editor's blends and colours reach the drawing kit.

// A blend as the kit takes it: its blit mode word and weight.
struct IKitBlend
{
  int mode;
  float alpha;
};

// [any thread] The kit mode and alpha of `blend`: none given, copy weighted by the source alpha
// (0x10000) at 1.0; Replace plain copy (0); Additive 0x10001; Dodge 0x10002; Normal and any
// other kind 0x10000; each at the blend's alpha. With `filtered` (rotated and scaled blits) the
// kit's bilinear filtering bit (0x100) is added.
IKitBlend KitBlendOf(const IBlend* blend, bool filtered = false);

// [any thread] A colour as one kit pixel (each component taken modulo 256).
constexpr LICE_pixel KitPixelOf(const IColor& c) { return LICE_RGBA(c.R, c.G, c.B, c.A); }
