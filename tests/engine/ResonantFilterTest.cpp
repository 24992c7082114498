// Resonant filter: fixed filters, stage selection and passes, saturation, hiss, DC blocker,
// the Butterworth mode, the design limit below Nyquist and history recovery.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/ResonantFilter.h"
#include "fixtures/engine_reference.inc"

namespace {

// A filter's settled output against its exact steady state: what remains of the transient after
// seconds of decay plus accumulated rounding.
constexpr double kSettledTolerance = 1e-9;
// A low-pass at DC without saturation: the stages' gain of 1 up to a few rounding steps.
constexpr double kUnityGainTolerance = 1e-12;

using engine_test::Noise;
using engine_test::ScopedCpuFlag;

// A filter after the per-rate set-up, designed at cutoffHz with the given resonance.
std::unique_ptr<ResonantFilter> MakeFilter(int rate, double cutoffHz, double resonance, int type,
                                           int slope, bool saturation)
{
  auto filter = std::make_unique<ResonantFilter>();
  filter->mSampleRate = rate;
  filter->SetupFixedFilters();
  filter->mCutoff = cutoffHz / rate;
  filter->mResonance = resonance;
  filter->mType = type;
  filter->mSlope = slope;
  filter->mSaturation = saturation;
  filter->UpdateCoefficients();
  return filter;
}

// Runs the filter frame by frame, as the engine does.
void RunRbj(ResonantFilter& filter, std::vector<double>& samples)
{
  for (std::size_t i = 0; i < samples.size(); i += 2) filter.ProcessRbj(&samples[i], 1);
}

// ---------------------------------------------------------------------------------------------
// Per-rate set-up

TEST(ResonantFilterSetup, DcBlockerCoefficientsMatchReference)
{
  for (const auto& c : engine_reference::kDcBlockerCases)
  {
    SCOPED_TRACE(c.rate);
    ResonantFilter filter;
    filter.mSampleRate = c.rate;
    filter.SetupFixedFilters();
    // pow against numpy's pow: allow a couple of ulps.
    EXPECT_NEAR(filter.mDcBlocker.mB0, c.b0, 4e-16);
    EXPECT_NEAR(filter.mDcBlocker.mB1, c.b1, 4e-16);
    EXPECT_NEAR(filter.mDcBlocker.mA1, c.a1, 4e-16);
  }
}

TEST(ResonantFilterSetup, ResetsSaturationGeneratorDriveAndFeedbackButKeepsHistories)
{
  auto filter = MakeFilter(44100, 1000.0, 0.5, 0, 1, false);
  filter->mHiss = true;
  std::vector<double> samples = Noise(7, 64, 0.5);
  filter->mSaturation = true;
  RunRbj(*filter, samples);
  filter->mSaturation = false;
  filter->mFeedback[0] = 0.25;
  filter->mDrive = 3.0;
  const auto lowPassHistory = filter->mLowPass[1].mState[0];
  const auto dcHistory = filter->mDcBlocker.mChannels[1];
  ASSERT_NE(filter->mNoiseB, ResonantFilter::kNoiseSeedB);

  filter->SetupFixedFilters();
  EXPECT_TRUE(filter->mSaturation);
  EXPECT_EQ(filter->mNoiseA, 0x67452301u);
  EXPECT_EQ(filter->mNoiseB, 0xefcdab89u);
  EXPECT_EQ(filter->mDrive, 1.0);
  EXPECT_EQ(filter->mDriveCompensation, 1.0);
  EXPECT_EQ(filter->mFeedback[0], 0.0);
  EXPECT_EQ(filter->mLowPass[1].mState[0].y1, lowPassHistory.y1);
  EXPECT_EQ(filter->mDcBlocker.mChannels[1].mLastOutput, dcHistory.mLastOutput);
  // Every RBJ stage is pass-through until the next redesign.
  for (const Dsp::Cascade* stage : {static_cast<const Dsp::Cascade*>(&filter->mLowPass[0]),
                                    static_cast<const Dsp::Cascade*>(&filter->mHighPass[1]),
                                    static_cast<const Dsp::Cascade*>(&filter->mBandPass[0]),
                                    static_cast<const Dsp::Cascade*>(&filter->mBandStop[1])})
  {
    EXPECT_EQ(stage->mStages[0].design.b0, 1.0);
    EXPECT_EQ(stage->mStages[0].design.a1, 0.0);
  }
}

// ---------------------------------------------------------------------------------------------
// Stage selection and passes (saturation off)

struct PassCase
{
  const char* name;
  int type;
  int slope;
  double resonance;
};

void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }

