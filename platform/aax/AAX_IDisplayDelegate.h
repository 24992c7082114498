#pragma once

#include <cstdint>
#include <cstring>

// How a parameter of type T shows a value as text. A parameter keeps its own copy (Duplicate).
template <typename T>
class AAX_IDisplayDelegate
{
public:
  virtual ~AAX_IDisplayDelegate() = default;

  // [set-up, not processing] A new copy owned by the caller, or null.
  virtual AAX_IDisplayDelegate* Duplicate() const = 0;
  // [any thread] The value's text into `text` (`size` bytes, always terminated when size > 0);
  // false when the text had to be cut.
  virtual bool ValueToString(T value, char* text, int32_t size) const = 0;
};

// Copies `source` into `text` of `size` bytes, cut to fit and terminated; false when it was cut
// or there is no room at all. The common end of every ValueToString.
inline bool AAX_WriteText(const char* source, char* text, int32_t size)
{
  if (!text || size <= 0) return false;
  const size_t length = source ? std::strlen(source) : 0;
  const size_t room = static_cast<size_t>(size) - 1;
  const size_t n = length < room ? length : room;
  if (n) std::memcpy(text, source, n);
  text[n] = '\0';
  return n == length;
}
