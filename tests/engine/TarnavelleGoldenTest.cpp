// Golden-output guard for the engine: a fixed, seeded scenario that walks through every filter
// type and slope, the three modes, modulation on and off, waveform and type switches between
// blocks, saturation and hiss, tempo sync with transport edges, tempo changes, re-preparation at
// other sample rates, oversampling, a wet mix, clamped and non-finite input. The FNV-1a hash of
// every output sample and of the stage designs after every block must stay what the reference
// implementation produced: any change of result, however small, shows here.
//
// The expected values are the same for every build: the engine computes its own sin, tanh,
// exp, pow and the rest from exact IEEE operations, so no C library enters the result.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/Dsp/ExactMath.h"
#include "engine/EngineChoices.h"
#include "engine/Tarnavelle.h"

namespace {

using engine_test::ScopedCpuFlag;

// 64-bit FNV-1a over raw bytes.
class Fnv1a
{
public:
  void Add(const void* data, std::size_t size)
  {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i)
    {
      mHash ^= bytes[i];
      mHash *= 0x100000001b3ull;
    }
  }
  void Add(double value) { Add(&value, sizeof value); }
  std::uint64_t Value() const { return mHash; }

private:
  std::uint64_t mHash = 0xcbf29ce484222325ull;
};

enum class Input
{
  Noise,  // uniform noise, +-amplitude
  Sine,   // 220 Hz sine of the host rate, left and right in anti-phase halves
  Silence,
  Poisoned,  // noise with NaN and infinities in a few frames
};

enum class Lfo
{
  Free,    // free rate in Hz
  Synced,  // one cycle per `rate` beats
};

// One stretch of the scenario: what the owner writes before it, then `frames` frames processed
// in blocks of `block` frames. A non-zero `prepare` rate runs the preparation first.
struct Segment
{
  const char* name;
  int prepare;       // host rate to prepare at, 0 = keep
  int oversampling;  // with prepare
  bool redesign;     // new base cutoff and resonance, redesigned; else those stay as they are
  double cutoffHz;
  double resonance;
  int type;
  int slope;
  int mode;
  bool saturation;
  bool hiss;
  double cutoffEnv;  // percent, -100 .. 100
  double resonanceEnv;
  double cutoffLfo;  // percent, 0 .. 100
  double resonanceLfo;
  int cutoffWave;
  int resonanceWave;
  Lfo lfo;
  double cutoffRate;  // Hz or beats
  double resonanceRate;
  double tempo;
  bool playing;
  double attack;  // percent
  double release;
  double wetMix;
  Input input;
  double amplitude;
  int frames;
  int block;
};

