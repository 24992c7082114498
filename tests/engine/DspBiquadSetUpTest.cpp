// The RBJ stage set-ups of every kind (exact, parabolic, coefficient step, Q forms) against the
// cookbook formulas evaluated independently (fixtures/dsp_designs_reference.inc), the gains the
// cookbook promises through the Direct Form I loop, FastSqrt and NegativeMagnitude.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "DspTestSignals.h"
#include "engine/Dsp/Biquad.h"
#include "engine/Dsp/BiquadAp.h"
#include "engine/Dsp/BiquadBp1.h"
#include "engine/Dsp/BiquadBsh.h"
#include "engine/Dsp/BiquadHs.h"
#include "engine/Dsp/BiquadLs.h"
#include "engine/Dsp/FastSqrt.h"
#include "engine/Dsp/NegativeMagnitude.h"
#include "fixtures/dsp_designs_reference.inc"

namespace {

using dsp_designs_reference::kRbjKinds;
using dsp_designs_reference::kRbjSetUps;
using dsp_designs_reference::kRbjSteps;
using dsp_designs_reference::RbjSetUpCase;

// Same formulas as the reference, in another arrangement (the reference divides the cookbook's
// b and a by a0, the set-ups multiply by 1 / a0 or divide by D term by term): a few ulps of the
// largest coefficient.
constexpr double kFormulaTolerance = 1e-12;
// Steady-state sine measurement over whole periods: exact up to accumulated rounding.
constexpr double kMeasureTolerance = 1e-9;

enum Kind
{
  kLp,
  kHp,
  kBp2,
  kBs,
  kBp1,
  kAp,
  kLs,
  kHs,
  kBshBw,
  kBshQ
};

// A stage kind with a two-channel processing part, as the library's stage classes are made.
template <class StageKind>
struct Stage : StageKind, Dsp::BiquadFilter<2>
{
};

// One stage of every kind, designed from a fixture case.
struct AnyStage
{
  Stage<Dsp::BiquadLp> lp;
  Stage<Dsp::BiquadHp> hp;
  Stage<Dsp::BiquadBp2> bp2;
  Stage<Dsp::BiquadBs> bs;
  Stage<Dsp::BiquadBp1> bp1;
  Stage<Dsp::BiquadAp> ap;
  Stage<Dsp::BiquadLs> ls;
  Stage<Dsp::BiquadHs> hs;
  Stage<Dsp::BiquadBsh> bsh;

  // Design (exact) or DesignFast (parabolic) of the case's kind; returns that stage.
  Dsp::CascadeFilter& Design(const RbjSetUpCase& c, bool parabolic)
  {
    const double f = c.frequency;
    switch (c.kind)
    {
      case kLp: parabolic ? lp.DesignFast(f, c.p1) : lp.Design(f, c.p1); return lp;
      case kHp: parabolic ? hp.DesignFast(f, c.p1) : hp.Design(f, c.p1); return hp;
      case kBp2: parabolic ? bp2.DesignFast(f, c.p1) : bp2.Design(f, c.p1); return bp2;
      case kBs: parabolic ? bs.DesignFast(f, c.p1) : bs.Design(f, c.p1); return bs;
      case kBp1: parabolic ? bp1.DesignFast(f, c.p1) : bp1.Design(f, c.p1); return bp1;
      case kAp: parabolic ? ap.DesignFast(f, c.p1) : ap.Design(f, c.p1); return ap;
      case kLs: parabolic ? ls.DesignFast(f, c.p1, c.p2) : ls.Design(f, c.p1, c.p2); return ls;
      case kHs: parabolic ? hs.DesignFast(f, c.p1, c.p2) : hs.Design(f, c.p1, c.p2); return hs;
      case kBshBw:
        parabolic ? bsh.DesignFast(f, c.p1, c.p2) : bsh.Design(f, c.p1, c.p2);
        return bsh;
      default:
        parabolic ? bsh.DesignFastWithQ(f, c.p1, c.p2) : bsh.DesignWithQ(f, c.p1, c.p2);
        return bsh;
    }
  }

