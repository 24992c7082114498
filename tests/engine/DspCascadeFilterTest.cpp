// The cascade loops: Direct Form I (both forms bit-identical), Direct Form II (generic and
// the two-channel form that ramps its coefficients), pass-through, empty calls, and refusal
// of out-of-range counts.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "DspTestSignals.h"
#include "engine/Dsp/Biquad.h"
#include "engine/Dsp/CpuFeatures.h"
#include "engine/Dsp/Design.h"

namespace {

// Outputs of a few stage steps, or of two loop forms that round in a different order, agree to
// this; the input guard of 1e-18 stays far below it.
constexpr double kRoundingTolerance = 1e-12;

using Flag = dsp_test::ScopedFlag<bool>;

constexpr std::uint64_t kSeed = 0x5eed2024u;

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

void DesignCheby(Dsp::ChebyIILowPass<6, 2>& filter, double cutoff)
{
  Dsp::DesignSpec args;
  args.mOrder = 6;
  args.mCutoffFrequency = cutoff;
  args.mStopBandDb = 9.0;
  filter.Design(args);
}

// Runs `frames` frames of `input` through a filter with the given loop form, in blocks.
template <class Filter>
std::vector<double> RunDirectForm1(Filter& filter, std::vector<double> samples,
                                   int channelsPlusStride, int extraStride, std::uint64_t block)
{
  const std::uint64_t frames = samples.size() / static_cast<std::size_t>(channelsPlusStride);
  for (std::uint64_t start = 0; start < frames; start += block)
  {
    const std::uint64_t n = frames - start < block ? frames - start : block;
    filter.ProcessDirectForm1(n, samples.data() + start * channelsPlusStride, extraStride);
  }
  return samples;
}

// --- Direct Form I --------------------------------------------------------------------

TEST(DspDirectForm1, TwoChannelFormIsBitIdenticalToGenericForm)
{
  struct Case
  {
    const char* name;
    std::uint64_t block;
    int extraStride;
  };
  constexpr Case kCases[] = {
      {"frame by frame", 1, 0}, {"odd blocks", 7, 0}, {"long blocks", 512, 0}, {"stride 1", 64, 1}};
  for (const auto& c : kCases)
  {
    SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(kSeed));
    const int frameSize = 2 + c.extraStride;
    const auto input = RandomSignal(4096 * frameSize, kSeed);

    // One RBJ stage and a three-stage cascade.
    Dsp::BiquadLowPass<2> rbjGeneric;
    Dsp::BiquadLowPass<2> rbjPaired;
    rbjGeneric.DesignFast(0.03, 4.0);
    rbjPaired.DesignFast(0.03, 4.0);
    Dsp::ChebyIILowPass<6, 2> chebyGeneric;
    Dsp::ChebyIILowPass<6, 2> chebyPaired;
    DesignCheby(chebyGeneric, 0.2);
    DesignCheby(chebyPaired, 0.2);

    std::vector<double> genericRbj;
    std::vector<double> genericCheby;
    {
      Flag flag(gCpuHasSse3, false);
      genericRbj = RunDirectForm1(rbjGeneric, input, frameSize, c.extraStride, c.block);
      genericCheby = RunDirectForm1(chebyGeneric, input, frameSize, c.extraStride, c.block);
    }
    Flag flag(gCpuHasSse3, true);
    const auto pairedRbj = RunDirectForm1(rbjPaired, input, frameSize, c.extraStride, c.block);
    const auto pairedCheby = RunDirectForm1(chebyPaired, input, frameSize, c.extraStride, c.block);

    ASSERT_EQ(0, std::memcmp(genericRbj.data(), pairedRbj.data(), input.size() * sizeof(double)));
    ASSERT_EQ(0,
              std::memcmp(genericCheby.data(), pairedCheby.data(), input.size() * sizeof(double)));
    // The filter did something, and the skipped samples were left alone.
    EXPECT_NE(genericCheby[frameSize * 100], input[frameSize * 100]);
    if (c.extraStride > 0)
    {
      for (std::size_t i = 2; i < input.size(); i += frameSize)
      {
        ASSERT_EQ(genericCheby[i], input[i]);
      }
    }
  }
}

// --- Pass-through, empty calls ----------------------------------------------------------

enum class Loop
{
  kForm1Generic,
  kForm1Paired,
  kForm2Generic,
  kForm2Paired
};

struct LoopCase
{
  const char* name;
  Loop loop;
};

constexpr LoopCase kLoops[] = {{"DF1 generic", Loop::kForm1Generic},
                               {"DF1 two-channel", Loop::kForm1Paired},
                               {"DF2 generic", Loop::kForm2Generic},
                               {"DF2 two-channel", Loop::kForm2Paired}};

void RunLoop(Loop loop, Dsp::CascadeFilter& filter, std::uint64_t frames, double* samples,
             int extraStride = 0)
{
  const bool paired = loop == Loop::kForm1Paired || loop == Loop::kForm2Paired;
  Flag flag(gCpuHasSse3, paired);
  if (loop == Loop::kForm1Generic || loop == Loop::kForm1Paired)
  {
    filter.ProcessDirectForm1(frames, samples, extraStride);
  }
  else
  {
    filter.ProcessDirectForm2(frames, samples, extraStride);
  }
}

