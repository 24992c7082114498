#include "IFx/Core/IStateChunk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "IFx/Core/CopyDoublesToFloats.h"

namespace {

std::vector<uint8_t> Bytes(const IStateChunk& chunk)
{
  return std::vector<uint8_t>(chunk.Data(), chunk.Data() + chunk.Size());
}

TEST(IStateChunk, PutsValuesLittleEndianWithoutPadding)
{
  IStateChunk chunk;
  ASSERT_TRUE(chunk.Put(int32_t{20}));
  ASSERT_TRUE(chunk.Put(uint8_t{0xAB}));
  ASSERT_TRUE(chunk.Put(1000.0));
  ASSERT_TRUE(chunk.PutStr("Hi"));
  ASSERT_TRUE(chunk.PutBytes("\x01\x02", 2));
  const std::vector<uint8_t> expected = {
      0x14, 0x00, 0x00, 0x00,                          // int32 20
      0xAB,                                            // byte
      0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x8F, 0x40,  // 1000.0
      0x02, 0x00, 0x00, 0x00, 'H',  'i',               // length, text without zero
      0x01, 0x02,
  };
  EXPECT_EQ(Bytes(chunk), expected);

  IStateChunk copy;
  copy.Put(int32_t{-1});
  ASSERT_TRUE(copy.PutChunk(chunk));
  EXPECT_EQ(copy.Size(), 4 + chunk.Size());
  ASSERT_TRUE(copy.PutChunk(copy));  // appending itself doubles it
  EXPECT_EQ(copy.Size(), 2 * (4 + chunk.Size()));
  EXPECT_EQ(copy.Data()[4 + chunk.Size() + 4], 0x14);

  EXPECT_FALSE(chunk.PutBytes("x", -1));
  chunk.Clear();
  EXPECT_EQ(chunk.Size(), 0);
  EXPECT_EQ(chunk.Data(), nullptr);
}

// 12 bytes: int32 7 at 0, then int32 -2 at 4, then int32 0x41424344 at 8.
class IStateChunkRead : public testing::Test
{
protected:
  void SetUp() override
  {
    mChunk.Put(int32_t{7});
    mChunk.Put(int32_t{-2});
    mChunk.Put(int32_t{0x41424344});
  }
  IStateChunk mChunk;
};

TEST_F(IStateChunkRead, GetFailsOutsideTheChunkAndLeavesTheValue)
{
  struct Case
  {
    int32_t position;
    bool asDouble;
    int32_t next;
  };
  constexpr Case kCases[] = {
      {0, false, 4},         {8, false, 12},
      {4, true, 12},         {-1, false, -1},
      {-1, true, -1},        {8, true, -1},  // 4 bytes before the end: a double fails ...
      {9, false, -1},                        // ... an int32 that runs 1 byte past fails
      {12, false, -1},       {INT32_MAX - 2, false, -1},
      {INT32_MIN, true, -1},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(testing::Message()
                 << "position " << c.position << (c.asDouble ? " double" : " int32"));
    if (c.asDouble)
    {
      double v = 123.5;
      EXPECT_EQ(mChunk.Get(&v, c.position), c.next);
      if (c.next < 0)
      {
        EXPECT_EQ(v, 123.5);
      }
    }
    else
    {
      int32_t v = 99;
      EXPECT_EQ(mChunk.Get(&v, c.position), c.next);
      if (c.next < 0)
      {
        EXPECT_EQ(v, 99);
      }
    }
  }
  int32_t v = 0;
  EXPECT_EQ(mChunk.Get(&v, 4), 8);
  EXPECT_EQ(v, -2);
}

TEST(IStateChunk, GetStrEdgeCases)
{
  struct Case
  {
    const char* name;
    std::vector<uint8_t> bytes;  // the chunk
    int32_t position;
    int32_t next;
    const char* text;  // "prev" means unchanged
  };
  const Case kCases[] = {
      {"whole text", {3, 0, 0, 0, 'a', 'b', 'c'}, 0, 7, "abc"},
      {"text ends at a zero byte", {4, 0, 0, 0, 'a', 0, 'c', 'd'}, 0, 8, "a"},
      {"zero first byte empties", {2, 0, 0, 0, 0, 'x'}, 0, 6, ""},
      {"length 0 leaves the text", {0, 0, 0, 0}, 0, 4, "prev"},
      {"length past the end skips the text", {9, 0, 0, 0, 'a', 'b'}, 0, 13, "prev"},
      {"length cannot be read", {3, 0, 0}, 0, -1, "prev"},
      {"negative position", {1, 0, 0, 0, 'a'}, -1, -1, "prev"},
      {"negative length is refused", {0xFB, 0xFF, 0xFF, 0xFF, 'a'}, 0, -1, "prev"},
      {"length overflowing the position", {0xFF, 0xFF, 0xFF, 0x7F}, 0, -1, "prev"},
      {"at an offset", {'z', 2, 0, 0, 0, 'o', 'k'}, 1, 7, "ok"},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    IStateChunk chunk;
    chunk.PutBytes(c.bytes.data(), static_cast<int32_t>(c.bytes.size()));
    IGrowString text;
    text.Set("prev");
    EXPECT_EQ(chunk.GetStr(&text, c.position), c.next);
    EXPECT_STREQ(text.Get(), c.text);
  }
}

TEST(IStateChunk, StringsAndValuesRoundTripInAChain)
{
  IStateChunk chunk;
  chunk.PutStr("Main Input");
  chunk.Put(-0.25);
  chunk.PutStr("");
  chunk.Put(int32_t{5});

  IGrowString text;
  double d = 0.0;
  int32_t i = 0;
  IGrowString empty;
  int32_t pos = chunk.GetStr(&text, 0);
  pos = chunk.Get(&d, pos);
  pos = chunk.GetStr(&empty, pos);
  pos = chunk.Get(&i, pos);
  EXPECT_EQ(pos, chunk.Size());
  EXPECT_STREQ(text.Get(), "Main Input");
  EXPECT_EQ(d, -0.25);
  EXPECT_EQ(i, 5);
  // One more read fails, and so does every read chained after it.
  EXPECT_EQ(chunk.Get(&d, chunk.Get(&i, pos)), -1);
}

TEST(CopyDoublesToFloats, ConvertsToNearestAndIgnoresEmptyCounts)
{
  const double src[] = {0.1, -1.0, 1.0 / 3.0, 1e-50, 2.0};
  float dst[5] = {7, 7, 7, 7, 7};
  CopyDoublesToFloats(dst, src, 0);
  CopyDoublesToFloats(dst, src, -4);
  EXPECT_EQ(dst[0], 7.0f);
  CopyDoublesToFloats(dst, src, 4);
  EXPECT_EQ(dst[0], 0.1f);
  EXPECT_EQ(dst[1], -1.0f);
  EXPECT_EQ(dst[2], 1.0f / 3.0f);
  EXPECT_EQ(dst[3], 0.0f);
  EXPECT_EQ(dst[4], 7.0f);
}

// Finite input must give finite output: doubles beyond the float range (a resonant filter driven
// near the float maximum) are held at the largest float instead of becoming infinities.
TEST(CopyDoublesToFloats, HoldsValuesBeyondTheFloatRangeAtItsEnds)
{
  constexpr float kMax = std::numeric_limits<float>::max();
  const double src[] = {1.5617e39,
                        -1e300,
                        std::numeric_limits<double>::max(),
                        static_cast<double>(kMax),
                        -static_cast<double>(kMax),
                        3e38};
  const float expected[] = {kMax, -kMax, kMax, kMax, -kMax, 3e38f};
  float dst[6] = {};
  CopyDoublesToFloats(dst, src, 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(dst[i], expected[i]) << "value " << src[i];

  // NaN stays NaN wherever it sits (pairs and the odd last value), beside held values.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double mixed[] = {nan, 1e300, -1e300, nan, nan};
  float out[5] = {};
  CopyDoublesToFloats(out, mixed, 5);
  EXPECT_TRUE(std::isnan(out[0]) && std::isnan(out[3]) && std::isnan(out[4]));
  EXPECT_EQ(out[1], kMax);
  EXPECT_EQ(out[2], -kMax);
}

}  // namespace
