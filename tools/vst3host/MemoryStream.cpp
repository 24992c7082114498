/*
 * Serves reads, writes and seeks from one byte vector and one shared position. The position may
 * lie past the end of the data; seeking there changes nothing in the vector, only write and
 * setStreamSize change its length. A call that fails leaves both the bytes and the position as
 * they were.
 */
#include "tools/vst3host/MemoryStream.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace vst3host {

using namespace Steinberg;

namespace {
// A state stream beyond this is a plug-in fault, not a state: refuse it instead of
// exhausting memory.
constexpr std::int64_t kMaxStreamBytes = std::int64_t{1} << 31;
}  // namespace

tresult PLUGIN_API MemoryStream::queryInterface(const TUID iid, void** obj)
{
  if (obj == nullptr) return kInvalidArgument;
  if (FUnknownPrivate::iidEqual(iid, IBStream::iid) ||
      FUnknownPrivate::iidEqual(iid, FUnknown::iid))
  {
    *obj = static_cast<IBStream*>(this);
  }
  else if (FUnknownPrivate::iidEqual(iid, ISizeableStream::iid))
  {
    *obj = static_cast<ISizeableStream*>(this);
  }
  else
  {
    *obj = nullptr;
    return kNoInterface;
  }
  addRef();
  return kResultOk;
}

tresult PLUGIN_API MemoryStream::read(void* buffer, int32 numBytes, int32* numBytesRead)
{
  if (numBytesRead != nullptr) *numBytesRead = 0;
  if (numBytes < 0 || (buffer == nullptr && numBytes > 0)) return kInvalidArgument;
  const auto size = static_cast<std::int64_t>(bytes_.size());
  // Past the end the difference is negative and becomes 0. With 10 bytes, a read of 4 at position
  // 8 delivers 2, and at position 15 it delivers 0.
  const std::int64_t available = std::max<std::int64_t>(0, size - position_);
  const auto n = static_cast<int32>(std::min<std::int64_t>(numBytes, available));
  if (n > 0) std::memcpy(buffer, bytes_.data() + position_, static_cast<std::size_t>(n));
  position_ += n;
  if (numBytesRead != nullptr) *numBytesRead = n;
  return kResultOk;
}

tresult PLUGIN_API MemoryStream::write(void* buffer, int32 numBytes, int32* numBytesWritten)
{
  if (numBytesWritten != nullptr) *numBytesWritten = 0;
  if (numBytes < 0 || (buffer == nullptr && numBytes > 0)) return kInvalidArgument;
  const std::int64_t end = position_ + numBytes;
  // The position never exceeds the limit and numBytes is 32-bit, so the sum above cannot overflow.
  if (end > kMaxStreamBytes) return kOutOfMemory;
  try
  {
    // Only grows, so overwriting in the middle keeps the tail. With 4 bytes and position 6,
    // writing 2 makes 8 bytes, of which bytes 4 and 5 are zero.
    if (end > static_cast<std::int64_t>(bytes_.size()))
      bytes_.resize(static_cast<std::size_t>(end), 0);
  }
  catch (const std::bad_alloc&)
  {
    return kOutOfMemory;
  }
  if (numBytes > 0)
    std::memcpy(bytes_.data() + position_, buffer, static_cast<std::size_t>(numBytes));
  position_ = end;
  if (numBytesWritten != nullptr) *numBytesWritten = numBytes;
  return kResultOk;
}

tresult PLUGIN_API MemoryStream::seek(int64 pos, int32 mode, int64* result)
{
  std::int64_t base = 0;
  switch (mode)
  {
    case kIBSeekSet: base = 0; break;
    case kIBSeekCur: base = position_; break;
    case kIBSeekEnd: base = static_cast<std::int64_t>(bytes_.size()); break;
    default: return kInvalidArgument;
  }
  // Saturate instead of overflowing; positions are clamped to 0..kMaxStreamBytes anyway.
  std::int64_t target;
  // Only the upper side needs a guard: base is never negative, so adding a negative pos cannot
  // overflow.
  if (pos > 0 && base > std::numeric_limits<std::int64_t>::max() - pos)
    target = kMaxStreamBytes;
  else
    target = base + pos;
  position_ = std::clamp<std::int64_t>(target, 0, kMaxStreamBytes);
  if (result != nullptr) *result = position_;
  return kResultOk;
}

tresult PLUGIN_API MemoryStream::tell(int64* pos)
{
  if (pos == nullptr) return kInvalidArgument;
  *pos = position_;
  return kResultOk;
}

tresult PLUGIN_API MemoryStream::getStreamSize(int64& size)
{
  size = static_cast<int64>(bytes_.size());
  return kResultOk;
}

tresult PLUGIN_API MemoryStream::setStreamSize(int64 size)
{
  // The position is not moved, so after shrinking it can lie past the end, where read delivers
  // nothing.
  if (size < 0 || size > kMaxStreamBytes) return kInvalidArgument;
  try
  {
    bytes_.resize(static_cast<std::size_t>(size), 0);
  }
  catch (const std::bad_alloc&)
  {
    return kOutOfMemory;
  }
  return kResultOk;
}

}  // namespace vst3host
