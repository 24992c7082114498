// The engine's own elementary functions against the true values that mpmath computed
// (tools/reference/exact_math_reference.py, fixture exact_math_reference.inc): arguments across
// the whole double range, the special values, subnormals, huge arguments, the regions each
// function treats specially, and random ones from a fixed seed. Each must stay within 2 units
// in the last place of the true value (special values exactly, NaN as NaN), and the two-lane
// SSE2 form must give the scalar form's bits. The largest error per function is printed.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <limits>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Dsp/ExactMath.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kMaxUlp = 2.0;

struct Case
{
  const char* function;
  double x;
  double y;
  double hi;  // the true value rounded to double
  double lo;  // the rest of the true value
};

constexpr Case kCases[] = {
#include "fixtures/exact_math_reference.inc"
};

std::uint64_t Bits(double v)
{
  std::uint64_t b = 0;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// The same bits, where a NaN matches any NaN: which sign and payload a NaN result carries is
// the compiler's choice (it may negate before or after the operation that makes it).
bool SameBits(double got, double want)
{
  return (std::isnan(got) && std::isnan(want)) || Bits(got) == Bits(want);
}

template <class V>
V Evaluate(const std::string& f, V x, V y)
{
  if (f == "tanh") return Dsp::Tanh(x);
  if (f == "sin") return Dsp::Sin(x);
  if (f == "cos") return Dsp::Cos(x);
  if (f == "tan") return Dsp::Tan(x);
  if (f == "exp") return Dsp::Exp(x);
  if (f == "log") return Dsp::Log(x);
  if (f == "atan") return Dsp::Atan(x);
  if (f == "sinh") return Dsp::Sinh(x);
  if (f == "cosh") return Dsp::Cosh(x);
  if (f == "pow") return Dsp::Pow(x, y);
  if (f == "hypot") return Dsp::Hypot(x, y);
  ADD_FAILURE() << "no function " << f;
  return x;
}

// Distance from the true value hi + lo in units of the last place of hi (of the smallest
// subnormal below the normal range).
double UlpError(double got, double hi, double lo)
{
  const int exponent = std::ilogb(hi);
  const double ulp = std::ldexp(1.0, std::max(exponent, -1022) - 52);
  return std::fabs((got - hi) - lo) / ulp;
}

TEST(ExactMath, EveryFunctionWithinTwoUlpOverTheWholeRange)
{
  std::map<std::string, double> worst;
  std::map<std::string, std::string> worstCase;
  std::map<std::string, int> count;
  for (const Case& c : kCases)
  {
    const double got = Evaluate<double>(c.function, c.x, c.y);
    ++count[c.function];
    SCOPED_TRACE(std::string(c.function) + "(" + std::to_string(c.x) + ", " + std::to_string(c.y) +
                 ")");
    std::ostringstream args;
    args << std::hexfloat << c.function << "(" << c.x << ", " << c.y << ") = " << got << ", true "
         << c.hi << " + " << c.lo;
    if (std::isnan(c.hi))
    {
      EXPECT_TRUE(std::isnan(got)) << args.str();
      continue;
    }
    if (std::isinf(c.hi) || c.hi == 0.0 || (c.lo == 0.0 && std::fabs(c.hi) == 1.0))
    {
      // Infinities, zeros (with their sign) and exact +-1 (tanh's saturation) exactly.
      EXPECT_EQ(Bits(got), Bits(c.hi)) << args.str();
      continue;
    }
    const double error = UlpError(got, c.hi, c.lo);
    if (error >= worst[c.function])
    {
      worst[c.function] = error;
      worstCase[c.function] = args.str();
    }
    EXPECT_LE(error, kMaxUlp) << args.str();
  }
  for (const auto& [function, error] : worst)
    std::cout << "[ ulp      ] " << function << ": max " << error << " ulp over " << count[function]
              << " arguments, at " << worstCase[function] << "\n";
  EXPECT_EQ(count.size(), 11u) << "the fixture covers every function";
}

TEST(ExactMath, TwoLaneFormGivesTheScalarBits)
{
  // Each case in lane 0 next to its neighbour in the table in lane 1, so that lanes of
  // different regions (a huge argument beside a small one) meet.
  const std::size_t n = sizeof kCases / sizeof kCases[0];
  for (std::size_t i = 0; i + 1 < n; ++i)
  {
    const Case& a = kCases[i];
    const Case& b = kCases[i + 1];
    if (std::strcmp(a.function, b.function) != 0) continue;
    const Dsp::Double2 got =
        Evaluate<Dsp::Double2>(a.function, Dsp::Double2(a.x, b.x), Dsp::Double2(a.y, b.y));
    const double scalarA = Evaluate<double>(a.function, a.x, a.y);
    const double scalarB = Evaluate<double>(b.function, b.x, b.y);
    ASSERT_TRUE(SameBits(got.Lane0(), scalarA)) << a.function << std::hexfloat << " " << a.x;
    ASSERT_TRUE(SameBits(got.Lane1(), scalarB)) << b.function << std::hexfloat << " " << b.x;
  }
}

TEST(ExactMath, TanhOfAPairGivesEachLaneItsBits)
{
  // A pair whose lanes take different parts of tanh (the selection of both parts) gives each
  // lane the scalar bits, whatever the other lane holds.
  for (const Case& a : kCases)
  {
    if (std::strcmp(a.function, "tanh") != 0) continue;
    for (double other : {0.0, -0.5, 0.875, 3.0, -40.0, kInf, kNaN})
    {
      const Dsp::Double2 both = Dsp::Tanh(Dsp::Double2(a.x, other));
      ASSERT_TRUE(SameBits(both.Lane0(), Dsp::Tanh(a.x))) << std::hexfloat << a.x;
      ASSERT_TRUE(SameBits(both.Lane1(), Dsp::Tanh(other))) << std::hexfloat << other;
    }
  }
}

TEST(ExactMath, TanhOfEitherSideOfTheSmallLimitGivesTanhBits)
{
  // The saturation loop evaluates tanh's rational form alone for arguments within
  // kTanhSmallArgument, and the exponential form alone for the others (NaN included); each must
  // give Tanh's bits on its side, in either lane.
  std::vector<double> args;
  for (const Case& c : kCases)
    if (std::strcmp(c.function, "tanh") == 0) args.push_back(c.x);
  const double limit = Dsp::kTanhSmallArgument;
  for (double x : {limit, std::nextafter(limit, 1.0), kInf, kNaN}) args.push_back(x);
  for (double x : args)
  {
    const bool small = std::fabs(x) <= limit;
    auto tanhOf = [small](auto v) { return small ? Dsp::TanhOfSmall(v) : Dsp::TanhOfLarge(v); };
    ASSERT_TRUE(SameBits(tanhOf(x), Dsp::Tanh(x))) << std::hexfloat << x;
    const Dsp::Double2 pair = tanhOf(Dsp::Double2(x, -x));
    ASSERT_TRUE(SameBits(pair.Lane0(), Dsp::Tanh(x))) << std::hexfloat << x;
    ASSERT_TRUE(SameBits(pair.Lane1(), Dsp::Tanh(-x))) << std::hexfloat << x;
  }
}

TEST(ExactMath, SineWithoutTheHugeCheckGivesTheSineBitsBelowHugeArguments)
{
  // Every fixture argument it is meant for, the edges of its range, and random ones across it
  // and across [0, 2 pi] (seed 16); scalar, in a pair and in four lanes with the neighbouring
  // arguments (lanes of different quadrants meet).
  std::vector<double> args;
  for (const Case& c : kCases)
    if (std::strcmp(c.function, "sin") == 0 &&
        !(std::fabs(c.x) >= Dsp::ExactMathDetail::kHugeTrigArgument && std::isfinite(c.x)))
      args.push_back(c.x);
  const double below = std::nextafter(Dsp::ExactMathDetail::kHugeTrigArgument, 0.0);
  for (double x : {0.0, -0.0, 0x1p-1074, 0x1p-27, 3.141592653589793, 6.283185307179586, below,
                   -below, kInf, -kInf, kNaN})
    args.push_back(x);
  std::mt19937_64 generator(16);
  std::uniform_real_distribution<double> wide(-below, below);
  std::uniform_real_distribution<double> cycle(0.0, 6.283185307179586);
  for (int i = 0; i < 20000; ++i)
  {
    args.push_back(wide(generator));
    args.push_back(cycle(generator));
  }
  for (std::size_t i = 0; i < args.size(); ++i)
  {
    // x beside the next three arguments: a pair, and two pairs side by side.
    double x[4];
    for (std::size_t j = 0; j < 4; ++j) x[j] = args[(i + j) % args.size()];
    ASSERT_TRUE(SameBits(Dsp::SinOfModerate(x[0]), Dsp::Sin(x[0])))
        << std::hexfloat << x[0] << " (seed 16)";
    const Dsp::Double2 pair = Dsp::SinOfModerate(Dsp::Double2(x[0], x[1]));
    const Dsp::Double2x2 four =
        Dsp::SinOfModerate(Dsp::Double2x2(Dsp::Double2(x[0], x[1]), Dsp::Double2(x[2], x[3])));
    const double got[] = {pair.Lane0(),   pair.Lane1(),   four.a.Lane0(),
                          four.a.Lane1(), four.b.Lane0(), four.b.Lane1()};
    const int lane[] = {0, 1, 0, 1, 2, 3};
    for (int k = 0; k < 6; ++k)
      ASSERT_TRUE(SameBits(got[k], Dsp::Sin(x[lane[k]])))
          << std::hexfloat << x[lane[k]] << " (result " << k << ", seed 16)";
  }
}

TEST(ExactMath, TanhSaturatesToExactlyOne)
{
  // From the first double whose tanh rounds to 1 on, every argument gives exactly +-1;
  // just below it the value stays below 1.
  const double saturation = 19.061547465398498;
  for (double x : {saturation, 19.5, 20.0, 40.0, 1e3, 1e300, kInf})
  {
    EXPECT_EQ(Dsp::Tanh(x), 1.0) << x;
    EXPECT_EQ(Dsp::Tanh(-x), -1.0) << x;
  }
  EXPECT_LT(Dsp::Tanh(18.5), 1.0);
  EXPECT_TRUE(std::isnan(Dsp::Tanh(kNaN)));
}

}  // namespace