// clang-format off
constexpr Segment kScenario[] = {
  // name                   prep  os  redes  cutoff  res  type slope mode sat   hiss  cEnv  rEnv  cLfo rLfo cW rW lfo         cRate rRate tempo  play   att  rel  wet  input           amp  frames block
  {"plain low-pass",       48000, 1, true , 1000.0, 0.2,  0, 0, 0, false, false,   0.0,  0.0,   0.0,  0.0, 0, 0, Lfo::Free,   3.0,  5.0, 120.0, false, 50.0, 50.0, 1.0, Input::Noise,    0.8, 1500, 512},
  {"modulated 24 dB",          0, 1, true , 1000.0, 0.3,  0, 1, 0, true,  true,   50.0, 50.0,  50.0, 50.0, 1, 0, Lfo::Free,   3.0,  5.0, 120.0, false, 50.0, 50.0, 1.0, Input::Noise,    0.5, 3000, 512},
  {"high-pass square/saw",     0, 1, true , 2500.0, 0.7,  1, 0, 0, true,  false, -40.0, 80.0, 100.0, 30.0, 2, 3, Lfo::Free,   7.0,  2.0, 120.0, false, 10.0, 90.0, 1.0, Input::Sine,     0.7, 2000, 256},
  {"band-pass hiss, no sat",   0, 1, true ,  800.0, 1.0,  2, 1, 0, false, true,   70.0,-60.0,  20.0, 90.0, 1, 2, Lfo::Free,   9.9,  1.0, 120.0, false,  0.0,  0.0, 1.0, Input::Noise,    0.9, 2000, 300},
  {"band-stop cutoff LFO",     0, 1, true , 5000.0, 0.0,  3, 0, 0, true,  true,    0.0,  0.0, 100.0,  0.0, 3, 0, Lfo::Free,  10.0,  4.0, 120.0, false, 30.0, 30.0, 1.0, Input::Noise,    0.6, 1700, 100},
  {"switch without redesign", 0, 1, false, 5000.0, 0.0,  1, 1, 0, true,  false,   0.0,  0.0,   0.0,  0.0, 3, 0, Lfo::Free,  10.0,  4.0, 120.0, false, 30.0, 30.0, 1.0, Input::Noise,    0.6,  700, 100},
  {"type switch, res env",     0, 1, true , 5000.0, 0.5,  0, 1, 0, true,  true,    0.0,100.0,   0.0,  0.0, 0, 0, Lfo::Free,  10.0,  4.0, 120.0, false,  5.0, 60.0, 1.0, Input::Sine,     1.0, 1200, 512},
  {"no filter type",           0, 1, true , 5000.0, 0.5,  4, 1, 0, true,  false,  20.0, 20.0,  20.0, 20.0, 0, 1, Lfo::Free,   6.0,  8.0, 120.0, false, 50.0, 50.0, 1.0, Input::Noise,    0.4,  600, 128},
  {"waveform index 5",         0, 1, true , 3000.0, 0.4,  2, 0, 0, true,  true,   30.0, 30.0,  60.0, 60.0, 5, 3, Lfo::Free,   6.0,  8.0, 120.0, false, 50.0, 50.0, 1.0, Input::Noise,    0.4,  600, 128},
  {"butterworth band-pass",    0, 1, true , 1200.0, 0.6,  2, 1, 1, true,  true,   40.0, 40.0,  40.0, 40.0, 2, 1, Lfo::Free,   4.0,  3.0, 120.0, false, 20.0, 20.0, 1.0, Input::Noise,    0.5, 1500, 500},
  {"butterworth band-stop",    0, 1, true , 1200.0, 0.9,  3, 0, 1, false, false,   0.0,  0.0,   0.0,  0.0, 0, 0, Lfo::Free,   4.0,  3.0, 120.0, false, 20.0, 20.0, 1.0, Input::Sine,     0.5,  800, 400},
  {"mode 2: no filtering",     0, 1, true , 1200.0, 0.9,  0, 0, 2, true,  true,   50.0, 50.0,  50.0, 50.0, 1, 1, Lfo::Free,   4.0,  3.0, 120.0, false, 20.0, 20.0, 1.0, Input::Noise,    0.5,  700, 350},
  {"synced, transport starts", 0, 1, true , 1500.0, 0.4,  0, 1, 0, true,  true,   30.0, 30.0,  80.0, 80.0, 3, 1, Lfo::Synced, 1.0,  0.75,128.0, true,  40.0, 40.0, 1.0, Input::Noise,    0.5, 3000, 512},
  {"tempo change while play",  0, 1, true , 1500.0, 0.4,  1, 1, 0, true,  true,   30.0, 30.0,  80.0, 80.0, 0, 2, Lfo::Synced, 1.5,  2.0, 97.0,  true,  40.0, 40.0, 1.0, Input::Noise,    0.5, 3000, 512},
  {"transport stops",          0, 1, true , 1500.0, 0.4,  2, 0, 0, true,  false,  30.0, 30.0,  80.0, 80.0, 1, 3, Lfo::Synced, 0.25, 4.0, 97.0,  false, 40.0, 40.0, 1.0, Input::Noise,    0.5, 2000, 512},
  {"clamped at the top",       0, 1, true ,20000.0, 1.0,  0, 1, 0, true,  true,  100.0,100.0, 100.0,100.0, 2, 2, Lfo::Free,  10.0, 10.0, 97.0,  false,  0.0,  0.0, 1.0, Input::Noise,    1.5, 2000, 512},
  {"clamped at the bottom",    0, 1, true ,   20.0, 0.0,  1, 1, 0, true,  true, -100.0,-100.0,100.0,100.0, 3, 0, Lfo::Free,   1.0,  1.0, 97.0,  false,  0.0,  0.0, 1.0, Input::Sine,     1.2, 1500, 512},
  {"non-finite input",         0, 1, true , 2000.0, 0.5,  0, 1, 0, true,  true,   50.0, 50.0,  50.0, 50.0, 1, 0, Lfo::Free,   5.0,  3.0, 97.0,  false, 10.0, 10.0, 1.0, Input::Poisoned, 0.5, 1024, 256},
  {"22.05 kHz above Nyquist",22050, 1, true ,20000.0, 1.0,  3, 1, 0, true,  true,   50.0, 50.0, 100.0,100.0, 0, 1, Lfo::Free,   2.0,  7.0, 120.0, false,  0.0, 20.0, 1.0, Input::Noise,    0.5, 2000, 441},
  {"96 kHz oversampled",     96000, 2, true , 3000.0, 0.5,  0, 1, 0, true,  true,   40.0, 40.0,  40.0, 40.0, 1, 2, Lfo::Free,   3.0,  6.0, 120.0, false, 30.0, 30.0, 1.0, Input::Noise,    0.5, 1024, 256},
  {"44.1 kHz half wet",      44100, 1, true , 4000.0, 0.8,  1, 1, 0, true,  true,   50.0,-50.0, 100.0, 50.0, 3, 1, Lfo::Free,   8.0,  2.0, 120.0, false, 15.0, 70.0, 0.5, Input::Noise,    0.7, 2000, 64},
  {"silence, saturation off",    0, 1, true , 4000.0, 0.8,  0, 0, 0, false, true,   50.0, 50.0, 100.0, 50.0, 0, 0, Lfo::Free,   8.0,  2.0, 120.0, false, 15.0, 70.0, 1.0, Input::Silence,  0.0,  600, 1},
};
// clang-format on

