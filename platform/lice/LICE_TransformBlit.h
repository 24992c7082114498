#pragma once

#include "platform/lice/LICE_IBitmap.h"

// Blits that scale or rotate the source. (Built into the macOS kit, whose editor has these
// primitives.)
//
// The mode word is LICE_Blit's (copy, add or dodge, optionally weighted by the source alpha)
// plus LICE_BLIT_FILTER_BILINEAR: each destination pixel then takes the source colour at its
// exact position, interpolated from the four nearest source pixels (all four channels, alpha
// included); without it, the nearest source pixel. At a scale of 1 and no rotation both give an
// exact copy.
//
// Only source pixels of the allowed area are ever read, and a destination pixel whose position
// falls outside that area is left as it is (interpolation takes the nearest pixels inside the
// area at its edges). The destination area is clipped to the destination bitmap, so huge sizes
// or positions cost no more than the bitmap's own area. Non-finite or non-positive sizes and
// non-finite positions or angles draw nothing.
//
// [UI thread]

constexpr int LICE_BLIT_FILTER_BILINEAR = 0x100;

// The source area (srcX, srcY, srcW, srcH), in source pixels, stretched over the destination
// area (destX, destY, destW, destH). The allowed area is the source area (whole pixels it
// touches) within the source bitmap.
void LICE_ScaledBlit(LICE_IBitmap* dest, LICE_IBitmap* src, int destX, int destY, int destW,
                     int destH, float srcX, float srcY, float srcW, float srcH, float alpha,
                     int mode);

// The source area stretched over the destination area as LICE_ScaledBlit does, turned by
// `angle` radians clockwise about the rotation centre: the middle of each area moved by
// (centreOffsetX, centreOffsetY) destination pixels (scaled for the source). Pixel centres lie
// on whole coordinates, so an area of odd size turns about its middle pixel when moved by -0.5.
// With clipToSourceRect the allowed area is the source area within the source bitmap, otherwise
// the whole source bitmap.
void LICE_RotatedBlit(LICE_IBitmap* dest, LICE_IBitmap* src, int destX, int destY, int destW,
                      int destH, float srcX, float srcY, float srcW, float srcH, float angle,
                      bool clipToSourceRect, float alpha, int mode, float centreOffsetX,
                      float centreOffsetY);
