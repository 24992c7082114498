/*
 * Appends strip records to a list that shrinks only at destruction and counts them under the same
 * lock, so an index below Count stays valid for EntryAt.
 */
#include "IFx/Graphics/IBitmapStripCache.h"

IBitmapStripCache& IBitmapStripCache::Instance()
{
  static IBitmapStripCache cache;
  return cache;
}

IBitmapStripCache::~IBitmapStripCache()
{
  // DeleteAll frees the entries but not their strips.
  for (int32_t i = mEntries.Count() - 1; i >= 0; --i) delete mEntries.Get(i)->strip;
  mEntries.DeleteAll(true);
}

IBitmapStrip* IBitmapStripCache::Add(int32_t id, const char* name, IBitmapStrip* strip)
{
  auto* entry = new Entry();
  entry->id = id;
  entry->name.Set(name ? name : "");
  entry->strip = strip;
  IFxMutexGuard lock(mLock);
  if (!mEntries.Add(entry))
  {
    delete entry;
    delete strip;
    return nullptr;
  }
  // Raised only after a successful append, so it matches the list's length.
  ++mCount;
  return strip;
}

int32_t IBitmapStripCache::Count()
{
  IFxMutexGuard lock(mLock);
  return mCount;
}

IBitmapStripCache::Entry* IBitmapStripCache::EntryAt(int32_t index)
{
  IFxMutexGuard lock(mLock);
  return mEntries.Get(index);
}
