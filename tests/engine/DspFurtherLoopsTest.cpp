// The further cascade loops: single-precision Direct Form I and II against the generic double
// loops, the stereo one-stage loops, the history reset at the channel stride, and the stage
// count setter's capacity check.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "DspTestSignals.h"
#include "engine/Dsp/Biquad.h"
#include "engine/Dsp/CpuFeatures.h"
#include "engine/Dsp/Design.h"
#include "engine/Dsp/StereoStageLoops.h"

namespace {

using Flag = dsp_test::ScopedFlag<bool>;
using StageState = Dsp::CascadeFilter::StageState;

constexpr std::uint64_t kSeed = 0x10095eedu;

std::vector<double> RandomSignal(std::size_t count, std::uint64_t seed)
{
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> dist(-1.0, 1.0);
  std::vector<double> v(count);
  for (auto& x : v)
  {
    x = dist(rng);
  }
  return v;
}

// The signal as the single-precision loops see it: rounded to float, and those floats widened.
std::vector<float> ToFloat(const std::vector<double>& v)
{
  return std::vector<float>(v.begin(), v.end());
}

std::vector<double> Widen(const std::vector<float>& v)
{
  return std::vector<double>(v.begin(), v.end());
}

template <class Filter>
void DesignChebyII(Filter& filter, double cutoff)
{
  Dsp::DesignSpec args;
  args.mOrder = 6;
  args.mCutoffFrequency = cutoff;
  args.mStopBandDb = 30.0;
  filter.Design(args);
}

enum class Form
{
  kDirectForm1,
  kDirectForm2
};

template <class Sample>
void RunLoop(Form form, Dsp::CascadeFilter& filter, std::uint64_t frames, Sample* samples,
             int extraStride)
{
  if (form == Form::kDirectForm1)
  {
    filter.ProcessDirectForm1(frames, samples, extraStride);
  }
  else
  {
    filter.ProcessDirectForm2(frames, samples, extraStride);
  }
}

// Processes a whole interleaved signal in blocks of `block` frames.
template <class Sample>
void RunBlocks(Form form, Dsp::CascadeFilter& filter, std::vector<Sample>& samples, int frameSize,
               int extraStride, std::uint64_t block)
{
  const std::uint64_t frames = samples.size() / static_cast<std::size_t>(frameSize);
  for (std::uint64_t start = 0; start < frames; start += block)
  {
    const std::uint64_t n = frames - start < block ? frames - start : block;
    RunLoop(form, filter, n, samples.data() + start * frameSize, extraStride);
  }
}

// --- Single-precision cascade loops ----------------------------------------------------------

// History and arithmetic are double in both, so the float loop's output is the generic double
// loop's output on the widened samples rounded sample by sample: equal to the last bit, not
// only within a float tolerance. The float loops always take the generic form, also for two
// channels with gCpuHasSse3 set (the two-channel Direct Form II would ramp its coefficients).
TEST(DspFloatLoops, EqualTheGenericDoubleLoopRoundedSampleBySample)
{
  struct Case
  {
    const char* name;
    Form form;
    int channels;
    int extraStride;
    std::uint64_t block;
    bool sse3Flag;
  };
  constexpr Case kCases[] = {
      {"DF1 stereo", Form::kDirectForm1, 2, 0, 64, false},
      {"DF1 stereo, flag set", Form::kDirectForm1, 2, 0, 64, true},
      {"DF1 mono frame by frame", Form::kDirectForm1, 1, 0, 1, false},
      {"DF1 three channels stride 2", Form::kDirectForm1, 3, 2, 37, false},
      {"DF2 stereo", Form::kDirectForm2, 2, 0, 64, false},
      {"DF2 stereo, flag set", Form::kDirectForm2, 2, 0, 64, true},
      {"DF2 mono odd blocks", Form::kDirectForm2, 1, 0, 7, false},
      {"DF2 three channels stride 1", Form::kDirectForm2, 3, 1, 256, true},
  };
  for (const auto& c : kCases)
  {
    SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(kSeed));
    const int frameSize = c.channels + c.extraStride;
    const std::vector<float> input = ToFloat(RandomSignal(3000 * frameSize, kSeed));

    Dsp::ChebyIILowPass<6, 1> mono[2];
    Dsp::ChebyIILowPass<6, 2> stereo[2];
    Dsp::ChebyIILowPass<6, 3> three[2];
    Dsp::CascadeFilter* filters[2] = {};
    for (int i = 0; i < 2; ++i)
    {
      DesignChebyII(mono[i], 0.15);
      DesignChebyII(stereo[i], 0.15);
      DesignChebyII(three[i], 0.15);
      filters[i] = c.channels == 1   ? static_cast<Dsp::CascadeFilter*>(&mono[i])
                   : c.channels == 2 ? static_cast<Dsp::CascadeFilter*>(&stereo[i])
                                     : static_cast<Dsp::CascadeFilter*>(&three[i]);
    }

    std::vector<double> expected = Widen(input);
    {
      Flag flag(gCpuHasSse3, false);
      RunBlocks(c.form, *filters[0], expected, frameSize, c.extraStride, c.block);
    }
    std::vector<float> actual = input;
    {
      Flag flag(gCpuHasSse3, c.sse3Flag);
      RunBlocks(c.form, *filters[1], actual, frameSize, c.extraStride, c.block);
    }
    const std::vector<float> rounded = ToFloat(expected);
    ASSERT_EQ(0, std::memcmp(rounded.data(), actual.data(), actual.size() * sizeof(float)));
    // The filter did something, and the skipped samples were left alone.
    EXPECT_NE(actual[frameSize * 500], input[frameSize * 500]);
    for (std::size_t i = c.channels; c.extraStride > 0 && i < input.size(); i += frameSize)
    {
      ASSERT_EQ(actual[i], input[i]);
    }
  }
}

