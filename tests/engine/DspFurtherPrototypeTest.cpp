// The further analog prototypes (Chebyshev I, Butterworth, Chebyshev I and Chebyshev II shelves)
// and the band-stop transform against scipy.signal and closed-form shelf magnitudes
// (fixtures/dsp_designs_reference.inc), gains measured through the cascade loops, the flat
// Chebyshev I shelf without gain or ripple, and lists that never overflow.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <string>

#include "DspDesignTestSupport.h"
#include "DspTestSignals.h"
#include "engine/Dsp/BandStop.h"
#include "engine/Dsp/ButterShelf.h"
#include "engine/Dsp/ChebyI.h"
#include "engine/Dsp/ChebyIIShelf.h"
#include "engine/Dsp/ChebyIShelf.h"
#include "engine/Dsp/Design.h"
#include "fixtures/dsp_designs_reference.inc"

namespace {

using dsp_designs_reference::kBandStopGrid;
using dsp_designs_reference::kBandStops;
using dsp_designs_reference::kChebyI;
using dsp_designs_reference::kPrototypeGrid;
using dsp_designs_reference::kShelves;
using dsp_test::DesignedFilter;
using dsp_test::Points;
using dsp_test::SetDistance;

// Poles from closed formulas on both sides, in different arrangements: a few ulps.
constexpr double kPointTolerance = 1e-12;
// Digital designs: scipy maps through its own analog transforms and bilinear map; both sides
// round differently, amplified by poles near the unit circle (as in DspPoleFilterTest).
constexpr double kDesignTolerance = 1e-9;
// A clamped band edge leaves a pole pair within 1e-8 of the unit circle; the normalisation
// then moves by a few 1e-7 with the rounding of the stage coefficients (see DspPoleFilterTest).
constexpr double kEdgeDesignTolerance = 1e-6;
// Steady-state sine measurement over whole periods.
constexpr double kMeasureTolerance = 1e-9;

constexpr int kMaxOrder = 8;
constexpr int kMaxBandStopPoles = 8;  // band-stop designs up to order 4

Dsp::DesignSpec DesignArguments(int order, double cutoff, double rippleDb, double gainDb)
{
  Dsp::DesignSpec args;
  args.mOrder = order;
  args.mSampleRate = 1.0;
  args.mCutoffFrequency = cutoff;
  args.mPassBandRippleDb = rippleDb;
  args.mGainDb = gainDb;
  return args;
}

double Magnitude(const Dsp::Cascade& cascade, double cyclesPerSample)
{
  return std::abs(cascade.ComplexResponse(2.0 * dsp_test::kPi * cyclesPerSample));
}

// Magnitude through Direct Form II (generic form) at a probe frequency, left and right. (At
// Nyquist odd orders pass the signal inverted: the designs fix magnitudes, not that phase.)
void ExpectMeasuredGain(Dsp::CascadeFilter& filter, double frequency, double expected)
{
  const auto gain = dsp_test::MeasureGain(
      [&](std::uint64_t frames, double* samples) { filter.ProcessDirectForm2(frames, samples, 0); },
      frequency);
  const double tolerance = kMeasureTolerance * std::fmax(1.0, expected);
  EXPECT_NEAR(std::fabs(gain.left), expected, tolerance) << "at " << frequency;
  EXPECT_NEAR(std::fabs(gain.right), expected, tolerance) << "at " << frequency;
}

// --- Chebyshev I ----------------------------------------------------------------------------

TEST(DspChebyI, PrototypeAndLowPassMatchScipy)
{
  for (const auto& c : kChebyI)
  {
    SCOPED_TRACE("order " + std::to_string(c.order) + " ripple " + std::to_string(c.rippleDb));
    DesignedFilter<Dsp::ChebyI, Dsp::LowPass, kMaxOrder> filter;
    filter.Design(DesignArguments(c.order, c.cutoff, c.rippleDb, 0.0));

    const Dsp::Layout& analog = filter.mAnalog;
    ASSERT_EQ(analog.mPoles->mCount, c.order);
    ASSERT_EQ(analog.mZeros->mCount, c.order);
    EXPECT_LE(SetDistance(Points(*analog.mPoles), Points(c.poles, c.order)), kPointTolerance);
    for (int i = 0; i < c.order; ++i)
    {
      EXPECT_TRUE(std::isinf(analog.mZeros->mPoints[i].real())) << "zero " << i;
    }
    EXPECT_EQ(analog.mNormalW, 0.0);
    EXPECT_NEAR(analog.mNormalGain, c.dcGain, kPointTolerance);

    for (std::size_t i = 0; i < std::size(kPrototypeGrid); ++i)
    {
      EXPECT_NEAR(Magnitude(filter, kPrototypeGrid[i]), c.gain[i], kDesignTolerance)
          << "at " << kPrototypeGrid[i];
    }
    // DC through the loop: 0 dB for odd orders, the ripple trough for even ones.
    ExpectMeasuredGain(filter, 0.0, c.dcGain);
  }
}

// --- Shelves --------------------------------------------------------------------------------

TEST(DspShelfPrototypes, GainsAtDcCornerAndNyquistThroughTheLoop)
{
  constexpr double kCutoff = 0.1;  // the analog corner at 1 rad/s lands here
  const char* const kNames[] = {"Butterworth shelf", "Chebyshev I shelf", "Chebyshev II shelf"};
  for (const auto& c : kShelves)
  {
    SCOPED_TRACE(std::string(kNames[c.kind]) + " order " + std::to_string(c.order) + " ripple " +
                 std::to_string(c.rippleDb) + " gain " + std::to_string(c.gainDb));
    DesignedFilter<Dsp::ButterShelf, Dsp::LowPass, kMaxOrder> butter;
    DesignedFilter<Dsp::ChebyIShelf, Dsp::LowPass, kMaxOrder> chebyI;
    DesignedFilter<Dsp::ChebyIIShelf, Dsp::LowPass, kMaxOrder> chebyII;
    Dsp::CascadeFilter* filters[] = {&butter, &chebyI, &chebyII};
    const Dsp::Layout* analogs[] = {&butter.mAnalog, &chebyI.mAnalog, &chebyII.mAnalog};
    const Dsp::DesignSpec args = DesignArguments(c.order, kCutoff, c.rippleDb, c.gainDb);
    butter.Design(args);
    chebyI.Design(args);
    chebyII.Design(args);

    const Dsp::Layout& analog = *analogs[c.kind];
    ASSERT_EQ(analog.mPoles->mCount, c.order);
    ASSERT_EQ(analog.mZeros->mCount, c.order);
    for (int i = 0; i < c.order; ++i)
    {
      EXPECT_LT(analog.mPoles->mPoints[i].real(), 0.0) << "pole " << i;
    }
    EXPECT_EQ(analog.mNormalW, dsp_test::kPi);

    Dsp::CascadeFilter& filter = *filters[c.kind];
    ExpectMeasuredGain(filter, 0.0, c.dc);
    ExpectMeasuredGain(filter, kCutoff, c.corner);
    ExpectMeasuredGain(filter, 0.5, c.nyquist);
  }
}

TEST(DspShelfPrototypes, ButterworthShelfWithoutGainPutsEachZeroOnItsPole)
{
  struct Analog : Dsp::ButterShelf, Dsp::LayoutSpace<kMaxOrder>
  {
  };
  Analog analog;
  analog.DesignPrototype(DesignArguments(5, 0.0, 0.0, 0.0));
  ASSERT_EQ(analog.mZeros->mCount, 5);
  for (int i = 0; i < 5; ++i)
  {
    EXPECT_EQ(analog.mZeros->mPoints[i], analog.mPoles->mPoints[i]) << i;
  }
}

// Without gain or ripple the Chebyshev I shelf's ellipse parameters are infinite (the design
// divides by h = 0), and so were all its poles and zeros; a gain of a few 1e-9 dB took the
// logarithm of a negative number. A gain within the ripple gave plainly wrong designs (2 dB
// with 3 dB of ripple: +14 dB at DC at order 4, and more at higher orders, with zeros in the
// right half-plane). Each of these leaves no shelf to make and gets the flat design: finite,
// each zero on its pole, 0 dB everywhere through the loop.
TEST(DspShelfPrototypes, ChebyshevIShelfWithoutAShelfToMakeIsFlat)
{
  struct Case
  {
    const char* name;
    int order;
    double rippleDb;
    double gainDb;
  };
  constexpr Case kCases[] = {{"0 dB gain", 4, 1.0, 0.0},
                             {"0 dB gain, odd order", 3, 0.5, 0.0},
                             {"zero ripple", 4, 0.0, 6.0},
                             {"zero ripple, cut", 5, 0.0, -12.0},
                             {"gain of 1e-9 dB", 4, 1.0, 1e-9},
                             {"negative ripple", 2, -1.0, 6.0},
                             {"2 dB gain, 3 dB ripple", 4, 3.0, 2.0},
                             {"2 dB gain, 3 dB ripple, order 8", 8, 3.0, 2.0},
                             {"gain at the ripple", 4, 3.0, 3.0},
                             {"gain at the ripple, odd order", 3, 3.0, 3.0},
                             {"0.5 dB boost, 1 dB ripple", 5, 1.0, 0.5},
                             {"0.5 dB cut, 1 dB ripple", 4, 1.0, -0.5},
                             {"cut at the ripple", 4, 3.0, -3.0}};
  constexpr double kCutoff = 0.1;
  for (const auto& c : kCases)
  {
    SCOPED_TRACE(c.name);
    DesignedFilter<Dsp::ChebyIShelf, Dsp::LowPass, kMaxOrder> filter;
    filter.Design(DesignArguments(c.order, kCutoff, c.rippleDb, c.gainDb));
    const Dsp::Layout& analog = filter.mAnalog;
    ASSERT_EQ(analog.mPoles->mCount, c.order);
    for (int i = 0; i < c.order; ++i)
    {
      const std::complex<double> pole = analog.mPoles->mPoints[i];
      EXPECT_TRUE(std::isfinite(pole.real()) && std::isfinite(pole.imag())) << "pole " << i;
      EXPECT_LT(pole.real(), 0.0) << "pole " << i;  // false for NaN too
      EXPECT_EQ(analog.mZeros->mPoints[i], pole) << "zero " << i;
    }
    ExpectMeasuredGain(filter, 0.0, 1.0);
    ExpectMeasuredGain(filter, kCutoff, 1.0);
    ExpectMeasuredGain(filter, 0.5, 1.0);
  }
}

// Order 0 empties the lists and sets only the normal values; orders above the layout are
// clamped to it, as the engine's prototypes do.
TEST(DspFurtherPrototypes, OrderZeroIsEmptyAndLargeOrdersStayInTheLayout)
{
  struct Layouts
  {
    struct ChebyILayout : Dsp::ChebyI, Dsp::LayoutSpace<4>
    {
    } chebyI;
    struct ButterShelfLayout : Dsp::ButterShelf, Dsp::LayoutSpace<4>
    {
    } butterShelf;
    struct ChebyIShelfLayout : Dsp::ChebyIShelf, Dsp::LayoutSpace<4>
    {
    } chebyIShelf;
    struct ChebyIIShelfLayout : Dsp::ChebyIIShelf, Dsp::LayoutSpace<4>
    {
    } chebyIIShelf;
  };
  for (const int order : {0, -3, 4, 5, 1000})
  {
    SCOPED_TRACE("order " + std::to_string(order));
    Layouts l;
    const Dsp::DesignSpec args = DesignArguments(order, 0.1, 1.0, 6.0);
    l.chebyI.DesignPrototype(args);
    l.butterShelf.DesignPrototype(args);
    l.chebyIShelf.DesignPrototype(args);
    l.chebyIIShelf.DesignPrototype(args);
    const int expected = order <= 0 ? 0 : 4;
    const Dsp::Layout* layouts[] = {&l.chebyI, &l.butterShelf, &l.chebyIShelf, &l.chebyIIShelf};
    for (const Dsp::Layout* layout : layouts)
    {
      EXPECT_EQ(layout->mPoles->mCount, expected);
      EXPECT_EQ(layout->mZeros->mCount, expected);
    }
    EXPECT_EQ(l.chebyI.mNormalW, 0.0);
    EXPECT_DOUBLE_EQ(l.chebyI.mNormalGain, std::pow(10.0, -1.0 / 20.0));  // even count
    EXPECT_EQ(l.butterShelf.mNormalW, dsp_test::kPi);
    EXPECT_EQ(l.butterShelf.mNormalGain, 1.0);
    EXPECT_EQ(l.chebyIIShelf.mNormalGain, 1.0);
  }
}

// --- Band-stop transform --------------------------------------------------------------------

template <class PrototypeKind>
class BandStopFilter final
  : public Dsp::PoleFilterSpace<PrototypeKind, Dsp::BandStop, kMaxBandStopPoles, 2>
{
public:
  void Design(const Dsp::DesignSpec& args) override
  {
    this->mAnalog.DesignPrototype(args);
    Dsp::BandStop::Transform(mEdges, args, *this, this->mAnalog);
    this->Realize(*this);
  }

  Dsp::BandEdges mEdges;
};

TEST(DspBandStop, DesignsMatchScipyAndPassDcAndNyquistThroughTheLoop)
{
  for (const auto& c : kBandStops)
  {
    SCOPED_TRACE(c.name);
    Dsp::DesignSpec args = DesignArguments(c.order, 0.0, c.parameter, 0.0);
    args.mStopBandDb = c.parameter;
    args.mCenterFrequency = c.centre;
    args.mBandWidth = c.width;
    BandStopFilter<Dsp::Butter> butter;
    BandStopFilter<Dsp::ChebyI> chebyI;
    BandStopFilter<Dsp::ChebyII> chebyII;
    Dsp::PoleFilter* filters[] = {&butter, &chebyI, &chebyII};
    const Dsp::BandEdges* edges[] = {&butter.mEdges, &chebyI.mEdges, &chebyII.mEdges};
    Dsp::PoleFilter& filter = *filters[c.prototype];
    filter.Design(args);

    EXPECT_DOUBLE_EQ(edges[c.prototype]->mUpper, c.upper);
    EXPECT_DOUBLE_EQ(edges[c.prototype]->mLower, c.lower);
    ASSERT_EQ(filter.mPoles->mCount, 2 * c.order);
    ASSERT_EQ(filter.mZeros->mCount, 2 * c.order);
    ASSERT_EQ(filter.mStageCount, c.order);
    EXPECT_EQ(filter.mNormalW, c.centre < 0.25 ? dsp_test::kPi : 0.0);
    if (c.reliable)
    {
      EXPECT_LE(SetDistance(Points(*filter.mPoles), Points(c.poles, 2 * c.order)),
                kDesignTolerance);
      EXPECT_LE(SetDistance(Points(*filter.mZeros), Points(c.zeros, 2 * c.order)),
                kDesignTolerance);
    }
    for (std::size_t i = 0; i < std::size(kBandStopGrid); ++i)
    {
      // On a clamped edge itself (DC for the lower, Nyquist for the upper one) a pole pair and
      // the notch pair both lie within 1e-8 of the point: numerator and denominator of the
      // stages are both of the size of their coefficients' rounding there, and no stage form in
      // double resolves their ratio (scipy evaluates the factored form). Compared elsewhere.
      const bool onClampedEdge = (kBandStopGrid[i] == 0.0 && c.lower == 1e-8) ||
                                 (kBandStopGrid[i] == 0.5 && c.upper == 3.141592643589793);
      if (onClampedEdge)
      {
        continue;
      }
      const double tolerance =
          c.reliable ? kDesignTolerance : kEdgeDesignTolerance * std::fmax(1.0, c.gain[i]);
      EXPECT_NEAR(Magnitude(filter, kBandStopGrid[i]), c.gain[i], tolerance)
          << "at " << kBandStopGrid[i];
    }
    if (c.reliable)
    {  // with a clamped edge the poles are too slow to settle within the measurement
      ExpectMeasuredGain(filter, 0.0, c.gain[0]);
      ExpectMeasuredGain(filter, 0.5, c.gain[std::size(kBandStopGrid) - 1]);
    }
  }
}

// An all-pole prototype's zeros at infinity become the notch pair a +- j sqrt(1 - a^2) on the
// unit circle, once per prototype zero; DesignZeros writes the same points without a prototype.
TEST(DspBandStop, DesignZerosIsTheNotchPairOfTheTransformedZeros)
{
  BandStopFilter<Dsp::Butter> transformed;
  Dsp::DesignSpec args = DesignArguments(3, 0.0, 0.0, 0.0);
  args.mCenterFrequency = 0.12;
  args.mBandWidth = 0.03;
  transformed.Design(args);

  struct Digital : Dsp::LayoutSpace<8>
  {
  } zerosOnly;
  Dsp::BandStop::DesignZeros(transformed.mEdges, args, zerosOnly);
  ASSERT_EQ(zerosOnly.mZeros->mCount, 6);
  const double a = std::cos((transformed.mEdges.mUpper + transformed.mEdges.mLower) * 0.5) /
                   std::cos((transformed.mEdges.mUpper - transformed.mEdges.mLower) * 0.5);
  for (int i = 0; i < 6; ++i)
  {
    SCOPED_TRACE("zero " + std::to_string(i));
    const std::complex<double> zero = zerosOnly.mZeros->mPoints[i];
    EXPECT_EQ(zero, transformed.mZeros->mPoints[i]);
    EXPECT_NEAR(zero.real(), a, 1e-12);
    EXPECT_NEAR(zero.imag(), (i % 2 == 0 ? 1.0 : -1.0) * std::sqrt(1.0 - a * a), 1e-12);
  }
  // The notch: the centre's pre-warped frequency arccos(a) is cut off completely.
  EXPECT_LT(std::abs(transformed.ComplexResponse(std::acos(a))), 1e-12);
}

TEST(DspBandStop, NeverWritesPastTheDigitalList)
{
  struct Analog : Dsp::Butter, Dsp::LayoutSpace<6>
  {
  } analog;
  struct Digital : Dsp::LayoutSpace<4>
  {
  } digital;
  Dsp::DesignSpec args = DesignArguments(6, 0.0, 0.0, 0.0);
  args.mCenterFrequency = 0.2;
  args.mBandWidth = 0.05;
  analog.DesignPrototype(args);
  Dsp::BandEdges edges;
  Dsp::BandStop::Transform(edges, args, digital, analog);
  EXPECT_EQ(digital.mPoles->mCount, 4);  // two of the six analog poles fit
  EXPECT_EQ(digital.mZeros->mCount, 4);
  Dsp::BandStop::DesignZeros(edges, args, digital);
  EXPECT_EQ(digital.mZeros->mCount, 4);
  args.mOrder = -2;
  Dsp::BandStop::DesignZeros(edges, args, digital);
  EXPECT_EQ(digital.mZeros->mCount, 0);
}

}  // namespace
