/*
 * Converts a percent time setting into the per-sample decay factor of a one-pole smoother.
 */
#include "engine/EnvelopeFollower.h"

#include <cmath>
#include "engine/Dsp/ExactMath.h"

namespace {
constexpr double kFollowerLevel = 0.01;  // 40 dB
constexpr double kMinTimeMs = 10.0;      // at 0 %
constexpr double kTimeRangeMs = 1000.0;  // added at 100 %
}  // namespace

double EnvelopeFollower::TimeCoefficient(double percent) const
{
  const double timeMs = percent / 100.0 * kTimeRangeMs + kMinTimeMs;
  // At 50 % and 44100 Hz, 510 ms is 22491 samples, so the exponent is 1 / 22491.
  return Dsp::Pow(kFollowerLevel, 1.0 / (timeMs * mSampleRate * 0.001));
}
