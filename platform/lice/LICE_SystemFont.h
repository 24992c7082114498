#pragma once

// The platform font that a LICE_CachedFont draws with, made from the parameters of a Windows
// logical font (the editor's font key: height, orientation, weight, italic, quality, face).
//
// Windows build: an HFONT made by CreateFontA (added with the Windows window).
// Native build: the kit's own small record below; its text is drawn with FreeType from the
//   Debian font packages, found by a fixed list of paths (no fontconfig): Liberation Sans, the
//   metric-compatible substitute for Arial, for "Arial", "Helvetica" and any face it does not
//   know; Liberation Serif for "Times New Roman"/"Times"; Liberation Mono for "Courier
//   New"/"Courier"; DejaVu when Liberation is not installed.

// Values of the parameters, as Windows defines them.
constexpr int LICE_FONT_WEIGHT_NORMAL = 400;
constexpr int LICE_FONT_WEIGHT_BOLD = 700;
constexpr int LICE_FONT_CHARSET_ANSI = 0;
constexpr int LICE_FONT_PRECISION_DEFAULT = 0;  // output and clipping precision
constexpr int LICE_FONT_QUALITY_DEFAULT = 0;
constexpr int LICE_FONT_QUALITY_NONANTIALIASED = 3;
constexpr int LICE_FONT_QUALITY_ANTIALIASED = 4;
constexpr int LICE_FONT_QUALITY_CLEARTYPE = 5;
constexpr int LICE_FONT_PITCH_DEFAULT = 0;

#if !defined(_WIN32)
// The native system font. Underline and strike-out are kept but not drawn; escapement and
// orientation (text rotation) are kept but text is drawn unrotated.
struct LICE_SystemFont
{
  char face[32];    // cut to 31 bytes, as a Windows face name
  int height;       // > 0: cell height in pixels; < 0: character (em) height; 0: 12
  int width;        // ignored: glyphs keep their proportions
  int escapement;   // tenths of a degree
  int orientation;  // tenths of a degree
  int weight;       // 600 or more draws the bold face
  bool italic;
  bool underline;
  bool strikeOut;
  int charSet;  // texts are read as Windows-1252 bytes
  int outPrecision;
  int clipPrecision;
  int quality;  // LICE_FONT_QUALITY_NONANTIALIASED draws 1-bit glyphs
  int pitchAndFamily;
  const char* file;  // the font file chosen at creation (a static path)
};
typedef LICE_SystemFont* LICE_FontHandle;
#else
typedef struct HFONT__* LICE_FontHandle;
#endif

// [UI thread] A new system font, or null when none can be made (natively: no font file of the
// fixed list is installed). The handle is given to a LICE_CachedFont, usually with the
// ownership flag, or freed with LICE_DeleteSystemFont.
LICE_FontHandle LICE_CreateSystemFont(int height, int width, int escapement, int orientation,
                                      int weight, bool italic, bool underline, bool strikeOut,
                                      int charSet, int outPrecision, int clipPrecision, int quality,
                                      int pitchAndFamily, const char* face);

// [UI thread] Frees a handle made by LICE_CreateSystemFont; null is ignored.
void LICE_DeleteSystemFont(LICE_FontHandle font);
