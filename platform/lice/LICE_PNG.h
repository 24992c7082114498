#pragma once

#include <cstddef>

#include "platform/lice/LICE_IBitmap.h"

// PNG decoding through libpng into a new LICE_MemBitmap (rows aligned to 4 pixels, the kit's
// pixel layout, alpha not premultiplied). Every colour type and bit depth is accepted: palette
// and grey images are expanded to RGB, 16-bit channels reduced to 8 bits, a missing alpha
// channel becomes opaque, transparency chunks become alpha, interlaced images are assembled.
//
// The image size is checked before anything is allocated for it: images wider or higher than
// LICE_PNG_MAX_SIDE pixels or with more than LICE_PNG_MAX_PIXELS pixels are refused.
// Ancillary chunks are limited too, so a hostile file cannot make the decoder allocate much.
constexpr int LICE_PNG_MAX_SIDE = 32767;
constexpr long long LICE_PNG_MAX_PIXELS = 1LL << 26;  // 256 MB of pixels

// [UI thread] Or the creating thread. The image in the PNG file at `path`, as a new bitmap that
// the caller owns and deletes through LICE_IBitmap; null when the file is missing, unreadable,
// not a PNG, truncated, damaged or too large. Never throws.
LICE_IBitmap* LICE_LoadPNG(const char* path);

// [any thread] The PNG image in the `size` bytes at `data`, decoded as LICE_LoadPNG does; null for
// data that is not a complete, sound PNG. The data is only read.
LICE_IBitmap* LICE_LoadPNGFromMemory(const void* data, size_t size);

#if defined(_WIN32)
// [any thread] The resource of type "PNG" with the numeric id `id` in the module `module` (an
// HMODULE; null means the process's executable), decoded as above; null when the module has no
// such resource or it does not decode.
LICE_IBitmap* LICE_LoadPNGFromResource(void* module, int id);
#endif
