// The engine through its block entry: magnitudes, modulation and redesign, followers, clamps,
// wet mix, LFO selection, preparation, oversampling, stability at low sample rates and recovery
// from non-finite samples.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/EngineChoices.h"
#include "engine/Tarnavelle.h"
#include "fixtures/engine_reference.inc"

namespace {

// A settled response (DC, Nyquist, a follower after its time) against its exact value: the rest
// of the transient plus accumulated rounding.
constexpr double kSettledTolerance = 1e-9;
// The reference gains are printed with enough digits for this relative error.
constexpr double kReferenceGainTolerance = 1e-6;
// Left and right carry the same signal through the same filter: their gains agree to rounding.
constexpr double kChannelTolerance = 1e-12;

using engine_test::Amplitude;
using engine_test::Noise;
using engine_test::ScopedCpuFlag;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct Settings
{
  int rate = 48000;
  double cutoffHz = 1000.0;
  double resonance = 0.0;
  int type = kFilterLowPass;
  int slope = kSlope12dB;
  bool saturation = false;
  bool hiss = false;
};

// An engine prepared the way the plug-in prepares it: sample rate, oversampling 1, base and
// filter cutoff/resonance, mode 0 and a redesign.
std::unique_ptr<Tarnavelle> MakeEngine(const Settings& s)
{
  auto engine = std::make_unique<Tarnavelle>();
  engine->SetSampleRate(s.rate);
  engine->SetOversampling(1);
  engine->mBaseCutoff = s.cutoffHz / engine->mSampleRate;
  engine->mCutoff = std::trunc(s.cutoffHz) / engine->ResonantFilter::mSampleRate;
  engine->mBaseResonance = s.resonance;
  engine->mResonance = s.resonance;
  engine->mMode = 0;
  engine->UpdateCoefficients();
  engine->mType = s.type;
  engine->mSlope = s.slope;
  engine->mSaturation = s.saturation;
  engine->mHiss = s.hiss;
  return engine;
}

// Full modulation: both envelopes and both LFOs at their largest depths, fast followers.
void ModulateFully(Tarnavelle& engine, int cutoffWaveform, int resonanceWaveform)
{
  for (EnvelopeFollower* f : {&engine.mCutoffFollower, &engine.mResonanceFollower})
  {
    f->mAttack = f->TimeCoefficient(0.0);
    f->mRelease = f->TimeCoefficient(10.0);
  }
  engine.mCutoffEnvAmount = 0.5;
  engine.mResonanceEnvAmount = 1.0;
  engine.mCutoffLfoAmount = 0.1;
  engine.mResonanceLfoAmount = 1.0;
  engine.mCutoffWaveform = cutoffWaveform;
  engine.mResonanceWaveform = resonanceWaveform;
  engine.SetCutoffLfoFrequency(7.0);
  engine.SetResonanceLfoFrequency(3.0);
}

void ProcessInBlocks(Tarnavelle& engine, std::vector<double>& samples, int blockFrames)
{
  const int frames = static_cast<int>(samples.size() / 2);
  for (int start = 0; start < frames; start += blockFrames)
    engine.Process(&samples[2 * static_cast<std::size_t>(start)],
                   std::min(blockFrames, frames - start));
}

// ---------------------------------------------------------------------------------------------
// Magnitudes through the block entry (no modulation, saturation off)

TEST(TarnavelleResponse, GainAtCutoffMatchesReference)
{
  for (const auto& c : engine_reference::kCutoffGainCases)
  {
    SCOPED_TRACE(testing::Message() << "type " << c.type << ", stages " << c.stages << ", "
                                    << c.cutoffHz << " Hz, resonance " << c.resonance);
    Settings s;
    s.rate = c.rate;
    s.cutoffHz = c.cutoffHz;
    s.resonance = c.resonance;
    s.type = c.type;
    s.slope = c.stages == 1 ? kSlope12dB : kSlope24dB;
    auto engine = MakeEngine(s);
    const double f = c.cutoffHz / c.rate;  // a whole number of samples per cycle
    constexpr int kFrames = 48000;
    std::vector<double> samples = engine_test::Sine(f, kFrames, 0.01);
    ProcessInBlocks(*engine, samples, 512);
    // Steady state over the last half second: a single-bin DFT over whole cycles.
    const double gain = Amplitude(samples, 0, kFrames / 2, kFrames, f) / 0.01;
    EXPECT_NEAR(gain, c.gainAtCutoff, kReferenceGainTolerance * c.gainAtCutoff);
    EXPECT_NEAR(Amplitude(samples, 1, kFrames / 2, kFrames, f) / 0.01, gain, kChannelTolerance);
  }
}

TEST(TarnavelleResponse, GainAtDcAndNyquist)
{
  struct Case
  {
    const char* name;
    int type;
    int slope;
    double dc;       // output for a constant 0.5 input, divided by 0.5
    double nyquist;  // output over input for +-0.5 alternating (a signed gain)
  };
  constexpr Case kCases[] = {
      {"low-pass 12 dB", kFilterLowPass, kSlope12dB, 1.0, 0.0},
      {"low-pass 24 dB", kFilterLowPass, kSlope24dB, 1.0, 0.0},
      {"high-pass 12 dB inverts", kFilterHighPass, kSlope12dB, 0.0, -1.0},
      {"high-pass 24 dB upright", kFilterHighPass, kSlope24dB, 0.0, 1.0},
      {"band-pass", kFilterBandPass, kSlope12dB, 0.0, 0.0},
      {"band-stop", kFilterBandStop, kSlope24dB, 1.0, 1.0},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    Settings s;
    s.cutoffHz = 2000.0;
    s.resonance = 0.3;
    s.type = c.type;
    s.slope = c.slope;
    constexpr int kFrames = 9600;

    auto dcEngine = MakeEngine(s);
    std::vector<double> dc(2 * kFrames, 0.5);
    ProcessInBlocks(*dcEngine, dc, 480);
    EXPECT_NEAR(dc[2 * kFrames - 2] / 0.5, c.dc, kSettledTolerance);

    auto nyquistEngine = MakeEngine(s);
    std::vector<double> nyquist(2 * kFrames);
    for (int i = 0; i < kFrames; ++i)
      nyquist[2 * i] = nyquist[2 * i + 1] = (i % 2 == 0) ? 0.5 : -0.5;
    const std::vector<double> input = nyquist;
    ProcessInBlocks(*nyquistEngine, nyquist, 480);
    EXPECT_NEAR(nyquist[2 * kFrames - 2] / input[2 * kFrames - 2], c.nyquist, kSettledTolerance);
    EXPECT_NEAR(nyquist[2 * kFrames - 1] / input[2 * kFrames - 1], c.nyquist, kSettledTolerance);
  }
}

// ---------------------------------------------------------------------------------------------
// Modulation and redesign

TEST(TarnavelleModulation, ZeroDepthsNeverRedesign)
{
  Settings s;
  auto engine = MakeEngine(s);
  ModulateFully(*engine, kWaveSine, kWaveSaw);
  engine->mCutoffEnvAmount = 0.0;
  engine->mResonanceEnvAmount = 0.0;
  engine->mCutoffLfoAmount = 0.0;
  engine->mResonanceLfoAmount = 0.0;
  // The base moves without a redesign: the stage must keep the 1000 Hz design.
  engine->mBaseCutoff = 5000.0 / s.rate;
  engine->mBaseResonance = 0.5;
  const auto before = engine->mLowPass[0].mStages[0].design;
  std::vector<double> samples = Noise(11, 4800, 0.9);
  ProcessInBlocks(*engine, samples, 256);
  const auto after = engine->mLowPass[0].mStages[0].design;
  EXPECT_EQ(after.a1, before.a1);
  EXPECT_EQ(after.b0, before.b0);

  // Any depth makes the filter follow the modulated values in every frame.
  engine->mCutoffLfoAmount = 0.01;
  engine->Process(samples.data(), 1);
  EXPECT_NE(engine->mLowPass[0].mStages[0].design.a1, before.a1);
}

TEST(TarnavelleModulation, CutoffClampedToTheBaseCausesNoRedesign)
{
  Settings s;
  s.cutoffHz = 20000.0;
  auto engine = MakeEngine(s);
  engine->mCutoffEnvAmount = 0.5;
  engine->mCutoffFollower.mAttack = 0.0;
  engine->mCutoff = 1000.0 / s.rate;  // stage stays at this design while nothing redesigns
  engine->UpdateCoefficients();
  const auto before = engine->mLowPass[0].mStages[0].design;
  std::vector<double> samples(2 * 100, 0.8);
  engine->Process(samples.data(), 100);
  EXPECT_EQ(engine->mCutoff, engine->mMaxCutoff);
  EXPECT_EQ(engine->mLowPass[0].mStages[0].design.a1, before.a1);
}

TEST(TarnavelleModulation, ModulatedValuesAreClamped)
{
  struct Case
  {
    const char* name;
    double cutoffEnvAmount;
    double resonanceEnvAmount;
    double baseResonance;
    double cutoffHz;   // expected cutoff in Hz
    double resonance;  // expected resonance
  };
  constexpr Case kCases[] = {
      {"cutoff above 20 kHz", 0.5, 0.0, 0.0, 20000.0, 0.0},
      {"cutoff below 20 Hz", -0.5, 0.0, 0.0, 20.0, 0.0},
      {"resonance above 1", 0.0, 1.0, 0.8, 1000.0, 1.0},
      {"resonance below 0", 0.0, -1.0, 0.2, 1000.0, 0.0},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    Settings s;
    s.resonance = c.baseResonance;
    auto engine = MakeEngine(s);
    engine->mCutoffEnvAmount = c.cutoffEnvAmount;
    engine->mResonanceEnvAmount = c.resonanceEnvAmount;
    std::vector<double> frame = {1.0, 1.0};  // follower coefficients 0: envelope = 1
    engine->Process(frame.data(), 1);
    EXPECT_EQ(engine->mCutoffFollower.mValue, 1.0);
    EXPECT_DOUBLE_EQ(engine->mCutoff * s.rate, c.cutoffHz);
    EXPECT_EQ(engine->mResonance, c.resonance);
  }
}

TEST(TarnavelleModulation, UnknownWaveformGivesZeroAndAdvancesNothing)
{
  Settings s;
  auto engine = MakeEngine(s);
  engine->SetCutoffLfoFrequency(5.0);
  engine->mCutoffLfoAmount = 0.1;
  engine->mCutoffWaveform = 4;
  const int counters[] = {engine->mCutoffSine.mCounter, engine->mCutoffSaw.mCounter,
                          engine->mCutoffSquare.mCounter, engine->mCutoffTriangle.mCounter};
  std::vector<double> samples = Noise(2, 64, 0.5);
  engine->Process(samples.data(), 64);
  EXPECT_EQ(engine->mCutoff, engine->mBaseCutoff);
  EXPECT_EQ(engine->mCutoffSine.mCounter, counters[0]);
  EXPECT_EQ(engine->mCutoffSaw.mCounter, counters[1]);
  EXPECT_EQ(engine->mCutoffSquare.mCounter, counters[2]);
  EXPECT_EQ(engine->mCutoffTriangle.mCounter, counters[3]);
  EXPECT_EQ(engine->mCutoffSine.mPhase, 0.0);
}

TEST(TarnavelleModulation, OnlyTheSelectedOscillatorAdvances)
{
  Settings s;
  auto engine = MakeEngine(s);
  engine->SetCutoffLfoFrequency(2.0);
  engine->mCutoffLfoAmount = 0.01;  // small enough to stay inside the clamps
  std::vector<double> samples(2 * 100, 0.0);

  engine->mCutoffWaveform = kWaveSine;
  engine->Process(samples.data(), 100);
  const double sinePhase = engine->mCutoffSine.mPhase;
  EXPECT_EQ(engine->mCutoffSine.mCounter, 99);
  EXPECT_EQ(engine->mCutoffSaw.mCounter, -1);

  engine->mCutoffWaveform = kWaveSaw;
  engine->Process(samples.data(), 40);
  EXPECT_EQ(engine->mCutoffSaw.mCounter, 39);
  EXPECT_EQ(engine->mCutoffSine.mPhase, sinePhase);  // frozen while not selected
  // Saw at counter 39 of 24000: the cutoff is base + saw * amount.
  EXPECT_EQ(engine->mCutoff, (0.0 + engine->mBaseCutoff) + (39 / 24000.0 * 2.0 - 1.0) * 0.01);

  engine->mCutoffWaveform = kWaveSine;
  engine->Process(samples.data(), 1);
  EXPECT_EQ(engine->mCutoffSine.mPhase, sinePhase + engine->mCutoffSine.mPhaseIncrement);
  EXPECT_EQ(engine->mCutoffSaw.mCounter, 39);
}

// ---------------------------------------------------------------------------------------------
// Envelope followers

TEST(TarnavelleFollower, CoefficientsMatchReference)
{
  for (const auto& c : engine_reference::kFollowerCases)
  {
    SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.percent << " %");
    EnvelopeFollower follower;
    follower.mSampleRate = c.rate;
    EXPECT_NEAR(follower.TimeCoefficient(c.percent), c.coefficient, 2e-16);
  }
}

