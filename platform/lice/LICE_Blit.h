#pragma once

#include "platform/lice/LICE_IBitmap.h"

// Bitmap-to-bitmap operations of the kit.
//
// Blit mode word: the low byte chooses the operation, bit 0x10000 weights it by the source
// pixel's alpha. The editor uses exactly these four words:
//   0x00000  copy:   dest = src (an exact word copy at alpha 1)
//   0x10000  copy weighted by source alpha times `alpha`
//   0x10001  additive, weighted the same way: dest + src, saturated at 255
//   0x10002  dodge, weighted the same way: dest * 256 / (256 - src), saturated at 255
// Any other low byte acts as copy; other bits are ignored.
constexpr int LICE_BLIT_MODE_COPY = 0;
constexpr int LICE_BLIT_MODE_ADD = 1;
constexpr int LICE_BLIT_MODE_DODGE = 2;
constexpr int LICE_BLIT_MODE_MASK = 0xff;
constexpr int LICE_BLIT_USE_ALPHA = 0x10000;

// [UI thread] Draws the width x height area of `src` that starts at (srcX, srcY) into `dest`
// at (destX, destY), with `mode` and the weight `alpha` (0..1; larger values act as 1, smaller
// or NaN as 0).
//
// The area is always clipped to both bitmaps' bounds, whatever the caller passes: negative
// positions, areas beyond either bitmap and huge sizes draw only the overlapping part, and a
// zero or negative width or height, a null bitmap or one without pixels draws nothing. Source
// and destination may be the same bitmap, also with overlapping areas (it acts as if the
// source were read first).
//
// Arithmetic, per channel (alpha included), with d the destination and s the source channel:
//   weight k in 0..256: a = round(alpha * 256); with LICE_BLIT_USE_ALPHA
//     k = (a * (sA + (sA >> 7)) + 128) >> 8, where sA is the source alpha; else k = a.
//   copy:   (d * (256 - k) + s * k + 128) >> 8        (k = 256 gives s exactly)
//   add:    min(255, d + ((s * k + 128) >> 8))
//   dodge:  t = min(255, d * 256 / (256 - s)); then (d * (256 - k) + t * k + 128) >> 8
void LICE_Blit(LICE_IBitmap* dest, LICE_IBitmap* src, int destX, int destY, int srcX, int srcY,
               int width, int height, float alpha, int mode);

// [UI thread] Makes `dest` an exact copy of `src`, size included. When `dest` cannot take that
// size it is left 0 x 0. Null bitmaps or dest == src change nothing.
void LICE_Copy(LICE_IBitmap* dest, LICE_IBitmap* src);

// [UI thread] Sets every pixel of `dest` to `color` (the editor clears with 0). Null: nothing.
void LICE_Clear(LICE_IBitmap* dest, LICE_pixel color);
