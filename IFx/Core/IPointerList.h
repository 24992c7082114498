#pragma once

#include <cstdint>
#include <cstring>

#include "IFx/Core/IGrowBuffer.h"

// A list of object pointers kept as an array in an IGrowBuffer; Count() = used size / pointer size.
//
// Whether the list owns its elements is decided by the owner where it removes them: DeleteAt and
// DeleteAll take an `owned` flag, and the destructor only frees the array, never the elements
// (owners empty owned lists explicitly, last element first). The array grows only; removals keep
// the allocation.
template <class T>
class IPointerList
{
public:
  static constexpr int32_t kPointerSize = static_cast<int32_t>(sizeof(T*));

  explicit IPointerList(int32_t granularity = IGrowBuffer::kDefaultGranularity) : mBuf(granularity)
  {
  }

  IPointerList(const IPointerList&) = delete;
  IPointerList& operator=(const IPointerList&) = delete;

  int32_t Count() const { return mBuf.Size() / kPointerSize; }

  // The element at `index`, or null for an index outside [0, Count()).
  T* Get(int32_t index) const
  {
    if (index < 0 || index >= Count()) return nullptr;
    return Array()[index];
  }

  // The elements as an array of Count() pointers (null when the list is empty), for loops over
  // a range already cut at Count().
  T* const* Items() const { return Array(); }

  // Appends `item`. Returns it, or null when the array could not grow (nothing added).
  T* Add(T* item)
  {
    const int32_t count = Count();
    if (!Grow(count)) return nullptr;
    Array()[count] = item;
    return item;
  }

  // Inserts `item` at `index` clamped to [0, Count()], moving later elements up one place.
  // Returns it, or null when the array could not grow (nothing inserted).
  T* InsertAt(int32_t index, T* item)
  {
    const int32_t count = Count();
    if (index < 0) index = 0;
    if (index > count) index = count;
    if (!Grow(count)) return nullptr;
    T** a = Array();
    std::memmove(a + index + 1, a + index, static_cast<size_t>(count - index) * sizeof(T*));
    a[index] = item;
    return item;
  }

  // Removes the element at `index` in [0, Count()) (deleting it first when `owned`) and moves the
  // later elements down one place. Any other index changes nothing.
  void DeleteAt(int32_t index, bool owned)
  {
    const int32_t count = Count();
    if (index < 0 || index >= count) return;
    T** a = Array();
    if (owned) delete a[index];
    std::memmove(a + index, a + index + 1, static_cast<size_t>(count - index - 1) * sizeof(T*));
    mBuf.Resize((count - 1) * kPointerSize, false);
  }

  // Removes every element from the last to the first (deleting each when `owned`); the
  // allocation stays.
  void DeleteAll(bool owned)
  {
    for (int32_t i = Count() - 1; i >= 0; --i) DeleteAt(i, owned);
  }

private:
  T** Array() const { return static_cast<T**>(mBuf.Get()); }

  // Grows the used size by one pointer; false (nothing changed) when it cannot.
  bool Grow(int32_t count)
  {
    if (count >= INT32_MAX / kPointerSize) return false;  // the byte size would overflow
    const int32_t newSize = (count + 1) * kPointerSize;
    mBuf.Resize(newSize, false);
    return mBuf.Size() == newSize;
  }

  IGrowBuffer mBuf;
};