TEST(TarnavelleFollower, AttackAndReleaseCover40DbInTheirTimes)
{
  struct Case
  {
    const char* name;
    double attackPercent;
    double releasePercent;
    int attackFrames;  // 10 ms + percent * 10 ms at 48 kHz
    int releaseFrames;
  };
  constexpr Case kCases[] = {
      {"fastest", 0.0, 0.0, 480, 480},
      {"slow attack, medium release", 100.0, 50.0, 48480, 24480},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    Settings s;
    auto engine = MakeEngine(s);
    for (EnvelopeFollower* f : {&engine->mCutoffFollower, &engine->mResonanceFollower})
    {
      f->mAttack = f->TimeCoefficient(c.attackPercent);
      f->mRelease = f->TimeCoefficient(c.releasePercent);
    }
    std::vector<double> step(2 * static_cast<std::size_t>(c.attackFrames), 0.0);
    for (std::size_t i = 0; i < step.size(); i += 2)
    {
      step[i] = 1.0;  // |(L + R) / 2| = 0.5
      step[i + 1] = 0.0;
    }
    ProcessInBlocks(*engine, step, 512);
    EXPECT_NEAR(engine->mCutoffFollower.mValue, 0.5 * 0.99, kSettledTolerance);
    EXPECT_EQ(engine->mResonanceFollower.mValue, engine->mCutoffFollower.mValue);

    std::vector<double> silence(2 * static_cast<std::size_t>(c.releaseFrames), 0.0);
    ProcessInBlocks(*engine, silence, 512);
    EXPECT_NEAR(engine->mCutoffFollower.mValue, 0.5 * 0.99 * 0.01, kSettledTolerance);
  }
}