class ResonantFilterPasses : public ::testing::TestWithParam<PassCase>
{
};

// The filter's output equals one (slope 0) or two (slope 1) RBJ stages of the chosen kind at
// the cutoff with q = resonance * 5 + 0.707, bit for bit, in both Direct Form I loop forms.
TEST_P(ResonantFilterPasses, EqualsTheRbjStagesInSeries)
{
  const PassCase& c = GetParam();
  for (bool sse3 : {false, true})
  {
    SCOPED_TRACE(sse3 ? "two-channel loop" : "generic loop");
    ScopedCpuFlag flag(sse3);
    constexpr int kRate = 48000;
    constexpr double kCutoff = 2500.0 / kRate;
    auto filter = MakeFilter(kRate, 2500.0, c.resonance, c.type, c.slope, false);

    const double q = c.resonance * 5.0 + 0.707;
    auto design = [&](auto& stage) { stage.DesignFast(kCutoff, q); };
    Dsp::BiquadLowPass<2> lp[2];
    Dsp::BiquadHighPass<2> hp[2];
    Dsp::BiquadBandPass2<2> bp[2];
    Dsp::BiquadBandStop<2> bs[2];
    for (int pass = 0; pass < 2; ++pass)
    {
      design(lp[pass]);
      design(hp[pass]);
      design(bp[pass]);
      design(bs[pass]);
    }
    Dsp::CascadeFilter* stages[4][2] = {
        {&lp[0], &lp[1]}, {&hp[0], &hp[1]}, {&bp[0], &bp[1]}, {&bs[0], &bs[1]}};

    std::vector<double> actual = Noise(1234, 2000, 0.8);
    std::vector<double> expected = actual;
    RunRbj(*filter, actual);
    const auto frames = static_cast<std::uint64_t>(expected.size() / 2);
    stages[c.type][0]->ProcessDirectForm1(frames, expected.data(), 0);
    if (c.slope != 0) stages[c.type][1]->ProcessDirectForm1(frames, expected.data(), 0);
    for (std::size_t i = 0; i < actual.size(); ++i)
      ASSERT_EQ(actual[i], expected[i]) << "sample " << i << " (noise seed 1234)";
  }
}

constexpr PassCase kPassCases[] = {
    {"LowPass12", 0, 0, 0.0},  {"LowPass24", 0, 1, 0.4},  {"HighPass12", 1, 0, 0.0},
    {"HighPass24", 1, 1, 1.0}, {"BandPass12", 2, 0, 0.7}, {"BandPass24", 2, 1, 0.2},
    {"BandStop12", 3, 0, 0.5}, {"BandStop24", 3, 1, 0.0},
};

