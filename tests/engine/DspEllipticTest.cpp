// The elliptic prototype against scipy (fixtures/dsp_designs_reference.inc: ellipk, ellipj,
// ellipap), its ripple and stop band through a digital low-pass, and the reported failures:
// divergent designs end within their iteration limits with poles that are not a number, orders
// that do not fit the working arrays or the layout are refused without writing past them.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "DspDesignTestSupport.h"
#include "DspTestSignals.h"
#include "engine/Dsp/Elliptic.h"
#include "fixtures/dsp_designs_reference.inc"

namespace {

using dsp_designs_reference::kElliptic;
using dsp_designs_reference::kEllipticK;
using dsp_designs_reference::kJacobiSn;
using dsp_test::DesignedFilter;
using dsp_test::Points;
using dsp_test::SetDistance;

// The Landen iteration ends once 1 - 2 theta / pi < 1e-7, far past double precision for most
// moduli; near k = 1 the complement 1 - k^2 loses digits (measured 2.4e-12 relative).
constexpr double kEllipticKTolerance = 1e-11;
// The nome series ends after the first term below 1e-7 (measured 2.3e-8).
constexpr double kSnTolerance = 1e-7;
// The zeros come from that series (measured up to 6.8e-8 relative); the poles from Bairstow's
// quadratics, which converge well past their 1e-6 step test (measured up to 6.8e-9 relative).
constexpr double kZeroTolerance = 3e-7;
constexpr double kPoleTolerance = 3e-8;

constexpr int kMaxTestOrder = 20;

struct EllipticLayout : Dsp::Elliptic, Dsp::LayoutSpace<kMaxTestOrder>
{
};

// The working array of the zeros' imaginary parts has a name of its own: mZeros of an elliptic
// prototype is the layout's zero list, as in every other prototype (a working array of that name
// used to hide it).
static_assert(std::is_same_v<decltype(&Dsp::Elliptic::mZeros), Dsp::ComplexList * Dsp::Layout::*>,
              "Elliptic::mZeros is the inherited layout list");

Dsp::DesignSpec DesignArguments(int order, double rippleDb, double rollOff)
{
  Dsp::DesignSpec args;
  args.mOrder = order;
  args.mSampleRate = 1.0;
  args.mPassBandRippleDb = rippleDb;
  args.mRollOff = rollOff;
  return args;
}

std::string CaseName(int order, double rippleDb, double rollOff)
{
  return "order " + std::to_string(order) + " ripple " + std::to_string(rippleDb) + " roll-off " +
         std::to_string(rollOff);
}

// --- Against scipy --------------------------------------------------------------------------

TEST(DspElliptic, IntegralAndEllipticSineMatchScipy)
{
  for (const auto& c : kEllipticK)
  {
    EXPECT_NEAR(Dsp::Elliptic::EllipticK(c.k), c.value, kEllipticKTolerance * c.value)
        << "k=" << c.k;
  }
  for (const auto& c : kJacobiSn)
  {
    SCOPED_TRACE("roll-off " + std::to_string(c.rollOff) + " at " + std::to_string(c.fraction) +
                 " K");
    EllipticLayout layout;
    ASSERT_TRUE(layout.DesignPrototype(DesignArguments(3, 1.0, c.rollOff)));  // sets mK and mKprime
    const double k = 1.0 / (1.0 + c.rollOff);
    const double sn =
        layout.SnSeries(c.fraction * layout.mK) * 2.0 * dsp_test::kPi / (k * layout.mK);
    EXPECT_NEAR(sn, c.sn, kSnTolerance);
  }
}

TEST(DspElliptic, PrototypesMatchScipyEllipap)
{
  for (const auto& c : kElliptic)
  {
    SCOPED_TRACE(CaseName(c.order, c.rippleDb, c.rollOff));
    EllipticLayout layout;
    ASSERT_TRUE(layout.DesignPrototype(DesignArguments(c.order, c.rippleDb, c.rollOff)));
    ASSERT_EQ(layout.mPoles->mCount, c.order);
    ASSERT_EQ(layout.mZeros->mCount, c.order);
    EXPECT_LE(SetDistance(Points(*layout.mPoles), Points(c.poles, c.order)), kPoleTolerance);
    // Even orders: all zeros finite, in conjugate pairs on the imaginary axis. Odd orders add
    // the sentinel (0, 1e30) for the zero at infinity, last.
    const int finiteZeros = c.order - c.order % 2;
    std::vector<std::complex<double>> zeros = Points(*layout.mZeros);
    if (c.order % 2 == 1)
    {
      EXPECT_EQ(zeros.back(), std::complex<double>(0.0, 1e30));
      zeros.pop_back();
    }
    EXPECT_LE(SetDistance(zeros, Points(c.zeros, finiteZeros)), kZeroTolerance);
    for (const auto& zero : zeros)
    {
      EXPECT_EQ(zero.real(), 0.0);
    }
    EXPECT_EQ(layout.mNormalW, 0.0);
    EXPECT_NEAR(layout.mNormalGain, c.dcGain, 1e-12);
    if (c.order == 1)
    {  // the real pole at -1 / (ripple factor)
      EXPECT_NEAR(layout.mPoles->mPoints[0].real(), -1.0 / layout.mEps, 1e-15);
    }
  }
}

// Through the library's low-pass transform and realisation: the pass band up to the cutoff
// stays within the ripple, the stop band from the transformed roll-off edge on stays below the
// attenuation the design reaches, and DC comes through the loop at the normal gain.
TEST(DspElliptic, DigitalLowPassKeepsRippleAndStopBand)
{
  constexpr double kCutoff = 0.1;
  constexpr double kDbTolerance = 1e-5;
  // Stop bands deeper than this are limited by the rounding of the stage coefficients.
  constexpr double kDeepestCheckedDb = 120.0;
  for (const auto& c : kElliptic)
  {
    SCOPED_TRACE(CaseName(c.order, c.rippleDb, c.rollOff));
    DesignedFilter<Dsp::Elliptic, Dsp::LowPass, kMaxTestOrder> filter;
    Dsp::DesignSpec args = DesignArguments(c.order, c.rippleDb, c.rollOff);
    args.mCutoffFrequency = kCutoff;
    filter.Design(args);
    auto db = [&](double f) {
      return 20.0 * std::log10(std::abs(filter.ComplexResponse(2.0 * dsp_test::kPi * f)));
    };
    for (double f = 0.0; f <= kCutoff; f += kCutoff / 200.0)
    {
      ASSERT_LE(db(f), kDbTolerance) << "at " << f;
      ASSERT_GE(db(f), -c.rippleDb - kDbTolerance) << "at " << f;
    }
    const double stopEdge =
        std::atan((1.0 + c.rollOff) * std::tan(dsp_test::kPi * kCutoff)) / dsp_test::kPi;
    const double floorDb = std::fmin(c.stopBandDb, kDeepestCheckedDb);
    for (double f = stopEdge; f <= 0.5; f += (0.5 - stopEdge) / 400.0)
    {
      ASSERT_LE(db(f), -floorDb + 1e-3) << "at " << f;
    }
    const auto measured = dsp_test::MeasureGain(
        [&](std::uint64_t frames, double* samples) {
          filter.ProcessDirectForm2(frames, samples, 0);
        },
        0.0);
    EXPECT_NEAR(measured.left, c.dcGain, 1e-9);
  }
}

// --- Failures ------------------------------------------------------------------------------

bool AllNaN(const Dsp::ComplexList& list)
{
  for (int i = 0; i < list.mCount; ++i)
  {
    if (!std::isnan(list.mPoints[i].real()) || !std::isnan(list.mPoints[i].imag()))
    {
      return false;
    }
  }
  return true;
}

// These designs used to hang: a tiny roll-off from order 8 up left Bairstow's iteration on
// not-a-number steps whose test |dp + dq| < 1e-6 never holds, a NaN or negative roll-off did the
// same to the elliptic sine's series. Others came out finite but meaningless. All now end and
// report failure with poles that are not a number.
TEST(DspElliptic, DivergentOrMeaninglessDesignsFailWithNaNPoles)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case
  {
    const char* name;
    int order;
    double rippleDb;
    double rollOff;
  };
  const Case cases[] = {{"tiny roll-off, order 8", 8, 1.0, 1e-9},
                        {"tiny roll-off, order 16", 16, 1.0, 1e-9},
                        {"tiny roll-off, order 8, 1e-12", 8, 1.0, 1e-12},
                        {"NaN roll-off", 8, 1.0, nan},
                        {"negative roll-off", 4, 1.0, -0.5},
                        {"roll-off -1", 4, 1.0, -1.0},
                        {"zero roll-off", 4, 1.0, 0.0},
                        {"infinite roll-off", 4, 1.0, inf},
                        {"NaN ripple", 4, nan, 0.5},
                        {"zero ripple", 5, 0.0, 0.5},
                        {"negative ripple", 4, -1.0, 0.5},
                        {"roll-off that rounds away, 1e-17", 3, 1.0, 1e-17},
                        {"roll-off 1e30", 4, 1.0, 1e30}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    EllipticLayout layout;
    EXPECT_FALSE(layout.DesignPrototype(DesignArguments(c.order, c.rippleDb, c.rollOff)));
    ASSERT_EQ(layout.mPoles->mCount, c.order);
    EXPECT_TRUE(AllNaN(*layout.mPoles));
  }
}

