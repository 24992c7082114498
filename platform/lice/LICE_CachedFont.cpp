#include "platform/lice/LICE_CachedFont.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "platform/lice/LICE_PixelMath.h"

#if !defined(_WIN32)
#include <ft2build.h>
#include FT_FREETYPE_H

namespace
{
// Windows-1252 bytes 0x80..0x9f as Unicode; the other bytes are Latin-1 and map to themselves.
// The five bytes that code page leaves undefined map to themselves as well.
constexpr unsigned short kCp1252High[32] = {
    0x20ac, 0x0081, 0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008d, 0x017d, 0x008f, 0x0090, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022,
    0x2013, 0x2014, 0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0x009d, 0x017e, 0x0178};

unsigned long CodePointFromByte(unsigned char c)
{
  return (c >= 0x80 && c < 0xa0) ? kCp1252High[c - 0x80] : c;
}

// The text's byte count: up to its zero for a negative length, at most `length` otherwise.
int TextBytes(const char* text, int length)
{
  if (length < 0) return static_cast<int>(std::strlen(text));
  const void* zero = std::memchr(text, 0, static_cast<size_t>(length));
  return zero != nullptr ? static_cast<int>(static_cast<const char*>(zero) - text) : length;
}

constexpr int kDefaultCellHeight = 12;  // a zero height asks for the default size
}  // namespace

// FreeType renderer: one library and face per font, so fonts never share FreeType state; a
// font's own mutex serialises its use.
struct LICE_CachedFont::Impl
{
  std::mutex lock;
  LICE_FontHandle font = nullptr;
  bool ownsFont = false;
  LICE_pixel color = 0;

  FT_Library library = nullptr;
  FT_Face face = nullptr;
  FT_Int32 loadFlags = FT_LOAD_DEFAULT;
  FT_Render_Mode renderMode = FT_RENDER_MODE_NORMAL;
  int lineHeight = 0;  // pixels from the top of a line to the top of the next
  int ascent = 0;      // pixels from the top of a line to the baseline
  int advance[256];    // per byte, in whole pixels; -1 until first asked

  void ReleaseFace()
  {
    if (face != nullptr) FT_Done_Face(face);
    if (library != nullptr) FT_Done_FreeType(library);
    face = nullptr;
    library = nullptr;
    lineHeight = ascent = 0;
  }

  void ReleaseFont()
  {
    ReleaseFace();
    if (ownsFont) LICE_DeleteSystemFont(font);
    font = nullptr;
    ownsFont = false;
  }

  // Opens the font's file at its size. Leaves the font empty when that fails.
  void OpenFace()
  {
    std::fill(std::begin(advance), std::end(advance), -1);
    if (font == nullptr || font->file == nullptr) return;
    if (FT_Init_FreeType(&library) != 0)
    {
      library = nullptr;
      return;
    }
    FT_Face opened = nullptr;
    if (FT_New_Face(library, font->file, 0, &opened) != 0)
    {
      ReleaseFace();
      return;
    }
    face = opened;
    if (face->units_per_EM == 0 || face->ascender - face->descender <= 0)
    {
      ReleaseFace();
      return;
    }

    FT_Error error;
    const double ascentShare =
        static_cast<double>(face->ascender) / (face->ascender - face->descender);
    if (font->height < 0)
    {
      // Character height: the em square is that many pixels; the line is what the face gives.
      const long long emPixels = -static_cast<long long>(font->height);
      error = FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(emPixels));
      if (error == 0)
      {
        const FT_Size_Metrics& m = face->size->metrics;
        lineHeight = static_cast<int>((m.ascender - m.descender + 32) >> 6);
        ascent = static_cast<int>((m.ascender + 32) >> 6);
      }
    }
    else
    {
      // Cell height, as a Windows font: ascender plus descender fill exactly that many pixels.
      const int cell = font->height > 0 ? font->height : kDefaultCellHeight;
      FT_Size_RequestRec request = {};
      request.type = FT_SIZE_REQUEST_TYPE_CELL;
      request.height = static_cast<FT_Long>(cell) * 64;
      error = FT_Request_Size(face, &request);
      lineHeight = cell;
      ascent = static_cast<int>(std::lround(cell * ascentShare));
    }
    if (error != 0)
    {
      ReleaseFace();
      return;
    }