TEST(DspCascadeLoops, PassThroughStageReturnsInputPlusDenormalGuards)
{
  const double input[] = {0.75, -0.5, 1e-3, -2.0, 3.25, 0.0};
  for (const auto& c : kLoops)
  {
    SCOPED_TRACE(c.name);
    Dsp::ButterBandPass<2, 2> filter;  // two stages
    filter.mStageCount = 2;
    filter.SetPassThrough();
    for (int k = 0; k < 2; ++k)
    {
      filter.mStages[k].current = filter.mStages[k].design;  // nothing left to ramp
    }
    double samples[6];
    std::memcpy(samples, input, sizeof(samples));
    RunLoop(c.loop, filter, 3, samples);
    for (int i = 0; i < 6; ++i)
    {
      double expected = input[i];
      for (int k = 0; k < 2; ++k)
      {  // each stage adds its guard offsets
        if (c.loop == Loop::kForm2Generic)
        {
          expected = expected + 1e-25;
        }
        else if (c.loop == Loop::kForm2Paired)
        {
          expected = (expected + 1e-18) + 1e-25;
        }
      }
      EXPECT_EQ(samples[i], expected) << "sample " << i;
    }
  }
}

TEST(DspCascadeLoops, EmptyCallsChangeNothing)
{
  for (const auto& c : kLoops)
  {
    SCOPED_TRACE(c.name);
    // frames = 0 on a running filter: samples, history and current set stay.
    Dsp::ChebyIILowPass<6, 2> filter;
    DesignCheby(filter, 0.2);
    auto warmUp = RandomSignal(64, kSeed);
    RunLoop(c.loop, filter, 32, warmUp.data());
    Dsp::CascadeFilter::StageState stateBefore[6];
    std::memcpy(stateBefore, filter.mStateArray, sizeof(stateBefore));
    Dsp::Cascade::Stage stagesBefore[3];
    std::memcpy(stagesBefore, filter.mStageArray, sizeof(stagesBefore));
    double samples[4] = {0.5, -0.5, 0.25, -0.25};
    RunLoop(c.loop, filter, 0, samples);
    EXPECT_EQ(samples[0], 0.5);
    EXPECT_EQ(0, std::memcmp(stateBefore, filter.mStateArray, sizeof(stateBefore)));
    EXPECT_EQ(0, std::memcmp(stagesBefore, filter.mStageArray, sizeof(stagesBefore)));

    // A filter that was never realised has no stages and leaves the samples alone.
    Dsp::ButterLowPass<2, 2> unrealised;
    ASSERT_EQ(unrealised.mStageCount, 0);
    RunLoop(c.loop, unrealised, 2, samples);
    EXPECT_EQ(samples[0], 0.5);
    EXPECT_EQ(samples[3], -0.25);
  }
}

// --- Two-channel Direct Form II coefficient ramp -----------------------------------------

// An impulse in frame `frame` of a 4-frame block on a fresh filter (current set zero, all
// history zero) comes out as the current b0 of that frame: the ramp has then taken
// frame + 1 quarter steps, the first one before the first output.
TEST(DspDirectForm2Ramp, FourFramesMoveInQuarterStepsBeforeEachOutput)
{
  Flag flag(gCpuHasSse3, true);
  constexpr double kTolerance = 1e-12;  // the impulse rides on the 1e-18 input guard
  for (int frame = 0; frame < 4; ++frame)
  {
    SCOPED_TRACE("impulse in frame " + std::to_string(frame));
    Dsp::ButterHighPass<2, 2> filter;
    Dsp::DesignSpec args;
    args.mOrder = 2;
    args.mCutoffFrequency = 0.1;
    filter.Design(args);
    const double b0 = filter.mStages[0].design.b0;
    double samples[8] = {};
    samples[2 * frame] = 1.0;
    samples[2 * frame + 1] = -1.0;
    filter.ProcessDirectForm2(4, samples, 0);
    const double expected = b0 * (frame + 1) / 4.0;
    EXPECT_NEAR(samples[2 * frame], expected, kTolerance);
    EXPECT_NEAR(samples[2 * frame + 1], -expected, kTolerance);
    // After the block the current set has arrived at the design set.
    const auto& cur = filter.mStages[0].current;
    const auto& des = filter.mStages[0].design;
    EXPECT_NEAR(cur.a1, des.a1, kTolerance);
    EXPECT_NEAR(cur.a2, des.a2, kTolerance);
    EXPECT_NEAR(cur.b1, des.b1, kTolerance);
  }
}

