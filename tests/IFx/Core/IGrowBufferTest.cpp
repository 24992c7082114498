#include "IFx/Core/IGrowBuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Grows a buffer one 8-byte pointer at a time and records every size at which the allocation
// changed, with the new allocation.
TEST(IGrowBuffer, GrowingOnePointerAtATimeReallocatesOnlyAtTheRulesSteps)
{
  IGrowBuffer buf(4096);
  std::vector<std::pair<int32_t, int32_t>> changes;
  int32_t alloc = buf.Allocated();
  for (int32_t size = 8; size <= 16288; size += 8)
  {
    ASSERT_NE(buf.Resize(size, false), nullptr);
    ASSERT_EQ(buf.Size(), size);
    if (buf.Allocated() != alloc)
    {
      alloc = buf.Allocated();
      changes.emplace_back(size, alloc);
    }
  }
  const std::vector<std::pair<int32_t, int32_t>> expected = {
      {8, 4000}, {4008, 8096}, {8104, 12192}, {12200, 16288}};
  EXPECT_EQ(changes, expected);
}

TEST(IGrowBuffer, AllocationFromEmptyFollowsTheGrowthRule)
{
  struct Case
  {
    int32_t granularity;
    int32_t size;
    int32_t allocated;
  };
  constexpr Case kCases[] = {
      {4096, 4, 4000},
      {4096, 8, 4000},
      {4096, 8200, 12192},
      {4096, 100000, 147360},
      {128, 7, 135},               // a 6-character text with its terminator
      {128, 1000, 1500},           // half the size beats the granularity
      {4096, 20000000, 24190880},  // the large step stops at 4 MiB
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(testing::Message() << "granularity " << c.granularity << " size " << c.size);
    IGrowBuffer buf(c.granularity);
    buf.Resize(c.size, false);
    EXPECT_EQ(buf.Size(), c.size);
    EXPECT_EQ(buf.Allocated(), c.allocated);
  }
}

TEST(IGrowBuffer, ShrinksOnlyWhenAskedAndFarBelowTheAllocation)
{
  struct Case
  {
    const char* name;
    int32_t grownTo;   // first resize (granularity 4096)
    int32_t shrinkTo;  // second resize
    bool mayShrink;
    int32_t allocated;  // allocation afterwards
  };
  constexpr Case kCases[] = {
      // 8096: threshold min(4048, 8096 - 16384) raised to 1, so the block stays.
      {"8096 to 8 stays", 4008, 8, true, 8096},
      {"8096 to 0 frees", 4008, 0, true, 0},
      {"without may-shrink to 0 keeps", 4008, 0, false, 8096},
      // 147360: threshold min(73680, 130976) = 73680.
      {"147360 to 1000 shrinks", 100000, 1000, true, 4000},
      {"147360 to 80000 stays", 100000, 80000, true, 147360},
      {"147360 to 1000 without may-shrink", 100000, 1000, false, 147360},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    IGrowBuffer buf(4096);
    buf.Resize(c.grownTo, false);
    void* block = buf.Resize(c.shrinkTo, c.mayShrink);
    EXPECT_EQ(buf.Size(), c.shrinkTo);
    EXPECT_EQ(buf.Allocated(), c.allocated);
    EXPECT_EQ(block == nullptr, c.shrinkTo == 0);
    EXPECT_EQ(buf.Get(), block);
  }
}

TEST(IGrowBuffer, KeepsBytesAcrossReallocationAndNeverTouchesTheHeapForTheSameSize)
{
  IGrowBuffer buf(128);
  auto* bytes = static_cast<uint8_t*>(buf.Resize(100, false));
  for (int i = 0; i < 100; ++i) bytes[i] = static_cast<uint8_t>(i * 7);

  void* same = buf.Resize(100, true);
  EXPECT_EQ(same, bytes);
  EXPECT_EQ(buf.Allocated(), 228);

  bytes = static_cast<uint8_t*>(buf.Resize(5000, false));  // moves to a larger block
  for (int i = 0; i < 100; ++i) ASSERT_EQ(bytes[i], static_cast<uint8_t>(i * 7)) << i;
  bytes = static_cast<uint8_t*>(buf.Resize(10, true));  // shrinks to a smaller block
  ASSERT_NE(bytes, nullptr);
  EXPECT_LT(buf.Allocated(), 5000);
  for (int i = 0; i < 10; ++i) ASSERT_EQ(bytes[i], static_cast<uint8_t>(i * 7)) << i;
}

TEST(IGrowBuffer, NegativeSizeEmptiesAndGetIsNullWhileEmpty)
{
  IGrowBuffer buf;
  EXPECT_EQ(buf.Get(), nullptr);
  EXPECT_EQ(buf.Resize(0, true), nullptr);
  buf.Resize(16, false);
  EXPECT_EQ(buf.Resize(-3, false), nullptr);
  EXPECT_EQ(buf.Size(), 0);
  EXPECT_EQ(buf.Get(), nullptr);
  EXPECT_EQ(buf.Allocated(), 4000);  // kept: grow-only resize
  buf.Release();
  EXPECT_EQ(buf.Allocated(), 0);
}

// Sizes near 2 GiB: the growth rule's arithmetic would overflow int32, so the request is
// refused and the buffer stays exactly as it was.
TEST(IGrowBuffer, RefusesSizesWhoseAllocationWouldOverflow)
{
  struct Case
  {
    int32_t granularity;
    int32_t size;
  };
  constexpr Case kCases[] = {
      {4096, INT32_MAX},
      {4096, INT32_MAX - 100},
      {128, INT32_MAX},
      {128, 1500000000},  // + half of it passes 2^31
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(testing::Message() << "granularity " << c.granularity << " size " << c.size);
    IGrowBuffer buf(c.granularity);
    auto* bytes = static_cast<char*>(buf.Resize(6, false));
    std::memcpy(bytes, "hello", 6);
    const int32_t alloc = buf.Allocated();
    EXPECT_EQ(buf.Resize(c.size, false), bytes);
    EXPECT_EQ(buf.Size(), 6);
    EXPECT_EQ(buf.Allocated(), alloc);
    EXPECT_STREQ(bytes, "hello");
  }
}

}  // namespace
