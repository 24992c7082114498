#include "platform/lice/LICE_CachedFont.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "platform/lice/LICE_PixelMath.h"

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <ft2build.h>
#include FT_FREETYPE_H
#endif

namespace {
// The text's byte count: up to its zero for a negative length, at most `length` otherwise.
int TextBytes(const char* text, int length)
{
  if (length < 0) return static_cast<int>(std::strlen(text));
  const void* zero = std::memchr(text, 0, static_cast<size_t>(length));
  return zero != nullptr ? static_cast<int>(static_cast<const char*>(zero) - text) : length;
}

// Where a line of text lands in `r` by the flags, in 64 bits: the rectangle comes from the
// caller and may be anything. Left or top unless told otherwise; the vertical flags count
// only for a single line.
void PlaceText(const IRECT& r, int flags, int width, int height, long long& x, long long& y)
{
  x = r.left;
  if (flags & LICE_DT_CENTER)
    x = r.left + (static_cast<long long>(r.right) - r.left - width) / 2;
  else if (flags & LICE_DT_RIGHT)
    x = static_cast<long long>(r.right) - width;
  y = r.top;
  if (flags & LICE_DT_SINGLELINE)
  {
    if (flags & LICE_DT_VCENTER)
      y = r.top + (static_cast<long long>(r.bottom) - r.top - height) / 2;
    else if (flags & LICE_DT_BOTTOM)
      y = static_cast<long long>(r.bottom) - height;
  }
}

// The area text may be drawn in: the bitmap, and the rectangle too unless LICE_DT_NOCLIP.
IRECT TextClip(const LICE_IBitmap& dest, const IRECT& r, int flags)
{
  IRECT clip(0, 0, dest.getWidth(), dest.getHeight());
  if (!(flags & LICE_DT_NOCLIP))
    clip = IRECT(std::max(clip.left, r.left), std::max(clip.top, r.top),
                 std::min(clip.right, r.right), std::min(clip.bottom, r.bottom));
  return clip;
}

// Whether text at (x, y) of that size misses the clip (or lies far beyond int range).
bool OutsideClip(const IRECT& clip, long long x, long long y, int width, int height)
{
  return clip.left >= clip.right || clip.top >= clip.bottom || x >= clip.right ||
         x + width <= clip.left || y >= clip.bottom || y + height <= clip.top;
}
}  // namespace

#if !defined(_WIN32)
namespace {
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

  bool Empty() const { return face == nullptr; }

  void Measure(const char* text, int bytes, int& width, int& height)
  {
    width = Width(text, bytes);
    height = lineHeight;
  }

