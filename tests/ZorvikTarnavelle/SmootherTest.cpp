// The per-block parameter smoother: its coefficient for a rate and block size, the plain
// one-pole steps, and the arrival on the target where rounding would stall the recursion.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ZorvikTarnavelle/ParamSmoother.h"

namespace {

struct CoefficientCase
{
  const char* name;
  double rate;
  int32_t frames;
  double expected;
  double tolerance;
};

// Blocks per second are counted in whole blocks: 44100 / 512 = 86, 44100 / 64 = 689. A block of
// more than a second, or a rate/block size that gives no whole block per second, jumps (0).
constexpr CoefficientCase kCoefficientCases[] = {
    {"44100/512", 44100.0, 512, 0.23375, 5e-6},
    {"44100/64", 44100.0, 64, 0.83408, 5e-6},
    {"48000/256 (187 blocks)", 48000.0, 256, 0.51250275, 5e-8},
    {"block of two seconds", 44100.0, 88200, 0.0, 0.0},
    {"block of exactly one second (exp(-125))", 44100.0, 44100, 5.166e-55, 1e-57},
    {"zero frames", 44100.0, 0, 0.0, 0.0},
    {"negative frames", 44100.0, -64, 0.0, 0.0},
    {"zero rate", 0.0, 64, 0.0, 0.0},
    {"negative rate", -44100.0, 64, 0.0, 0.0},
    {"NaN rate", std::numeric_limits<double>::quiet_NaN(), 64, 0.0, 0.0},
    {"infinite rate", std::numeric_limits<double>::infinity(), 64, 0.0, 0.0},
};

TEST(ParamSmoother, CoefficientCountsWholeBlocksPerSecond)
{
  for (const CoefficientCase& c : kCoefficientCases)
  {
    SCOPED_TRACE(c.name);
    const double coefficient = ParamSmoother::BlockCoefficient(c.rate, c.frames);
    EXPECT_NEAR(coefficient, c.expected, c.tolerance);
    EXPECT_GE(coefficient, 0.0);
    EXPECT_LT(coefficient, 1.0);  // never a diverging recursion
  }
}

struct ArrivalCase
{
  const char* name;
  double rate;
  int32_t frames;
  double start;
  double target;
  double range;
};

// Starts from which the plain recursion stalls one unit in the last place below the target
// (1.9999999999999998, 999.9999999999998), plus a descending and a negative glide.
constexpr ArrivalCase kArrivalCases[] = {
    {"LFO rate 1 -> 2 Hz, 48 kHz, 256 frames", 48000.0, 256, 1.0, 2.0, 9.0},
    {"cutoff 0 -> 1000 Hz, 44.1 kHz, 256 frames", 44100.0, 256, 0.0, 1000.0, 19980.0},
    {"cutoff 500 -> 1000 Hz, 44.1 kHz, 256 frames", 44100.0, 256, 500.0, 1000.0, 19980.0},
    {"cutoff 20000 -> 1000 Hz, 44.1 kHz, 64 frames", 44100.0, 64, 20000.0, 1000.0, 19980.0},
    {"env amount 100 -> -37 %, 96 kHz, 32 frames", 96000.0, 32, 100.0, -37.0, 200.0},
};

TEST(ParamSmoother, GlideFollowsTheRecursionAndEndsExactlyOnTarget)
{
  for (const ArrivalCase& c : kArrivalCases)
  {
    SCOPED_TRACE(c.name);
    ParamSmoother s;
    s.current = c.start;
    s.target = c.target;
    s.coefficient = ParamSmoother::BlockCoefficient(c.rate, c.frames);
    int steps = 0;
    while (s.current != s.target && steps < 10000)
    {
      const double plain = (1.0 - s.coefficient) * s.target + s.coefficient * s.current;
      ASSERT_TRUE(s.Step(c.range));
      ++steps;
      if (s.current != s.target)
      {
        // Until it arrives, every step is the plain one-pole step.
        ASSERT_EQ(s.current, plain) << "step " << steps;
      }
      else
      {
        // It arrives only from within rounding of the target.
        EXPECT_LE(std::fabs(c.target - plain),
                  std::max(ParamSmoother::kArrivalFraction * c.range,
                           std::fabs(c.target) * std::numeric_limits<double>::epsilon()))
            << "step " << steps;
      }
    }
    EXPECT_EQ(s.current, c.target);
    EXPECT_LT(steps, 2000);  // 3000 blocks per second at 96 kHz / 32 take longest
    EXPECT_FALSE(s.Step(c.range)) << "an arrived smoother does not move";
  }
}

TEST(ParamSmoother, JumpsWithZeroCoefficientAndRecoversFromNaN)
{
  ParamSmoother s;
  s.target = 123.0;
  EXPECT_TRUE(s.Step(100.0));
  EXPECT_EQ(s.current, 123.0);

  s.current = std::numeric_limits<double>::quiet_NaN();  // NaN counts as different
  s.coefficient = 0.5;
  EXPECT_TRUE(s.Moves());
  EXPECT_TRUE(s.Step(100.0));
  EXPECT_EQ(s.current, 123.0);
}

}  // namespace
