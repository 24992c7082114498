// RBJ stage set-ups with the parabolic sine/cosine, checked against an independent numpy
// evaluation (fixtures/dsp_reference.inc) and through the Direct Form I loop.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "DspTestSignals.h"
#include "engine/Dsp/Biquad.h"
#include "engine/Dsp/FastSinCos.h"
#include "fixtures/dsp_reference.inc"

namespace {

using dsp_reference::kFastSinCos;
using dsp_reference::kRbjFast;
using dsp_reference::RbjCase;

// Same formulas, evaluated in the reference in cookbook form (b/a, then divided by a0):
// the two differ only by rounding, a few ulps of the largest coefficient.
constexpr double kFormulaTolerance = 1e-12;
// Steady-state sine measurement over whole periods: exact up to accumulated rounding.
constexpr double kMeasureTolerance = 1e-9;

const char* const kKindNames[] = {"LowPass", "HighPass", "BandPass2", "BandStop"};

std::string CaseName(const RbjCase& c)
{
  return std::string(kKindNames[c.kind]) + " f=" + std::to_string(c.frequency) +
         " q=" + std::to_string(c.q);
}

// One stage of any kind behind a common face, designed from a fixture case.
struct AnyRbjStage
{
  Dsp::BiquadLowPass<2> lowPass;
  Dsp::BiquadHighPass<2> highPass;
  Dsp::BiquadBandPass2<2> bandPass;
  Dsp::BiquadBandStop<2> bandStop;
  int kind = 0;

  explicit AnyRbjStage(const RbjCase& c) : kind(c.kind)
  {
    lowPass.DesignFast(c.frequency, c.q);
    highPass.DesignFast(c.frequency, c.q);
    bandPass.DesignFast(c.frequency, c.q);
    bandStop.DesignFast(c.frequency, c.q);
  }

