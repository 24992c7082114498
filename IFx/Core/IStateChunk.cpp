/*
 * Builds a byte stream by appending raw bytes, length-prefixed texts and whole chunks, and reads
 * the texts back by position. Each append that adds bytes notes the old size, grows the buffer,
 * checks that the size was reached and only then copies to the old end, so a refused growth leaves
 * the chunk unchanged.
 */
#include "IFx/Core/IStateChunk.h"

#include <cstring>

bool IStateChunk::PutBytes(const void* bytes, int32_t count)
{
  if (count < 0 || (count > 0 && !bytes)) return false;
  if (count == 0) return true;
  const int32_t old = Size();
  if (old > INT32_MAX - count) return false;  // the chunk length would overflow
  mBuf.Resize(old + count, false);
  if (Size() != old + count) return false;
  std::memcpy(Data() + old, bytes, static_cast<size_t>(count));
  return true;
}

bool IStateChunk::PutStr(const char* text)
{
  if (!text) text = "";
  const size_t length = std::strlen(text);
  const int32_t old = Size();
  // The limits are subtracted on the constant's side so the tests themselves cannot overflow. The
  // first one also makes the cast in the second lossless.
  if (length > static_cast<size_t>(INT32_MAX - 4) ||
      old > INT32_MAX - 4 - static_cast<int32_t>(length))
    return false;
  const int32_t n = static_cast<int32_t>(length);
  mBuf.Resize(old + 4 + n, false);
  if (Size() != old + 4 + n) return false;
  // The length is stored as four bytes in the machine's own byte order, with no terminator after
  // the text: "abc" takes 7 bytes.
  std::memcpy(Data() + old, &n, 4);
  if (n) std::memcpy(Data() + old + 4, text, length);
  return true;
}

bool IStateChunk::PutChunk(const IStateChunk& other)
{
  if (&other == this)
  {
    // Appending ourselves: the source block may move while growing.
    const int32_t old = Size();
    if (old == 0) return true;
    if (old > INT32_MAX - old) return false;
    mBuf.Resize(old * 2, false);
    if (Size() != old * 2) return false;
    // Data() is asked again after the resize because the block may have moved. The two halves do
    // not overlap, so memcpy is enough.
    std::memcpy(Data() + old, Data(), static_cast<size_t>(old));
    return true;
  }
  return PutBytes(other.Data(), other.Size());
}

int32_t IStateChunk::GetStr(IGrowString* text, int32_t position) const
{
  int32_t length = 0;
  const int32_t start = Get(&length, position);
  if (start < 0) return -1;
  // A negative stored length would move the read position backwards; refuse it, and a length
  // whose end does not fit an int32 position.
  if (length < 0 || start > INT32_MAX - length) return -1;
  const int32_t end = start + length;
  // A stored length that runs past the chunk leaves the text untouched, and the returned position
  // then lies beyond Size().
  if (length > 0 && end <= Size() && text)
  {
    const char* bytes = reinterpret_cast<const char*>(Data() + start);
    // The text ends at the first zero among the stored bytes, but the returned position still
    // skips the full stored length, so the next read stays aligned.
    const void* zero = std::memchr(bytes, 0, static_cast<size_t>(length));
    const int32_t n = zero ? static_cast<int32_t>(static_cast<const char*>(zero) - bytes) : length;
    text->Set(0, bytes, n);
  }
  return end;
}
