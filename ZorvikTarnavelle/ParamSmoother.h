#pragma once

#include <cstdint>

// One-pole smoothing of a parameter, stepped once per processing block:
//   current = (1 - coefficient) * target + coefficient * current
// The coefficient is an 8 ms time constant counted in blocks (BlockCoefficient).
//
// Rounding can leave that recursion at a fixed point one unit in the last place beside the
// target, where it would stay for good (a value then truncated to whole hertz would come out one
// lower). So a step whose result no longer moves, or lands within a tiny fraction of the
// parameter's range of the target, finishes on the target exactly; every other step is the plain
// recursion above.
//
// [any thread, under the plug-in lock]
struct ParamSmoother
{
  // Share of the range below which a step counts as arrived: far below any audible or displayed
  // difference, far above the rounding error of the recursion.
  static constexpr double kArrivalFraction = 1e-9;

  // Smoothing time constant in seconds.
  static constexpr double kTimeConstantSeconds = 0.008;

  // exp(-1 / (k * 0.008)) with k = the whole number of blocks of `blockFrames` frames per second
  // at `sampleRate`. 0 (parameters jump) when k is 0 (a block longer than one second); a rate or
  // block size that gives no positive k (not finite, 0, negative) is treated the same way.
  static double BlockCoefficient(double sampleRate, int32_t blockFrames);

  // True when current differs from target (a NaN on either side counts as different).
  bool Moves() const { return !(current == target); }

  // One smoothing step towards target; `range` is the parameter's maximum minus minimum.
  // Returns false (nothing changed) when current already equals target.
  bool Step(double range);

  double current = 0.0;
  double coefficient = 0.0;
  double target = 0.0;
};
