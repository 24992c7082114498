// Pole/zero designs (Butterworth low/high/band-pass order 2, Chebyshev II order 6) against
// scipy.signal (fixtures/dsp_reference.inc), gains through Direct Form II, and refusal of
// designs larger than their storage.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <string>
#include <vector>

#include "DspTestSignals.h"
#include "engine/Dsp/CpuFeatures.h"
#include "engine/Dsp/Design.h"
#include "fixtures/dsp_reference.inc"

namespace {

using dsp_reference::kButter2;
using dsp_reference::kButterBand2;
using dsp_reference::kChebyGrid;
using dsp_reference::kChebyII6;
using Flag = dsp_test::ScopedFlag<bool>;

// scipy designs through its own prototype, bilinear transform and zpk -> polynomial
// expansion; both sides round differently, amplified by the conditioning of poles near the
// unit circle. 1e-9 relative to the coefficient scale leaves room for that and nothing more.
constexpr double kDesignTolerance = 1e-9;
// With a band edge clamped to 1e-8 (or pi - 1e-8) a pole pair sits within 1e-8 of z = 1
// (or -1). A stage denominator 1 - a1 z^-1 - a2 z^-2 evaluated next to it is about 4e-10
// in size, so the 1e-16 rounding of a1 and a2 moves the normalising scale by a few 1e-7.
// Such designs are compared to 1e-6 relative.
constexpr double kEdgeDesignTolerance = 1e-6;
// Steady-state sine measurement over whole periods (see DspTestSignals.h).
constexpr double kMeasureTolerance = 1e-9;
// A value from a handful of double operations on the design (a centre frequency, the response
// at the normalising frequency, a zero): a few rounding steps away from the exact one.
constexpr double kRoundingTolerance = 1e-12;

Dsp::DesignSpec LowHighArgs(int order, double cutoff)
{
  Dsp::DesignSpec args;
  args.mOrder = order;
  args.mSampleRate = 1.0;
  args.mCutoffFrequency = cutoff;
  return args;
}

Dsp::DesignSpec BandArgs(double centre, double width)
{
  Dsp::DesignSpec args;
  args.mOrder = 2;
  args.mSampleRate = 1.0;
  args.mCenterFrequency = centre;
  args.mBandWidth = width;
  return args;
}

Dsp::DesignSpec ChebyArgs(double cutoff, double stopBandDb)
{
  Dsp::DesignSpec args = LowHighArgs(6, cutoff);
  args.mStopBandDb = stopBandDb;
  return args;
}

// Transfer function of the cascade as polynomials in z^-1: numerator b and denominator a
// (a[0] = 1, a[i] the negated stored feedback terms multiplied out).
void CascadePolynomials(const Dsp::Cascade& cascade, std::vector<double>& b, std::vector<double>& a)
{
  b = {1.0};
  a = {1.0};
  auto multiply = [](const std::vector<double>& p, const double q[3]) {
    std::vector<double> r(p.size() + 2, 0.0);
    for (std::size_t i = 0; i < p.size(); ++i)
    {
      for (int j = 0; j < 3; ++j)
      {
        r[i + j] += p[i] * q[j];
      }
    }
    return r;
  };
  for (int k = 0; k < cascade.mStageCount; ++k)
  {
    const auto& d = cascade.mStages[k].design;
    const double num[3] = {d.b0, d.b1, d.b2};
    const double den[3] = {1.0, -d.a1, -d.a2};
    b = multiply(b, num);
    a = multiply(a, den);
  }
}

void ExpectPolynomial(const std::vector<double>& actual, const double* expected, std::size_t size,
                      const char* what)
{
  ASSERT_EQ(actual.size(), size) << what;
  double scale = 0.0;
  for (std::size_t i = 0; i < size; ++i)
  {
    scale = std::fmax(scale, std::fabs(expected[i]));
  }
  for (std::size_t i = 0; i < size; ++i)
  {
    EXPECT_NEAR(actual[i], expected[i], kDesignTolerance * scale) << what << "[" << i << "]";
  }
}

double Magnitude(const Dsp::Cascade& cascade, double cyclesPerSample)
{
  return std::abs(cascade.ComplexResponse(2.0 * dsp_test::kPi * cyclesPerSample));
}

// --- Designs against scipy ---------------------------------------------------------------

TEST(DspButterworth, LowAndHighPassStageMatchesScipy)
{
  for (const auto& c : kButter2)
  {
    SCOPED_TRACE(std::string(c.kind == 0 ? "low-pass" : "high-pass") + " cutoff " +
                 std::to_string(c.cutoff));
    Dsp::ButterLowPass<2, 2> lp;
    Dsp::ButterHighPass<2, 2> hp;
    Dsp::Cascade* cascade = &lp;
    if (c.kind == 0)
    {
      lp.Design(LowHighArgs(2, c.cutoff));
    }
    else
    {
      hp.Design(LowHighArgs(2, c.cutoff));
      cascade = &hp;
    }
    ASSERT_EQ(cascade->mStageCount, 1);
    const auto& d = cascade->mStages[0].design;
    const double scale = std::fmax(1.0, std::fabs(c.b1));
    EXPECT_NEAR(d.a1, c.a1, kDesignTolerance * 2.0);
    EXPECT_NEAR(d.a2, c.a2, kDesignTolerance);
    EXPECT_NEAR(d.b0, c.b0, kDesignTolerance * scale);
    EXPECT_NEAR(d.b1, c.b1, kDesignTolerance * scale);
    EXPECT_NEAR(d.b2, c.b2, kDesignTolerance * scale);
  }
}

TEST(DspButterworth, BandPassMatchesScipyWithTwoStages)
{
  for (const auto& c : kButterBand2)
  {
    SCOPED_TRACE(c.name);
    Dsp::ButterBandPass<2, 2> bp;
    bp.Design(BandArgs(c.centre, c.width));
    ASSERT_EQ(bp.mStageCount, 2);
    // The stage holding the second pair of zeros (at 1 and -1) is left unscaled; the
    // normalisation goes into stage 0.
    EXPECT_EQ(bp.mStages[1].design.b0, -1.0);
    EXPECT_EQ(bp.mStages[1].design.b1, 0.0);
    EXPECT_EQ(bp.mStages[1].design.b2, 1.0);
    if (c.polynomialsReliable)
    {
      std::vector<double> b;
      std::vector<double> a;
      CascadePolynomials(bp, b, a);
      ExpectPolynomial(b, c.b, 5, "b");
      ExpectPolynomial(a, c.a, 5, "a");
    }
    for (std::size_t i = 0; i < std::size(dsp_reference::kBandGrid); ++i)
    {
      const double tolerance =
          c.polynomialsReliable ? kDesignTolerance : kEdgeDesignTolerance * c.gain[i];
      EXPECT_NEAR(Magnitude(bp, dsp_reference::kBandGrid[i]), c.gain[i], tolerance)
          << "at " << dsp_reference::kBandGrid[i];
    }
    EXPECT_NEAR(bp.mNormalW, c.normalW, kRoundingTolerance);
    EXPECT_NEAR(std::abs(bp.ComplexResponse(c.normalW)), 1.0, kRoundingTolerance);
  }
}

TEST(DspChebyshevII, SixthOrderLowPassMatchesScipy)
{
  for (const auto& c : kChebyII6)
  {
    SCOPED_TRACE("cutoff " + std::to_string(c.cutoff) + " stop band " +
                 std::to_string(c.stopBandDb));
    Dsp::ChebyIILowPass<6, 2> filter;
    filter.Design(ChebyArgs(c.cutoff, c.stopBandDb));
    ASSERT_EQ(filter.mStageCount, 3);
    std::vector<double> b;
    std::vector<double> a;
    CascadePolynomials(filter, b, a);
    ExpectPolynomial(b, c.b, 7, "b");
    ExpectPolynomial(a, c.a, 7, "a");
    for (std::size_t i = 0; i < std::size(kChebyGrid); ++i)
    {
      EXPECT_NEAR(Magnitude(filter, kChebyGrid[i]), c.gain[i], kDesignTolerance)
          << "at " << kChebyGrid[i];
    }
    // Equal ripple: the stop band never rises above the attenuation at its edge.
    const double edge = std::pow(10.0, -c.stopBandDb / 20.0);
    for (double f = c.cutoff; f <= 0.5; f += 0.001)
    {
      ASSERT_LE(Magnitude(filter, f), edge * (1.0 + kMeasureTolerance)) << "at " << f;
    }
  }
}

TEST(DspChebyshevII, PrototypeZerosLieOnTheImaginaryAxis)
{
  // Order 6: 1 / cos((3 - 2n + 4k) pi / 2n) for k = 0..5.
  const double expected[] = {-std::sqrt(2.0),
                             1.0 / std::cos(5.0 * dsp_test::kPi / 12.0),
                             1.0 / std::cos(dsp_test::kPi / 12.0),
                             std::sqrt(2.0),
                             -1.0 / std::cos(5.0 * dsp_test::kPi / 12.0),
                             -1.0 / std::cos(dsp_test::kPi / 12.0)};
  Dsp::ChebyIILowPass<6, 2> filter;
  filter.mAnalog.DesignPrototype(ChebyArgs(0.25, 9.0));
  ASSERT_EQ(filter.mAnalog.mZeros->mCount, 6);
  for (int k = 0; k < 6; ++k)
  {
    EXPECT_EQ(filter.mAnalog.mZeros->mPoints[k].real(), 0.0);
    EXPECT_NEAR(filter.mAnalog.mZeros->mPoints[k].imag(), expected[k], kRoundingTolerance)
        << "zero " << k;
  }
}

// --- The virtual slot and the owner's three steps agree bit for bit ----------------------

TEST(DspPoleFilter, DesignSlotEqualsPrototypeTransformRealize)
{
  Dsp::ButterBandPass<2, 2> bySlot;
  Dsp::ButterBandPass<2, 2> byHand;
  const Dsp::DesignSpec args = BandArgs(0.13, 0.05);
  Dsp::PoleFilter& slot = bySlot;
  slot.Design(args);
  byHand.mAnalog.DesignPrototype(args);
  byHand.mTransform.Transform(args, byHand, byHand.mAnalog);
  byHand.Realize(byHand);
  ASSERT_EQ(bySlot.mStageCount, byHand.mStageCount);
  for (int k = 0; k < bySlot.mStageCount; ++k)
  {
    EXPECT_EQ(0, std::memcmp(&bySlot.mStages[k].design, &byHand.mStages[k].design,
                             sizeof(Dsp::Cascade::Coefficients)))
        << "stage " << k;
  }
}

// --- Gains through the Direct Form II loop, both forms ------------------------------------

TEST(DspPoleFilter, GainsThroughDirectForm2)
{
  struct Probe
  {
    double frequency;
    double gain;  // signed at 0 and 0.5; kOwnResponse: |ComplexResponse| there
  };
  constexpr double kOwnResponse = -1.0;
  struct Case
  {
    const char* name;
    int filter;  // 0 Butterworth low-pass, 1 high-pass, 2 band-pass, 3 Chebyshev II
    double cutoff;
    Probe probes[3];
  };
  const double halfPower = std::sqrt(0.5);
  const double nineDb = std::pow(10.0, -9.0 / 20.0);
  const Case cases[] = {
      {"Butterworth low-pass 0.1", 0, 0.1, {{0.0, 1.0}, {0.1, halfPower}, {0.5, 0.0}}},
      {"Butterworth high-pass 0.1", 1, 0.1, {{0.0, 0.0}, {0.1, halfPower}, {0.5, 1.0}}},
      {"Butterworth high-pass 0.25", 1, 0.25, {{0.0, 0.0}, {0.25, halfPower}, {0.5, 1.0}}},
      {"Butterworth band-pass 0.1", 2, 0.1, {{0.0, 0.0}, {0.125, kOwnResponse}, {0.5, 0.0}}},
      {"Chebyshev II 0.25 9 dB",
       3,
       0.25,
       {{0.0, 1.0}, {0.1, kChebyII6[0].gain[3]}, {0.25, nineDb}}},
  };
  for (const bool paired : {false, true})
  {
    Flag flag(gCpuHasSse3, paired);
    for (const auto& c : cases)
    {
      for (const auto& probe : c.probes)
      {
        SCOPED_TRACE(std::string(c.name) + (paired ? ", two-channel" : ", generic") + ", at " +
                     std::to_string(probe.frequency));
        Dsp::ButterLowPass<2, 2> lp;
        Dsp::ButterHighPass<2, 2> hp;
        Dsp::ButterBandPass<2, 2> bp;
        Dsp::ChebyIILowPass<6, 2> cheby;
        Dsp::CascadeFilter* filter = nullptr;
        switch (c.filter)
        {
          case 0:
            lp.Design(LowHighArgs(2, c.cutoff));
            filter = &lp;
            break;
          case 1:
            hp.Design(LowHighArgs(2, c.cutoff));
            filter = &hp;
            break;
          case 2:
            bp.Design(BandArgs(c.cutoff, c.cutoff * 0.707));
            filter = &bp;
            break;
          default:
            cheby.Design(ChebyArgs(c.cutoff, 9.0));
            filter = &cheby;
            break;
        }
        const double expected =
            probe.gain == kOwnResponse ? Magnitude(*filter, probe.frequency) : probe.gain;
        const auto gain = dsp_test::MeasureGain(
            [&](std::uint64_t frames, double* samples) {
              filter->ProcessDirectForm2(frames, samples, 0);
            },
            probe.frequency);
        EXPECT_NEAR(gain.left, expected, kMeasureTolerance);
        EXPECT_NEAR(gain.right, expected, kMeasureTolerance);
      }
    }
  }
}

// --- Band edges --------------------------------------------------------------------------

TEST(DspButterworth, BandEdgesAreClampedInsideZeroToPi)
{
  struct Case
  {
    const char* name;
    double centre;
    double width;
    double lower;
    double upper;
  };
  const double lowUpper =
      2.0 * dsp_test::kPi * 0.001 - dsp_test::kPi * 0.01 + 2.0 * dsp_test::kPi * 0.01;
  const double highLower = 2.0 * dsp_test::kPi * 0.49 - dsp_test::kPi * 0.05;
  const Case cases[] = {
      {"lower edge below 1e-8", 0.001, 0.01, 1e-8, lowUpper},
      {"upper edge above pi - 1e-8", 0.49, 0.05, highLower, 3.141592643589793},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    Dsp::ButterBandPass<2, 2> bp;
    bp.Design(BandArgs(c.centre, c.width));
    EXPECT_EQ(bp.mTransform.mLower, c.lower);
    EXPECT_EQ(bp.mTransform.mUpper, c.upper);
    for (int i = 0; i < bp.mPoles->mCount; ++i)
    {
      EXPECT_LT(std::abs(bp.mPoles->mPoints[i]), 1.0) << "pole " << i;
    }
  }
}

// --- Designs larger than their storage are clamped ----------------------------------------

TEST(DspPoleFilter, OversizedDesignsAreClampedToStorage)
{
  for (const int order : {3, 4, 8, 64, -2})
  {
    SCOPED_TRACE("order " + std::to_string(order));
    Dsp::ButterLowPass<2, 2> lp;
    Dsp::ButterBandPass<2, 2> bp;
    Dsp::ChebyIILowPass<6, 2> cheby;
    Dsp::DesignSpec args = LowHighArgs(order, 0.1);
    args.mCenterFrequency = 0.1;
    args.mBandWidth = 0.05;
    args.mStopBandDb = 9.0;
    lp.Design(args);
    bp.Design(args);
    cheby.Design(args);
    EXPECT_LE(lp.mStageCount, lp.mMaxStages);
    EXPECT_LE(bp.mStageCount, bp.mMaxStages);
    EXPECT_LE(cheby.mStageCount, cheby.mMaxStages);
    EXPECT_LE(lp.mAnalog.mPoles->mCount, lp.mAnalog.mPoles->mCapacity);
    EXPECT_LE(bp.mPoles->mCount, bp.mPoles->mCapacity);
    EXPECT_LE(cheby.mZeros->mCount, cheby.mZeros->mCapacity);
    double samples[4] = {1.0, -1.0, 0.5, 0.25};
    lp.ProcessDirectForm2(2, samples, 0);
    bp.ProcessDirectForm1(2, samples, 0);
    cheby.ProcessDirectForm2(2, samples, 0);
  }
}

// A layout with more upper-half poles and zeros than stages: the extra ones find no stage.
TEST(DspPoleFilter, RealizeIgnoresPointsWithoutAStage)
{
  struct Digital : Dsp::LayoutSpace<6>
  {
  };
  Digital layout;
  for (int i = 0; i < 6; ++i)
  {
    layout.mPolePoints[i] = std::polar(0.5, 0.3 + 0.4 * i);  // all in the upper half
    layout.mZeroPoints[i] = std::polar(1.0, 0.5 + 0.4 * i);
  }
  layout.mPoleList.mCount = 6;
  layout.mZeroList.mCount = 6;
  layout.mNormalW = 0.0;
  layout.mNormalGain = 1.0;

  Dsp::ButterLowPass<2, 2> oneStage;  // capacity one stage
  oneStage.Realize(layout);
  ASSERT_EQ(oneStage.mStageCount, 1);
  // The first pole and zero took the only stage.
  EXPECT_NEAR(oneStage.mStages[0].design.a1, 2.0 * layout.mPolePoints[0].real(),
              1e-15);  // one multiplication by 2: exact up to the last bit
  EXPECT_NEAR(std::abs(oneStage.ComplexResponse(0.0)), 1.0, kRoundingTolerance);
}

TEST(DspPoleFilter, EmptyCascadeRespondsWithUnity)
{
  Dsp::ChebyIILowPass<6, 2> filter;
  EXPECT_EQ(filter.ComplexResponse(1.0), std::complex<double>(1.0, 0.0));
  filter.mStageCount = 40;  // out of range: only the stages held count
  EXPECT_TRUE(std::isfinite(std::abs(filter.ComplexResponse(1.0))));
}

}  // namespace
