/*
 * Turns MIDI status codes and raw bytes into text without allocating, using constant strings or
 * the caller's buffer.
 */
#include "IFx/Core/IFxTexts.h"

#include <cstdio>

namespace {
constexpr int32_t kCharsPerHexByte = 3;  // two digits and a space (the last one a terminator)
}  // namespace

const char* MidiStatusName(int32_t statusIndex)
{
  switch (statusIndex)
  {
    case 0: return "none";
    case 8: return "noteoff";
    case 9: return "noteon";
    case 10: return "aftertouch";
    case 11: return "controlchange";
    case 12: return "programchange";
    case 13: return "channelaftertouch";
    case 14: return "pitchwheel";
    default: return "unknown";
  }
}

char* SysExToHex(char* out, int32_t size, const uint8_t* data, int32_t length)
{
  if (!out || size <= 0) return out;
  out[0] = '\0';
  if (!data || length <= 0) return out;
  // Each byte takes three places, the last byte's third being the terminator, so the division
  // leaves room for it. A size of 8 with 5 bytes gives n = 2 and writes six characters, such as
  // "F0 7E" and its zero. A size of 2 gives n = 0 and keeps the empty text set above.
  const int32_t n = size / kCharsPerHexByte < length ? size / kCharsPerHexByte : length;
  for (int32_t i = 0; i < n; ++i)
  {
    static const char kDigits[] = "0123456789ABCDEF";
    char* at = out + i * kCharsPerHexByte;
    at[0] = kDigits[data[i] >> 4];
    at[1] = kDigits[data[i] & 15];
    at[2] = i + 1 < n ? ' ' : '\0';
  }
  return out;
}

bool IsSpaceChar(int c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }
