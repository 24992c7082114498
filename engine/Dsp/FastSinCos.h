#pragma once

#include "engine/Dsp/Double2.h"

namespace Dsp {

// Parabolic sine/cosine approximation for per-sample coefficient updates.
// x in radians; wrapped once into [-pi, pi] (inputs beyond +-3 pi give meaningless values).
// Absolute error about 0.0011 at most over [-pi, pi]; cosine(0) is 0.9999999896, not 1.
// [any thread]
void FastSinCos(double x, double* sine, double* cosine);

namespace FastSinCosDetail {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kHalfPi = 0.5 * kPi;

// Parabola through sin at -pi, 0, pi: 4/pi x -+ 4/pi^2 x^2. The constants are used to the
// digits given (not full double precision) so results stay reproducible across builds.
constexpr double kLinear = 1.27323954;      // ~ 4 / pi
constexpr double kQuadratic = 0.405284735;  // ~ 4 / pi^2
constexpr double kRefine = 0.225;           // weight of the y|y| - y correction

// x in [-pi, pi] -> approximate sin(x).
template <class V>
inline V ParabolicSine(V x)
{
  const V linear = kLinear * x;
  const V quadratic = (x * kQuadratic) * x;
  const V y = Select(x < 0.0, linear + quadratic, linear - quadratic);
  return y + kRefine * (y * Abs(y) - y);
}

}  // namespace FastSinCosDetail

// FastSinCos for one value or a lane pair, written with selections instead of branches: the
// same operations, so the same bits as FastSinCos.
template <class V>
inline void FastSinCosOf(V x, V& sine, V& cosine)
{
  using namespace FastSinCosDetail;
  // One wrap only: the set-ups never pass more than 3 pi.
  x = Select(x < -kPi, x + kTwoPi, Select(x > kPi, x - kTwoPi, x));
  sine = ParabolicSine(x);
  // cos(x) = sin(x + pi/2), wrapped back into range.
  x = x + kHalfPi;
  x = Select(x > kPi, x - kTwoPi, x);
  cosine = ParabolicSine(x);
}

}  // namespace Dsp
