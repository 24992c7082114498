#pragma once

// Steady-state gain measurement through a filter's real processing loop.

#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

namespace dsp_test {

constexpr double kPi = 3.141592653589793;

// Frames left for transients to die out before measuring: the slowest poles used in these
// tests have a radius below 0.99, so 20000 frames leave less than 1e-80 of the transient.
constexpr int kSettleFrames = 20000;
// Whole periods for every probe frequency used (4, 8, 10, 16 and 441 frames divide it), so
// the single-bin DFT below is free of leakage.
constexpr int kMeasureFrames = 35280;

struct StereoGain
{
  double left;
  double right;
};

// Feeds cos(2 pi f n) to both channels of an interleaved stereo buffer, processes it with
// run(frames, samples) in blocks of `block` frames, and returns per channel the gain after
// settling: signed at DC (f = 0) and Nyquist (f = 0.5), the magnitude otherwise.
template <class Run>
StereoGain MeasureGain(Run&& run, double frequency, int block = 64)
{
  const int total = kSettleFrames + kMeasureFrames;
  std::vector<double> buffer(2 * static_cast<std::size_t>(total));
  for (int n = 0; n < total; ++n)
  {
    const double x = std::cos(2.0 * kPi * frequency * n);
    buffer[2 * n] = x;
    buffer[2 * n + 1] = x;
  }
  for (int start = 0; start < total; start += block)
  {
    const int frames = total - start < block ? total - start : block;
    run(static_cast<std::uint64_t>(frames), buffer.data() + 2 * start);
  }
  const bool edge = frequency == 0.0 || frequency == 0.5;
  std::complex<double> sums[2] = {};
  for (int n = kSettleFrames; n < total; ++n)
  {
    const std::complex<double> e = std::polar(1.0, -2.0 * kPi * frequency * n);
    sums[0] += buffer[2 * n] * e;
    sums[1] += buffer[2 * n + 1] * e;
  }
  const double scale = (edge ? 1.0 : 2.0) / kMeasureFrames;
  if (edge)
  {
    return {sums[0].real() * scale, sums[1].real() * scale};
  }
  return {std::abs(sums[0]) * scale, std::abs(sums[1]) * scale};
}

// Restores gCpuHasSse3 when a test that switches loop forms ends.
template <class Flag>
class ScopedFlag
{
public:
  ScopedFlag(Flag& flag, Flag value) : mFlag(flag), mSaved(flag) { mFlag = value; }
  ~ScopedFlag() { mFlag = mSaved; }
  ScopedFlag(const ScopedFlag&) = delete;
  ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
  Flag& mFlag;
  Flag mSaved;
};

}  // namespace dsp_test
