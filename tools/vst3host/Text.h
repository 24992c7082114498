#pragma once
// Text helpers for the VST3 test host: UTF-16 (VST3's text type) to UTF-8 and class ids as hex.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vst3host {

// toUtf8: UTF-16 to UTF-8, reading at most maxUnits code units or up to the first zero unit.
// Unpaired surrogates become U+FFFD, so any plug-in-supplied buffer converts safely.
// toUtf16: writes text (UTF-8) as zero-terminated UTF-16 into a buffer of capacity units,
// truncating to capacity - 1 units without splitting a surrogate pair; capacity 0 writes
// nothing. Char is char16_t, or wchar_t where the SDK's TChar is (Windows).
namespace detail {

inline constexpr char32_t kReplacement = 0xFFFD;

inline void appendUtf8(std::string& out, char32_t c)
{
  if (c < 0x80)
  {
    out += static_cast<char>(c);
  }
  else if (c < 0x800)
  {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  else if (c < 0x10000)
  {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  else
  {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

inline bool isHigh(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
inline bool isLow(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace detail

template <typename Char>
std::string toUtf8(const Char* text, std::size_t maxUnits)
{
  static_assert(sizeof(Char) == 2, "VST3 text is UTF-16");
  using namespace detail;
  std::string out;
  if (text == nullptr) return out;
  for (std::size_t i = 0; i < maxUnits && text[i] != 0; ++i)
  {
    const char32_t u = static_cast<char16_t>(text[i]);
    if (isHigh(u) && i + 1 < maxUnits && isLow(static_cast<char16_t>(text[i + 1])))
    {
      const char32_t c = 0x10000 + ((u - 0xD800) << 10) +
                         (static_cast<char32_t>(static_cast<char16_t>(text[i + 1])) - 0xDC00);
      appendUtf8(out, c);
      ++i;
    }
    else if (isHigh(u) || isLow(u))
    {
      appendUtf8(out, kReplacement);
    }
    else
    {
      appendUtf8(out, u);
    }
  }
  return out;
}

template <typename Char>
void toUtf16(std::string_view text, Char* out, std::size_t capacity)
{
  static_assert(sizeof(Char) == 2, "VST3 text is UTF-16");
  using namespace detail;
  if (out == nullptr || capacity == 0) return;
  std::size_t n = 0;
  auto put = [&](char16_t u) {
    if (n + 1 < capacity) out[n++] = static_cast<Char>(u);
  };
  for (std::size_t i = 0; i < text.size();)
  {
    const auto b = static_cast<unsigned char>(text[i]);
    char32_t c = kReplacement;
    std::size_t len = 1;
    if (b < 0x80)
    {
      c = b;
    }
    else if ((b >> 5) == 0x6)
    {
      len = 2;
      c = b & 0x1F;
    }
    else if ((b >> 4) == 0xE)
    {
      len = 3;
      c = b & 0x0F;
    }
    else if ((b >> 3) == 0x1E)
    {
      len = 4;
      c = b & 0x07;
    }
    else
    {
      len = 0;  // stray continuation or invalid lead byte
    }
    if (len == 0 || i + len > text.size())
    {
      c = kReplacement;
      len = 1;
    }
    else
    {
      for (std::size_t k = 1; k < len; ++k)
      {
        const auto cb = static_cast<unsigned char>(text[i + k]);
        if ((cb >> 6) != 0x2)
        {
          c = kReplacement;
          len = k;
          break;
        }
        c = (c << 6) | (cb & 0x3F);
      }
    }
    i += len;
    if (c >= 0x10000 && c <= 0x10FFFF)
    {
      if (n + 2 >= capacity) break;  // never split a surrogate pair
      put(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      put(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    }
    else
    {
      put(c > 0x10FFFF ? static_cast<char16_t>(kReplacement) : static_cast<char16_t>(c));
    }
  }
  out[n] = 0;
}

// The 16 bytes of an id in memory order as 32 upper-case hex digits.
std::string idBytesHex(const char* bytes16);

}  // namespace vst3host
