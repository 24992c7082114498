// The Bessel prototype against scipy.signal.besselap over the orders it designs, refusing the
// orders beyond them, its coefficients without factorials (exact values and the old factorial
// form), finite roots up to the root finder's degree; the root finder on polynomials of known
// roots (real, complex pairs, complex coefficients, repeated, degree 1 and degree 100) and its
// refusals; Factorial.
// Reference values: fixtures/dsp_designs_reference.inc.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <string>
#include <vector>

#include "DspDesignTestSupport.h"
#include "DspTestSignals.h"
#include "engine/Dsp/Bessel.h"
#include "engine/Dsp/RootFinder.h"
#include "fixtures/dsp_designs_reference.inc"

namespace {

using dsp_designs_reference::kBessel;
using dsp_designs_reference::kBesselCoefficients;
using dsp_designs_reference::kBesselEdge;
using dsp_designs_reference::kEvaluatePoints;
using dsp_designs_reference::kRootCases;
using dsp_test::DesignedFilter;
using dsp_test::Points;
using dsp_test::SetDistance;

struct BesselLayout : Dsp::Bessel, Dsp::LayoutSpace<Dsp::Bessel::kMaxOrder>
{
};

struct Finder : Dsp::RootFinderSpace<100>
{
};

// A list for the roots (the pole list of a layout).
template <int Size>
struct RootList : Dsp::LayoutSpace<Size>
{
};

Dsp::DesignSpec DesignArguments(int order)
{
  Dsp::DesignSpec args;
  args.mOrder = order;
  args.mSampleRate = 1.0;
  return args;
}

// The factorial form the coefficients used to be computed in.
double FactorialCoefficient(int n, int i)
{
  return Dsp::Factorial(2 * n - i) /
         (std::ldexp(1.0, n - i) * (Dsp::Factorial(n - i) * Dsp::Factorial(i)));
}

// --- Bessel prototype -----------------------------------------------------------------------

// Laguerre with deflation and no polishing loses digits with the order: measured 2.8e-12 at
// order 10 and 1.2e-6 at order 20 (relative), against 1.7e-3 at 25. Orders 1 .. 20 are the
// range the prototype designs.
TEST(DspBessel, PolesMatchScipyOverTheTrustworthyOrders)
{
  for (const auto& c : kBessel)
  {
    SCOPED_TRACE("order " + std::to_string(c.order));
    BesselLayout layout;
    ASSERT_TRUE(layout.DesignPrototype(DesignArguments(c.order)));
    ASSERT_EQ(layout.mPoles->mCount, c.order);
    ASSERT_EQ(layout.mZeros->mCount, c.order);
    const double tolerance = c.order <= 10 ? 1e-11 : 1e-5;
    EXPECT_LE(SetDistance(Points(*layout.mPoles), Points(c.poles, c.order)), tolerance);
    for (int i = 0; i < c.order; ++i)
    {
      EXPECT_TRUE(std::isinf(layout.mZeros->mPoints[i].real())) << "zero " << i;
    }
    EXPECT_EQ(layout.mNormalW, 0.0);
    EXPECT_EQ(layout.mNormalGain, 1.0);
  }
}

TEST(DspBessel, LowPassPassesDcThroughTheLoop)
{
  for (const int order : {1, 4, 8})
  {
    SCOPED_TRACE("order " + std::to_string(order));
    DesignedFilter<Dsp::Bessel, Dsp::LowPass, 8> filter;
    Dsp::DesignSpec args = DesignArguments(order);
    args.mCutoffFrequency = 0.1;
    filter.Design(args);
    ASSERT_EQ(filter.mStageCount, (order + 1) / 2);
    const auto gain = dsp_test::MeasureGain(
        [&](std::uint64_t frames, double* samples) {
          filter.ProcessDirectForm1(frames, samples, 0);
        },
        0.0);
    EXPECT_NEAR(gain.left, 1.0, 1e-9);
    EXPECT_NEAR(gain.right, 1.0, 1e-9);
  }
}

// The factorial form overflowed from order 86 on ((2n)! beyond 170!) and made every pole NaN.
// The recurrence has no large intermediate: its coefficients are the exact ones to a few ulps
// (measured 1.8e-15 relative up to order 100) and those of the factorial form wherever that is
// finite.
TEST(DspBessel, CoefficientsComeWithoutFactorialsToOrder100)
{
  constexpr double kRecurrenceTolerance = 4e-15;
  std::complex<double> coefficients[Dsp::Bessel::kMaxOrder + 1];
  for (const auto& c : kBesselCoefficients)
  {
    SCOPED_TRACE("order " + std::to_string(c.order));
    Dsp::Bessel::ReverseBesselCoefficients(c.order, coefficients);
    for (int i = 0; i <= c.order; ++i)
    {
      EXPECT_EQ(coefficients[i].imag(), 0.0);
      EXPECT_NEAR(coefficients[i].real() / c.coefficients[i], 1.0, kRecurrenceTolerance)
          << "coefficient " << i;
    }
  }
  for (int n = 0; n <= Dsp::Bessel::kMaxOrder; ++n)
  {
    Dsp::Bessel::ReverseBesselCoefficients(n, coefficients);
    for (int i = 0; i <= n; ++i)
    {
      const double old = FactorialCoefficient(n, i);
      ASSERT_TRUE(std::isfinite(coefficients[i].real())) << "order " << n << " coefficient " << i;
      if (std::isfinite(old))
      {
        ASSERT_NEAR(coefficients[i].real() / old, 1.0, kRecurrenceTolerance)
            << "order " << n << " coefficient " << i;
      }
      else
      {
        ASSERT_GE(n, 86) << "the factorial form was finite up to order 85";
      }
    }
  }
  // Up to order 11 every factorial is exact in double, and so is the recurrence.
  Dsp::Bessel::ReverseBesselCoefficients(11, coefficients);
  for (int i = 0; i <= 11; ++i)
  {
    EXPECT_EQ(coefficients[i].real(), FactorialCoefficient(11, i)) << "coefficient " << i;
  }
}

// A design reported as done is an accurate one. At and below order 20 the poles are within
// 2e-6 of scipy's; above it the roots the finder can deliver in double precision are not the
// Bessel poles (5e-4 off at order 24, 5e-5 when polished on the undeflated polynomial, of order
// 1 at 30 and 50), and the order used to be designed and reported as done all the same, up to
// the mid-seventies. Those orders are refused with an empty layout.
TEST(DspBessel, DesignedExactlyWhereItsPolesAreAccurate)
{
  constexpr double kAccuracy = 2e-6;  // relative, the accurate range's promise
  const double ln2 = std::log(2.0);
  for (const auto& c : kBesselEdge)
  {
    SCOPED_TRACE("order " + std::to_string(c.order));
    const std::vector<std::complex<double>> exact = Points(c.poles, c.order);
    BesselLayout layout;
    const bool designed = layout.DesignPrototype(DesignArguments(c.order));
    if (c.order <= Dsp::Bessel::kMaxAccurateOrder)
    {
      ASSERT_TRUE(designed);
      ASSERT_EQ(layout.mPoles->mCount, c.order);
      EXPECT_LE(SetDistance(Points(*layout.mPoles), exact), kAccuracy);
      continue;
    }
    EXPECT_FALSE(designed);
    EXPECT_EQ(layout.mPoles->mCount, 0);
    EXPECT_EQ(layout.mZeros->mCount, 0);
    // What designing would have given, with and without polishing: not the Bessel poles.
    for (const bool polish : {false, true})
    {
      Finder finder;
      RootList<Dsp::Bessel::kMaxOrder> roots;
      Dsp::Bessel::ReverseBesselCoefficients(c.order, finder.mCoefficients);
      ASSERT_TRUE(finder.Solve(c.order, *roots.mPoles, polish, false));
      std::vector<std::complex<double>> poles = Points(*roots.mPoles);
      for (auto& pole : poles) pole /= std::sqrt((2.0 * c.order - 1.0) * ln2);
      EXPECT_GT(SetDistance(poles, exact), 10 * kAccuracy) << (polish ? "polished" : "");
    }
  }
  for (int n = Dsp::Bessel::kMaxAccurateOrder + 1; n <= Dsp::Bessel::kMaxOrder; ++n)
  {
    BesselLayout layout;
    EXPECT_FALSE(layout.DesignPrototype(DesignArguments(n))) << "order " << n;
    EXPECT_EQ(layout.mPoles->mCount, 0) << "order " << n;
  }
}

TEST(DspBessel, OrdersThatDoNotFitAreRefused)
{
  struct Case
  {
    int order;
    bool designed;
    int count;
  };
  constexpr Case kCases[] = {{0, true, 0}, {-1, false, 0}, {101, false, 0}, {1000, false, 0}};
  for (const auto& c : kCases)
  {
    SCOPED_TRACE("order " + std::to_string(c.order));
    BesselLayout layout;
    EXPECT_EQ(layout.DesignPrototype(DesignArguments(c.order)), c.designed);
    EXPECT_EQ(layout.mPoles->mCount, c.count);
    EXPECT_EQ(layout.mZeros->mCount, c.count);
    EXPECT_EQ(layout.mNormalGain, 1.0);
  }
  struct Small : Dsp::Bessel, Dsp::LayoutSpace<4>
  {
  } small;
  EXPECT_FALSE(small.DesignPrototype(DesignArguments(5)));
  EXPECT_EQ(small.mPoles->mCount, 0);
}

TEST(DspFactorial, WholeNumbersUpToTheDoubleRange)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(Dsp::Factorial(0.0), 1.0);
  EXPECT_EQ(Dsp::Factorial(1.0), 1.0);
  EXPECT_EQ(Dsp::Factorial(5.0), 120.0);
  EXPECT_EQ(Dsp::Factorial(20.0), 2432902008176640000.0);
  EXPECT_NEAR(Dsp::Factorial(170.0) / 7.257415615307994e306, 1.0, 1e-14);
  EXPECT_TRUE(std::isinf(Dsp::Factorial(171.0)));
  EXPECT_TRUE(std::isinf(Dsp::Factorial(1e300)));  // at once, not by 1e300 multiplications
  EXPECT_TRUE(std::isnan(Dsp::Factorial(-1.0)));   // used to recurse without end
  EXPECT_TRUE(std::isnan(Dsp::Factorial(2.5)));
  EXPECT_TRUE(std::isnan(Dsp::Factorial(nan)));
}