TEST(DspFloatLoops, EmptyCallsChangeNothing)
{
  for (const Form form : {Form::kDirectForm1, Form::kDirectForm2})
  {
    SCOPED_TRACE(form == Form::kDirectForm1 ? "DF1" : "DF2");
    Dsp::ChebyIILowPass<6, 2> filter;
    DesignChebyII(filter, 0.2);
    std::vector<float> warmUp = ToFloat(RandomSignal(64, kSeed));
    RunLoop(form, filter, 32, warmUp.data(), 0);
    StageState before[6];
    std::memcpy(before, filter.mStateArray, sizeof(before));
    float samples[4] = {0.5f, -0.5f, 0.25f, -0.25f};
    RunLoop(form, filter, 0, samples, 0);
    RunLoop(form, filter, 2, static_cast<float*>(nullptr), 0);
    RunLoop(form, filter, 2, samples, -1);
    EXPECT_EQ(samples[0], 0.5f);
    EXPECT_EQ(samples[3], -0.25f);
    EXPECT_EQ(0, std::memcmp(before, filter.mStateArray, sizeof(before)));

    // No stages (never realised) or no channels: the samples stay.
    Dsp::ButterLowPass<2, 2> unrealised;
    RunLoop(form, unrealised, 2, samples, 0);
    filter.mNumChannels = 0;
    RunLoop(form, filter, 2, samples, 0);
    EXPECT_EQ(samples[0], 0.5f);
    EXPECT_EQ(samples[3], -0.25f);
  }
}

// --- Stereo one-stage loops ------------------------------------------------------------------

void DesignResonant(Dsp::BiquadLowPass<2>& filter) { filter.DesignFast(0.05, 3.0); }