INSTANTIATE_TEST_SUITE_P(TypesAndSlopes, ResonantFilterPasses, ::testing::ValuesIn(kPassCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ResonantFilterPolarity, HighPassInvertsWithOneStageAndNotWithTwo)
{
  for (int slope : {0, 1})
  {
    SCOPED_TRACE(slope);
    auto filter = MakeFilter(44100, 3000.0, 0.3, 1, slope, false);
    std::vector<double> samples(2 * 4000);
    for (int i = 0; i < 4000; ++i) samples[2 * i] = samples[2 * i + 1] = (i % 2 == 0) ? 1.0 : -1.0;
    const std::vector<double> input = samples;
    RunRbj(*filter, samples);
    const double sign = slope == 0 ? -1.0 : 1.0;
    for (int i = 3990; i < 4000; ++i)
      EXPECT_NEAR(samples[2 * i], sign * input[2 * i], kSettledTolerance) << "frame " << i;
  }
}

TEST(ResonantFilterPolarity, UnknownTypePassesSamplesUnchangedWithoutSaturation)
{
  auto filter = MakeFilter(44100, 800.0, 0.9, 4, 1, false);
  std::vector<double> samples = Noise(99, 500, 1.0);
  const std::vector<double> input = samples;
  RunRbj(*filter, samples);
  EXPECT_EQ(samples, input);

  // With saturation on the samples still go through tanh and the DC blocker.
  filter->mSaturation = true;
  RunRbj(*filter, samples);
  EXPECT_NE(samples, input);
  EXPECT_LT(engine_test::Peak(samples), 1.0);
}

// ---------------------------------------------------------------------------------------------
// Saturation, hiss and DC blocker

TEST(ResonantFilterHiss, FirstSamplesMatchTheGenerator)
{
  // Unknown type: no stage runs, so the output is tanh(0) + hiss through the DC blocker.
  auto filter = MakeFilter(44100, 1000.0, 0.0, 4, 0, true);
  filter->mHiss = true;
  constexpr int kFrames = 8;
  std::vector<double> samples(2 * kFrames, 0.0);
  RunRbj(*filter, samples);
  for (int i = 0; i < 2 * kFrames; ++i)
    EXPECT_DOUBLE_EQ(samples[i], engine_reference::kHissDcBlocked44100[i]) << "sample " << i;

  // Before the DC blocker (blocker made transparent: the 1e-23 offset is below half an ulp of
  // these values, so they come through exactly).
  filter->SetupFixedFilters();
  filter->mDcBlocker = OnePoleFilter{};
  filter->mDcBlocker.mB0 = 1.0;
  std::fill(samples.begin(), samples.end(), 0.0);
  RunRbj(*filter, samples);
  for (int i = 0; i < 2 * kFrames; ++i)
    EXPECT_EQ(samples[i], engine_reference::kHissSamples[i]) << "sample " << i;
  EXPECT_EQ(samples[0], -1.2653594790026547e-06);
  EXPECT_EQ(samples[3], 2.439080039039254e-07);
}

TEST(ResonantFilterHiss, OnlyWhileSaturationIsOn)
{
  auto filter = MakeFilter(44100, 1000.0, 0.0, 0, 0, false);
  filter->mHiss = true;
  std::vector<double> samples(2 * 256, 0.0);
  RunRbj(*filter, samples);
  EXPECT_EQ(engine_test::Peak(samples), 0.0);
  EXPECT_EQ(filter->mNoiseA, ResonantFilter::kNoiseSeedA);  // generator not advanced
  EXPECT_EQ(filter->mNoiseB, ResonantFilter::kNoiseSeedB);

  filter->mSaturation = true;
  RunRbj(*filter, samples);
  EXPECT_GT(engine_test::Peak(samples), 0.0);
  EXPECT_LE(engine_test::Peak(samples), 1.1e-5);  // -100 dBFS peak
}

TEST(ResonantFilterSaturation, DcDecaysWithSaturationAndPassesWithout)
{
  struct Case
  {
    const char* name;
    bool saturation;
    double expected;  // output level after two seconds
    double tolerance;
  };
  constexpr Case kCases[] = {
      {"saturation on: DC blocked", true, 0.0, kSettledTolerance},
      {"saturation off: low-pass passes DC", false, 0.5, kUnityGainTolerance},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    auto filter = MakeFilter(44100, 1000.0, 0.0, 0, 1, c.saturation);
    std::vector<double> samples(2 * 88200, 0.5);
    RunRbj(*filter, samples);
    EXPECT_NEAR(samples[samples.size() - 2], c.expected, c.tolerance);
    EXPECT_NEAR(samples[samples.size() - 1], c.expected, c.tolerance);
  }
}

TEST(ResonantFilterSaturation, TanhBoundsTheOutput)
{
  auto filter = MakeFilter(44100, 2000.0, 1.0, 0, 1, true);
  std::vector<double> samples = engine_test::Sine(2000.0 / 44100, 8000, 0.9);
  RunRbj(*filter, samples);
  // tanh is within (-1, 1); the DC blocker can overshoot that only slightly.
  EXPECT_LT(engine_test::Peak(samples), 1.05);
  EXPECT_GT(engine_test::Peak(samples, 8000), 0.99);
}

// ---------------------------------------------------------------------------------------------
// Butterworth mode (not selected by the plug-in)

class ResonantFilterButterworth : public ::testing::TestWithParam<bool>
{
protected:
  ScopedCpuFlag mFlag{GetParam()};

  static std::unique_ptr<ResonantFilter> Make(int type, double resonance)
  {
    auto filter = MakeFilter(48000, 1000.0, resonance, type, 0, false);
    filter->mMode = 1;
    filter->UpdateCoefficients();
    return filter;
  }

  static void Run(ResonantFilter& filter, std::vector<double>& samples)
  {
    for (std::size_t i = 0; i < samples.size(); i += 2) filter.ProcessButterworth(&samples[i], 1);
  }
};

TEST_P(ResonantFilterButterworth, LowPassHasUnityGainAtDc)
{
  auto filter = Make(0, 0.0);
  std::vector<double> samples(2 * 20000, 0.25);
  Run(*filter, samples);
  EXPECT_NEAR(samples.back(), 0.25, kSettledTolerance);
  EXPECT_EQ(filter->mFeedback[0], 0.0);  // resonance 0: no feedback
}

TEST_P(ResonantFilterButterworth, BandStopLeavesFramesButFeedsBack)
{
  auto filter = Make(3, 1.0);
  auto bandPass = Make(2, 1.0);  // same filters, its output is the band-pass copy
  std::vector<double> samples = engine_test::Sine(1000.0 / 48000, 4800, 0.5);
  const std::vector<double> input = samples;
  std::vector<double> bandPassed = samples;
  for (std::size_t i = 0; i < samples.size(); i += 2)
  {
    filter->ProcessButterworth(&samples[i], 1);
    bandPass->ProcessButterworth(&bandPassed[i], 1);
    ASSERT_EQ(filter->mFeedback[0], bandPass->mFeedback[0]) << "frame " << i / 2;
    ASSERT_EQ(filter->mFeedback[1], bandPassed[i + 1] * 1.0 * 0.95) << "frame " << i / 2;
  }
  EXPECT_EQ(samples, input);
  EXPECT_NE(filter->mFeedback[0], 0.0);
}

TEST_P(ResonantFilterButterworth, FullResonanceFeedsBackTheBandPassAt095)
{
  auto filter = Make(2, 1.0);
  std::vector<double> frame = {0.5, -0.25};
  filter->ProcessButterworth(frame.data(), 1);
  // Band-pass type without saturation: the frame is the band-pass output itself.
  EXPECT_EQ(filter->mFeedback[0], frame[0] * 1.0 * 0.95);
  EXPECT_EQ(filter->mFeedback[1], frame[1] * 1.0 * 0.95);
}

INSTANTIATE_TEST_SUITE_P(LoopForms, ResonantFilterButterworth, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "TwoChannel" : "Generic"; });

