// Silence after music, with the processor's flush-to-zero and denormals-are-zero off: the
// engine's own guards must keep every output sample and every history out of the subnormal
// numbers (where each operation takes the processor's slow path), without making the result
// depend on how the frames were cut into blocks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/EngineChoices.h"
#include "engine/Tarnavelle.h"

namespace {

using engine_test::IsSubnormal;
using engine_test::Noise;

constexpr int kRate = 48000;
constexpr int kBlock = 512;
constexpr std::uint32_t kSeed = 20250607;

struct Settings
{
  const char* name;
  int type;
  int slope;
  double resonance;
  bool saturation;  // hiss stays off
  double cutoffHz = 1000.0;
  int mode = kModeRbj;
  bool modulate = false;  // both envelopes and both LFOs
};

// Prepared as the plug-in prepares it (its defaults: followers at 50 %, LFOs at 1 Hz).
std::unique_ptr<Tarnavelle> MakeEngine(const Settings& s)
{
  auto engine = std::make_unique<Tarnavelle>();
  engine->SetSampleRate(kRate);
  engine->SetOversampling(1);
  engine->mBaseCutoff = s.cutoffHz / engine->mSampleRate;
  engine->mCutoff = std::trunc(s.cutoffHz) / engine->ResonantFilter::mSampleRate;
  engine->mBaseResonance = s.resonance;
  engine->mResonance = s.resonance;
  engine->mMode = s.mode;
  engine->UpdateCoefficients();
  engine->mType = s.type;
  engine->mSlope = s.slope;
  engine->mSaturation = s.saturation;
  engine->mHiss = false;
  for (EnvelopeFollower* f : {&engine->mCutoffFollower, &engine->mResonanceFollower})
  {
    f->mAttack = f->TimeCoefficient(50.0);
    f->mRelease = f->TimeCoefficient(50.0);
  }
  engine->SetCutoffLfoFrequency(1.0);
  engine->SetResonanceLfoFrequency(1.0);
  if (s.modulate)
  {
    engine->mCutoffEnvAmount = 0.5;
    engine->mResonanceEnvAmount = 1.0;
    engine->mCutoffLfoAmount = 0.1;
    engine->mResonanceLfoAmount = 1.0;
    engine->mResonanceWaveform = kWaveTriangle;
  }
  engine->ReserveScratch(4096);
  return engine;
}

// 1 s of noise, then `silentSeconds` of silence.
std::vector<double> NoiseThenSilence(int silentSeconds)
{
  std::vector<double> samples = Noise(kSeed, kRate, 0.5);
  samples.resize(2 * static_cast<std::size_t>(kRate) * (1 + silentSeconds), 0.0);
  return samples;
}

// Every history the engine keeps in doubles, named: the RBJ stages of every kind and pass, the
// Butterworth and anti-alias stages, the DC blocker, the mode 1 feedback and the followers.
std::vector<std::pair<std::string, double>> Histories(const Tarnavelle& e)
{
  std::vector<std::pair<std::string, double>> values;
  auto records = [&](const std::string& name, const Dsp::CascadeFilter& filter) {
    const int count = filter.mNumChannels * filter.mMaxStages;
    for (int i = 0; i < count; ++i)
    {
      const Dsp::CascadeFilter::StageState& r = filter.mState[i];
      const std::string record = name + " record " + std::to_string(i);
      values.push_back({record + " x1", r.x1});
      values.push_back({record + " x2", r.x2});
      values.push_back({record + " y1", r.y1});
      values.push_back({record + " y2", r.y2});
    }
  };
  for (int pass = 0; pass < 2; ++pass)
  {
    const std::string p = " pass " + std::to_string(pass);
    records("low-pass" + p, e.mLowPass[pass]);
    records("high-pass" + p, e.mHighPass[pass]);
    records("band-pass" + p, e.mBandPass[pass]);
    records("band-stop" + p, e.mBandStop[pass]);
    records("Butterworth low-pass" + p, e.mButterLowPass[pass]);
    records("Butterworth high-pass" + p, e.mButterHighPass[pass]);
    records("Butterworth band-pass" + p, e.mButterBandPass[pass]);
  }
  records("anti-alias up", e.mAntiAliasUp);
  records("anti-alias down", e.mAntiAliasDown);
  for (int ch = 0; ch < 2; ++ch)
  {
    values.push_back(
        {"DC blocker input " + std::to_string(ch), e.mDcBlocker.mChannels[ch].mLastInput});
    values.push_back(
        {"DC blocker output " + std::to_string(ch), e.mDcBlocker.mChannels[ch].mLastOutput});
    values.push_back({"feedback " + std::to_string(ch), e.mFeedback[ch]});
  }
  values.push_back({"cutoff follower", e.mCutoffFollower.mValue});
  values.push_back({"resonance follower", e.mResonanceFollower.mValue});
  return values;
}

#if ZT_HAS_MXCSR
// The issue as heard: after the music stops, with saturation (or only hiss) off, the stage
// histories settled into a subnormal limit cycle for good (every output sample subnormal from
// about 7 s into the silence on), and the DC blocker's output decayed into the subnormals behind
// its own offset. Checked after every block: every output sample, every history.
TEST(TarnavelleSilence, NoSubnormalOutputOrHistoryAfterTheMusicStops)
{
  const engine_test::ScopedMxcsr noFlush(engine_test::ScopedMxcsr::kDefault);
  const Settings kCases[] = {
      {"low-pass 12 dB, resonance 0 %", kFilterLowPass, kSlope12dB, 0.0, false},
      {"low-pass 12 dB, resonance 90 %", kFilterLowPass, kSlope12dB, 0.9, false},
      {"low-pass 24 dB, resonance 0 %", kFilterLowPass, kSlope24dB, 0.0, false},
      {"low-pass 24 dB, resonance 90 %", kFilterLowPass, kSlope24dB, 0.9, false},
      {"saturation, low-pass 12 dB, resonance 0 %", kFilterLowPass, kSlope12dB, 0.0, true},
      {"saturation, low-pass 12 dB, resonance 90 %", kFilterLowPass, kSlope12dB, 0.9, true},
      {"saturation, low-pass 24 dB, resonance 0 %", kFilterLowPass, kSlope24dB, 0.0, true},
      {"saturation, low-pass 24 dB, resonance 90 %", kFilterLowPass, kSlope24dB, 0.9, true},
      // The fastest decay of a stage: q 0.707 at a quarter of the sample rate.
      {"high-pass 24 dB at 12 kHz, resonance 0 %", kFilterHighPass, kSlope24dB, 0.0, false,
       12000.0},
      {"band-pass 24 dB, resonance 90 %", kFilterBandPass, kSlope24dB, 0.9, true},
      {"band-stop 12 dB, resonance 50 %", kFilterBandStop, kSlope12dB, 0.5, false},
      {"modulated low-pass 24 dB, resonance 50 %", kFilterLowPass, kSlope24dB, 0.5, true, 1000.0,
       kModeRbj, true},
      {"Butterworth low-pass 24 dB, resonance 90 %", kFilterLowPass, kSlope24dB, 0.9, true, 1000.0,
       kModeButterworth},
  };
  for (const Settings& c : kCases)
  {
    SCOPED_TRACE(c.name);
    auto engine = MakeEngine(c);
    std::vector<double> samples = NoiseThenSilence(12);
    const int frames = static_cast<int>(samples.size() / 2);
    for (int start = 0; start < frames; start += kBlock)
    {
      const int n = std::min(kBlock, frames - start);
      double* block = samples.data() + 2 * static_cast<std::size_t>(start);
      engine->Process(block, n);
      for (int i = 0; i < 2 * n; ++i)
        ASSERT_FALSE(IsSubnormal(block[i]))
            << "frame " << start + i / 2 << " (" << (start + i / 2) / double(kRate)
            << " s): " << block[i] << " (seed " << kSeed << ")";
      for (const auto& [name, value] : Histories(*engine))
        ASSERT_FALSE(IsSubnormal(value)) << name << " after frame " << start + n << ": " << value;
    }
    // In mode 0 the silence has come out as exact silence: the tails were cleared, not left to
    // linger. (Mode 1's Direct Form II offsets leave a constant of about 1e-34.)
    if (c.mode != kModeRbj) continue;
    for (std::size_t i = samples.size() - 2 * kRate; i < samples.size(); ++i)
      ASSERT_EQ(samples[i], 0.0) << "sample " << i;
  }
}
#endif

// Where the histories are cleared is counted in frames over the engine's life, so neither the
// block sizes nor the road (runs or single frames) move it: the whole decay, its last traces
// and their clearing included, comes out with the same bits.
TEST(TarnavelleSilence, BlockSizesAndRoadsClearAtTheSameFrames)
{
  const Settings s = {
      "modulated low-pass 24 dB", kFilterLowPass, kSlope24dB, 0.9, true, 1000.0, kModeRbj, true};
  const std::vector<double> input = NoiseThenSilence(9);
  auto reference = MakeEngine(s);
  std::vector<double> expected = input;
  for (std::size_t start = 0; start < expected.size(); start += 2 * kBlock)
    reference->Process(
        &expected[start],
        static_cast<int>(std::min<std::size_t>(2 * kBlock, expected.size() - start) / 2));
  ASSERT_EQ(expected.back(), 0.0);

  struct Road
  {
    const char* name;
    int block;
    bool frameByFrame;
  };
  const Road kRoads[] = {{"blocks of 1", 1, false},
                         {"blocks of 500", 500, false},
                         {"blocks of 4096", 4096, false},
                         {"frame road, blocks of 333", 333, true}};
  for (const Road& road : kRoads)
  {
    SCOPED_TRACE(road.name);
    auto engine = MakeEngine(s);
    std::vector<double> got = input;
    const int frames = static_cast<int>(got.size() / 2);
    for (int start = 0; start < frames; start += road.block)
    {
      const int n = std::min(road.block, frames - start);
      double* block = got.data() + 2 * static_cast<std::size_t>(start);
      if (road.frameByFrame)
        engine->ProcessFrameByFrame(block, n);
      else
        engine->Process(block, n);
    }
    for (std::size_t i = 0; i < got.size(); ++i)
      ASSERT_EQ(std::memcmp(&got[i], &expected[i], sizeof(double)), 0)
          << "sample " << i << ": " << got[i] << " vs " << expected[i] << " (seed " << kSeed << ")";
    const auto want = Histories(*reference);
    const auto have = Histories(*engine);
    for (std::size_t i = 0; i < want.size(); ++i)
      EXPECT_EQ(std::memcmp(&have[i].second, &want[i].second, sizeof(double)), 0) << want[i].first;
  }
}

#if ZT_HAS_MXCSR
// A 64-bit host may hand in subnormal samples themselves: they are silence, as non-finite ones
// are (zeros keep their sign), so the engine's arithmetic never sees them.
TEST(TarnavelleSilence, SubnormalInputIsSilence)
{
  const engine_test::ScopedMxcsr noFlush(engine_test::ScopedMxcsr::kDefault);
  const Settings s = {"saturation, low-pass 24 dB", kFilterLowPass, kSlope24dB, 0.9, true};
  constexpr double kTiny[] = {std::numeric_limits<double>::denorm_min(), -1e-310,
                              std::numeric_limits<double>::min() / 2, -0.0};
  constexpr int kFrames = 1000;
  std::vector<double> subnormal(2 * kFrames);
  std::vector<double> zeros(2 * kFrames);
  for (std::size_t i = 0; i < subnormal.size(); ++i)
  {
    subnormal[i] = kTiny[i % 4];
    zeros[i] = i % 4 == 3 ? -0.0 : 0.0;
  }
  auto a = MakeEngine(s);
  auto b = MakeEngine(s);
  a->Process(subnormal.data(), kFrames);
  b->Process(zeros.data(), kFrames);
  for (std::size_t i = 0; i < subnormal.size(); ++i)
    ASSERT_EQ(std::memcmp(&subnormal[i], &zeros[i], sizeof(double)), 0)
        << "sample " << i << ": " << subnormal[i] << " vs " << zeros[i];
  for (const auto& [name, value] : Histories(*a)) EXPECT_FALSE(IsSubnormal(value)) << name;
}
#endif

}  // namespace