TEST(TarnavelleFollower, ZeroCoefficientsFollowTheCurrentFrame)
{
  Settings s;
  auto engine = MakeEngine(s);
  const double frames[][2] = {{0.25, -0.75}, {0.5, 0.5}, {-0.125, 0.0}, {0.0, 0.0}};
  for (const auto& f : frames)
  {
    double frame[2] = {f[0], f[1]};
    engine->Process(frame, 1);
    EXPECT_EQ(engine->mCutoffFollower.mValue, std::fabs((f[0] + f[1]) * 0.5));
  }
}

// ---------------------------------------------------------------------------------------------
// Block entry

TEST(TarnavelleBlock, HalfWetMixIsTheAverageOfDryAndProcessed)
{
  Settings s;
  s.saturation = true;
  s.hiss = true;
  auto wet = MakeEngine(s);
  auto half = MakeEngine(s);
  ModulateFully(*wet, kWaveTriangle, kWaveSquare);
  ModulateFully(*half, kWaveTriangle, kWaveSquare);
  half->SetWetMix(0.5);
  const std::vector<double> input = Noise(21, 3000, 0.7);
  std::vector<double> processed = input;
  std::vector<double> mixed = input;
  ProcessInBlocks(*wet, processed, 300);
  ProcessInBlocks(*half, mixed, 300);
  for (std::size_t i = 0; i < input.size(); ++i)
    ASSERT_EQ(mixed[i], (input[i] + processed[i]) * 0.5) << "sample " << i << " (seed 21)";
}

TEST(TarnavelleBlock, EmptyOrNegativeBlocksChangeNothing)
{
  Settings s;
  s.saturation = true;
  s.hiss = true;
  auto engine = MakeEngine(s);
  auto twin = MakeEngine(s);
  ModulateFully(*engine, kWaveSine, kWaveTriangle);
  ModulateFully(*twin, kWaveSine, kWaveTriangle);
  std::vector<double> untouched = {0.3, -0.3};
  engine->Process(untouched.data(), 0);
  engine->Process(untouched.data(), -5);
  EXPECT_EQ(untouched, (std::vector<double>{0.3, -0.3}));

  std::vector<double> a = Noise(8, 500, 0.5);
  std::vector<double> b = a;
  ProcessInBlocks(*engine, a, 100);
  ProcessInBlocks(*twin, b, 100);
  EXPECT_EQ(a, b);
}

TEST(TarnavelleBlock, BlockSizeDoesNotChangeTheOutput)
{
  Settings s;
  s.saturation = true;
  s.hiss = true;
  s.slope = kSlope24dB;
  auto small = MakeEngine(s);
  auto large = MakeEngine(s);
  ModulateFully(*small, kWaveSaw, kWaveSine);
  ModulateFully(*large, kWaveSaw, kWaveSine);
  small->ReserveScratch(64);
  std::vector<double> a = Noise(31, 4096, 0.6);
  std::vector<double> b = a;
  ProcessInBlocks(*small, a, 37);    // grows nothing: smaller than reserved
  ProcessInBlocks(*large, b, 4096);  // grows the scratch on the first block
  EXPECT_EQ(a, b);
}

