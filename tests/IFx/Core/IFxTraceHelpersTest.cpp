// Trace helpers of the macOS build: the timer's elapsed rule across a counter wrap, stamps and
// log names, and the message records.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ctime>
#include <limits>

#include "IFx/Core/IFxTraceHelpers.h"

namespace {

// Ticks are microseconds of processor time; differences are taken modulo 2^32.
TEST(IFxTraceHelpers, ElapsedTimeIsTheTickDifferenceAcrossAWrap)
{
  struct Case
  {
    const char* name;
    uint32_t stored;
    uint32_t now;
    double seconds;
    bool elapsed;
  };
  const Case kCases[] = {
      {"more than the interval", 1000, 3001, 0.002, true},
      {"exactly the interval is not more", 1000, 3000, 0.002, false},
      {"across the wrap", 0xffffff00u, 0x100, 0.0005, true},  // 512 ticks
      {"across the wrap, not yet", 0xffffff00u, 0x100, 0.001, false},
      {"no tick yet", 500, 500, 0.0, false},
      {"one tick, zero seconds", 500, 501, 0.0, true},
      {"negative seconds: even no tick is more", 500, 500, -1.0, true},
      {"NaN seconds", 0, 1000000, std::numeric_limits<double>::quiet_NaN(), false},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    uint32_t store = c.stored;
    EXPECT_EQ(TraceTimerElapsed(&store, c.seconds, c.now), c.elapsed);
    EXPECT_EQ(store, c.elapsed ? c.now : c.stored);
  }
  EXPECT_FALSE(TraceTimerElapsed(nullptr, 0.0, 5));
}

// With the real clock: 0 seconds have elapsed at the first call after any tick.
TEST(IFxTraceHelpers, TimerRunsOnTheProcessorClock)
{
  uint32_t store = 0;
  const uint32_t start = StartTraceTimer(&store);
  EXPECT_EQ(store, start);
  // Spend processor time until the clock moves on.
  const std::clock_t begin = std::clock();
  volatile uint64_t sink = 0;
  while (std::clock() == begin) sink = sink + 1;
  EXPECT_TRUE(TraceTimerElapsed(&store, 0.0));
  EXPECT_NE(store, start);
  EXPECT_FALSE(TraceTimerElapsed(&store, 1e6));
}

TEST(IFxTraceHelpers, Stamps)
{
  struct Case
  {
    const char* first;
    const char* second;
    const char* stamp;
  };
  const Case kCases[] = {
      {"Dec 15 2026", "04:23:47", "[Dec15 04:23]"},
      {"Jan  1 2027", "23:59:59", "[Jan 1 23:59]"},
      {"Dec", "04:23:47", "[Dec 04:23:4]"},  // too short to lose a character
      {"abcd", "x", "[abc x]"},              // five characters: index 4 goes
      {"", "", "[ ]"},
      {nullptr, nullptr, "[ ]"},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.stamp);
    IGrowString out;
    out.Set("previous text");
    FormatTraceStamp(c.first, c.second, out);
    EXPECT_STREQ(out.Get(), c.stamp);
  }
  EXPECT_STREQ(TraceLogName("Dec 15 2026", "04:23:47", "filter.log"), "filter.log [Dec15 04:23]");
  const char* shared = TraceLogName("a", "b", "base");
  EXPECT_STREQ(shared, "base [a b]");
  EXPECT_STREQ(TraceLogName("Dec 15 2026", "04:23:47", nullptr), " [Dec15 04:23]");
}

TEST(IFxTraceHelpers, MessageRecords)
{
  ITraceMessage message;
  std::memset(&message, 0xab, sizeof(message));
  ClearTraceMessage(&message);
  for (const uint8_t b : message.mBytes) EXPECT_EQ(b, 0);
  std::memset(&message, 0xab, sizeof(message));
  ReleaseTraceMessage(&message);
  EXPECT_EQ(message.mBytes[15], 0xab);
  ClearTraceMessage(nullptr);
}

}  // namespace