std::array<Oscillator*, 8> AllOscillators(Tarnavelle& e)
{
  return {&e.mCutoffSine,    &e.mCutoffSquare,    &e.mCutoffSaw,    &e.mCutoffTriangle,
          &e.mResonanceSine, &e.mResonanceSquare, &e.mResonanceSaw, &e.mResonanceTriangle};
}

// Writes a segment's settings the way the plug-in does before its blocks.
void Apply(Tarnavelle& engine, const Segment& s, const Segment* previous)
{
  if (s.prepare != 0)
  {
    engine.SetSampleRate(s.prepare);
    engine.SetOversampling(s.oversampling);
  }
  engine.mMode = s.mode;
  if (s.redesign || s.prepare != 0)
  {
    engine.mBaseCutoff = s.cutoffHz / engine.mSampleRate;
    engine.mCutoff = std::trunc(s.cutoffHz) / engine.ResonantFilter::mSampleRate;
    engine.mBaseResonance = s.resonance;
    engine.mResonance = s.resonance;
    engine.UpdateCoefficients();
  }
  engine.mType = s.type;
  engine.mSlope = s.slope;
  engine.mSaturation = s.saturation;
  engine.mHiss = s.hiss;
  for (EnvelopeFollower* f : {&engine.mCutoffFollower, &engine.mResonanceFollower})
  {
    f->mAttack = f->TimeCoefficient(s.attack);
    f->mRelease = f->TimeCoefficient(s.release);
  }
  engine.mCutoffEnvAmount = s.cutoffEnv / 100.0 * 0.5;
  engine.mResonanceEnvAmount = s.resonanceEnv / 100.0;
  engine.mCutoffLfoAmount = s.cutoffLfo / 100.0 * 0.1;
  engine.mResonanceLfoAmount = s.resonanceLfo / 100.0;
  engine.mCutoffWaveform = s.cutoffWave;
  engine.mResonanceWaveform = s.resonanceWave;
  engine.SetWetMix(s.wetMix);

  engine.mTempo = s.tempo;
  for (Oscillator* o : AllOscillators(engine)) o->SetTempo(s.tempo);
  if (s.lfo == Lfo::Free)
  {
    engine.SetCutoffLfoFrequency(s.cutoffRate);
    engine.SetResonanceLfoFrequency(s.resonanceRate);
  }
  else
  {
    const bool changed = previous == nullptr || previous->lfo != Lfo::Synced ||
                         previous->cutoffRate != s.cutoffRate ||
                         previous->resonanceRate != s.resonanceRate;
    if (changed)
    {
      engine.mCutoffSine.SetSyncDivision(s.cutoffRate);
      engine.mCutoffSquare.SetSyncDivision(s.cutoffRate);
      engine.mCutoffTriangle.SetSyncDivision(s.cutoffRate);
      engine.mCutoffSaw.SetSyncDivision(s.cutoffRate);
      engine.mResonanceSine.SetSyncDivision(s.resonanceRate);
      engine.mResonanceSquare.SetSyncDivision(s.resonanceRate);
      engine.mResonanceTriangle.SetSyncDivision(s.resonanceRate);
      engine.mResonanceSaw.SetSyncDivision(s.resonanceRate);
    }
  }
}