// The stereo Direct Form I sums in its own order and adds 1e-25, so it matches the cascade
// loop only up to rounding: over 4096 frames of a stable stage with a resonance of about 10 dB
// the two stay within 1e-13 of each other. The single-precision overload is the double one
// rounded sample by sample (same double history).
TEST(DspStereoStageDirectForm1, MatchesCascadeLoopAndItsOwnDoubleForm)
{
  constexpr double kOrderOfSummationTolerance = 1e-13;
  for (const int extraStride : {0, 1})
  {
    SCOPED_TRACE("stride " + std::to_string(extraStride) + ", seed " + std::to_string(kSeed));
    const int frameSize = 2 + extraStride;
    const std::vector<float> input = ToFloat(RandomSignal(4096 * frameSize, kSeed));

    Dsp::BiquadLowPass<2> cascade;
    DesignResonant(cascade);
    std::vector<double> expected = Widen(input);
    RunBlocks(Form::kDirectForm1, cascade, expected, frameSize, extraStride, 100);

    const Dsp::Cascade::Stage stage = cascade.mStages[0];
    StageState doubleState[2] = {};
    StageState floatState[2] = {};
    std::vector<double> doubles = Widen(input);
    std::vector<float> floats = input;
    for (std::size_t start = 0; start < 4096; start += 100)
    {
      const std::uint64_t n = 4096 - start < 100 ? 4096 - start : 100;
      Dsp::ProcessStageStereoDirectForm1(n, doubles.data() + start * frameSize, stage, doubleState,
                                         extraStride);
      Dsp::ProcessStageStereoDirectForm1(n, floats.data() + start * frameSize, stage, floatState,
                                         extraStride);
    }
    for (std::size_t i = 0; i < input.size(); ++i)
    {
      ASSERT_NEAR(doubles[i], expected[i], kOrderOfSummationTolerance) << "sample " << i;
    }
    const std::vector<float> rounded = ToFloat(doubles);
    ASSERT_EQ(0, std::memcmp(rounded.data(), floats.data(), floats.size() * sizeof(float)));
    EXPECT_EQ(0, std::memcmp(doubleState, floatState, sizeof(doubleState)));
    // Left record first: the channels' histories end where the cascade's did.
    EXPECT_NEAR(doubleState[0].y1, cascade.mStateArray[0].y1, kOrderOfSummationTolerance);
    EXPECT_NEAR(doubleState[1].y1, cascade.mStateArray[1].y1, kOrderOfSummationTolerance);
    EXPECT_EQ(doubleState[1].x1, static_cast<double>(input[(4095) * frameSize + 1]));
  }
}

TEST(DspStereoStageDirectForm1, ZeroCoefficientsOutputTheGuardAndEmptyCallsChangeNothing)
{
  const Dsp::Cascade::Stage silent{};
  StageState state[2] = {};
  double samples[6] = {1.0, -2.0, 0.5, 0.25, 3.0, -1.0};
  Dsp::ProcessStageStereoDirectForm1(3, samples, silent, state, 0);
  for (const double y : samples)
  {
    EXPECT_EQ(y, 1e-25);
  }
  EXPECT_EQ(state[1].x1, -1.0);
  EXPECT_EQ(state[0].y1, 1e-25);

  Dsp::BiquadLowPass<2> resonant;
  DesignResonant(resonant);
  Dsp::Cascade::Stage stage = resonant.mStages[0];
  const StageState before[2] = {{0.1, 0.2, 0.3, 0.4}, {0.5, 0.6, 0.7, 0.8}};
  std::memcpy(state, before, sizeof(state));
  float floats[2] = {0.5f, -0.5f};
  Dsp::ProcessStageStereoDirectForm1(0, floats, stage, state, 0);
  Dsp::ProcessStageStereoDirectForm1(1, floats, stage, state, -1);
  Dsp::ProcessStageStereoDirectForm1(1, floats, stage, nullptr, 0);
  Dsp::ProcessStageStereoDirectForm1(1, static_cast<float*>(nullptr), stage, state, 0);
  Dsp::ProcessStageStereoDirectForm2(0, floats, stage, state);
  EXPECT_EQ(floats[0], 0.5f);
  EXPECT_EQ(0, std::memcmp(before, state, sizeof(state)));
  const Dsp::Cascade::Coefficients zero{};
  EXPECT_EQ(0, std::memcmp(&stage.current, &zero, sizeof(zero)));
}

