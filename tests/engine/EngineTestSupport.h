#pragma once

// Helpers shared by the engine test suites.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/Dsp/CpuFeatures.h"
#include "engine/Dsp/ScopedFlushDenormals.h"

namespace engine_test {

#if ZT_HAS_MXCSR
// Sets the thread's SSE control and status word for one test and restores it afterwards: the
// engine's own guards are tested with flush-to-zero and denormals-are-zero off, whatever the
// test runner left.
class ScopedMxcsr
{
public:
  explicit ScopedMxcsr(unsigned word) : mSaved(_mm_getcsr()) { _mm_setcsr(word); }
  ~ScopedMxcsr() { _mm_setcsr(mSaved); }
  ScopedMxcsr(const ScopedMxcsr&) = delete;
  ScopedMxcsr& operator=(const ScopedMxcsr&) = delete;

  // The power-on word: round to nearest, every exception masked, no flag, FTZ and DAZ off.
  static constexpr unsigned kDefault = 0x1F80;

private:
  unsigned mSaved;
};
#endif

// Whether a value is a subnormal number (not zero).
inline bool IsSubnormal(double value) { return std::fpclassify(value) == FP_SUBNORMAL; }

// Sets the loop-form flag for one test and restores it afterwards.
class ScopedCpuFlag
{
public:
  explicit ScopedCpuFlag(bool hasSse3) : mSaved(gCpuHasSse3) { gCpuHasSse3 = hasSse3; }
  ~ScopedCpuFlag() { gCpuHasSse3 = mSaved; }
  ScopedCpuFlag(const ScopedCpuFlag&) = delete;
  ScopedCpuFlag& operator=(const ScopedCpuFlag&) = delete;

private:
  bool mSaved;
};

// Interleaved stereo white noise in [-amplitude, amplitude], reproducible from its seed.
inline std::vector<double> Noise(std::uint32_t seed, int frames, double amplitude)
{
  std::mt19937 generator(seed);
  std::uniform_real_distribution<double> uniform(-amplitude, amplitude);
  std::vector<double> samples(2 * static_cast<std::size_t>(frames));
  for (double& s : samples) s = uniform(generator);
  return samples;
}

// Interleaved stereo sine, the same on both channels.
inline std::vector<double> Sine(double cyclesPerSample, int frames, double amplitude)
{
  constexpr double kTwoPi = 2.0 * 3.141592653589793;
  std::vector<double> samples(2 * static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i)
    samples[2 * i] = samples[2 * i + 1] = amplitude * std::sin(kTwoPi * cyclesPerSample * i);
  return samples;
}

// Amplitude of the cyclesPerSample component of channel `channel` over frames [begin, end),
// which must span a whole number of cycles (a single-bin DFT).
inline double Amplitude(const std::vector<double>& samples, int channel, int begin, int end,
                        double cyclesPerSample)
{
  constexpr double kTwoPi = 2.0 * 3.141592653589793;
  double re = 0.0;
  double im = 0.0;
  for (int i = begin; i < end; ++i)
  {
    re += samples[2 * i + channel] * std::cos(kTwoPi * cyclesPerSample * i);
    im += samples[2 * i + channel] * std::sin(kTwoPi * cyclesPerSample * i);
  }
  return 2.0 * std::hypot(re, im) / (end - begin);
}

inline bool AllFinite(const std::vector<double>& samples)
{
  for (double s : samples)
    if (!std::isfinite(s)) return false;
  return true;
}

inline double Peak(const std::vector<double>& samples, std::size_t begin = 0)
{
  double peak = 0.0;
  for (std::size_t i = begin; i < samples.size(); ++i) peak = std::max(peak, std::fabs(samples[i]));
  return peak;
}

}  // namespace engine_test