// --- Root finder ----------------------------------------------------------------------------

void Store(Finder& finder, const double (*coefficients)[2], int degree)
{
  for (int i = 0; i <= degree; ++i)
  {
    finder.mCoefficients[i] = std::complex<double>(coefficients[i][0], coefficients[i][1]);
  }
}

// Simple roots of well-conditioned polynomials: to a few ulps of the largest root (measured
// 3.3e-16 relative).
TEST(DspRootFinder, FindsKnownRootsWithAndWithoutPolishing)
{
  constexpr double kRootTolerance = 1e-14;
  for (const auto& c : kRootCases)
  {
    for (const bool polish : {false, true})
    {
      SCOPED_TRACE(std::string(c.name) + (polish ? ", polished" : ""));
      Finder finder;
      Store(finder, c.coefficients, c.degree);
      RootList<4> out;
      ASSERT_TRUE(finder.Solve(c.degree, *out.mPoles, polish, false));
      ASSERT_EQ(out.mPoles->mCount, c.degree);
      EXPECT_LE(SetDistance(Points(*out.mPoles), Points(c.roots, c.degree)), kRootTolerance);
      for (int i = 0; i < c.degree; ++i)
      {
        if (c.roots[i][1] == 0.0 && std::string(c.name) != "complex coefficients")
        {  // a real root of a real polynomial comes out exactly real
          bool found = false;
          for (int j = 0; j < c.degree; ++j)
          {
            found = found || (std::abs(out.mPoles->mPoints[j].real() - c.roots[i][0]) <
                                  kRootTolerance * std::fmax(1.0, std::fabs(c.roots[i][0])) &&
                              out.mPoles->mPoints[j].imag() == 0.0);
          }
          EXPECT_TRUE(found) << "root " << c.roots[i][0] << " exactly real";
        }
      }
    }
  }
}