TEST(DspDirectForm2Ramp, SingleFrameTakesTheWholeStep)
{
  Flag flag(gCpuHasSse3, true);
  Dsp::ButterLowPass<2, 2> filter;
  Dsp::DesignSpec args;
  args.mOrder = 2;
  args.mCutoffFrequency = 0.2;
  filter.Design(args);
  double frame[2] = {0.0, 0.0};
  filter.ProcessDirectForm2(1, frame, 0);
  const auto& cur = filter.mStages[0].current;
  const auto& des = filter.mStages[0].design;
  EXPECT_EQ(cur.a1, des.a1);
  EXPECT_EQ(cur.a2, des.a2);
  EXPECT_EQ(cur.b0, des.b0);
  EXPECT_EQ(cur.b1, des.b1);
  EXPECT_EQ(cur.b2, des.b2);
}

// The ramp runs only while a1 differs from its design value: a design that changes the
// numerator but keeps a1 exactly is not taken over by the two-channel form (the generic
// form uses it at once).
TEST(DspDirectForm2Ramp, DesignWithUnchangedA1IsNotTakenOver)
{
  struct Case
  {
    const char* name;
    bool paired;
    double expectedGain;  // of the impulse response's first sample
  };
  constexpr double kOldB0 = 0.25;
  constexpr double kNewB0 = 0.75;
  constexpr Case kCases[] = {{"two-channel keeps old numerator", true, kOldB0},
                             {"generic uses new numerator", false, kNewB0}};
  for (const auto& c : kCases)
  {
    SCOPED_TRACE(c.name);
    Flag flag(gCpuHasSse3, c.paired);
    Dsp::ButterLowPass<2, 2> filter;
    filter.mStageCount = 1;
    auto& stage = filter.mStages[0];
    stage.design = {0.5, -0.25, kOldB0, 0.5, 0.25};
    stage.current = stage.design;
    stage.design.b0 = kNewB0;
    stage.design.b2 = 0.125;
    double samples[8] = {1.0, 1.0};
    filter.ProcessDirectForm2(4, samples, 0);
    EXPECT_NEAR(samples[0], c.expectedGain, kRoundingTolerance);
    if (c.paired)
    {
      EXPECT_EQ(stage.current.b0, kOldB0);
      EXPECT_EQ(stage.current.b2, 0.25);
    }
  }
}

// Both Direct Form II forms realise the same filter once the ramp has settled.
TEST(DspDirectForm2Ramp, SettledTwoChannelFormMatchesGenericForm)
{
  Dsp::ChebyIILowPass<6, 2> generic;
  Dsp::ChebyIILowPass<6, 2> paired;
  DesignCheby(generic, 0.25);
  DesignCheby(paired, 0.25);
  const auto input = RandomSignal(2 * 8192, kSeed);
  auto outGeneric = input;
  auto outPaired = input;
  for (std::size_t start = 0; start < 8192; start += 256)
  {
    {
      Flag flag(gCpuHasSse3, false);
      generic.ProcessDirectForm2(256, outGeneric.data() + 2 * start, 0);
    }
    Flag flag(gCpuHasSse3, true);
    paired.ProcessDirectForm2(256, outPaired.data() + 2 * start, 0);
  }
  // After the first block's ramp and the transients: same output up to rounding and the
  // 1e-18 input guard.
  for (std::size_t i = 2 * 4096; i < input.size(); ++i)
  {
    ASSERT_NEAR(outPaired[i], outGeneric[i], kRoundingTolerance)
        << "sample " << i << " seed " << kSeed;
  }
}

// --- Counts outside the storage are refused --------------------------------------------

TEST(DspCascadeLoops, OutOfRangeCountsNeverOverrun)
{
  struct Case
  {
    const char* name;
    int stageCount;
    int channels;
    int extraStride;
    bool processes;  // otherwise the samples must stay untouched
  };
  constexpr Case kCases[] = {
      {"stage count above capacity runs the stages held", 9, 2, 0, true},
      {"negative stage count", -3, 2, 0, false},
      {"more channels than history", 1, 5, 0, false},
      {"no channels", 1, 0, 0, false},
      {"negative stride", 1, 2, -1, false},
  };
  for (const auto& c : kCases)
  {
    for (const auto& loop : kLoops)
    {
      SCOPED_TRACE(std::string(c.name) + ", " + loop.name);
      Dsp::BiquadLowPass<2> reference;
      reference.DesignFast(0.1, 1.0);
      reference.mStages[0].current = reference.mStages[0].design;
      Dsp::BiquadLowPass<2> filter;
      filter.DesignFast(0.1, 1.0);
      filter.mStages[0].current = filter.mStages[0].design;
      filter.mStageCount = c.stageCount;
      filter.mNumChannels = c.channels;
      filter.SetPassThrough();  // must not touch stages beyond the one held
      filter.DesignFast(0.1, 1.0);

      double samples[16];
      double expected[16];
      for (int i = 0; i < 16; ++i)
      {
        samples[i] = expected[i] = 0.1 * (i + 1);
      }
      if (c.processes)
      {
        RunLoop(loop.loop, reference, 8, expected);
      }
      RunLoop(loop.loop, filter, 8, samples, c.extraStride);
      for (int i = 0; i < 16; ++i)
      {
        ASSERT_EQ(samples[i], expected[i]) << "sample " << i;
      }
    }
  }
}

}  // namespace
