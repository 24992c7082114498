#pragma once

#include <cstdint>

#include "IFx/Core/IGrowBuffer.h"

// A growable zero-terminated 8-bit text held in an IGrowBuffer.
//
// The buffer's used size is the text length + 1 (the terminating zero); a text that was never set
// has used size 0 and reads as "".
class IGrowString
{
public:
  static constexpr int32_t kDefaultGranularity = 128;

  explicit IGrowString(int32_t granularity = kDefaultGranularity);

  // Writes `length` bytes of `text` at byte `position` followed by a terminating zero, so the text
  // ends there. Length 0 at position 0 empties the text (used size 1). A negative position or
  // length, or length 0 at a non-zero position, changes nothing. A position beyond the current
  // end is taken as the end (no uninitialised bytes enter the text). `text` may point into this
  // string's own block. The allocation never shrinks. Returns false when nothing was written
  // (refused, or the block could not grow).
  bool Set(int32_t position, const char* text, int32_t length);
  // Whole-text forms: Set(0, text, strlen(text)); null is taken as "".
  bool Set(const char* text);
  // Set at the position of the current length.
  bool Append(const char* text);

  // Cuts the text to at most `length` characters; a text that is already shorter is unchanged.
  void SetLength(int32_t length);

  // The text; "" while nothing was set.
  const char* Get() const;
  // Length in bytes: used size - 1, or 0 while nothing was set.
  int32_t Length() const { return mBuf.Size() > 0 ? mBuf.Size() - 1 : 0; }

  // The underlying buffer (used size = Length() + 1 once set).
  IGrowBuffer& Buffer() { return mBuf; }
  const IGrowBuffer& Buffer() const { return mBuf; }

private:
  IGrowBuffer mBuf;
};

// Formats like vsnprintf into `text`, as a text of at most `maxLength` characters: the buffer is
// grown (never shrunk) to maxLength + 1 bytes, a longer result is cut to maxLength characters, and
// a formatting error leaves the empty text. Nothing changes for a negative maxLength or when the
// buffer cannot grow.
void FormatIntoString(IGrowString& text, int32_t maxLength, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 4)))
#endif
    ;
