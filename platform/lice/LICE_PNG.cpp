#include "platform/lice/LICE_PNG.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

#include "platform/lice/LICE_MemBitmap.h"

namespace {
constexpr int kSignatureBytes = 8;
// Ancillary chunks (text, ICC profiles...) are never needed; cap what libpng may keep of them
// so that a compressed text bomb cannot make it allocate much.
constexpr png_alloc_size_t kMaxChunkBytes = 8u << 20;
constexpr png_uint_32 kMaxCachedChunks = 1000;

// libpng reports errors here; it must not return, so jump back to the decode function.
// Nothing is printed: the kit keeps no log.
[[noreturn]] void OnPngError(png_structp png, png_const_charp) { std::longjmp(png_jmpbuf(png), 1); }
void OnPngWarning(png_structp, png_const_charp) {}

void ReadFromFile(png_structp png, png_bytep out, size_t count)
{
  std::FILE* file = static_cast<std::FILE*>(png_get_io_ptr(png));
  if (std::fread(out, 1, count, file) != count) png_error(png, "file truncated");
}

// A block of memory read front to back.
struct MemoryReader
{
  const png_byte* data = nullptr;
  size_t size = 0;
  size_t position = 0;
};

void ReadFromMemory(png_structp png, png_bytep out, size_t count)
{
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (count > reader->size - reader->position) png_error(png, "data truncated");
  std::memcpy(out, reader->data + reader->position, count);
  reader->position += count;
}

// What the decode owns, kept outside the function that calls setjmp so that a jump back
// loses nothing: only plain pointers, freed by the caller whatever happened.
struct DecodeState
{
  LICE_MemBitmap* bitmap = nullptr;
  png_bytep* rows = nullptr;
};

// Asks libpng for 8-bit pixels in the kit's layout, four bytes each.
void RequestKitLayout(png_structp png, png_infop info, int colorType, int bitDepth)
{
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (bitDepth == 16) png_set_strip_16(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
    png_set_gray_to_rgb(png);
#if LICE_MACOS_CONVENTIONS
  // Bytes A, R, G, B.
  png_set_swap_alpha(png);
  png_set_filler(png, 0xff, PNG_FILLER_BEFORE);
#else
  // The word A<<24|R<<16|G<<8|B: bytes B, G, R, A on a little-endian processor.
  png_set_bgr(png);
  png_set_filler(png, 0xff, PNG_FILLER_AFTER);
#endif
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
}

// Decodes the image after the signature. Returns true with state.bitmap filled.
bool Decode(png_structp png, png_infop info, DecodeState& state)
{
  if (setjmp(png_jmpbuf(png))) return false;

  // Refused by libpng while reading the header, before any row memory exists.
  png_set_user_limits(png, LICE_PNG_MAX_SIDE, LICE_PNG_MAX_SIDE);
  png_set_chunk_malloc_max(png, kMaxChunkBytes);
  png_set_chunk_cache_max(png, kMaxCachedChunks);
  png_set_sig_bytes(png, kSignatureBytes);
  png_read_info(png, info);

  png_uint_32 width = 0, height = 0;
  int bitDepth = 0, colorType = 0;
  png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
  if (width == 0 || height == 0 || width > LICE_PNG_MAX_SIDE || height > LICE_PNG_MAX_SIDE ||
      static_cast<long long>(width) * height > LICE_PNG_MAX_PIXELS)
    return false;

  RequestKitLayout(png, info, colorType, bitDepth);
  if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * sizeof(LICE_pixel)) return false;

  state.bitmap =
      new (std::nothrow) LICE_MemBitmap(static_cast<int>(width), static_cast<int>(height), 4);
  if (state.bitmap == nullptr || state.bitmap->getBits() == nullptr) return false;
  state.rows = new (std::nothrow) png_bytep[height];
  if (state.rows == nullptr) return false;
  for (png_uint_32 y = 0; y < height; ++y)
    state.rows[y] = reinterpret_cast<png_bytep>(
        state.bitmap->getBits() + static_cast<size_t>(y) * state.bitmap->getRowSpan());

  // The rows are all that is needed: what follows the image data is not read.
  png_read_image(png, state.rows);
  return true;
}

// Decodes a PNG whose signature has been read and checked, pulling its bytes through `read`.
LICE_IBitmap* DecodeFrom(png_rw_ptr read, void* source)
{
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  DecodeState state;
  bool ok = false;
  if (info != nullptr)
  {
    png_set_read_fn(png, source, read);
    ok = Decode(png, info, state);
  }
  png_destroy_read_struct(png != nullptr ? &png : nullptr, info != nullptr ? &info : nullptr,
                          nullptr);

  delete[] state.rows;
  if (!ok)
  {
    delete state.bitmap;
    return nullptr;
  }
  return state.bitmap;
}
}  // namespace

LICE_IBitmap* LICE_LoadPNG(const char* path)
{
  if (path == nullptr || path[0] == '\0') return nullptr;
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return nullptr;

  png_byte signature[kSignatureBytes];
  LICE_IBitmap* bitmap = nullptr;
  if (std::fread(signature, 1, kSignatureBytes, file) == kSignatureBytes &&
      png_sig_cmp(signature, 0, kSignatureBytes) == 0)
    bitmap = DecodeFrom(ReadFromFile, file);
  std::fclose(file);
  return bitmap;
}

LICE_IBitmap* LICE_LoadPNGFromMemory(const void* data, size_t size)
{
  if (data == nullptr || size < static_cast<size_t>(kSignatureBytes)) return nullptr;
  MemoryReader reader{static_cast<const png_byte*>(data), size, 0};
  if (png_sig_cmp(reader.data, 0, kSignatureBytes) != 0) return nullptr;
  reader.position = kSignatureBytes;
  return DecodeFrom(ReadFromMemory, &reader);
}

#if defined(_WIN32)
LICE_IBitmap* LICE_LoadPNGFromResource(void* module, int id)
{
  HMODULE instance = static_cast<HMODULE>(module);
  HRSRC resource = FindResourceA(instance, MAKEINTRESOURCEA(id), "PNG");
  if (resource == nullptr) return nullptr;
  HGLOBAL loaded = LoadResource(instance, resource);
  const DWORD size = SizeofResource(instance, resource);
  const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
  // Resource memory belongs to the module image: nothing to unlock or free.
  return LICE_LoadPNGFromMemory(data, size);
}
#endif
