/*
 * Turns bytes into base64 text and back, keeping no state between calls. The encoder sizes the
 * whole text before filling it group by group, so a failed growth leaves no partial text. The
 * decoder shifts characters through a small bit store and checks for output room before each one.
 */
#include "IFx/Core/IBase64.h"

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int32_t kBytesPerGroup = 3;
constexpr int32_t kCharsPerGroup = 4;
constexpr int kBitsPerChar = 6;

// The six-bit value of an alphabet character, -1 for any other.
int SextetOf(char c)
{
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}
}  // namespace

bool Base64Encode(const uint8_t* data, int32_t length, IGrowString& out)
{
  out.Set("");
  if (length <= 0) return true;
  if (!data) return false;
  // Sized from the length: 4 characters per started group of 3 bytes, and the terminator.
  const int64_t groups = (int64_t{length} + kBytesPerGroup - 1) / kBytesPerGroup;
  const int64_t chars = groups * kCharsPerGroup;
  if (chars + 1 > INT32_MAX) return false;
  IGrowBuffer& buf = out.Buffer();
  buf.Resize(static_cast<int32_t>(chars + 1), false);
  if (buf.Size() != chars + 1)
  {
    out.Set("");
    return false;
  }
  char* text = static_cast<char*>(buf.Get());
  int64_t at = 0;
  for (int64_t i = 0; i < length; i += kBytesPerGroup)
  {
    const int64_t left = length - i;
    const uint32_t b0 = data[i];
    // Missing bytes count as zero bits: the single byte 0x4D gives the values 19 and 16, hence
    // "TQ==".
    const uint32_t b1 = left > 1 ? data[i + 1] : 0;
    const uint32_t b2 = left > 2 ? data[i + 2] : 0;
    const uint32_t group = (b0 << 16) | (b1 << 8) | b2;
    text[at++] = kAlphabet[(group >> 18) & 63];
    text[at++] = kAlphabet[(group >> 12) & 63];
    text[at++] = left > 1 ? kAlphabet[(group >> 6) & 63] : '=';
    text[at++] = left > 2 ? kAlphabet[group & 63] : '=';
  }
  text[at] = '\0';
  return true;
}

int32_t Base64Decode(const char* text, uint8_t* out, int32_t size)
{
  if (!text || !out || size <= 0) return 0;
  int32_t written = 0;
  uint32_t bits = 0;
  int pending = 0;  // bits collected in `bits` that do not yet make a byte
  for (const char* p = text; *p && written < size; ++p)
  {
    const int sextet = SextetOf(*p);
    if (sextet < 0) break;
    // At most 6 bits wait here, so 12 are live after the shift; the 16-bit mask drops only bits
    // already written.
    bits = ((bits << kBitsPerChar) | static_cast<uint32_t>(sextet)) & 0xffffu;
    pending += kBitsPerChar;
    if (pending >= 8)
    {
      pending -= 8;
      // The cast drops bits of earlier bytes. For "TQ", the 12 bits are 0x4D0 and the shift by 4
      // leaves 0x4D.
      out[written++] = static_cast<uint8_t>(bits >> pending);
    }
  }
  return written;
}
