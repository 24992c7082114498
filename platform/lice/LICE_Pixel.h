#pragma once

#include <cstdint>

// One pixel of the drawing kit: a 32-bit word holding alpha, red, green and blue, 8 bits each,
// not premultiplied.
//
// Two layouts exist, one per shipped platform:
//   Windows (and the native build): the word A << 24 | R << 16 | G << 8 | B, as GDI DIB sections
//     and cairo's RGB24/ARGB32 surfaces read it (bytes B, G, R, A in memory on little-endian).
//   macOS: the bytes A, R, G, B in memory, that is A | R << 8 | G << 16 | B << 24 read as a
//     little-endian word, as CoreGraphics reads an image described with alpha first.
// LICE_MACOS_CONVENTIONS selects the macOS layout (and the macOS text flag values, see
// LICE_CachedFont.h); it follows the framework's IFX_TARGET_MACOS switch or the compiler.
// Code that builds or reads pixels goes through LICE_RGBA and LICE_GET* only.

#if !defined(LICE_MACOS_CONVENTIONS)
#if defined(__APPLE__) || (defined(IFX_TARGET_MACOS) && IFX_TARGET_MACOS)
#define LICE_MACOS_CONVENTIONS 1
#else
#define LICE_MACOS_CONVENTIONS 0
#endif
#endif

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "The drawing kit's pixel layouts are defined for little-endian processors only"
#endif

typedef uint32_t LICE_pixel;

// Bit position of each channel inside the word.
#if LICE_MACOS_CONVENTIONS
constexpr int LICE_PIXEL_A_SHIFT = 0;
constexpr int LICE_PIXEL_R_SHIFT = 8;
constexpr int LICE_PIXEL_G_SHIFT = 16;
constexpr int LICE_PIXEL_B_SHIFT = 24;
#else
constexpr int LICE_PIXEL_A_SHIFT = 24;
constexpr int LICE_PIXEL_R_SHIFT = 16;
constexpr int LICE_PIXEL_G_SHIFT = 8;
constexpr int LICE_PIXEL_B_SHIFT = 0;
#endif

// [any thread] Each component is taken modulo 256.
constexpr LICE_pixel LICE_RGBA(int r, int g, int b, int a)
{
  return (static_cast<LICE_pixel>(r & 0xff) << LICE_PIXEL_R_SHIFT) |
         (static_cast<LICE_pixel>(g & 0xff) << LICE_PIXEL_G_SHIFT) |
         (static_cast<LICE_pixel>(b & 0xff) << LICE_PIXEL_B_SHIFT) |
         (static_cast<LICE_pixel>(a & 0xff) << LICE_PIXEL_A_SHIFT);
}

constexpr int LICE_GETR(LICE_pixel p) { return static_cast<int>((p >> LICE_PIXEL_R_SHIFT) & 0xff); }
constexpr int LICE_GETG(LICE_pixel p) { return static_cast<int>((p >> LICE_PIXEL_G_SHIFT) & 0xff); }
constexpr int LICE_GETB(LICE_pixel p) { return static_cast<int>((p >> LICE_PIXEL_B_SHIFT) & 0xff); }
constexpr int LICE_GETA(LICE_pixel p) { return static_cast<int>((p >> LICE_PIXEL_A_SHIFT) & 0xff); }

#if LICE_MACOS_CONVENTIONS
static_assert(LICE_RGBA(0x11, 0x22, 0x33, 0x44) == 0x33221144u, "macOS layout: bytes A, R, G, B");
#else
static_assert(LICE_RGBA(0x11, 0x22, 0x33, 0x44) == 0x44112233u,
              "Windows layout: A<<24|R<<16|G<<8|B");
#endif
