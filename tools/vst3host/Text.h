#pragma once
// Text helpers for the VST3 test host: UTF-16 (VST3's text type) to UTF-8 and class ids as hex.

#include <cstddef>
#include <string>
#include <string_view>

namespace vst3host {

// UTF-16 to UTF-8, reading at most maxUnits code units or up to the first zero unit.
// Unpaired surrogates become U+FFFD, so any host-supplied buffer converts safely.
std::string toUtf8(const char16_t* text, std::size_t maxUnits);

// Writes text (UTF-8) as zero-terminated UTF-16 into a buffer of capacity units, truncating
// to capacity - 1 units. capacity 0 writes nothing.
void toUtf16(std::string_view text, char16_t* out, std::size_t capacity);

// The 16 bytes of an id in memory order as 32 upper-case hex digits.
std::string idBytesHex(const char* bytes16);

}  // namespace vst3host