// Uniform double in [-1, 1) from 53 random bits (independent of the library's distributions).
double Uniform(std::mt19937_64& generator)
{
  return static_cast<double>(generator() >> 11) * (1.0 / 4503599627370496.0) - 1.0;
}

void FillInput(const Segment& s, int hostRate, int firstFrame, std::mt19937_64& generator,
               std::vector<double>& block)
{
  const int frames = static_cast<int>(block.size() / 2);
  for (int i = 0; i < frames; ++i)
  {
    double left = 0.0;
    double right = 0.0;
    switch (s.input)
    {
      case Input::Noise:
      case Input::Poisoned:
        left = s.amplitude * Uniform(generator);
        right = s.amplitude * Uniform(generator);
        break;
      case Input::Sine:
      {
        const double phase = 2.0 * 3.141592653589793 * 220.0 * (firstFrame + i) / hostRate;
        left = s.amplitude * Dsp::Sin(phase);  // the same bits on every platform
        right = (firstFrame + i) % 1000 < 500 ? left : -left;
        break;
      }
      case Input::Silence: break;
    }
    if (s.input == Input::Poisoned)
    {
      const int frame = firstFrame + i;
      if (frame == 37)
        left = std::numeric_limits<double>::quiet_NaN();
      else if (frame == 300)
        right = std::numeric_limits<double>::infinity();
      else if (frame == 301)
        left = right = -std::numeric_limits<double>::infinity();
    }
    block[2 * static_cast<std::size_t>(i)] = left;
    block[2 * static_cast<std::size_t>(i) + 1] = right;
  }
}

void AddDesigns(Fnv1a& hash, const Tarnavelle& engine)
{
  for (int pass = 0; pass < 2; ++pass)
  {
    for (const Dsp::Cascade* stage : {static_cast<const Dsp::Cascade*>(&engine.mLowPass[pass]),
                                      static_cast<const Dsp::Cascade*>(&engine.mHighPass[pass]),
                                      static_cast<const Dsp::Cascade*>(&engine.mBandPass[pass]),
                                      static_cast<const Dsp::Cascade*>(&engine.mBandStop[pass])})
      hash.Add(&stage->mStages[0].design, sizeof(Dsp::Cascade::Coefficients));
  }
  hash.Add(engine.mCutoff);
  hash.Add(engine.mResonance);
}

