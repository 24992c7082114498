#pragma once

#include <cstdint>

#include "IFx/Graphics/IBitmapStrip.h"
#include "IFx/Core/IFxMutex.h"
#include "IFx/Core/IGrowString.h"
#include "IFx/Core/IPointerList.h"

// The process-wide list of strip records that the Windows builds' controls point to: one record
// per IGraphics::LoadBitmapStrip call, also for an image already loaded (several strips may share
// one bitmap). The cache owns the records, not their bitmaps (the image cache owns those), and
// frees them when the module unloads. It is never searched.
//
// [any thread] Every operation takes the cache's own lock.
class IBitmapStripCache
{
public:
  static IBitmapStripCache& Instance();

  IBitmapStripCache() = default;
  ~IBitmapStripCache();
  IBitmapStripCache(const IBitmapStripCache&) = delete;
  IBitmapStripCache& operator=(const IBitmapStripCache&) = delete;

  // Appends {id, a copy of name, strip} and counts it; the cache owns the record from now on.
  // Returns the record, or null (record deleted) when the list cannot grow.
  IBitmapStrip* Add(int32_t id, const char* name, IBitmapStrip* strip);
  // Number of records added.
  int32_t Count();

  // [UI thread] Visits every entry in order with its id, name and record (the lock is not held
  // during the call; entries are only appended, so the visited ones stay valid).
  template <class Visit>
  void ForEach(Visit visit)
  {
    const int32_t n = Count();
    for (int32_t i = 0; i < n; ++i)
    {
      Entry* e = EntryAt(i);
      if (e) visit(e->id, e->name.Get(), e->strip);
    }
  }

private:
  struct Entry
  {
    int32_t id = 0;
    IGrowString name;  // copied: callers' texts need not outlive the cache
    IBitmapStrip* strip = nullptr;
  };
  Entry* EntryAt(int32_t index);

  IFxMutex mLock;
  IPointerList<Entry> mEntries;
  int32_t mCount = 0;
};