// The series' own limit: with a modulus out of range its terms never fall below 1e-7.
TEST(DspElliptic, EllipticSineSeriesEndsWithoutConvergence)
{
  EllipticLayout layout;
  layout.mK = std::numeric_limits<double>::quiet_NaN();
  layout.mKprime = 1.0;
  EXPECT_TRUE(std::isnan(layout.SnSeries(0.5)));
  layout.mK = -1.0;  // nome above 1: growing terms
  EXPECT_TRUE(std::isnan(layout.SnSeries(0.5)));
  // The Landen iteration ends after 49 passes whatever its test says.
  EXPECT_TRUE(std::isnan(Dsp::Elliptic::EllipticK(std::numeric_limits<double>::quiet_NaN())));
  EXPECT_TRUE(std::isnan(Dsp::Elliptic::EllipticK(2.0)));
}

// The working arrays hold coefficients up to index 2n < 100: orders 1 .. 49. Orders outside,
// and orders the layout cannot hold, are refused before anything is written. (The sanitizer
// build checks that order 49 stays inside the arrays.)
TEST(DspElliptic, OrdersThatDoNotFitAreRefused)
{
  struct Big : Dsp::Elliptic, Dsp::LayoutSpace<64>
  {
  };
  struct Case
  {
    int order;
    bool designed;
  };
  constexpr Case kCases[] = {{0, false},  {-1, false}, {49, true},
                             {50, false}, {64, false}, {1000, false}};
  for (const auto& c : kCases)
  {
    SCOPED_TRACE("order " + std::to_string(c.order));
    Big layout;
    EXPECT_EQ(layout.DesignPrototype(DesignArguments(c.order, 1.0, 0.5)), c.designed);
    EXPECT_EQ(layout.mPoles->mCount, c.designed ? c.order : 0);
    EXPECT_EQ(layout.mZeros->mCount, c.designed ? c.order : 0);
  }
  EllipticLayout small;  // holds 20 points
  EXPECT_FALSE(small.DesignPrototype(DesignArguments(21, 1.0, 0.5)));
  EXPECT_EQ(small.mPoles->mCount, 0);
  EXPECT_EQ(small.mNormalGain, 1.0);
}

}  // namespace