// ---------------------------------------------------------------------------------------------
// Preparation

TEST(TarnavellePreparation, SampleRateSetUpResetsWhatThePlugInReapplies)
{
  Settings s;
  auto engine = MakeEngine(s);
  ModulateFully(*engine, kWaveTriangle, kWaveTriangle);
  engine->mSaturation = false;
  std::vector<double> samples = Noise(4, 1000, 0.5);
  engine->Process(samples.data(), 1000);
  const int period = engine->mCutoffSine.mPeriod;
  const double increment = engine->mCutoffSine.mPhaseIncrement;

  engine->SetSampleRate(96000);
  EXPECT_EQ(engine->AudioProcessor::mSampleRate, 96000);
  EXPECT_EQ(engine->ResonantFilter::mSampleRate, 96000);
  EXPECT_EQ(engine->mSampleRate, 96000);
  EXPECT_TRUE(engine->mSaturation);
  EXPECT_EQ(engine->mMaxCutoff, 20000.0 / 96000);
  EXPECT_EQ(engine->mMinCutoff, 20.0 / 96000);
  for (const EnvelopeFollower* f : {&engine->mCutoffFollower, &engine->mResonanceFollower})
  {
    EXPECT_EQ(f->mValue, 0.0);
    EXPECT_EQ(f->mSampleRate, 96000);
    EXPECT_EQ(f->mAttack, 0.0);
    EXPECT_EQ(f->mRelease, 0.0);
  }
  EXPECT_EQ(engine->mResonanceSaw.mSampleRate, 96000);
  for (const TriangleOscillator* t : {&engine->mCutoffTriangle, &engine->mResonanceTriangle})
  {
    EXPECT_EQ(t->mSlewValue, 0.0);
    EXPECT_EQ(t->mSlewRate, 96000);
    EXPECT_EQ(t->mRise, 0.0);
  }
  // Periods and phase steps stay until the owner sets the rates again.
  EXPECT_EQ(engine->mCutoffSine.mPeriod, period);
  EXPECT_EQ(engine->mCutoffSine.mPhaseIncrement, increment);
}

// After Reset and the owner's settings applied again, the engine sounds exactly like a new one
// with the same settings given the same host tempo: filter and DC-blocker histories, followers,
// hiss, LFO phases, counters and slews, transport and song position all start over. The host
// tempo stays (hosts re-activate on every stop and start, bounce and export), and synced LFOs
// take the next block's tempo whether it is the same or another; Reset used to put every
// oscillator back at 120 BPM, where the rates of the preparation then stayed for good.
TEST(TarnavellePreparation, ResetSoundsLikeANewEngineAtTheSameTempo)
{
  Settings s;
  s.resonance = 0.6;
  s.saturation = true;
  s.hiss = true;
  s.slope = kSlope24dB;
  auto prepare = [&s](Tarnavelle& engine) {
    engine.SetSampleRate(s.rate);
    engine.SetOversampling(1);
    engine.mBaseCutoff = s.cutoffHz / engine.mSampleRate;
    engine.mCutoff = std::trunc(s.cutoffHz) / engine.ResonantFilter::mSampleRate;
    engine.mMode = 0;
    engine.UpdateCoefficients();
    engine.mSaturation = s.saturation;
    ModulateFully(engine, kWaveTriangle, kWaveSaw);
    engine.SetCutoffLfoSyncDivision(0.75);    // "8th dot"
    engine.SetResonanceLfoSyncDivision(2.0);  // "1/2 bar"
  };
  for (const double nextTempo : {133.0, 90.0})
  {
    SCOPED_TRACE(testing::Message() << "next block at " << nextTempo << " BPM");
    auto used = MakeEngine(s);
    prepare(*used);
    // A run at another tempo, the transport playing from a song position.
    used->SetTempo(133.0);
    for (Oscillator* o : {static_cast<Oscillator*>(&used->mCutoffTriangle),
                          static_cast<Oscillator*>(&used->mResonanceSaw)})
      o->mSongPosition = 5.25;
    used->SetTransportStopped(true);
    used->SetTransportStopped(false);
    std::vector<double> run = Noise(81, 4000, 0.5);
    used->Process(run.data(), 4000);

    used->Reset();
    EXPECT_EQ(used->mTempo, 133.0);
    prepare(*used);                                   // the rates at the host's last tempo
    EXPECT_EQ(used->mCutoffTriangle.mPeriod, 16241);  // 0.75 beats at 133 BPM and 48 kHz
    auto fresh = MakeEngine(s);
    prepare(*fresh);  // at 120 BPM, the tempo of an engine that has seen no host yet
    EXPECT_EQ(fresh->mTempo, 120.0);
    used->SetTempo(nextTempo);
    fresh->SetTempo(nextTempo);
    std::vector<double> a = Noise(82, 4000, 0.5);
    std::vector<double> b = a;
    ProcessInBlocks(*used, a, 512);
    ProcessInBlocks(*fresh, b, 512);
    EXPECT_TRUE(a == b);
    EXPECT_EQ(used->mResonanceSaw.mCounter, fresh->mResonanceSaw.mCounter);
    EXPECT_EQ(used->mCutoffTriangle.mRise, fresh->mCutoffTriangle.mRise);
  }
}

TEST(TarnavellePreparation, OversamplingFactorZeroMeansOne)
{
  Tarnavelle engine;
  engine.SetSampleRate(44100);
  engine.SetOversampling(0);
  EXPECT_EQ(engine.mOversampling, 1);
  EXPECT_EQ(engine.ResonantFilter::mSampleRate, 44100);
  engine.SetOversampling(-3);
  EXPECT_EQ(engine.mOversampling, 1);
}

class TarnavelleOversampling : public ::testing::TestWithParam<bool>
{
protected:
  ScopedCpuFlag mFlag{GetParam()};
};