// The stereo Direct Form II is the two-channel cascade Direct Form II of one stage for
// single-precision pairs: same ramp, same operations, so its output is that loop's rounded to
// float, bit for bit, and its current set follows the same values. Its history records are in
// the other order (right channel first).
TEST(DspStereoStageDirectForm2, IsTheTwoChannelRampRoundedToFloat)
{
  Flag flag(gCpuHasSse3, true);
  const std::vector<float> input = ToFloat(RandomSignal(2 * 2000, kSeed));
  Dsp::BiquadLowPass<2> cascade;  // current set zero: the first block ramps up from it
  cascade.DesignFast(0.02, 0.707);
  Dsp::Cascade::Stage stage = cascade.mStages[0];
  StageState state[2] = {};
  std::vector<double> expected = Widen(input);
  std::vector<float> actual = input;

  constexpr std::uint64_t kBlocks[] = {1, 4, 100, 333, 562, 1000};
  std::size_t start = 0;
  for (std::size_t b = 0; b < std::size(kBlocks); ++b)
  {
    SCOPED_TRACE("block " + std::to_string(b) + ", seed " + std::to_string(kSeed));
    if (b == 3)
    {  // a design change in the middle: both ramp towards it
      cascade.DesignFast(0.2, 4.0);
      stage.design = cascade.mStages[0].design;
    }
    const std::uint64_t n = kBlocks[b];
    cascade.ProcessDirectForm2(n, expected.data() + 2 * start, 0);
    Dsp::ProcessStageStereoDirectForm2(n, actual.data() + 2 * start, stage, state);
    start += n;
    ASSERT_EQ(0, std::memcmp(&stage.current, &cascade.mStages[0].current,
                             sizeof(Dsp::Cascade::Coefficients)));
    EXPECT_EQ(0, std::memcmp(&state[0], &cascade.mStateArray[1], sizeof(StageState)));
    EXPECT_EQ(0, std::memcmp(&state[1], &cascade.mStateArray[0], sizeof(StageState)));
  }
  const std::vector<float> rounded = ToFloat(expected);
  ASSERT_EQ(0, std::memcmp(rounded.data(), actual.data(), actual.size() * sizeof(float)));
  // After the last block's steps the current set has arrived at the design set.
  EXPECT_NEAR(stage.current.a1, stage.design.a1, 1e-12);
  EXPECT_NEAR(stage.current.b0, stage.design.b0, 1e-12);
}

// The ramp runs only while a1 differs from its design value.
TEST(DspStereoStageDirectForm2, CoefficientsStopWhenA1ArrivesAndIgnoreDesignsKeepingA1)
{
  Dsp::Cascade::Stage stage{};
  stage.current = {0.5, -0.25, 0.25, 0.5, 0.25};
  stage.design = stage.current;
  stage.design.b0 = 0.75;  // a1 unchanged: not taken over
  StageState state[2] = {};
  float frames[8] = {1.0f, 1.0f};
  Dsp::ProcessStageStereoDirectForm2(4, frames, stage, state);
  EXPECT_EQ(stage.current.b0, 0.25);
  EXPECT_NEAR(frames[0], 0.25f, 1e-6f);

  // Steps exact in binary: the set arrives exactly after `count` frames, and a later call
  // leaves it there.
  stage.current = {0.0, 0.0, 0.0, 0.0, 0.0};
  stage.design = {0.5, 0.0, 1.0, 0.0, 0.0};
  Dsp::ProcessStageStereoDirectForm2(2, frames, stage, state);
  EXPECT_EQ(stage.current.a1, 0.5);
  EXPECT_EQ(stage.current.b0, 1.0);
  Dsp::ProcessStageStereoDirectForm2(3, frames, stage, state);
  EXPECT_EQ(stage.current.a1, 0.5);
  EXPECT_EQ(stage.current.b0, 1.0);
}

// --- Reset and the stage count --------------------------------------------------------------

