#pragma once

#include <cstdint>

#include "IFx/Core/IFxConfig.h"
#include "IFx/Core/IFxMutex.h"
#include "IFx/Core/IPointerList.h"

class LICE_IBitmap;

// The process-wide cache of decoded editor images, by resource id. Images are decoded once per
// module and shared by every editor of every plug-in instance; the cache owns them and frees
// them when the module unloads. Entries are only appended (the macOS editor also drops the
// bitmap copies it entered, RemoveAndDelete).
//
// [any thread] Every operation takes the cache's own lock; no lock is held while an image is
// decoded, so two threads asking for the same missing image may both add one (the first one
// is found afterwards).
class IBitmapCache
{
public:
  static IBitmapCache& Instance();

  IBitmapCache() = default;
  ~IBitmapCache();
  IBitmapCache(const IBitmapCache&) = delete;
  IBitmapCache& operator=(const IBitmapCache&) = delete;

  // The bitmap of the first entry with this id; null when there is none.
  LICE_IBitmap* Find(int32_t id);
  // Appends {id, bitmap}; the cache owns the bitmap from now on. False (bitmap deleted) when the
  // list cannot grow.
  bool Add(int32_t id, LICE_IBitmap* bitmap);
  int32_t Count();
#if IFX_MAC_EXTRAS
  // Removes the first entry holding `bitmap` (the later entries move down one place) and
  // deletes the bitmap. Nothing, and the bitmap not deleted, when no entry holds it.
  void RemoveAndDelete(LICE_IBitmap* bitmap);
#endif

private:
  struct Entry
  {
    int32_t id;
    LICE_IBitmap* bitmap;
  };

  IFxMutex mLock;
  IPointerList<Entry> mEntries;
};