// A triple root is found to about the cube root of the rounding (6e-6; measured 4.8e-6): the
// polynomial is that flat there. Polishing on the undeflated polynomial cannot do better.
TEST(DspRootFinder, RepeatedRootsToTheirConditioning)
{
  constexpr double kTripleRootTolerance = 2e-5;
  Finder finder;
  // 2 (x - 1)^3 (x + 2) = 2 x^4 - 2 x^3 - 6 x^2 + 10 x - 4
  const double coefficients[5][2] = {{-4, 0}, {10, 0}, {-6, 0}, {-2, 0}, {2, 0}};
  Store(finder, coefficients, 4);
  for (const bool polish : {false, true})
  {
    SCOPED_TRACE(polish ? "polished" : "unpolished");
    RootList<4> out;
    EXPECT_TRUE(finder.Solve(4, *out.mPoles, polish, true));
    ASSERT_EQ(out.mPoles->mCount, 4);
    EXPECT_NEAR(out.mPoles->mPoints[0].real(), -2.0, 1e-12);  // sorted: the simple root first
    for (int i = 1; i < 4; ++i)
    {
      EXPECT_LT(std::abs(out.mPoles->mPoints[i] - 1.0), kTripleRootTolerance) << "root " << i;
    }
  }
}

// The largest degree: x^100 - 1, whose roots are the 100th roots of unity (measured 4.7e-15).
TEST(DspRootFinder, MaximumDegree)
{
  Finder finder;
  finder.mCoefficients[0] = -1.0;
  finder.mCoefficients[100] = 1.0;
  RootList<100> out;
  ASSERT_TRUE(finder.Solve(100, *out.mPoles, false, false));
  ASSERT_EQ(out.mPoles->mCount, 100);
  std::vector<std::complex<double>> unity;
  for (int k = 0; k < 100; ++k)
  {
    unity.push_back(std::polar(1.0, 2.0 * dsp_test::kPi * k / 100.0));
  }
  EXPECT_LE(SetDistance(Points(*out.mPoles), unity), 1e-13);
}