// A cascade that uses fewer stages than it holds keeps the history of channel c, stage k at
// record c * mMaxStages + k. Reset must clear exactly those records: afterwards the filter
// answers like a fresh one. (Clearing the first channels x stages records contiguously would
// leave channel 1's second stage running.)
TEST(DspCascadeReset, ClearsTheRecordsInUseAtTheChannelStride)
{
  struct Case
  {
    const char* name;
    int stagesInUse;
  };
  constexpr Case kCases[] = {{"2 of 3 stages", 2}, {"1 of 3 stages", 1}, {"all 3 stages", 3}};
  for (const auto& c : kCases)
  {
    SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(kSeed));
    Dsp::ChebyIILowPass<6, 3> used;
    Dsp::ChebyIILowPass<6, 3> fresh;
    DesignChebyII(used, 0.1);
    DesignChebyII(fresh, 0.1);
    ASSERT_TRUE(used.SetStageCount(c.stagesInUse));
    ASSERT_TRUE(fresh.SetStageCount(c.stagesInUse));
    std::vector<double> warmUp = RandomSignal(3 * 500, kSeed);
    used.ProcessDirectForm1(500, warmUp.data(), 0);

    used.Reset();
    for (int ch = 0; ch < 3; ++ch)
    {
      for (int k = 0; k < c.stagesInUse; ++k)
      {
        const StageState& s = used.mStateArray[ch * used.mMaxStages + k];
        EXPECT_TRUE(s.x1 == 0.0 && s.x2 == 0.0 && s.y1 == 0.0 && s.y2 == 0.0)
            << "channel " << ch << " stage " << k;
      }
    }
    std::vector<double> afterReset = RandomSignal(3 * 200, kSeed + 1);
    std::vector<double> fromFresh = afterReset;
    used.ProcessDirectForm1(200, afterReset.data(), 0);
    fresh.ProcessDirectForm1(200, fromFresh.data(), 0);
    ASSERT_EQ(0, std::memcmp(afterReset.data(), fromFresh.data(), afterReset.size() * 8));
  }
}

TEST(DspCascadeReset, RefusesMoreChannelsThanTheHistoryHolds)
{
  Dsp::BiquadLowPass<2> filter;
  DesignResonant(filter);
  double samples[4] = {0.5, -0.5, 0.25, 0.75};
  filter.ProcessDirectForm1(2, samples, 0);
  StageState before[2];
  std::memcpy(before, filter.mStateArray, sizeof(before));
  filter.mNumChannels = 5;  // would reach three records past the storage
  filter.Reset();
  EXPECT_EQ(0, std::memcmp(before, filter.mStateArray, sizeof(before)));
  filter.mNumChannels = 2;
  filter.Reset();
  EXPECT_EQ(filter.mStateArray[1].y1, 0.0);
}

TEST(DspCascadeStageCount, SetterRefusesCountsOutsideTheCapacity)
{
  struct Case
  {
    int count;
    bool accepted;
  };
  constexpr Case kCases[] = {{0, true},  {2, true},   {3, true},
                             {4, false}, {-1, false}, {1000, false}};
  for (const auto& c : kCases)
  {
    SCOPED_TRACE("count " + std::to_string(c.count));
    Dsp::ChebyIILowPass<6, 2> filter;  // three stages
    DesignChebyII(filter, 0.1);
    EXPECT_EQ(filter.SetStageCount(c.count), c.accepted);
    EXPECT_EQ(filter.GetStageCount(), c.accepted ? c.count : 3);
    double samples[4] = {1.0, -1.0, 0.5, 0.5};
    filter.ProcessDirectForm2(2, samples, 0);
    filter.Reset();
  }
}

TEST(DspCascadeStageCount, SmallOperationsReadAndWriteTheFirstStage)
{
  Dsp::BiquadLowPass<2> filter;
  filter.SetStage(0.5, -0.25, 2.0, -3.0, 4.0);  // stored as given, no sign change
  const auto& d = filter.GetStages()[0].design;
  EXPECT_EQ(d.a1, 0.5);
  EXPECT_EQ(d.a2, -0.25);
  EXPECT_EQ(d.b0, 2.0);
  EXPECT_EQ(d.b1, -3.0);
  EXPECT_EQ(d.b2, 4.0);
  EXPECT_EQ(filter.GetStages(), filter.mStages);
  EXPECT_EQ(filter.GetCascade(), static_cast<Dsp::Cascade*>(&filter));
  EXPECT_EQ(filter.GetStageCount(), 1);
  // No storage: nothing is written.
  Dsp::ButterLowPass<2, 2> detached;
  detached.mStages = nullptr;
  detached.SetStage(1.0, 1.0, 1.0, 1.0, 1.0);
}

}  // namespace