// ---------------------------------------------------------------------------------------------
// Design limit below Nyquist

TEST(ResonantFilterDesignLimit, CutoffAboveTheLimitIsDesignedAtTheLimit)
{
  struct Case
  {
    const char* name;
    int rate;
    double cutoffHz;
    double designFrequency;
  };
  constexpr Case kCases[] = {
      {"20 kHz at 22.05 kHz", 22050, 20000.0, ResonantFilter::kMaxDesignFrequency},
      {"20 kHz at 32 kHz", 32000, 20000.0, ResonantFilter::kMaxDesignFrequency},
      {"15.68 kHz at 32 kHz is the limit", 32000, 15680.0, 15680.0 / 32000},
      {"20 kHz at 44.1 kHz unchanged", 44100, 20000.0, 20000.0 / 44100},
      {"20 kHz at 48 kHz unchanged", 48000, 20000.0, 20000.0 / 48000},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    auto filter = MakeFilter(c.rate, c.cutoffHz, 1.0, 0, 1, false);
    Dsp::BiquadLowPass<2> expected;
    expected.DesignFast(c.designFrequency, 5.707);
    const auto& got = filter->mLowPass[1].mStages[0].design;
    const auto& want = expected.mStages[0].design;
    EXPECT_EQ(got.a1, want.a1);
    EXPECT_EQ(got.a2, want.a2);
    EXPECT_EQ(got.b0, want.b0);
    // Inside the stability triangle.
    EXPECT_LT(std::fabs(got.a2), 1.0);
    EXPECT_LT(std::fabs(got.a1), 1.0 - got.a2);
  }
}