    if (font->quality == LICE_FONT_QUALITY_NONANTIALIASED)
    {
      loadFlags = FT_LOAD_TARGET_MONO;
      renderMode = FT_RENDER_MODE_MONO;
    }
    else
    {
      loadFlags = FT_LOAD_TARGET_NORMAL;
      renderMode = FT_RENDER_MODE_NORMAL;
    }
  }

  // Whole-pixel advance of one byte of text (hinted, so already whole pixels).
  int Advance(unsigned char c)
  {
    if (advance[c] < 0)
    {
      int a = 0;
      if (FT_Load_Char(face, CodePointFromByte(c), loadFlags) == 0)
        a = static_cast<int>((face->glyph->advance.x + 32) >> 6);
      advance[c] = std::max(0, a);
    }
    return advance[c];
  }

  int Width(const char* text, int bytes)
  {
    int w = 0;
    for (int i = 0; i < bytes; ++i) w += Advance(static_cast<unsigned char>(text[i]));
    return w;
  }

  // Blends one rendered glyph whose top-left pixel lands at (x, y), inside `clip`.
  void DrawGlyph(LICE_IBitmap* dest, const IRECT& clip, int x, int y, int alphaWeight)
  {
    const FT_Bitmap& g = face->glyph->bitmap;
    const bool mono = g.pixel_mode == FT_PIXEL_MODE_MONO;
    if (!mono && g.pixel_mode != FT_PIXEL_MODE_GRAY) return;
    const LICE_pixel ink = color | LICE_RGBA(0, 0, 0, 255);
    LICE_pixel* bits = dest->getBits();
    const int span = dest->getRowSpan();
    const int rows = static_cast<int>(g.rows);
    const int cols = static_cast<int>(g.width);
    const int y0 = std::max(0, clip.top - y), y1 = std::min(rows, clip.bottom - y);
    const int x0 = std::max(0, clip.left - x), x1 = std::min(cols, clip.right - x);
    for (int gy = y0; gy < y1; ++gy)
    {
      const unsigned char* src = g.buffer + static_cast<std::ptrdiff_t>(gy) * g.pitch;
      LICE_pixel* row = bits + static_cast<std::ptrdiff_t>(y + gy) * span + x;
      for (int gx = x0; gx < x1; ++gx)
      {
        const int coverage = mono ? ((src[gx >> 3] >> (7 - (gx & 7))) & 1) * 255 : src[gx];
        if (coverage == 0) continue;
        const int k = lice_detail::ScaleWeight(alphaWeight, coverage);
        row[gx] = lice_detail::MixPixel(row[gx], ink, k);
      }
    }
  }
};

#else

// The Windows build draws text with GDI in the Windows window; this font only keeps its
// handle and colour there and draws and measures nothing.
struct LICE_CachedFont::Impl
{
  std::mutex lock;
  LICE_FontHandle font = nullptr;
  bool ownsFont = false;
  LICE_pixel color = 0;

  void ReleaseFont()
  {
    if (ownsFont) LICE_DeleteSystemFont(font);
    font = nullptr;
    ownsFont = false;
  }
  void OpenFace() {}
};

#endif

LICE_CachedFont::LICE_CachedFont() : mImpl(new Impl) {}

LICE_CachedFont::~LICE_CachedFont()
{
  mImpl->ReleaseFont();
  delete mImpl;
}