  // DesignFromSinCos of a kind with its three inputs.
  Dsp::Cascade& DesignFromSinCos(int kind, const double in[3])
  {
    switch (kind)
    {
      case kLp: lp.DesignFromSinCos(in[0], in[1], in[2]); return lp;
      case kHp: hp.DesignFromSinCos(in[0], in[1], in[2]); return hp;
      case kBp2: bp2.DesignFromSinCos(in[0], in[1], in[2]); return bp2;
      case kBs: bs.DesignFromSinCos(in[0], in[1], in[2]); return bs;
      case kBp1: bp1.DesignFromSinCos(in[0], in[1], in[2]); return bp1;
      case kAp: ap.DesignFromSinCos(in[0], in[1], in[2]); return ap;
      case kLs: ls.DesignFromSinCos(in[0], in[1], in[2]); return ls;
      case kHs: hs.DesignFromSinCos(in[0], in[1], in[2]); return hs;
      default: bsh.DesignFromSinCos(in[0], in[1], in[2]); return bsh;
    }
  }
};

std::string CaseName(const RbjSetUpCase& c)
{
  return std::string(kRbjKinds[c.kind]) + " f=" + std::to_string(c.frequency) +
         " p1=" + std::to_string(c.p1) + " p2=" + std::to_string(c.p2);
}

void ExpectCoefficients(const Dsp::Cascade& cascade, const double expected[5], const char* what)
{
  ASSERT_EQ(cascade.mStageCount, 1);
  const auto& d = cascade.mStages[0].design;
  const double actual[5] = {d.a1, d.a2, d.b0, d.b1, d.b2};
  const char* const names[5] = {"a1", "a2", "b0", "b1", "b2"};
  double scale = 1.0;
  for (int i = 0; i < 5; ++i)
  {
    scale = std::fmax(scale, std::fabs(expected[i]));
  }
  for (int i = 0; i < 5; ++i)
  {
    EXPECT_NEAR(actual[i], expected[i], kFormulaTolerance * scale) << what << " " << names[i];
  }
}

TEST(DspRbjSetUps, ExactAndParabolicFormsMatchTheCookbook)
{
  for (const auto& c : kRbjSetUps)
  {
    SCOPED_TRACE(CaseName(c));
    AnyStage exact;
    ExpectCoefficients(exact.Design(c, false), c.exact, "exact");
    AnyStage parabolic;
    ExpectCoefficients(parabolic.Design(c, true), c.fast, "parabolic");
  }
}

TEST(DspRbjSetUps, CoefficientStepMatchesTheCookbook)
{
  for (const auto& c : kRbjSteps)
  {
    SCOPED_TRACE(std::string(kRbjKinds[c.kind]) + " in " + std::to_string(c.in[0]) + ", " +
                 std::to_string(c.in[1]) + ", " + std::to_string(c.in[2]));
    AnyStage stage;
    ExpectCoefficients(stage.DesignFromSinCos(c.kind, c.in), c.coefficients, "step");
  }
}

// The gains the cookbook designs for, through the processing loop: the signed gain at DC and
// Nyquist and the magnitude at the design frequency, from the case's own parameters.
TEST(DspRbjSetUps, ExactDesignsHaveTheirGainsThroughDirectForm1)
{
  for (const auto& c : kRbjSetUps)
  {
    SCOPED_TRACE(CaseName(c));
    const double q = c.p1;
    const double amplitude = std::pow(10.0, c.p1 / 40.0);  // A: half the gain in dB
    const double gain = amplitude * amplitude;
    struct Expected
    {
      double dc;
      double atFrequency;
      double nyquist;
    };
    const Expected kByKind[] = {
        {1.0, q, 0.0},           // low-pass: the resonance peak q at the frequency
        {0.0, q, -1.0},          // high-pass, inverted
        {0.0, 1.0, 0.0},         // band-pass, 0 dB peak
        {1.0, 0.0, 1.0},         // notch
        {0.0, q, 0.0},           // band-pass, peak gain q
        {1.0, 1.0, 1.0},         // all-pass
        {gain, amplitude, 1.0},  // low shelf: half the gain in dB at the frequency
        {1.0, amplitude, gain},  // high shelf
        {1.0, gain, 1.0},        // band shelf, band width
        {1.0, gain, 1.0}};       // band shelf, q
    const Expected& e = kByKind[c.kind];
    const double probes[3] = {0.0, c.frequency, 0.5};
    const double expected[3] = {e.dc, e.atFrequency, e.nyquist};
    for (int p = 0; p < 3; ++p)
    {
      SCOPED_TRACE("at " + std::to_string(probes[p]));
      AnyStage stage;
      Dsp::CascadeFilter& filter = stage.Design(c, false);
      const auto measured = dsp_test::MeasureGain(
          [&](std::uint64_t frames, double* samples) {
            filter.ProcessDirectForm1(frames, samples, 0);
          },
          probes[p]);
      const double tolerance = kMeasureTolerance * std::fmax(1.0, std::fabs(expected[p]));
      EXPECT_NEAR(measured.left, expected[p], tolerance);
      EXPECT_NEAR(measured.right, expected[p], tolerance);
    }
  }
}

TEST(DspRbjSetUps, CookbookExamplesAt1kHz)
{
  struct Example
  {
    const char* name;
    double a1, a2, b0, b1, b2;
  };
  const double f = 1000.0 / 44100.0;
  Dsp::BiquadLp lowPass;
  lowPass.Design(f, 0.707);
  Dsp::BiquadLs lowShelf;
  lowShelf.Design(f, 6.0, 1.0);
  const Dsp::Cascade* cascades[] = {&lowPass, &lowShelf};
  constexpr Example kExamples[] = {
      {"exact low-pass q 0.707", 1.799072, -0.817487, 0.0046039, 0.0092079, 0.0046039},
      {"exact low shelf 6 dB slope 1", 1.830741, -0.843988, 1.035476, -1.824149, 0.815104}};
  for (int i = 0; i < 2; ++i)
  {
    SCOPED_TRACE(kExamples[i].name);
    const auto& d = cascades[i]->mStages[0].design;
    constexpr double kRounded = 6e-7;  // the digits the cookbook example prints
    EXPECT_NEAR(d.a1, kExamples[i].a1, kRounded);
    EXPECT_NEAR(d.a2, kExamples[i].a2, kRounded);
    EXPECT_NEAR(d.b0, kExamples[i].b0, kRounded);
    EXPECT_NEAR(d.b1, kExamples[i].b1, kRounded);
    EXPECT_NEAR(d.b2, kExamples[i].b2, kRounded);
  }
}

// --- FastSqrt -------------------------------------------------------------------------------

// The four kinds designed together give each kind's own DesignFromSinCos bits, also where the
// set-up overflows (2 D beyond the double range), turns subnormal, divides by zero or meets NaN.
TEST(DspRbjSetUps, FourKindsAtOnceEqualEachKindsOwnSetUp)
{
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double kInputs[][3] = {
      {0.3, 0.95, 0.707}, {0.99, -0.12, 5.707}, {0.0, 1.0, 0.707}, {-0.4, -0.9, 2.0},
      {0.5, 0.5, 1e-300}, {1e-310, 1.0, 3.0},   {0.2, 0.9, 0.0},   {0.2, 0.9, -0.0},
      {0.2, 0.9, inf},    {nan, 0.9, 1.0},      {0.2, nan, 1.0},   {0.2, 0.9, nan},
      {0.5, 0.5, 1e-308}, {0.5, 0.5, 2.5e-309}, {-2.0, 0.0, 1.0},  {inf, -inf, 1.0},
  };
  for (const auto& in : kInputs)
  {
    SCOPED_TRACE(std::to_string(in[0]) + ", " + std::to_string(in[1]) + ", " +
                 std::to_string(in[2]));
    Stage<Dsp::BiquadLp> lp;
    Stage<Dsp::BiquadHp> hp;
    Stage<Dsp::BiquadBp2> bp;
    Stage<Dsp::BiquadBs> bs;
    Dsp::DesignRbjKindsFromSinCos(in[0], in[1], in[2], lp, hp, bp, bs);
    Stage<Dsp::BiquadLp> lpAlone;
    Stage<Dsp::BiquadHp> hpAlone;
    Stage<Dsp::BiquadBp2> bpAlone;
    Stage<Dsp::BiquadBs> bsAlone;
    lpAlone.DesignFromSinCos(in[0], in[1], in[2]);
    hpAlone.DesignFromSinCos(in[0], in[1], in[2]);
    bpAlone.DesignFromSinCos(in[0], in[1], in[2]);
    bsAlone.DesignFromSinCos(in[0], in[1], in[2]);
    const Dsp::Cascade* together[] = {&lp, &hp, &bp, &bs};
    const Dsp::Cascade* alone[] = {&lpAlone, &hpAlone, &bpAlone, &bsAlone};
    for (int kind = 0; kind < 4; ++kind)
      EXPECT_EQ(std::memcmp(&together[kind]->mStages[0].design, &alone[kind]->mStages[0].design,
                            sizeof(Dsp::Cascade::Coefficients)),
                0)
          << "kind " << kind;
  }
}

TEST(DspFastSqrt, ExactAtEvenPowersOfTwoAndLinearBetween)
{
  struct Case
  {
    double x;
    double root;
  };
  constexpr Case kCases[] = {{1.0, 1.0},     {4.0, 2.0},  {0.25, 0.5},
                             {1024.0, 32.0}, {2.0, 1.5},  {0.5, 0.75},
                             {10.0, 3.25},   {3.0, 1.75}, {0x1p-600, 0x1p-300}};
  for (const auto& c : kCases)
  {
    EXPECT_EQ(Dsp::FastSqrt(c.x), c.root) << "x=" << c.x;
  }
}

// Between powers of four the result is the chord of sqrt, so it never falls below the root and
// is at most 3 / (2 sqrt 2) - 1 = 6.066 % above it (at twice an even power of two).
TEST(DspFastSqrt, RelativeErrorBound)
{
  const double kBound = 3.0 / (2.0 * std::sqrt(2.0)) - 1.0;
  constexpr std::uint64_t kSeed = 0xfa575eedu;
  std::mt19937_64 rng(kSeed);
  std::uniform_real_distribution<double> mantissa(1.0, 2.0);
  std::uniform_int_distribution<int> exponent(-1000, 1000);
  double worst = 0.0;
  for (int i = 0; i < 200000; ++i)
  {
    const double x = std::ldexp(mantissa(rng), exponent(rng));
    const double error = Dsp::FastSqrt(x) / std::sqrt(x) - 1.0;
    ASSERT_GE(error, -1e-15) << "x=" << x << " seed " << kSeed;
    worst = std::fmax(worst, error);
  }
  EXPECT_LE(worst, kBound + 1e-15) << "seed " << kSeed;
  EXPECT_GT(worst, kBound - 1e-4) << "seed " << kSeed;  // the bound is reached, not loose
}

// --- NegativeMagnitude ----------------------------------------------------------------------

TEST(DspNegativeMagnitude, IsMinusTheCascadeMagnitude)
{
  Dsp::BiquadLp passThrough;
  passThrough.SetPassThrough();
  const Dsp::NegativeMagnitude flat(&passThrough);
  for (double w = 0.0; w <= dsp_test::kPi; w += 0.1)
  {
    EXPECT_EQ(flat(w), -1.0) << "w=" << w;
  }

  Dsp::BiquadLp lowPass;
  lowPass.Design(0.1, 4.0);
  const Dsp::NegativeMagnitude resonant(lowPass.GetCascade());
  EXPECT_NEAR(resonant(0.0), -1.0, 1e-12);
  EXPECT_NEAR(resonant(2.0 * dsp_test::kPi * 0.1), -4.0, 1e-12);  // the peak q

  EXPECT_TRUE(std::isnan(Dsp::NegativeMagnitude(nullptr)(1.0)));
}

}  // namespace