// The reverse Bessel polynomials up to the finder's degree (beyond the prototype's accurate
// range): every root is finite (from order 86 on the factorial form of the coefficients
// overflowed and made them NaN), and their sum is -n (n + 1) / 2, the polynomial's coefficient
// of x^(n - 1), to rounding (measured 1.5e-15 relative), however far single roots are off.
TEST(DspRootFinder, BesselPolynomialsToDegree100GiveFiniteRootsWithTheirSum)
{
  constexpr double kSumTolerance = 1e-13;
  for (int n = 21; n <= Dsp::Bessel::kMaxOrder; ++n)
  {
    SCOPED_TRACE("degree " + std::to_string(n));
    Finder finder;
    RootList<Dsp::Bessel::kMaxOrder> roots;
    Dsp::Bessel::ReverseBesselCoefficients(n, finder.mCoefficients);
    finder.Solve(n, *roots.mPoles, false, false);
    ASSERT_EQ(roots.mPoles->mCount, n);
    std::complex<double> sum(0.0, 0.0);
    for (int i = 0; i < n; ++i)
    {
      const std::complex<double> root = roots.mPoles->mPoints[i];
      ASSERT_TRUE(std::isfinite(root.real()) && std::isfinite(root.imag())) << "root " << i;
      sum += root;
    }
    const double expectedSum = -0.5 * n * (n + 1);
    EXPECT_NEAR(sum.real(), expectedSum, kSumTolerance * std::fabs(expectedSum));
    EXPECT_NEAR(sum.imag(), 0.0, kSumTolerance * std::fabs(expectedSum));
  }
}