  // Draws the text with its top-left corner at (x, y), glyph by glyph, inside `clip`.
  void Draw(LICE_IBitmap* dest, const IRECT& clip, const char* text, int bytes, long long x,
            long long y, int /*width*/, int /*height*/, int alphaWeight)
  {
    int penX = static_cast<int>(x);
    const int baseline = static_cast<int>(y) + ascent;
    for (int i = 0; i < bytes && penX < clip.right; ++i)
    {
      const unsigned char c = static_cast<unsigned char>(text[i]);
      const int step = Advance(c);
      if (penX + step + lineHeight > clip.left &&
          FT_Load_Char(face, CodePointFromByte(c), loadFlags) == 0 &&
          FT_Render_Glyph(face->glyph, renderMode) == 0)
      {
        DrawGlyph(dest, clip, penX + face->glyph->bitmap_left, baseline - face->glyph->bitmap_top,
                  alphaWeight);
      }
      penX += step;
    }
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

// <windows.h> maps DrawText to DrawTextA/W; the method defined below keeps its own name.
#undef DrawText

namespace {
// Room around the text's extent that is rendered too, for glyphs reaching past their advance
// (italics, overhangs): the line height on every side.
constexpr long long kOverhangLines = 1;

// GDI text flags for one line read literally: no '&' prefixes, no tab expansion.
constexpr UINT kGdiLineFlags = DT_SINGLELINE | DT_NOPREFIX | DT_LEFT | DT_TOP;
}  // namespace

// GDI renderer: each font has its own memory device context with the font selected, so fonts
// never share GDI state; a font's own mutex serialises its use. Text is rendered white on black
// into a temporary top-down 32-bit DIB section, and its grey level is used as coverage to blend
// the text colour into the kit bitmap, the way the native renderer blends its glyphs.
struct LICE_CachedFont::Impl
{
  std::mutex lock;
  LICE_FontHandle font = nullptr;
  bool ownsFont = false;
  LICE_pixel color = 0;

  HDC dc = nullptr;
  HFONT drawFont = nullptr;  // our own adjusted copy of the font (OpenFace), or null
  HGDIOBJ initialFont = nullptr;

  void ReleaseFace()
  {
    if (dc != nullptr)
    {
      SelectObject(dc, initialFont);
      DeleteDC(dc);
    }
    if (drawFont != nullptr) DeleteObject(drawFont);
    dc = nullptr;
    drawFont = nullptr;
    initialFont = nullptr;
  }

  void ReleaseFont()
  {
    ReleaseFace();
    if (ownsFont) LICE_DeleteSystemFont(font);
    font = nullptr;
    ownsFont = false;
  }

  // Selects the font into a memory device context. Fonts that ask for no particular quality
  // (or for ClearType, whose colour fringes are no coverage) are drawn with grey antialiasing,
  // and rotated fonts unrotated (the text is placed as one horizontal line, as natively),
  // through a copy of the font; other fonts are drawn as they are. Leaves the font empty when
  // the handle is no font or GDI fails.
  void OpenFace()
  {
    if (font == nullptr) return;
    const HFONT handle = reinterpret_cast<HFONT>(font);
    LOGFONTA logical;
    if (GetObjectA(handle, sizeof(logical), &logical) != static_cast<int>(sizeof(logical))) return;
    const bool keepsQuality =
        logical.lfQuality == NONANTIALIASED_QUALITY || logical.lfQuality == ANTIALIASED_QUALITY;
    if (!keepsQuality || logical.lfEscapement != 0 || logical.lfOrientation != 0)
    {
      if (!keepsQuality) logical.lfQuality = ANTIALIASED_QUALITY;
      logical.lfEscapement = 0;
      logical.lfOrientation = 0;
      drawFont = CreateFontIndirectA(&logical);
      if (drawFont == nullptr) return;
    }
    dc = CreateCompatibleDC(nullptr);
    if (dc == nullptr)
    {
      ReleaseFace();
      return;
    }
    initialFont = SelectObject(dc, drawFont != nullptr ? drawFont : handle);
    ::SetTextColor(dc, RGB(255, 255, 255));
    SetBkMode(dc, TRANSPARENT);
    SetMapMode(dc, MM_TEXT);
  }

  bool Empty() const { return dc == nullptr; }

  // The extent of one line of text, as GDI lays it out.
  void Measure(const char* text, int bytes, int& width, int& height)
  {
    RECT extent = {0, 0, 0, 0};
    ::DrawTextA(dc, text, bytes, &extent, kGdiLineFlags | DT_CALCRECT);
    width = std::max(0L, extent.right - extent.left);
    height = std::max(0L, extent.bottom - extent.top);
  }

  // Renders the text with its extent's top-left at (x, y) and blends it into `dest` inside
  // `clip`; only the part of the clip near the text is rendered.
  void Draw(LICE_IBitmap* dest, const IRECT& clip, const char* text, int bytes, long long x,
            long long y, int width, int height, int alphaWeight)
  {
    const long long margin = kOverhangLines * height;
    const int left = static_cast<int>(std::max<long long>(clip.left, x - margin));
    const int top = static_cast<int>(std::max<long long>(clip.top, y - margin));
    const int right = static_cast<int>(std::min<long long>(clip.right, x + width + margin));
    const int bottom = static_cast<int>(std::min<long long>(clip.bottom, y + height + margin));
    if (left >= right || top >= bottom) return;
    const int w = right - left, h = bottom - top;

    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP canvas = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (canvas == nullptr || bits == nullptr)
    {
      if (canvas != nullptr) DeleteObject(canvas);
      return;
    }
    const HGDIOBJ previous = SelectObject(dc, canvas);
    std::memset(bits, 0, static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    // Offsets from the canvas are small: the text overlaps the canvas, which is within margin.
    RECT at;
    at.left = static_cast<LONG>(x - left);
    at.top = static_cast<LONG>(y - top);
    at.right = at.left + width;
    at.bottom = at.top + height;
    ::DrawTextA(dc, text, bytes, &at, kGdiLineFlags | DT_NOCLIP);
    GdiFlush();

    const LICE_pixel ink = color | LICE_RGBA(0, 0, 0, 255);
    LICE_pixel* destBits = dest->getBits();
    const int span = dest->getRowSpan();
    const auto* grey = static_cast<const unsigned int*>(bits);
    for (int row = 0; row < h; ++row)
    {
      const unsigned int* src = grey + static_cast<std::ptrdiff_t>(row) * w;
      LICE_pixel* out = destBits + static_cast<std::ptrdiff_t>(top + row) * span + left;
      for (int col = 0; col < w; ++col)
      {
        // White on black: all three channels carry the coverage; the largest is taken, in
        // case the renderer fringes them.
        const unsigned int p = src[col];
        const int coverage =
            static_cast<int>(std::max({p & 0xffu, (p >> 8) & 0xffu, (p >> 16) & 0xffu}));
        if (coverage == 0) continue;
        const int k = lice_detail::ScaleWeight(alphaWeight, coverage);
        out[col] = lice_detail::MixPixel(out[col], ink, k);
      }
    }
    SelectObject(dc, previous);
    DeleteObject(canvas);
  }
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
  if (text == nullptr || rect == nullptr) return 0;
  std::lock_guard<std::mutex> guard(mImpl->lock);
  Impl& f = *mImpl;
  if (f.Empty()) return 0;
  const int bytes = TextBytes(text, length);
  if (bytes == 0) return 0;

  int width = 0, height = 0;
  f.Measure(text, bytes, width, height);
  if (flags & LICE_DT_CALCRECT)
  {
    rect->right = rect->left + width;
    rect->bottom = rect->top + height;
    return height;
  }
  if (dest == nullptr || dest->getBits() == nullptr) return height;

  long long x, y;
  PlaceText(*rect, flags, width, height, x, y);
  const IRECT clip = TextClip(*dest, *rect, flags);
  if (OutsideClip(clip, x, y, width, height)) return height;

  const int alphaWeight = (flags & LICE_DT_USEFGALPHA)
                              ? lice_detail::WeightFromByte(LICE_GETA(f.color))
                              : lice_detail::kFullWeight;
  if (alphaWeight > 0) f.Draw(dest, clip, text, bytes, x, y, width, height, alphaWeight);
  return height;
}
