// Block processing of the engine (AudioProcessor::Process on a primed Tarnavelle), set up as
// the plug-in sets it up, in 512-frame interleaved stereo blocks.
//
// Counters: "time/frame" is the time per stereo frame (shown with its SI prefix, e.g. 80n =
// 80 ns), "realtime" the seconds of audio processed per second of CPU time (shown as a rate):
// the real-time factor of one instance on one core.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "engine/EngineChoices.h"
#include "engine/Tarnavelle.h"

namespace {

constexpr int kBlockFrames = 512;

struct Setup
{
  int rate;
  bool modulate;
  bool pluginDefaults = false;  // the plug-in benchmark's settings (see below)
  bool saturation = true;       // with hiss, as the engine's defaults have them
  bool hiss = true;
  double resonance = 0.0;  // with pluginDefaults
};

// Prepared like the plug-in: sample rate, oversampling 1, cutoff 1000 Hz, mode 0, follower
// coefficients for 50 % attack and release, free LFO rates; saturation and hiss on (defaults).
std::unique_ptr<Tarnavelle> MakeEngine(const Setup& setup)
{
  auto engine = std::make_unique<Tarnavelle>();
  engine->SetSampleRate(setup.rate);
  engine->SetOversampling(1);
  engine->mBaseCutoff = 1000.0 / engine->mSampleRate;
  engine->mCutoff = 1000.0 / engine->ResonantFilter::mSampleRate;
  engine->UpdateCoefficients();
  engine->mBaseResonance = engine->mResonance = 0.3;
  engine->mMode = 0;
  engine->UpdateCoefficients();
  engine->mSaturation = setup.saturation;
  engine->mHiss = setup.hiss;
  for (EnvelopeFollower* f : {&engine->mCutoffFollower, &engine->mResonanceFollower})
  {
    f->mAttack = f->TimeCoefficient(50.0);
    f->mRelease = f->TimeCoefficient(50.0);
  }
  engine->SetCutoffLfoFrequency(3.0);
  engine->SetResonanceLfoFrequency(5.0);
  engine->ReserveScratch(kBlockFrames);
  if (setup.pluginDefaults)
  {
    // As plugin_benchmark sets the plug-in up: its defaults (cutoff 1000 Hz, resonance 0,
    // attack and release 50 %, sine LFOs at 1 Hz), 24 dB, saturation and hiss; with modulation
    // both envelope and both LFO amounts at 100 %.
    engine->mBaseResonance = engine->mResonance = setup.resonance;
    engine->UpdateCoefficients();
    engine->SetCutoffLfoFrequency(1.0);
    engine->SetResonanceLfoFrequency(1.0);
    engine->mSlope = kSlope24dB;
    if (setup.modulate)
    {
      engine->mCutoffEnvAmount = 0.5;
      engine->mResonanceEnvAmount = 1.0;
      engine->mCutoffLfoAmount = 0.1;
      engine->mResonanceLfoAmount = 1.0;
    }
  }
  else if (setup.modulate)
  {
    engine->mSlope = kSlope24dB;
    engine->mCutoffEnvAmount = 0.25;    // 50 %
    engine->mResonanceEnvAmount = 0.5;  // 50 %
    engine->mCutoffLfoAmount = 0.05;    // 50 %
    engine->mResonanceLfoAmount = 0.5;  // 50 %
    engine->mCutoffWaveform = kWaveTriangle;
    engine->mResonanceWaveform = kWaveSine;
  }
  return engine;
}

void EngineBlocks(benchmark::State& state, Setup setup)
{
  auto engine = MakeEngine(setup);
  std::mt19937 generator(1234);
  std::uniform_real_distribution<double> uniform(-0.5, 0.5);
  std::vector<double> input(2 * kBlockFrames);
  for (double& s : input) s = uniform(generator);
  std::vector<double> block(input.size());

  for (auto _ : state)
  {
    std::copy(input.begin(), input.end(), block.begin());  // about 1 % of the block's time
    engine->Process(block.data(), kBlockFrames);
    benchmark::DoNotOptimize(block.data());
    benchmark::ClobberMemory();
  }

  const double frames = static_cast<double>(state.iterations()) * kBlockFrames;
  state.SetItemsProcessed(static_cast<int64_t>(frames));
  state.counters["time/frame"] =
      benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["realtime"] = benchmark::Counter(frames / setup.rate, benchmark::Counter::kIsRate);
}

// Silence after music: 1 s of noise, then 30 s of silence before the timing (by then, without a
// guard, the stage histories and the DC blocker's output idle in subnormal numbers for good),
// then silent blocks. The Noise counterparts time the same settings on noise; the ratio of the
// two is what silence costs. The plug-in's defaults with 24 dB, saturation and hiss off (or
// saturation alone, whose DC blocker decays on its own), at resonance 0 % and 90 %.
void EngineSilence(benchmark::State& state, Setup setup)
{
  auto engine = MakeEngine(setup);
  std::mt19937 generator(1234);
  std::uniform_real_distribution<double> uniform(-0.5, 0.5);
  std::vector<double> block(2 * kBlockFrames);
  for (int i = 0; i < setup.rate / kBlockFrames; ++i)
  {
    for (double& s : block) s = uniform(generator);
    engine->Process(block.data(), kBlockFrames);
  }
  for (int i = 0; i < 30 * setup.rate / kBlockFrames; ++i)
  {
    std::fill(block.begin(), block.end(), 0.0);
    engine->Process(block.data(), kBlockFrames);
  }

  for (auto _ : state)
  {
    std::fill(block.begin(), block.end(), 0.0);
    engine->Process(block.data(), kBlockFrames);
    benchmark::DoNotOptimize(block.data());
    benchmark::ClobberMemory();
  }

  const double frames = static_cast<double>(state.iterations()) * kBlockFrames;
  state.SetItemsProcessed(static_cast<int64_t>(frames));
  state.counters["time/frame"] =
      benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK_CAPTURE(EngineBlocks, NoModulation48k, Setup{48000, false});
BENCHMARK_CAPTURE(EngineBlocks, FullModulation48k, Setup{48000, true});
BENCHMARK_CAPTURE(EngineBlocks, FullModulation96k, Setup{96000, true});
BENCHMARK_CAPTURE(EngineBlocks, PluginSettingsNoModulation48k, Setup{48000, false, true});
BENCHMARK_CAPTURE(EngineBlocks, PluginSettingsFullModulation48k, Setup{48000, true, true});

BENCHMARK_CAPTURE(EngineSilence, NoSaturationRes0, Setup{48000, false, true, false, false, 0.0});
BENCHMARK_CAPTURE(EngineBlocks, NoSaturationRes0Noise,
                  Setup{48000, false, true, false, false, 0.0});
BENCHMARK_CAPTURE(EngineSilence, NoSaturationRes90, Setup{48000, false, true, false, false, 0.9});
BENCHMARK_CAPTURE(EngineBlocks, NoSaturationRes90Noise,
                  Setup{48000, false, true, false, false, 0.9});
BENCHMARK_CAPTURE(EngineSilence, SaturationNoHissRes0, Setup{48000, false, true, true, false, 0.0});
BENCHMARK_CAPTURE(EngineBlocks, SaturationNoHissRes0Noise,
                  Setup{48000, false, true, true, false, 0.0});

}  // namespace
