#pragma once

#include <cstdint>

// A growable heap block: the framework's basic container.
//
// The block tracks a used size (what the owner works with) and an allocated size that only the
// growth rule in Resize() manages, so a container that grows one value at a time touches the heap
// about once per granularity step or per half of its size, whichever is larger. Sizes are int32;
// a request whose allocation would not fit in an int32 is refused like a failed allocation.
// Allocation failure is never reported as an error: the container stays exactly as it was, and
// callers test the resulting Size().
//
// The block comes from the C heap (malloc/realloc/free). Not copyable.
class IGrowBuffer
{
public:
  static constexpr int32_t kDefaultGranularity = 4096;

  // [any thread]
  explicit IGrowBuffer(int32_t granularity = kDefaultGranularity);
  ~IGrowBuffer();

  IGrowBuffer(const IGrowBuffer&) = delete;
  IGrowBuffer& operator=(const IGrowBuffer&) = delete;

  // Sets the used size to newSize bytes (negative is taken as 0) and grows or shrinks the
  // allocation by the growth rule. Bytes up to min(old, new) used size are kept; bytes beyond the
  // old used size are uninitialised. The allocation only shrinks when mayShrink is set and the
  // block would drop to half of its allocation (and 4 granularity steps) or more below it.
  // Returns the block, or null when the used size ends up 0. On failure (allocation failure or
  // a size beyond int32) nothing changes and the old block (null when it was empty) is returned.
  // [owner's thread; allocates]
  void* Resize(int32_t newSize, bool mayShrink);

  // The block, or null while the used size is 0 (even when a block is allocated).
  void* Get() const { return mSize > 0 ? mBuf : nullptr; }
  // Used size in bytes.
  int32_t Size() const { return mSize; }
  // Allocated size in bytes (>= Size()).
  int32_t Allocated() const { return mAlloc; }
  int32_t Granularity() const { return mGranularity; }

  // Frees the block; both sizes become 0.
  void Release();

private:
  void* mBuf = nullptr;
  int32_t mAlloc = 0;
  int32_t mSize = 0;
  int32_t mGranularity;
};
