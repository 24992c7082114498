// Base64 of the preset dumps: the standard test vectors, decoding rules, and long inputs.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "IFx/Core/IBase64.h"

namespace {

// RFC 4648, section 10.
TEST(IBase64, EncodesTheStandardVectors)
{
  const std::pair<const char*, const char*> kVectors[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : kVectors)
  {
    SCOPED_TRACE(plain);
    IGrowString text;
    const std::string bytes(plain);
    ASSERT_TRUE(Base64Encode(reinterpret_cast<const uint8_t*>(bytes.data()),
                             static_cast<int32_t>(bytes.size()), text));
    EXPECT_STREQ(text.Get(), encoded);
    uint8_t out[8] = {};
    EXPECT_EQ(Base64Decode(encoded, out, 8), static_cast<int32_t>(bytes.size()));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), bytes.size()), bytes);
  }
  IGrowString text;
  text.Set("old");
  EXPECT_FALSE(Base64Encode(nullptr, 3, text));
  EXPECT_STREQ(text.Get(), "");
}

TEST(IBase64, DecodingStopsAtTheSizeOrAForeignCharacter)
{
  uint8_t out[6] = {9, 9, 9, 9, 9, 9};
  EXPECT_EQ(Base64Decode("Zm9vYmFy", out, 2), 2);  // cut to the size
  EXPECT_EQ(out[2], 9);
  EXPECT_EQ(Base64Decode("Zm9v Ym", out, 6), 3);  // a space ends it
  EXPECT_EQ(Base64Decode("Zm9vYmFy", out, 0), 0);
  EXPECT_EQ(Base64Decode("Zm9vYmFy", out, -1), 0);
  EXPECT_EQ(Base64Decode(nullptr, out, 6), 0);
  EXPECT_EQ(Base64Decode("Zm9v", nullptr, 6), 0);
}

// Lengths around and far beyond the 765 bytes that a fixed 1024-byte text would hold.
TEST(IBase64, LongInputsRoundTrip)
{
  std::mt19937 random(18);  // fixed seed
  for (const int32_t length : {764, 765, 766, 767, 768, 4000})
  {
    SCOPED_TRACE(length);
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
    IGrowString text;
    ASSERT_TRUE(Base64Encode(bytes.data(), length, text));
    EXPECT_EQ(text.Length(), (length + 2) / 3 * 4);
    std::vector<uint8_t> back(bytes.size());
    EXPECT_EQ(Base64Decode(text.Get(), back.data(), length), length);
    EXPECT_EQ(back, bytes);
  }
}

}  // namespace
