// The LFO runs the engine takes per run of frames (128 values at a time), per waveform: the
// values, the sign stand-ins of an LFO at zero depth, and the saw's values with its counter.
// Rates as the plug-in's defaults (1 Hz at 48 kHz).
//
// Counter: "time/value" is the time per LFO value (shown with its SI prefix, e.g. 3n = 3 ns).

#include <benchmark/benchmark.h>

#include <type_traits>
#include <vector>

#include "engine/SawOscillator.h"
#include "engine/SineOscillator.h"
#include "engine/SquareOscillator.h"
#include "engine/TriangleOscillator.h"

namespace {

constexpr int kRunValues = 128;  // the engine's run of frames
constexpr int kSampleRate = 48000;
constexpr double kRateHz = 1.0;

template <class Osc>
Osc MakeOscillator()
{
  Osc o;
  o.mSampleRate = kSampleRate;
  if constexpr (std::is_base_of_v<TriangleOscillator, Osc>) o.mSlewRate = kSampleRate;
  o.SetFrequency(kRateHz);
  return o;
}

template <class Osc, void (Osc::*kRun)(double*, int)>
void LfoRun(benchmark::State& state)
{
  Osc o = MakeOscillator<Osc>();
  std::vector<double> values(kRunValues);
  for (auto _ : state)
  {
    (o.*kRun)(values.data(), kRunValues);
    o.AdvanceCounterBy(kRunValues);
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
  state.counters["time/value"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kRunValues,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void SawRun(benchmark::State& state)
{
  SawOscillator o = MakeOscillator<SawOscillator>();
  std::vector<double> values(kRunValues);
  for (auto _ : state)
  {
    o.AdvanceSamples(values.data(), kRunValues);
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
  state.counters["time/value"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kRunValues,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(LfoRun<SineOscillator, &SineOscillator::NextSamples>)->Name("Lfo/SineValues");
BENCHMARK(LfoRun<SineOscillator, &SineOscillator::NextSigns>)->Name("Lfo/SineSigns");
BENCHMARK(LfoRun<SquareOscillator, &SquareOscillator::NextSamples>)->Name("Lfo/SquareValues");
BENCHMARK(LfoRun<TriangleOscillator, &TriangleOscillator::NextSamples>)->Name("Lfo/TriangleValues");
BENCHMARK(SawRun)->Name("Lfo/SawValues");

}  // namespace
