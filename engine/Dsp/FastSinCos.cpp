#include "engine/Dsp/FastSinCos.h"

#include <cmath>

namespace Dsp {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kHalfPi = 0.5 * kPi;

// Parabola through sin at -pi, 0, pi: 4/pi x -+ 4/pi^2 x^2. The constants are used to the
// digits given (not full double precision) so results stay reproducible across builds.
constexpr double kLinear = 1.27323954;      // ~ 4 / pi
constexpr double kQuadratic = 0.405284735;  // ~ 4 / pi^2
constexpr double kRefine = 0.225;           // weight of the y|y| - y correction

// x in [-pi, pi] -> approximate sin(x).
double ParabolicSine(double x)
{
  const double linear = kLinear * x;
  const double quadratic = (x * kQuadratic) * x;
  const double y = x < 0.0 ? linear + quadratic : linear - quadratic;
  return y + kRefine * (y * std::fabs(y) - y);
}

}  // namespace

void FastSinCos(double x, double* sine, double* cosine)
{
  // One wrap only: the set-ups never pass more than 3 pi.
  if (x < -kPi)
  {
    x = x + kTwoPi;
  }
  else if (x > kPi)
  {
    x = x - kTwoPi;
  }
  *sine = ParabolicSine(x);

  // cos(x) = sin(x + pi/2), wrapped back into range.
  x = x + kHalfPi;
  if (x > kPi)
  {
    x = x - kTwoPi;
  }
  *cosine = ParabolicSine(x);
}

}  // namespace Dsp