TEST(DspRootFinder, DegreesOrListsThatDoNotFitAreRefused)
{
  Finder finder;
  finder.mCoefficients[0] = 1.0;
  finder.mCoefficients[1] = 1.0;
  RootList<4> out;
  out.mPoles->mCount = 3;
  EXPECT_FALSE(finder.Solve(101, *out.mPoles, false, false));
  EXPECT_FALSE(finder.Solve(-1, *out.mPoles, false, false));
  EXPECT_FALSE(finder.Solve(5, *out.mPoles, false, false));  // the list holds 4
  EXPECT_EQ(out.mPoles->mCount, 3);                          // nothing written
  EXPECT_TRUE(finder.Solve(0, *out.mPoles, false, false));   // a constant: no roots
  EXPECT_EQ(out.mPoles->mCount, 0);
  EXPECT_TRUE(std::isnan(finder.Evaluate(101, 1.0).real()));
  EXPECT_TRUE(std::isnan(finder.Evaluate(-1, 1.0).real()));
}

TEST(DspRootFinder, SortOrdersByRealPartAndKeepsTies)
{
  Finder finder;
  // 2 (x^2 - 2x + 2)(x + 3)(x - 0.5): roots 1 +- j, -3, 0.5
  const double coefficients[5][2] = {{-6, 0}, {16, 0}, {-9, 0}, {1, 0}, {2, 0}};
  Store(finder, coefficients, 4);
  RootList<4> unsorted;
  RootList<4> sorted;
  ASSERT_TRUE(finder.Solve(4, *unsorted.mPoles, false, false));
  ASSERT_TRUE(finder.Solve(4, *sorted.mPoles, false, true));
  EXPECT_NEAR(sorted.mPoles->mPoints[0].real(), -3.0, 1e-13);
  EXPECT_NEAR(sorted.mPoles->mPoints[1].real(), 0.5, 1e-13);
  // The pair 1 +- j: equal real parts keep the order in which they were found.
  int first = -1;
  for (int i = 0; i < 4; ++i)
  {
    if (std::abs(unsorted.mPoles->mPoints[i].imag()) > 0.5)
    {
      first = first < 0 ? i : first;
    }
  }
  ASSERT_GE(first, 0);
  EXPECT_EQ(sorted.mPoles->mPoints[2], unsorted.mPoles->mPoints[first]);
}

TEST(DspRootFinder, EvaluateMatchesNumpy)
{
  constexpr double kEvaluateTolerance = 1e-12;  // powers as exp(i ln x): a few ulps each
  for (const auto& c : kRootCases)
  {
    SCOPED_TRACE(c.name);
    Finder finder;
    Store(finder, c.coefficients, c.degree);
    for (std::size_t p = 0; p < std::size(kEvaluatePoints); ++p)
    {
      const std::complex<double> x(kEvaluatePoints[p][0], kEvaluatePoints[p][1]);
      const std::complex<double> expected(c.values[p][0], c.values[p][1]);
      EXPECT_LE(std::abs(finder.Evaluate(c.degree, x) - expected),
                kEvaluateTolerance * std::fmax(1.0, std::abs(expected)))
          << "at " << x;
    }
    EXPECT_EQ(finder.Evaluate(c.degree, 0.0), finder.mCoefficients[0]);
  }
}

TEST(DspRootFinder, LaguerreEndsAfter80Iterations)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::complex<double> broken[3] = {{nan, 0.0}, {1.0, 0.0}, {1.0, 0.0}};
  std::complex<double> x(0.0, 0.0);
  int iterations = 0;
  EXPECT_FALSE(Dsp::RootFinder::Laguerre(2, broken, x, iterations));
  EXPECT_EQ(iterations, 80);
  const std::complex<double> constant[1] = {{1.0, 0.0}};
  EXPECT_FALSE(Dsp::RootFinder::Laguerre(0, constant, x, iterations));
  EXPECT_EQ(iterations, 0);
}

}  // namespace