TEST_P(TarnavelleOversampling, FactorTwoRunsTheEngineTwicePerFrame)
{
  Settings s;
  auto engine = MakeEngine(s);
  engine->SetOversampling(2);
  EXPECT_EQ(engine->ResonantFilter::mSampleRate, 96000);
  EXPECT_EQ(engine->mSampleRate, 48000);  // clamps stay normalised to the host rate
  EXPECT_EQ(engine->mMaxCutoff, 20000.0 / 48000);
  engine->mCutoff = 1000.0 / 48000;
  engine->UpdateCoefficients();
  engine->mSaturation = false;
  engine->mCutoffWaveform = kWaveSaw;
  engine->SetCutoffLfoFrequency(1.0);  // period 48000 at the engine's oscillator rate
  engine->mCutoffLfoAmount = 0.01;

  std::vector<double> samples = engine_test::Sine(100.0 / 48000, 64 * 30, 0.5);
  ProcessInBlocks(*engine, samples, 64);
  EXPECT_EQ(engine->mCutoffSaw.mCounter, 2 * 64 * 30 - 1);
  ASSERT_TRUE(engine_test::AllFinite(samples));
  // A low tone passes the anti-alias filters and the low-pass (gain about 1).
  const double gain = Amplitude(samples, 0, 64 * 15, 64 * 30, 100.0 / 48000) / 0.5;
  EXPECT_NEAR(gain, 1.0, 0.05);
}

INSTANTIATE_TEST_SUITE_P(LoopForms, TarnavelleOversampling, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "TwoChannel" : "Generic"; });

// ---------------------------------------------------------------------------------------------
// Low sample rates: the top of the cutoff range lies above Nyquist

