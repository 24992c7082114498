/*
 * Derives the intermediate values of RBJ biquad designs; both shelf variants run through one
 * template that differs only in its square root.
 */
#include "engine/Dsp/RbjSetUp.h"

#include <cmath>

#include "engine/Dsp/FastSqrt.h"

namespace Dsp {

namespace {

double ExactSqrt(double x) { return std::sqrt(x); }

template <double (*SquareRoot)(double)>
RbjShelf Shelf(const RbjAngle& angle, double gainDb, double slope)
{
  RbjShelf shelf{};
  shelf.c = angle.c;
  shelf.amplitude = RbjAmplitude(gainDb);
  const double a = shelf.amplitude;
  // With slope 1 the gain term vanishes and the root is that of 2; slope must not be 0.
  const double alpha = (angle.s / 2.0) * SquareRoot((1.0 / slope - 1.0) * (1.0 / a + a) + 2.0);
  shelf.beta = 2.0 * SquareRoot(a) * alpha;
  return shelf;
}

}  // namespace

RbjQFeedback WriteQFeedback(Cascade::Coefficients& design, double s, double c, double q)
{
  RbjQFeedback f{};
  f.alpha = s / (2.0 * q);
  f.r = 1.0 / (1.0 + f.alpha);
  // Signs suit a recursion that adds its feedback: s = 1 and q = 0.5 give alpha 1, r 0.5, a2 0.
  design.a1 = 2.0 * c * f.r;
  design.a2 = (f.alpha - 1.0) * f.r;
  return f;
}

double RbjAmplitude(double gainDb) { return std::pow(10.0, gainDb / 40.0); }

RbjShelf ExactShelf(const RbjAngle& angle, double gainDb, double slope)
{
  return Shelf<ExactSqrt>(angle, gainDb, slope);
}

RbjShelf ParabolicShelf(const RbjAngle& angle, double gainDb, double slope)
{
  return Shelf<FastSqrt>(angle, gainDb, slope);
}

}  // namespace Dsp