  Dsp::CascadeFilter& Filter()
  {
    switch (kind)
    {
      case 0: return lowPass;
      case 1: return highPass;
      case 2: return bandPass;
      default: return bandStop;
    }
  }
};

void ExpectNear(double actual, double expected, double relative, const char* what)
{
  EXPECT_NEAR(actual, expected, relative * std::fmax(1.0, std::fabs(expected))) << what;
}

TEST(DspFastSinCos, MatchesParabolaAtKeyAnglesAndWraps)
{
  for (const auto& c : kFastSinCos)
  {
    SCOPED_TRACE(c.name);
    double s = 2.0;
    double co = 2.0;
    Dsp::FastSinCos(c.x, &s, &co);
    // Same operations in the same order as the reference: equal to the last ulps.
    EXPECT_DOUBLE_EQ(s, c.sine);
    EXPECT_DOUBLE_EQ(co, c.cosine);
  }
}

TEST(DspFastSinCos, StaysWithinApproximationErrorOverOnePeriod)
{
  constexpr double kMaxError = 0.0011;  // the parabola's documented worst case
  for (int i = -1000; i <= 1000; ++i)
  {
    const double x = dsp_test::kPi * i / 1000.0;
    double s = 0.0;
    double c = 0.0;
    Dsp::FastSinCos(x, &s, &c);
    ASSERT_NEAR(s, std::sin(x), kMaxError) << "x=" << x;
    ASSERT_NEAR(c, std::cos(x), kMaxError) << "x=" << x;
  }
}

TEST(DspRbjDesignFast, CoefficientsMatchIndependentEvaluation)
{
  for (const auto& c : kRbjFast)
  {
    SCOPED_TRACE(CaseName(c));
    AnyRbjStage stage(c);
    const Dsp::Cascade& cascade = stage.Filter();
    ASSERT_EQ(cascade.mStageCount, 1);
    const auto& d = cascade.mStages[0].design;
    ExpectNear(d.a1, c.a1, kFormulaTolerance, "a1");
    ExpectNear(d.a2, c.a2, kFormulaTolerance, "a2");
    ExpectNear(d.b0, c.b0, kFormulaTolerance, "b0");
    ExpectNear(d.b1, c.b1, kFormulaTolerance, "b1");
    ExpectNear(d.b2, c.b2, kFormulaTolerance, "b2");
  }
}

TEST(DspRbjDesignFast, LowPassExampleAt1kHz)
{
  // The filter cookbook's example: q 0.707 at 1000 Hz / 44100 Hz with the parabolic sine.
  Dsp::BiquadLowPass<2> lp;
  lp.DesignFast(1000.0 / 44100.0, 0.707);
  const auto& d = lp.mStages[0].design;
  // The cookbook example prints its coefficients with six or seven decimals.
  EXPECT_NEAR(d.a1, 1.800393, 1e-6);
  EXPECT_NEAR(d.a2, -0.818694, 1e-6);
  EXPECT_NEAR(d.b0, 0.0045753, 1e-7);
  EXPECT_NEAR(d.b1, 0.0091507, 1e-7);
  EXPECT_EQ(d.b0, d.b2);
}

// Gains through the processing loop: DC and Nyquist are fixed by the kind (the high-pass
// inverted at Nyquist), the gain at the design frequency comes from the reference.
TEST(DspRbjDesignFast, GainsThroughDirectForm1)
{
  struct EdgeGains
  {
    double dc;
    double nyquist;  // signed
  };
  constexpr EdgeGains kEdges[] = {{1.0, 0.0}, {0.0, -1.0}, {0.0, 0.0}, {1.0, 1.0}};
  for (const auto& c : kRbjFast)
  {
    SCOPED_TRACE(CaseName(c));
    const double probes[] = {0.0, c.frequency, 0.5};
    const double expected[] = {kEdges[c.kind].dc, c.gain, kEdges[c.kind].nyquist};
    for (int p = 0; p < 3; ++p)
    {
      SCOPED_TRACE("probe " + std::to_string(probes[p]));
      AnyRbjStage stage(c);
      const auto gain = dsp_test::MeasureGain(
          [&](std::uint64_t frames, double* samples) {
            stage.Filter().ProcessDirectForm1(frames, samples, 0);
          },
          probes[p]);
      EXPECT_NEAR(gain.left, expected[p], kMeasureTolerance * std::fmax(1.0, expected[p]));
      EXPECT_NEAR(gain.right, expected[p], kMeasureTolerance * std::fmax(1.0, expected[p]));
    }
  }
}

// Two inverted high-pass stages in series pass Nyquist upright (the 24 dB slope).
TEST(DspRbjDesignFast, TwoHighPassStagesPassNyquistUpright)
{
  Dsp::BiquadHighPass<2> first;
  Dsp::BiquadHighPass<2> second;
  first.DesignFast(0.1, 3.0);
  second.DesignFast(0.1, 3.0);
  const auto gain = dsp_test::MeasureGain(
      [&](std::uint64_t frames, double* samples) {
        first.ProcessDirectForm1(frames, samples, 0);
        second.ProcessDirectForm1(frames, samples, 0);
      },
      0.5);
  EXPECT_NEAR(gain.left, 1.0, kMeasureTolerance);
  EXPECT_NEAR(gain.right, 1.0, kMeasureTolerance);
}

// A redesign writes only the design set: a running stage keeps its history (no click) and
// the current set used by the ramping loop is left for that loop.
TEST(DspRbjDesignFast, RedesignKeepsHistoryAndCurrentSet)
{
  Dsp::BiquadBandStop<2> bs;
  bs.DesignFast(0.05, 1.0);
  double frames[8] = {0.5, -0.25, 1.0, 0.75, -1.0, 0.125, 0.3, -0.6};
  bs.ProcessDirectForm1(4, frames, 0);
  const auto before = bs.mStateArray[0];
  const auto beforeRight = bs.mStateArray[1];
  bs.mStages[0].current = {0.1, 0.2, 0.3, 0.4, 0.5};

  bs.DesignFast(0.2, 4.0);

  EXPECT_EQ(bs.mStateArray[0].x1, before.x1);
  EXPECT_EQ(bs.mStateArray[0].y2, before.y2);
  EXPECT_EQ(bs.mStateArray[1].x2, beforeRight.x2);
  EXPECT_EQ(bs.mStateArray[1].y1, beforeRight.y1);
  EXPECT_EQ(bs.mStages[0].current.a1, 0.1);
  EXPECT_EQ(bs.mStages[0].current.b2, 0.5);
}

}  // namespace
