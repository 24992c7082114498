/*
 * Keeps a zero-terminated text in a growable block whose used size is the text length plus one.
 * Whole-text writes and appends both end in the positional Set, which does the bounds checks, the
 * growth and the termination. The block reports a refused growth only through its size, so writers
 * compare that size with what they asked for before touching memory. Formatting bypasses Set and
 * writes straight into the block, then restores the size rule.
 */
#include "IFx/Core/IGrowString.h"

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>

IGrowString::IGrowString(int32_t granularity) : mBuf(granularity) {}

const char* IGrowString::Get() const
{
  const char* text = static_cast<const char*>(mBuf.Get());
  return text ? text : "";
}

bool IGrowString::Set(int32_t position, const char* text, int32_t length)
{
  if (position < 0 || length < 0 || (length == 0 && position != 0)) return false;
  if (length > 0 && !text) return false;
  if (position > Length()) position = Length();
  const int64_t needed = int64_t{position} + length + 1;
  if (needed > INT32_MAX) return false;

  // The source may lie in our own block, which can move while growing: keep its offset.
  const char* old = static_cast<const char*>(mBuf.Get());
  // The addresses are compared as integers because ordering pointers into unrelated blocks has no
  // defined result in C++.
  const auto at = reinterpret_cast<std::uintptr_t>(text);
  const auto base = reinterpret_cast<std::uintptr_t>(old);
  const bool inside = old && at >= base && at < base + static_cast<std::uintptr_t>(mBuf.Size());
  const std::ptrdiff_t offset = inside ? static_cast<std::ptrdiff_t>(at - base) : 0;

  char* block = static_cast<char*>(mBuf.Resize(static_cast<int32_t>(needed), false));
  if (mBuf.Size() != needed) return false;
  // Source and target can overlap when the text comes from this block, hence memmove. The
  // terminator goes in afterwards, since writing it first could overwrite source bytes not yet
  // copied.
  if (length > 0)
    std::memmove(block + position, inside ? block + offset : text, static_cast<size_t>(length));
  block[position + length] = '\0';
  return true;
}

bool IGrowString::Set(const char* text)
{
  if (!text) text = "";
  const size_t length = std::strlen(text);
  if (length > static_cast<size_t>(INT32_MAX - 1)) return false;
  return Set(0, text, static_cast<int32_t>(length));
}

bool IGrowString::Append(const char* text)
{
  if (!text) return false;
  const size_t length = std::strlen(text);
  if (length > static_cast<size_t>(INT32_MAX - 1)) return false;
  // Appending "" to a non-empty text is Set's refused case of length 0 at a non-zero position: it
  // returns false and the text stays the same.
  return Set(Length(), text, static_cast<int32_t>(length));
}

void IGrowString::SetLength(int32_t length)
{
  if (length < 0 || length >= Length()) return;
  char* block = static_cast<char*>(mBuf.Resize(length + 1, false));
  block[length] = '\0';
}

void FormatIntoString(IGrowString& text, int32_t maxLength, const char* format, ...)
{
  // INT32_MAX is refused because maxLength + 1 below would overflow.
  if (maxLength < 0 || maxLength == INT32_MAX) return;
  IGrowBuffer& buf = text.Buffer();
  const int32_t oldSize = buf.Size();
  if (oldSize < maxLength + 1)
  {
    buf.Resize(maxLength + 1, false);
    if (buf.Size() != maxLength + 1) return;
  }
  char* block = static_cast<char*>(buf.Get());
  // The buffer is at least maxLength + 1 bytes; format into exactly that many.
  va_list args;
  va_start(args, format);
  const int written = std::vsnprintf(block, static_cast<size_t>(maxLength) + 1, format, args);
  va_end(args);
  if (written < 0)
    block[0] = '\0';
  else if (written >= maxLength)
    block[maxLength] = '\0';
  // Brings the used size back to the text's real length plus one, so Length() is right. With
  // maxLength 10 and the result "abc", the size goes from 11 to 4 while the allocation stays.
  buf.Resize(static_cast<int32_t>(std::strlen(block)) + 1, false);
}
