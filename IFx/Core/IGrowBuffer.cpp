#include "IFx/Core/IGrowBuffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Large blocks are sized so that block + heap header (assumed 96 bytes) fill whole 4 KiB pages,
// with a step between one page and 4 MiB.
constexpr int64_t kPage = 4096;
constexpr int64_t kHeapHeader = 96;
constexpr int64_t kMaxLargeStep = 4194304;

// The allocation the growth rule gives a used size of n bytes (computed in 64 bits: the caller
// refuses results beyond int32).
int64_t NewAllocation(int64_t n, int64_t granularity)
{
  if (n < 1) return 0;
  const int64_t extra = std::max(n / 2, granularity);
  if (granularity < kPage) return n + extra;
  const int64_t step = std::min(std::max(extra / kPage * kPage, kPage), kMaxLargeStep);
  return (n + kHeapHeader + step) / kPage * kPage - kHeapHeader;
}

}  // namespace

IGrowBuffer::IGrowBuffer(int32_t granularity) : mGranularity(granularity) {}

IGrowBuffer::~IGrowBuffer() { Release(); }

void IGrowBuffer::Release()
{
  std::free(mBuf);
  mBuf = nullptr;
  mAlloc = 0;
  mSize = 0;
}

void* IGrowBuffer::Resize(int32_t newSize, bool mayShrink)
{
  const int32_t n = std::max<int32_t>(newSize, 0);
  if (n == mSize) return Get();

  // Shrink only when asked and the block would drop well below its allocation.
  int64_t threshold = 0;
  if (mayShrink && n < mSize)
    threshold = std::max<int64_t>(
        std::min<int64_t>(mAlloc / 2, int64_t{mAlloc} - 4 * int64_t{mGranularity}), 1);

  if (n > mAlloc || n < threshold)
  {
    const int64_t newAlloc = NewAllocation(n, mGranularity);
    if (newAlloc > INT32_MAX) return Get();  // beyond int32 sizes: refused, nothing changes
    if (newAlloc <= 0)
    {
      Release();
      return nullptr;
    }
    if (newAlloc != mAlloc)
    {
      void* block = std::realloc(mBuf, static_cast<size_t>(newAlloc));
      if (!block)
      {
        block = std::malloc(static_cast<size_t>(newAlloc));
        if (!block) return Get();  // the old block is intact
        if (mBuf) std::memcpy(block, mBuf, static_cast<size_t>(std::min(n, mSize)));
        std::free(mBuf);
      }
      mBuf = block;
      mAlloc = static_cast<int32_t>(newAlloc);
    }
  }
  mSize = n;
  return Get();
}
