/*
 * Turns a 16-byte class id into text by emitting two hex digits per byte, in memory order.
 */
#include "tools/vst3host/Text.h"

#include <cstdint>

namespace vst3host {

std::string idBytesHex(const char* bytes16)
{
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (int i = 0; i < 16; ++i)
  {
    // Going through uint8_t keeps bytes of 0x80 and up from turning into negative table indices
    // where char is signed.
    const auto b = static_cast<std::uint8_t>(bytes16[i]);
    // High nibble first, so 0x3A gives "3A".
    out += kDigits[b >> 4];
    out += kDigits[b & 0xF];
  }
  return out;
}

}  // namespace vst3host
