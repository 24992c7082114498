#pragma once

#include "platform/lice/IRECT.h"
#include "platform/lice/LICE_IBitmap.h"
#include "platform/lice/LICE_SystemFont.h"

// Flags of LICE_CachedFont::SetFromSystemFont. The editor passes both (0x600).
constexpr int LICE_FONT_FLAG_OWNS_HFONT = 0x200;    // the font deletes the handle when done
constexpr int LICE_FONT_FLAG_FORCE_NATIVE = 0x400;  // draw with the platform's text renderer
                                                    // (the kit has only that one; accepted)

// Flags of LICE_CachedFont::DrawText, with the platform's values. Left and top are 0.
#if LICE_MACOS_CONVENTIONS
constexpr int LICE_DT_CALCRECT = 0x1;  // measure only, draw nothing
constexpr int LICE_DT_VCENTER = 0x2;
constexpr int LICE_DT_CENTER = 0x4;
constexpr int LICE_DT_BOTTOM = 0x8;  // our own value: the macOS editor never asks for it
constexpr int LICE_DT_RIGHT = 0x20;
constexpr int LICE_DT_SINGLELINE = 0x40;
constexpr int LICE_DT_NOCLIP = 0x100;
#else
constexpr int LICE_DT_CENTER = 0x1;
constexpr int LICE_DT_RIGHT = 0x2;
constexpr int LICE_DT_VCENTER = 0x4;
constexpr int LICE_DT_BOTTOM = 0x8;
constexpr int LICE_DT_SINGLELINE = 0x20;
constexpr int LICE_DT_NOCLIP = 0x100;
constexpr int LICE_DT_CALCRECT = 0x400;
#endif
constexpr int LICE_DT_USEFGALPHA = 0x40000000;  // weight the text by the colour's alpha

// <windows.h> defines DrawText as a macro (DrawTextA or DrawTextW). The method below keeps its
// name whichever header comes first: the macro is set aside around the class, and Windows
// builds get the two expanded names as aliases, so `font->DrawText(...)` works either way.
#if defined(_WIN32)
#pragma push_macro("DrawText")
#undef DrawText
#endif

// A font that draws and measures one line of text into a kit bitmap.
//
// Built empty (it then draws and measures nothing), it is given a system font handle once.
// Fonts live in the editor's process-wide font cache and are used from the user-interface
// thread; each font serialises its own drawing, so two editors on two threads may share one.
class LICE_CachedFont
{
public:
  LICE_CachedFont();
  ~LICE_CachedFont();
  LICE_CachedFont(const LICE_CachedFont&) = delete;
  LICE_CachedFont& operator=(const LICE_CachedFont&) = delete;

  // [UI thread] Takes the system font to draw with; with LICE_FONT_FLAG_OWNS_HFONT the font
  // deletes the handle when it is destroyed or given another one. A handle whose font file
  // cannot be read leaves the font empty.
  void SetFromSystemFont(LICE_FontHandle font, int flags);
  LICE_FontHandle GetSystemFont() const;

  // [UI thread] The text colour, one pixel word; its alpha is used only with
  // LICE_DT_USEFGALPHA (otherwise the text is opaque).
  void SetTextColor(LICE_pixel color);
  LICE_pixel GetTextColor() const;

  // [UI thread] Draws `text` (`length` bytes, or up to its terminating zero when negative; read
  // as Windows-1252) on one line into `dest`, placed in *rect by the flags: left, centred
  // (LICE_DT_CENTER) or right (LICE_DT_RIGHT); top, or with LICE_DT_SINGLELINE vertically
  // centred (LICE_DT_VCENTER) or at the bottom (LICE_DT_BOTTOM). Clipped to *rect unless
  // LICE_DT_NOCLIP, and always to the bitmap. *rect is not changed.
  //
  // With LICE_DT_CALCRECT nothing is drawn (dest may be null): right becomes left + the text's
  // width and bottom becomes top + its height, so an all-zero rectangle yields the extent.
  //
  // Returns the text's height in pixels; 0 when nothing was drawn or measured (null or empty
  // text, null rect, empty font).
  int DrawText(LICE_IBitmap* dest, const char* text, int length, IRECT* rect, int flags);

#if defined(_WIN32)
  int DrawTextA(LICE_IBitmap* dest, const char* text, int length, IRECT* rect, int flags)
  {
    return DrawText(dest, text, length, rect, flags);
  }
  int DrawTextW(LICE_IBitmap* dest, const char* text, int length, IRECT* rect, int flags)
  {
    return DrawText(dest, text, length, rect, flags);
  }
#endif

private:
  struct Impl;
  Impl* mImpl;
};

#if defined(_WIN32)
#pragma pop_macro("DrawText")
#endif
