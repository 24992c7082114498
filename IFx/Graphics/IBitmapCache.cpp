/*
 * Keeps decoded bitmaps in one locked list, where Add appends without checking the id and Find
 * scans from the front, so the oldest of several duplicates wins.
 */
#include "IFx/Graphics/IBitmapCache.h"

#include "platform/lice/LICE_IBitmap.h"

IBitmapCache& IBitmapCache::Instance()
{
  static IBitmapCache cache;
  return cache;
}

IBitmapCache::~IBitmapCache()
{
  // Entry has no destructor that frees its bitmap, so the bitmaps go first, while the entries
  // still hold their pointers.
  for (int32_t i = mEntries.Count() - 1; i >= 0; --i) delete mEntries.Get(i)->bitmap;
  mEntries.DeleteAll(true);
}

LICE_IBitmap* IBitmapCache::Find(int32_t id)
{
  IFxMutexGuard lock(mLock);
  for (int32_t i = 0; i < mEntries.Count(); ++i)
  {
    const Entry* e = mEntries.Get(i);
    // An entry without a bitmap counts as not found.
    if (e->id == id) return e->bitmap;
  }
  return nullptr;
}

bool IBitmapCache::Add(int32_t id, LICE_IBitmap* bitmap)
{
  auto* entry = new Entry{id, bitmap};
  IFxMutexGuard lock(mLock);
  if (mEntries.Add(entry)) return true;
  delete entry;
  delete bitmap;
  return false;
}

int32_t IBitmapCache::Count()
{
  IFxMutexGuard lock(mLock);
  return mEntries.Count();
}

#if IFX_MAC_EXTRAS
void IBitmapCache::RemoveAndDelete(LICE_IBitmap* bitmap)
{
  if (!bitmap) return;
  IFxMutexGuard lock(mLock);
  for (int32_t i = 0; i < mEntries.Count(); ++i)
  {
    if (mEntries.Get(i)->bitmap != bitmap) continue;
    mEntries.DeleteAt(i, true);
    // The entry is already gone, so Find cannot return this bitmap.
    delete bitmap;
    return;
  }
}
#endif
