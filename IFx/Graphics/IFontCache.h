#pragma once

#include <cstdint>

#include "IFx/Core/IFxMutex.h"
#include "IFx/Core/IPointerList.h"

class LICE_CachedFont;

// Size of a font cache entry's face name: 35 characters and a terminator.
constexpr int32_t kFontCacheFaceSize = 36;

// The process-wide cache of the editor's fonts, one per distinct (size, orientation, style,
// face name); the face name compares exactly, letter case included. The cache owns the fonts and
// frees them when the module unloads.
//
// [any thread] Every operation takes the cache's own lock; no lock is held while a font is made.
class IFontCache
{
public:
  static IFontCache& Instance();

  IFontCache() = default;
  ~IFontCache();
  IFontCache(const IFontCache&) = delete;
  IFontCache& operator=(const IFontCache&) = delete;

  // The font of the first entry with this key; null when there is none.
  LICE_CachedFont* Find(int32_t size, int32_t orientation, int32_t style, const char* face);
  // Appends an entry (face copied, cut to fit); the cache owns the font from now on. False (font
  // deleted) when the list cannot grow.
  bool Add(int32_t size, int32_t orientation, int32_t style, const char* face,
           LICE_CachedFont* font);
  int32_t Count();

private:
  struct Entry
  {
    int32_t size;
    int32_t orientation;
    int32_t style;
    char face[kFontCacheFaceSize];
    LICE_CachedFont* font;
  };

  IFxMutex mLock;
  IPointerList<Entry> mEntries;
};