struct Hashes
{
  std::uint64_t output;
  std::uint64_t designs;
};

Hashes RunScenario()
{
  auto engine = std::make_unique<Tarnavelle>();
  // Primed as the plug-in's constructor does, then the scenario's preparations.
  engine->mBaseCutoff = 20000.0 / engine->mSampleRate;
  engine->mCutoff = 20000.0 / engine->ResonantFilter::mSampleRate;
  engine->UpdateCoefficients();

  std::mt19937_64 generator(20240611);
  Fnv1a output;
  Fnv1a designs;
  double songPosition = 0.0;
  const Segment* previous = nullptr;
  for (const Segment& s : kScenario)
  {
    Apply(*engine, s, previous);
    engine->ReserveScratch(s.block);
    std::vector<double> block;
    for (int start = 0; start < s.frames; start += s.block)
    {
      const int frames = std::min(s.block, s.frames - start);
      block.assign(2 * static_cast<std::size_t>(frames), 0.0);
      FillInput(s, engine->mSampleRate, start, generator, block);
      if (s.playing)
      {
        for (Oscillator* o : AllOscillators(*engine)) o->mSongPosition = songPosition;
        songPosition += frames / (engine->mSampleRate * 60.0 / s.tempo);
      }
      engine->SetTransportStopped(!s.playing);
      engine->Process(block.data(), frames);
      output.Add(block.data(), block.size() * sizeof(double));
      AddDesigns(designs, *engine);
    }
    previous = &s;
  }
  return {output.Value(), designs.Value()};
}

class TarnavelleGolden : public ::testing::TestWithParam<bool>
{
protected:
  ScopedCpuFlag mFlag{GetParam()};
};

// Reference hashes, loop form -> {output, designs}: one set for every build. The engine's
// elementary functions are its own (engine/Dsp/ExactMath.h, exact IEEE operations only), so
// glibc, mingw-w64's runtime and Apple's libm no longer decide its last bits. The two loop forms
// differ only where the Direct Form II loops run (Butterworth mode, oversampling).
constexpr Hashes kExpectedGeneric = {0x73a90e5e2125aeabull, 0x2c465f887d13b140ull};
constexpr Hashes kExpectedTwoChannel = {0x261b9037c8819dbeull, 0xc761ee41929adfe2ull};

TEST_P(TarnavelleGolden, ScenarioKeepsItsHashes)
{
  const Hashes got = RunScenario();
  const Hashes again = RunScenario();
  EXPECT_EQ(got.output, again.output) << "the engine is not deterministic";
  EXPECT_EQ(got.designs, again.designs);
  const Hashes& want = GetParam() ? kExpectedTwoChannel : kExpectedGeneric;
  EXPECT_EQ(got.output, want.output)
      << std::hex << "output hash 0x" << got.output << " (input seed 20240611)";
  EXPECT_EQ(got.designs, want.designs) << std::hex << "design hash 0x" << got.designs;
}

#if ZT_HAS_MXCSR
// The bindings run the engine with flush-to-zero and denormals-are-zero on, tests and other
// callers without. The engine's own guards keep the scenario's values out of the subnormal
// numbers, so the processor's mode changes no bit.
TEST_P(TarnavelleGolden, FlushingSubnormalsChangesNoBit)
{
  Hashes plain{};
  {
    const engine_test::ScopedMxcsr noFlush(engine_test::ScopedMxcsr::kDefault);
    plain = RunScenario();
  }
  Hashes flushed{};
  {
    const Dsp::ScopedFlushDenormals flush;
    flushed = RunScenario();
  }
  EXPECT_EQ(flushed.output, plain.output) << std::hex << "output hash 0x" << flushed.output;
  EXPECT_EQ(flushed.designs, plain.designs) << std::hex << "design hash 0x" << flushed.designs;
}
#endif

INSTANTIATE_TEST_SUITE_P(LoopForms, TarnavelleGolden, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "TwoChannel" : "Generic"; });

}  // namespace
