#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "IFx/Core/IGrowBuffer.h"
#include "IFx/Core/IGrowString.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "saved states are little-endian and are written in machine order");

// A byte chunk that values are appended to and read back from by position: the saved state and
// every preset's state. Values are stored in machine order (little-endian in every build), with
// no padding between them.
//
// Reads take a byte position and return the next one, or -1 when the chunk is too short; a read
// at a negative position fails too, so callers chain positions and test once at the end.
class IStateChunk
{
public:
  static constexpr int32_t kGranularity = 4096;

  IStateChunk() : mBuf(kGranularity) {}

  IStateChunk(const IStateChunk&) = delete;
  IStateChunk& operator=(const IStateChunk&) = delete;

  // Appends the value's bytes (int32_t, uint8_t, double, ...). False when the chunk could not
  // grow (nothing appended).
  template <class T>
  bool Put(const T& value)
  {
    static_assert(std::is_arithmetic<T>::value, "only plain numbers are stored");
    return PutBytes(&value, static_cast<int32_t>(sizeof(T)));
  }

  // Appends `count` raw bytes; false (nothing appended) for a negative count or when the chunk
  // could not grow.
  bool PutBytes(const void* bytes, int32_t count);
  // Appends the text's length as int32 (without the terminating zero), then its bytes without a
  // terminating zero. Null is taken as "". All or nothing.
  bool PutStr(const char* text);
  // Appends all bytes of another chunk.
  bool PutChunk(const IStateChunk& other);

  // Copies sizeof(T) bytes at `position` into *value and returns position + sizeof(T); when the
  // position is negative or the value would run past the end, leaves *value untouched and
  // returns -1.
  template <class T>
  int32_t Get(T* value, int32_t position) const
  {
    static_assert(std::is_arithmetic<T>::value, "only plain numbers are stored");
    constexpr int32_t kSize = static_cast<int32_t>(sizeof(T));
    if (position < 0 || position > Size() - kSize) return -1;
    std::memcpy(value, Data() + position, sizeof(T));
    return position + kSize;
  }

  // Reads an int32 length, then that many text bytes. A positive length whose bytes lie within
  // the chunk sets `text` from them (ending early at a zero byte); length 0 leaves `text` as it
  // was. Returns position + 4 + length, so a length running past the end makes the next read
  // fail; -1 when the length cannot be read, is negative, or the position would overflow.
  int32_t GetStr(IGrowString* text, int32_t position) const;

  // Empties the chunk and releases its block.
  void Clear() { mBuf.Release(); }

  int32_t Size() const { return mBuf.Size(); }
  // The bytes, or null while empty.
  const uint8_t* Data() const { return static_cast<const uint8_t*>(mBuf.Get()); }
  uint8_t* Data() { return static_cast<uint8_t*>(mBuf.Get()); }

private:
  IGrowBuffer mBuf;
};