void LICE_CachedFont::SetFromSystemFont(LICE_FontHandle font, int flags)
{
  std::lock_guard<std::mutex> guard(mImpl->lock);
  if (font == mImpl->font)
  {
    // The same handle again: only the ownership can change.
    mImpl->ownsFont = mImpl->ownsFont || (flags & LICE_FONT_FLAG_OWNS_HFONT) != 0;
    return;
  }
  mImpl->ReleaseFont();
  mImpl->font = font;
  mImpl->ownsFont = font != nullptr && (flags & LICE_FONT_FLAG_OWNS_HFONT) != 0;
  mImpl->OpenFace();
}

LICE_FontHandle LICE_CachedFont::GetSystemFont() const
{
  std::lock_guard<std::mutex> guard(mImpl->lock);
  return mImpl->font;
}

void LICE_CachedFont::SetTextColor(LICE_pixel color)
{
  std::lock_guard<std::mutex> guard(mImpl->lock);
  mImpl->color = color;
}

LICE_pixel LICE_CachedFont::GetTextColor() const
{
  std::lock_guard<std::mutex> guard(mImpl->lock);
  return mImpl->color;
}

int LICE_CachedFont::DrawText(LICE_IBitmap* dest, const char* text, int length, IRECT* rect,
                              int flags)
{
#if defined(_WIN32)
  (void)dest;
  (void)text;
  (void)length;
  (void)rect;
  (void)flags;
  return 0;
#else
  if (text == nullptr || rect == nullptr) return 0;
  std::lock_guard<std::mutex> guard(mImpl->lock);
  Impl& f = *mImpl;
  if (f.face == nullptr) return 0;
  const int bytes = TextBytes(text, length);
  if (bytes == 0) return 0;

  const int width = f.Width(text, bytes);
  const int height = f.lineHeight;
  if (flags & LICE_DT_CALCRECT)
  {
    rect->right = rect->left + width;
    rect->bottom = rect->top + height;
    return height;
  }
  if (dest == nullptr || dest->getBits() == nullptr) return height;

  // Placement in 64 bits: the rectangle comes from the caller and may be anything.
  const IRECT r = *rect;
  long long x = r.left;
  if (flags & LICE_DT_CENTER)
    x = r.left + (static_cast<long long>(r.right) - r.left - width) / 2;
  else if (flags & LICE_DT_RIGHT)
    x = static_cast<long long>(r.right) - width;
  long long y = r.top;
  if (flags & LICE_DT_SINGLELINE)
  {
    if (flags & LICE_DT_VCENTER)
      y = r.top + (static_cast<long long>(r.bottom) - r.top - height) / 2;
    else if (flags & LICE_DT_BOTTOM)
      y = static_cast<long long>(r.bottom) - height;
  }

  IRECT clip(0, 0, dest->getWidth(), dest->getHeight());
  if (!(flags & LICE_DT_NOCLIP))
    clip = IRECT(std::max(clip.left, r.left), std::max(clip.top, r.top),
                 std::min(clip.right, r.right), std::min(clip.bottom, r.bottom));
  // Text entirely outside the clip (or positions far beyond int range) draws nothing.
  if (clip.left >= clip.right || clip.top >= clip.bottom || x >= clip.right ||
      x + width <= clip.left || y >= clip.bottom || y + height <= clip.top)
    return height;

  const int alphaWeight = (flags & LICE_DT_USEFGALPHA)
                              ? lice_detail::WeightFromByte(LICE_GETA(f.color))
                              : lice_detail::kFullWeight;
  int penX = static_cast<int>(x);
  const int baseline = static_cast<int>(y) + f.ascent;
  for (int i = 0; i < bytes && penX < clip.right; ++i)
  {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const int advance = f.Advance(c);
    if (penX + advance + f.lineHeight > clip.left &&
        FT_Load_Char(f.face, CodePointFromByte(c), f.loadFlags) == 0 &&
        FT_Render_Glyph(f.face->glyph, f.renderMode) == 0)
    {
      f.DrawGlyph(dest, clip, penX + f.face->glyph->bitmap_left,
                  baseline - f.face->glyph->bitmap_top, alphaWeight);
    }
    penX += advance;
  }
  return height;
#endif
}