TEST(ResonantFilterDesignLimit, TopCutoffStaysBoundedAtLowRates)
{
  for (int rate : {22050, 32000})
  {
    for (int type : {0, 1, 2, 3})
    {
      SCOPED_TRACE(testing::Message() << rate << " Hz, type " << type);
      auto filter = MakeFilter(rate, 20000.0, 1.0, type, 1, false);
      std::vector<double> samples = Noise(5, rate, 1.0);
      RunRbj(*filter, samples);
      ASSERT_TRUE(engine_test::AllFinite(samples));
      EXPECT_LT(engine_test::Peak(samples), 1000.0);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The engine's run of designs writes the same bits as the stages' own set-ups

class DesignRunProbe : public ResonantFilter
{
public:
  using ResonantFilter::DesignRun;
  using ResonantFilter::PendingFrequency;
  using ResonantFilter::PendingQ;
  using ResonantFilter::RequestCoefficients;
  using ResonantFilter::RequestRun;
};

// Bit for bit, except that a NaN matches any NaN: its sign and payload are not part of the
// result (the compiler may legally negate before or after a division that yields one).
bool SameDesign(const Dsp::Cascade::Coefficients& a, const Dsp::Cascade::Coefficients& b)
{
  const double x[5] = {a.a1, a.a2, a.b0, a.b1, a.b2};
  const double y[5] = {b.a1, b.a2, b.b0, b.b1, b.b2};
  for (int i = 0; i < 5; ++i)
  {
    if (std::isnan(x[i]) && std::isnan(y[i])) continue;
    if (std::memcmp(&x[i], &y[i], sizeof x[i]) != 0) return false;
  }
  return true;
}

TEST(ResonantFilterDesignRun, EqualsTheStageSetUpsBitForBit)
{
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Across the used range, the wrap points of the parabolic sine and cosine (0.25, 0.5) and
  // values the engine never passes.
  const double frequencies[] = {1e-9, 20.0 / 96000, 1000.0 / 44100, 0.1,  0.2499999999,
                                0.25, 0.2500000001, 0.4535,         0.49, 0.5,
                                0.75, 0.0,          -0.1,           inf,  nan};
  const double qs[] = {0.707, 1.9, 5.707, 1e-300, 0.0, -1.0, inf, nan};
  std::vector<double> frequency;
  std::vector<double> q;
  for (int copy = 0; copy < 3; ++copy)  // longer than a run of the engine
  {
    for (double f : frequencies)
    {
      for (double v : qs)
      {
        frequency.push_back(f);
        q.push_back(v);
      }
    }
  }
  const int count = static_cast<int>(frequency.size());
  const std::unique_ptr<bool[]> redesign(new bool[count]);
  for (int i = 0; i < count; ++i) redesign[i] = i % 7 != 3;  // frames between that keep theirs

  Dsp::BiquadLowPass<2> lp;
  Dsp::BiquadHighPass<2> hp;
  Dsp::BiquadBandPass2<2> bp;
  Dsp::BiquadBandStop<2> bs;
  for (int type = 0; type < 4; ++type)
  {
    SCOPED_TRACE(testing::Message() << "type " << type);
    DesignRunProbe probe;
    probe.mType = type;
    std::vector<Dsp::StereoCoefficients> sets(frequency.size());
    probe.DesignRun(count, redesign.get(), frequency.data(), q.data(), sets.data());
    for (int i = 0; i < count; ++i)
    {
      if (!redesign[i]) continue;
      Dsp::Cascade* stage = nullptr;
      switch (type)
      {
        case 0:
          lp.DesignFast(frequency[i], q[i]);
          stage = &lp;
          break;
        case 1:
          hp.DesignFast(frequency[i], q[i]);
          stage = &hp;
          break;
        case 2:
          bp.DesignFast(frequency[i], q[i]);
          stage = &bp;
          break;
        default:
          bs.DesignFast(frequency[i], q[i]);
          stage = &bs;
          break;
      }
      // Both lanes hold the set.
      const Dsp::StereoCoefficients& set = sets[i];
      const Dsp::Cascade::Coefficients lane1 = {set.a1.Lane1(), set.a2.Lane1(), set.b0.Lane1(),
                                                set.b1.Lane1(), set.b2.Lane1()};
      EXPECT_TRUE(SameDesign(set.Set(), stage->mStages[0].design))
          << "frequency " << frequency[i] << ", q " << q[i];
      EXPECT_TRUE(SameDesign(lane1, stage->mStages[0].design))
          << "frequency " << frequency[i] << ", q " << q[i];
    }
  }
}

TEST(ResonantFilterDesignRun, RequestsOfARunAreThoseOfSingleFrames)
{
  // Per frame the engine sets the cutoff and requests a design when it differs from its base,
  // then the same for the resonance: a cutoff request alone keeps the resonance of the frame
  // before in its q. The run form must give each frame's pending request and leave the filter
  // as the single frames do.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  constexpr double kBaseCutoff = 0.02;
  constexpr double kBaseResonance = 0.4;
  struct Frame
  {
    double cutoff;
    double resonance;
  };
  const std::vector<std::vector<Frame>> kRuns = {
      {{0.02, 0.4}, {0.02, 0.4}},                           // nothing requested
      {{0.03, 0.7}, {0.03, 0.4}, {0.02, 0.4}, {0.6, 0.9}},  // resonance back at its base
      {{0.02, 0.9}, {0.05, 0.4}, {0.05, 0.4}},              // cutoff alone after a resonance
      {{nan, 0.4}, {0.02, nan}, {0.7, 0.4}, {0.02, 0.4}},   // NaN requests too
  };
  auto same = [](double a, double b) { return std::isnan(a) ? std::isnan(b) : a == b; };
  for (const std::vector<Frame>& run : kRuns)
  {
    SCOPED_TRACE(testing::Message()
                 << "run of " << run.size() << " frames, first cutoff " << run[0].cutoff);
    DesignRunProbe single;
    DesignRunProbe block;
    for (DesignRunProbe* probe : {&single, &block})
    {
      probe->mMode = 0;
      probe->mCutoff = 0.1;
      probe->mResonance = 0.8;  // the frame before the run
    }
    const int count = static_cast<int>(run.size());
    std::vector<double> cutoff;
    std::vector<double> resonance;
    std::vector<bool> wantRedesign;
    std::vector<double> wantFrequency;
    std::vector<double> wantQ;
    for (const Frame& f : run)
    {
      bool request = false;
      single.mCutoff = f.cutoff;
      if (f.cutoff != kBaseCutoff)
      {
        single.RequestCoefficients();
        request = true;
      }
      single.mResonance = f.resonance;
      if (f.resonance != kBaseResonance)
      {
        single.RequestCoefficients();
        request = true;
      }
      cutoff.push_back(f.cutoff);
      resonance.push_back(f.resonance);
      wantRedesign.push_back(request);
      wantFrequency.push_back(single.PendingFrequency());
      wantQ.push_back(single.PendingQ());
    }
    const std::unique_ptr<bool[]> redesign(new bool[run.size()]);
    std::vector<double> frequency(run.size());
    std::vector<double> q(run.size());
    const bool requested =
        block.RequestRun(count, cutoff.data(), resonance.data(), kBaseCutoff, kBaseResonance,
                         redesign.get(), frequency.data(), q.data());
    bool anyRequest = false;
    for (int i = 0; i < count; ++i)
    {
      SCOPED_TRACE(testing::Message() << "frame " << i);
      EXPECT_EQ(redesign[i], wantRedesign[i]);
      anyRequest = anyRequest || wantRedesign[i];
      if (!wantRedesign[i]) continue;  // only requested frames are designed
      EXPECT_TRUE(same(frequency[i], wantFrequency[i])) << frequency[i] << " " << wantFrequency[i];
      EXPECT_TRUE(same(q[i], wantQ[i])) << q[i] << " " << wantQ[i];
    }
    EXPECT_EQ(requested, anyRequest);
    EXPECT_TRUE(same(block.PendingFrequency(), single.PendingFrequency()));
    EXPECT_TRUE(same(block.PendingQ(), single.PendingQ()));
    EXPECT_TRUE(same(block.mCutoff, single.mCutoff));
    EXPECT_TRUE(same(block.mResonance, single.mResonance));
  }
}

// ---------------------------------------------------------------------------------------------
// Recovery of non-finite histories

TEST(ResonantFilterRecovery, ClearsOnlyNonFiniteAndOutOfRangeHistories)
{
  auto filter = MakeFilter(44100, 1000.0, 0.2, 0, 1, true);
  std::vector<double> samples = Noise(3, 100, 0.5);
  RunRbj(*filter, samples);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const auto finiteRecord = filter->mLowPass[1].mState[0];
  filter->mLowPass[0].mState[1].y1 = nan;
  filter->mBandStop[1].mState[0].x2 = std::numeric_limits<double>::infinity();
  filter->mDcBlocker.mChannels[0].mLastOutput = nan;
  const double finiteDc = filter->mDcBlocker.mChannels[1].mLastOutput;
  filter->mFeedback[1] = nan;
  filter->mButterBandPass[0].mState[3].x1 = nan;
  // Finite, but beyond any signal: the next sums of its stage would overflow again.
  filter->mLowPass[1].mState[1].x1 = -1e305;

  filter->ClearUnusableHistory();
  const auto& cleared = filter->mLowPass[0].mState[1];
  EXPECT_EQ(cleared.x1, 0.0);
  EXPECT_EQ(cleared.y1, 0.0);
  EXPECT_EQ(filter->mBandStop[1].mState[0].x2, 0.0);
  EXPECT_EQ(filter->mDcBlocker.mChannels[0].mLastOutput, 0.0);
  EXPECT_EQ(filter->mDcBlocker.mChannels[0].mLastInput, 0.0);
  EXPECT_EQ(filter->mFeedback[1], 0.0);
  EXPECT_EQ(filter->mButterBandPass[0].mState[3].x1, 0.0);
  EXPECT_EQ(filter->mLowPass[1].mState[1].x1, 0.0);
  EXPECT_EQ(filter->mLowPass[1].mState[1].y1, 0.0);
  // Histories in range are untouched.
  EXPECT_EQ(filter->mLowPass[1].mState[0].y1, finiteRecord.y1);
  EXPECT_EQ(filter->mDcBlocker.mChannels[1].mLastOutput, finiteDc);
  EXPECT_NE(finiteRecord.y1, 0.0);
  EXPECT_NE(finiteDc, 0.0);
}

}  // namespace
