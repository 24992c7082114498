/*
 * Keeps fonts in one locked list keyed by size, orientation, style and face name; Find scans it
 * from the front and Add appends without looking for an equal key.
 */
#include "IFx/Graphics/IFontCache.h"

#include <cstring>

#include "platform/lice/LICE_CachedFont.h"

IFontCache& IFontCache::Instance()
{
  static IFontCache cache;
  return cache;
}

IFontCache::~IFontCache()
{
  for (int32_t i = mEntries.Count() - 1; i >= 0; --i) delete mEntries.Get(i)->font;
  mEntries.DeleteAll(true);
}

LICE_CachedFont* IFontCache::Find(int32_t size, int32_t orientation, int32_t style,
                                  const char* face)
{
  // Add stores a null face as empty text too, so null and "" reach the same entry.
  if (!face) face = "";
  IFxMutexGuard lock(mLock);
  for (int32_t i = 0; i < mEntries.Count(); ++i)
  {
    const Entry* e = mEntries.Get(i);
    // An entry without a font counts as not found.
    if (e->font && e->size == size && e->orientation == orientation && e->style == style &&
        std::strncmp(e->face, face, kFontCacheFaceSize) == 0)
      return e->font;
  }
  return nullptr;
}

bool IFontCache::Add(int32_t size, int32_t orientation, int32_t style, const char* face,
                     LICE_CachedFont* font)
{
  auto* entry = new Entry{size, orientation, style, {}, font};
  std::strncpy(entry->face, face ? face : "", kFontCacheFaceSize - 1);
  // strncpy writes no terminator when the name has 35 characters or more, so byte 35 is set to
  // zero here.
  entry->face[kFontCacheFaceSize - 1] = '\0';
  IFxMutexGuard lock(mLock);
  if (mEntries.Add(entry)) return true;
  delete entry;
  delete font;
  return false;
}

int32_t IFontCache::Count()
{
  IFxMutexGuard lock(mLock);
  return mEntries.Count();
}