TEST(TarnavelleStability, FullModulationAtTopCutoffStaysBounded)
{
  for (int rate : {22050, 32000})
  {
    for (int type : {kFilterLowPass, kFilterHighPass, kFilterBandPass, kFilterBandStop})
    {
      SCOPED_TRACE(testing::Message() << rate << " Hz, type " << type);
      Settings s;
      s.rate = rate;
      s.cutoffHz = 20000.0;
      s.resonance = 1.0;
      s.type = type;
      s.slope = kSlope24dB;
      auto engine = MakeEngine(s);
      ModulateFully(*engine, kWaveSaw, kWaveTriangle);
      std::vector<double> samples = Noise(17, 2 * rate, 0.5);
      ProcessInBlocks(*engine, samples, 512);
      ASSERT_TRUE(engine_test::AllFinite(samples));
      EXPECT_LT(engine_test::Peak(samples), 100.0);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Non-finite samples

struct BadSampleCase
{
  const char* name;
  double left;  // replaces the input of frame 100; NaN marks "keep the finite input"
  double right;
  bool replaceLeft;
  bool replaceRight;
};

void PrintTo(const BadSampleCase& c, std::ostream* os) { *os << c.name; }

class TarnavelleNonFinite : public ::testing::TestWithParam<BadSampleCase>
{
};

// A non-finite input sample is silence: the output equals that of an engine fed 0.0 there,
// bit for bit, before and after it.
TEST_P(TarnavelleNonFinite, InputSampleIsTreatedAsSilence)
{
  const BadSampleCase& c = GetParam();
  Settings s;
  s.resonance = 0.6;
  s.saturation = true;
  s.hiss = true;
  s.slope = kSlope24dB;
  auto engine = MakeEngine(s);
  auto reference = MakeEngine(s);
  ModulateFully(*engine, kWaveTriangle, kWaveSine);
  ModulateFully(*reference, kWaveTriangle, kWaveSine);

  std::vector<double> input = Noise(41, 2000, 0.5);
  std::vector<double> silenced = input;
  if (c.replaceLeft)
  {
    input[200] = c.left;
    silenced[200] = 0.0;
  }
  if (c.replaceRight)
  {
    input[201] = c.right;
    silenced[201] = 0.0;
  }
  ProcessInBlocks(*engine, input, 128);
  ProcessInBlocks(*reference, silenced, 128);
  for (std::size_t i = 0; i < input.size(); ++i)
    ASSERT_EQ(input[i], silenced[i]) << "sample " << i << " (seed 41)";
}

constexpr BadSampleCase kBadSamples[] = {
    {"NaNLeft", kNaN, 0.0, true, false},
    {"NaNRight", 0.0, kNaN, false, true},
    {"PlusInfinityBoth", kInf, kInf, true, true},
    {"MinusInfinityLeftNaNRight", -kInf, kNaN, true, true},
};

INSTANTIATE_TEST_SUITE_P(Samples, TarnavelleNonFinite, ::testing::ValuesIn(kBadSamples),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TarnavelleRecovery, PoisonedHistoriesAreClearedAndTheOutputRecovers)
{
  struct Case
  {
    const char* name;
    void (*poison)(Tarnavelle&);
  };
  const Case kCases[] = {
      {"low-pass stage", [](Tarnavelle& e) { e.mLowPass[0].mState[0].y1 = kNaN; }},
      {"second pass", [](Tarnavelle& e) { e.mLowPass[1].mState[1].x1 = kInf; }},
      {"DC blocker", [](Tarnavelle& e) { e.mDcBlocker.mChannels[1].mLastOutput = kNaN; }},
      {"follower", [](Tarnavelle& e) { e.mCutoffFollower.mValue = kNaN; }},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    Settings s;
    s.resonance = 0.4;
    s.saturation = true;
    s.slope = kSlope24dB;
    auto engine = MakeEngine(s);
    auto reference = MakeEngine(s);
    for (Tarnavelle* e : {engine.get(), reference.get()})
    {
      e->mCutoffEnvAmount = 0.2;
      e->mCutoffFollower.mAttack = e->mCutoffFollower.TimeCoefficient(0.0);
      e->mCutoffFollower.mRelease = e->mCutoffFollower.TimeCoefficient(0.0);
    }
    std::vector<double> warmUp = Noise(51, 1000, 0.5);
    std::vector<double> warmUpCopy = warmUp;
    engine->Process(warmUp.data(), 1000);
    reference->Process(warmUpCopy.data(), 1000);

    c.poison(*engine);
    // Two seconds: the filter, follower (10 ms) and the 10 Hz DC blocker drain completely.
    std::vector<double> a = Noise(52, 96000, 0.5);
    std::vector<double> b = a;
    ProcessInBlocks(*engine, a, 512);
    ProcessInBlocks(*reference, b, 512);
    ASSERT_TRUE(engine_test::AllFinite(a));
    for (std::size_t i = a.size() - 2000; i < a.size(); ++i)
      ASSERT_NEAR(a[i], b[i], kSettledTolerance) << "sample " << i;
  }
}

// Input far beyond any signal gives finite output, and once the input is ordinary again the
// filter sounds as if it had heard silence. At the double maximum the followers' level L + R
// overflowed, the cutoff became NaN (infinity times an envelope amount of 0) and the filter,
// designed for NaN, stayed silent for good.
TEST(TarnavelleRecovery, HugeFiniteInputLeavesTheFilterWorking)
{
  struct Case
  {
    const char* name;
    double amplitude;
    bool saturation;
  };
  const Case kCases[] = {
      {"the double maximum", std::numeric_limits<double>::max(), true},
      {"1e308, saturation off", 1e308, false},
      {"3e38, saturation off", 3e38, false},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    Settings s;
    s.resonance = 0.9;
    s.saturation = c.saturation;
    auto engine = MakeEngine(s);
    auto reference = MakeEngine(s);
    std::vector<double> warmUp = Noise(61, 1000, 0.5);
    std::vector<double> warmUpCopy = warmUp;
    engine->Process(warmUp.data(), 1000);
    reference->Process(warmUpCopy.data(), 1000);

    // A 1 kHz tone at the amplitude, the same on both channels; the reference hears silence.
    std::vector<double> burst(2 * 4800);
    for (std::size_t i = 0; i < burst.size(); ++i)
      burst[i] = c.amplitude * std::sin(2.0 * 3.141592653589793 * 1000.0 * (i / 2) / s.rate);
    std::vector<double> silence(burst.size(), 0.0);
    ProcessInBlocks(*engine, burst, 512);
    ProcessInBlocks(*reference, silence, 512);
    ASSERT_TRUE(engine_test::AllFinite(burst));

    std::vector<double> a = Noise(62, 96000, 0.5);
    std::vector<double> b = a;
    ProcessInBlocks(*engine, a, 512);
    ProcessInBlocks(*reference, b, 512);
    ASSERT_TRUE(engine_test::AllFinite(a));
    for (std::size_t i = a.size() - 2000; i < a.size(); ++i)
      ASSERT_NEAR(a[i], b[i], 1e-9) << "sample " << i;
  }
}

// A recovery also clears histories that are finite but out of range: left behind, a history of
// 1e305 in a 20 Hz resonant stage would ring for a minute (and overflow again on the way).
TEST(TarnavelleRecovery, OutOfRangeHistoriesAreClearedWithTheNonFiniteOnes)
{
  Settings s;
  s.cutoffHz = 20.0;
  s.resonance = 0.9;
  auto engine = MakeEngine(s);
  auto reference = MakeEngine(s);
  std::vector<double> warmUp = Noise(71, 1000, 0.5);
  std::vector<double> warmUpCopy = warmUp;
  engine->Process(warmUp.data(), 1000);
  reference->Process(warmUpCopy.data(), 1000);

  engine->mLowPass[0].mState[0].x1 = 1e305;  // left: finite, out of range
  engine->mLowPass[0].mState[1].y1 = kNaN;   // right: makes the next frame non-finite
  std::vector<double> a = Noise(72, 96000, 0.5);
  std::vector<double> b = a;
  ProcessInBlocks(*engine, a, 512);
  ProcessInBlocks(*reference, b, 512);
  ASSERT_TRUE(engine_test::AllFinite(a));
  for (std::size_t i = a.size() - 2000; i < a.size(); ++i)
    ASSERT_NEAR(a[i], b[i], 1e-9) << "sample " << i;
}

// Every RBJ stage both engines hold, each pass of each kind: its design set and its history
// records, bit for bit. Kinds and passes the current setting does not run must be left alike as
// well: the block road commits the designs of all kinds at a block's end and stores only the
// histories of the passes that ran.
void ExpectSameRbjStages(const Tarnavelle& a, const Tarnavelle& b)
{
  auto same = [](const auto& x, const auto& y, const char* kind) {
    for (int pass = 0; pass < 2; ++pass)
    {
      SCOPED_TRACE(std::string(kind) + " pass " + std::to_string(pass));
      EXPECT_EQ(std::memcmp(&x[pass].mStages[0].design, &y[pass].mStages[0].design,
                            sizeof(Dsp::Cascade::Coefficients)),
                0);
      EXPECT_EQ(
          std::memcmp(x[pass].mState, y[pass].mState, 2 * sizeof(Dsp::CascadeFilter::StageState)),
          0);
    }
  };
  same(a.mLowPass, b.mLowPass, "low-pass");
  same(a.mHighPass, b.mHighPass, "high-pass");
  same(a.mBandPass, b.mBandPass, "band-pass");
  same(a.mBandStop, b.mBandStop, "band-stop");
}

// ---------------------------------------------------------------------------------------------
// Long blocks against blocks of one frame: the engine works out a run of frames' modulation
// before filtering them, which must not change a bit, also when values turn non-finite inside
// a run and the recovery has to see the state of that very frame.

TEST(TarnavelleBlock, BlockRoadEqualsTheFrameRoad)
{
  // Mode 0 filters in runs, each stage of the work over the whole run; the frame road does one
  // frame after the other. Every setting must give the same bits, the state after it included.
  struct Case
  {
    const char* name;
    int type;
    int slope;
    bool saturation;
    bool hiss;
    double amplitude;  // loud input drives tanh beyond its polynomial
    double resonance;  // at 1 the modulated resonance is often held at its base
    bool modulate;
    int cutoffWaveform;
    int resonanceWaveform;
    double drive;
    bool oneRate = false;  // both LFOs at the cutoff LFO's rate
  };
  const Case kCases[] = {
      {"low-pass 24 dB, hiss, sines", kFilterLowPass, kSlope24dB, true, true, 0.5, 0.3, true,
       kWaveSine, kWaveSine, 1.0},
      {"high-pass 12 dB, loud, triangle and square", kFilterHighPass, kSlope12dB, true, false, 3.0,
       0.5, true, kWaveTriangle, kWaveSquare, 1.0},
      {"band-pass 24 dB, no saturation, saw", kFilterBandPass, kSlope24dB, false, false, 0.3, 0.2,
       true, kWaveSaw, kWaveSine, 1.0},
      {"band-stop 24 dB, quiet, no modulation", kFilterBandStop, kSlope24dB, true, true, 0.05, 0.0,
       false, kWaveSine, kWaveSine, 1.0},
      {"resonance at its top, cutoff requests alone", kFilterLowPass, kSlope24dB, true, true, 0.8,
       1.0, true, kWaveTriangle, kWaveSquare, 1.0},
      {"no filter type, saturation and hiss", 4, kSlope24dB, true, true, 1.5, 0.3, true, kWaveSine,
       kWaveSaw, 1.0},
      {"driven twice", kFilterBandPass, kSlope12dB, true, true, 0.7, 0.6, true, kWaveSquare,
       kWaveTriangle, 2.0},
      // Both LFOs alike: the resonance LFO's values are the cutoff LFO's.
      {"two sines at one rate", kFilterLowPass, kSlope24dB, true, true, 0.5, 0.3, true, kWaveSine,
       kWaveSine, 1.0, true},
      {"two squares at one rate", kFilterHighPass, kSlope24dB, true, true, 0.5, 0.3, true,
       kWaveSquare, kWaveSquare, 1.0, true},
  };
  // 500 is not a multiple of the run length; 16 is as short as low-latency hosts call.
  for (const int block : {500, 16})
    for (const Case& c : kCases)
    {
      SCOPED_TRACE(std::string(c.name) + ", blocks of " + std::to_string(block));
      Settings s;
      s.resonance = c.resonance;
      s.type = c.type;
      s.slope = c.slope;
      s.saturation = c.saturation;
      s.hiss = c.hiss;
      auto blocks = MakeEngine(s);
      auto frames = MakeEngine(s);
      for (Tarnavelle* e : {blocks.get(), frames.get()})
      {
        if (c.modulate) ModulateFully(*e, c.cutoffWaveform, c.resonanceWaveform);
        if (c.oneRate) e->SetResonanceLfoFrequency(7.0);  // ModulateFully's cutoff LFO rate
        e->mDrive = c.drive;
        e->mDriveCompensation = 1.0 / c.drive;
      }
      std::vector<double> a = Noise(71, 24000, c.amplitude);  // half a second: every LFO turns
      std::vector<double> b = a;
      for (std::size_t start = 0; start < a.size(); start += 2 * static_cast<std::size_t>(block))
      {
        const int n = static_cast<int>(
            std::min<std::size_t>(2 * static_cast<std::size_t>(block), a.size() - start) / 2);
        blocks->ProcessInterleaved(&a[start], n);
        frames->ProcessFrameByFrame(&b[start], n);
      }
      for (std::size_t i = 0; i < a.size(); ++i)
        ASSERT_EQ(std::memcmp(&a[i], &b[i], sizeof(double)), 0)
            << "sample " << i << ": " << a[i] << " vs " << b[i] << " (seed 71)";
      EXPECT_EQ(blocks->mCutoffFollower.mValue, frames->mCutoffFollower.mValue);
      EXPECT_EQ(blocks->mResonanceFollower.mValue, frames->mResonanceFollower.mValue);
      EXPECT_EQ(blocks->mCutoff, frames->mCutoff);
      EXPECT_EQ(blocks->mResonance, frames->mResonance);
      EXPECT_EQ(blocks->mNoiseA, frames->mNoiseA);
      EXPECT_EQ(blocks->mNoiseB, frames->mNoiseB);
      EXPECT_EQ(blocks->mDcBlocker.mChannels[1].mLastOutput,
                frames->mDcBlocker.mChannels[1].mLastOutput);
      ExpectSameRbjStages(*blocks, *frames);
    }
}

TEST(TarnavelleBlock, ZeroLfoDepthsGiveTheFrameRoadsBits)
{
  // With a zero depth the block road reads only what of an LFO's values can reach the result:
  // nothing, or their signs where a -0 base lets the sign of a zero through. Envelopes that stay
  // at 0 (silence first) with a negative envelope depth make the first sum -0 at a -0 base.
  struct Case
  {
    const char* name;
    int cutoffWaveform;
    int resonanceWaveform;
    double resonanceBase;
    double phase;          // start phase of both LFOs' sines and squares
    bool oneRate = false;  // both LFOs at one rate (their values shared)
    double oneRateHz = 7.0;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case kCases[] = {
      // From 4 (beyond pi) the values are negative through the first silence.
      {"sine and square, +0 resonance", kWaveSine, kWaveSquare, 0.0, 4.0},
      {"square and sine, -0 resonance", kWaveSquare, kWaveSine, -0.0, 4.0},
      {"two sines at one rate, -0 resonance", kWaveSine, kWaveSine, -0.0, 4.0, true},
      {"two squares at one rate, +0.3 resonance", kWaveSquare, kWaveSquare, 0.3, 0.0, true},
      {"a negative phase never restarts", kWaveSine, kWaveSine, 0.0, -1.0},
      {"a NaN phase gives NaN values", kWaveSquare, kWaveTriangle, 0.0, nan},
      // Shared values: the resonance LFO steps its phase alone, here outside the cycle.
      // 40 Hz: the phase climbs from below 0 through several restarts.
      {"two sines at one rate from a negative phase", kWaveSine, kWaveSine, 0.0, -1.0, true, 40.0},
      {"two squares at one rate from a NaN phase", kWaveSquare, kWaveSquare, -0.0, nan, true},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    Settings s;
    s.resonance = c.resonanceBase;
    auto blocks = MakeEngine(s);
    auto frames = MakeEngine(s);
    for (Tarnavelle* e : {blocks.get(), frames.get()})
    {
      ModulateFully(*e, c.cutoffWaveform, c.resonanceWaveform);
      if (c.oneRate)
      {
        e->SetCutoffLfoFrequency(c.oneRateHz);
        e->SetResonanceLfoFrequency(c.oneRateHz);
      }
      e->mCutoffLfoAmount = 0.0;
      e->mResonanceLfoAmount = 0.0;
      e->mResonanceEnvAmount = -1.0;
      for (SineOscillator* o : {static_cast<SineOscillator*>(&e->mCutoffSine),
                                static_cast<SineOscillator*>(&e->mCutoffSquare),
                                static_cast<SineOscillator*>(&e->mResonanceSine),
                                static_cast<SineOscillator*>(&e->mResonanceSquare)})
        o->mPhase = c.phase;
    }
    std::vector<double> a(2 * 1000, 0.0);  // silence, then noise, then silence
    const std::vector<double> noise = Noise(73, 6000, 0.5);
    a.insert(a.end(), noise.begin(), noise.end());
    a.resize(a.size() + 2 * 5000, 0.0);
    std::vector<double> b = a;
    constexpr int kBlock = 37;  // short blocks, as low-latency hosts call
    for (std::size_t start = 0; start < a.size(); start += 2 * kBlock)
    {
      const int n = static_cast<int>(std::min<std::size_t>(2 * kBlock, a.size() - start) / 2);
      blocks->ProcessInterleaved(&a[start], n);
      frames->ProcessFrameByFrame(&b[start], n);
      // The settings of each block's last frame, their zeros' signs included.
      for (auto member : {&Tarnavelle::mCutoff, &Tarnavelle::mResonance})
        ASSERT_EQ(std::memcmp(&((*blocks).*member), &((*frames).*member), sizeof(double)), 0)
            << "block at frame " << start / 2;
    }
    ASSERT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(double)), 0);
    for (auto [x, y] :
         {std::pair<Oscillator*, Oscillator*>{&blocks->mCutoffSine, &frames->mCutoffSine},
          {&blocks->mCutoffSquare, &frames->mCutoffSquare},
          {&blocks->mResonanceSine, &frames->mResonanceSine},
          {&blocks->mResonanceSquare, &frames->mResonanceSquare}})
      EXPECT_EQ(std::memcmp(&x->mPhase, &y->mPhase, sizeof(double)), 0);
  }
}

TEST(TarnavelleBlock, LongBlocksEqualSingleFramesThroughNonFiniteStates)
{
  struct Case
  {
    const char* name;
    int type;
    bool saturation;
    void (*upset)(Tarnavelle&);
  };
  const Case kCases[] = {
      {"cutoff follower NaN, low-pass", kFilterLowPass, true,
       [](Tarnavelle& e) { e.mCutoffFollower.mValue = kNaN; }},
      {"resonance follower NaN, no filter type, saturation off", 4, false,
       [](Tarnavelle& e) { e.mResonanceFollower.mValue = kNaN; }},
      {"cutoff follower NaN, no filter type, saturation on", 4, true,
       [](Tarnavelle& e) { e.mCutoffFollower.mValue = kNaN; }},
      {"follower diverges (attack above 1)", kFilterBandPass, true,
       [](Tarnavelle& e) { e.mCutoffFollower.mAttack = e.mCutoffFollower.mRelease = 3.0; }},
      {"stage history infinite", kFilterHighPass, false,
       [](Tarnavelle& e) { e.mHighPass[1].mState[0].y2 = kInf; }},
      {"DC blocker history NaN", kFilterBandStop, true,
       [](Tarnavelle& e) { e.mDcBlocker.mChannels[0].mLastInput = kNaN; }},
      {"base cutoff NaN", kFilterLowPass, true, [](Tarnavelle& e) { e.mBaseCutoff = kNaN; }},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    Settings s;
    s.resonance = 0.5;
    s.type = c.type;
    s.slope = kSlope24dB;
    s.saturation = c.saturation;
    s.hiss = true;
    auto blocks = MakeEngine(s);
    auto frames = MakeEngine(s);
    for (Tarnavelle* e : {blocks.get(), frames.get()})
    {
      ModulateFully(*e, kWaveTriangle, kWaveSine);
      e->mCutoffLfoAmount = 0.0;  // the cutoff follows the envelope alone
    }
    std::vector<double> a = Noise(61, 1500, 0.5);
    std::vector<double> b = a;
    ProcessInBlocks(*blocks, a, 500);
    ProcessInBlocks(*frames, b, 1);
    c.upset(*blocks);
    c.upset(*frames);
    std::vector<double> more = Noise(62, 1500, 0.5);
    a.insert(a.end(), more.begin(), more.end());
    b.insert(b.end(), more.begin(), more.end());
    std::vector<double> tailA(a.end() - 3000, a.end());
    std::vector<double> tailB(b.end() - 3000, b.end());
    ProcessInBlocks(*blocks, tailA, 500);
    ProcessInBlocks(*frames, tailB, 1);
    for (std::size_t i = 0; i < tailA.size(); ++i)
    {
      // Bit patterns, so a NaN compares too.
      ASSERT_EQ(std::memcmp(&tailA[i], &tailB[i], sizeof(double)), 0)
          << "sample " << i << ": " << tailA[i] << " vs " << tailB[i] << " (seeds 61, 62)";
    }
    EXPECT_EQ(std::memcmp(&blocks->mCutoffFollower.mValue, &frames->mCutoffFollower.mValue,
                          sizeof(double)),
              0);
    EXPECT_EQ(std::memcmp(&blocks->mResonanceFollower.mValue, &frames->mResonanceFollower.mValue,
                          sizeof(double)),
              0);
    ExpectSameRbjStages(*blocks, *frames);
  }
}

}  // namespace
