// Text helpers of the macOS build: MIDI status names, SysEx as hexadecimal text, white space.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>

#include "IFx/Core/IFxTexts.h"

namespace {

// The named indexes 8 to 14 match the upper four bits of a MIDI status byte, so 0x90 gives 9, a
// note on. Negative and extreme indexes must fall back to "unknown" rather than reach past the
// names.
TEST(IFxTexts, MidiStatusNames)
{
  const std::pair<int32_t, const char*> kCases[] = {
      {0, "none"},
      {1, "unknown"},
      {3, "unknown"},
      {7, "unknown"},
      {8, "noteoff"},
      {9, "noteon"},
      {10, "aftertouch"},
      {11, "controlchange"},
      {12, "programchange"},
      {13, "channelaftertouch"},
      {14, "pitchwheel"},
      {15, "unknown"},
      {16, "unknown"},
      {-1, "unknown"},
      {INT32_MIN, "unknown"},
      {INT32_MAX, "unknown"},
  };
  for (const auto& [index, name] : kCases) EXPECT_STREQ(MidiStatusName(index), name) << index;
}

TEST(IFxTexts, SysExToHexWritesWhatFits)
{
  const uint8_t kData[] = {0xf0, 0x7e, 0xf7};
  struct Case
  {
    int32_t size;
    const uint8_t* data;
    int32_t length;
    const char* text;
  };
  // Three bytes take six digits, two spaces and a terminator, so 9 is the smallest size that holds
  // them all. At 8 the last byte is dropped whole, never cut to one digit, and no trailing space
  // remains.
  const Case kCases[] = {
      {9, kData, 3, "F0 7E F7"}, {12, kData, 3, "F0 7E F7"}, {8, kData, 3, "F0 7E"},
      {6, kData, 3, "F0 7E"},    {3, kData, 3, "F0"},        {2, kData, 3, ""},
      {1, kData, 3, ""},         {9, kData, 0, ""},          {9, kData, -4, ""},
      {9, nullptr, 3, ""},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(testing::Message() << c.size << " " << c.length);
    char out[16];
    std::memset(out, 'x', sizeof(out));
    EXPECT_EQ(SysExToHex(out, c.size, c.data, c.length), out);
    EXPECT_STREQ(out, c.text);
    // Nothing beyond the given size is touched.
    for (int32_t i = c.size; i < static_cast<int32_t>(sizeof(out)); ++i) EXPECT_EQ(out[i], 'x');
  }
  // No room for even the terminator: nothing written at all.
  char guard = 'x';
  EXPECT_EQ(SysExToHex(&guard, 0, kData, 3), &guard);
  EXPECT_EQ(guard, 'x');
  EXPECT_EQ(SysExToHex(nullptr, 9, kData, 3), nullptr);
}

TEST(IFxTexts, SpaceCharacters)
{
  // Covers -1 and every byte value. Vertical tab (11) and form feed (12) do not count, unlike with
  // std::isspace.
  for (int c = -1; c < 256; ++c)
    EXPECT_EQ(IsSpaceChar(c), c == 9 || c == 10 || c == 13 || c == 32) << c;
}

}  // namespace
