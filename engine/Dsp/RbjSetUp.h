#pragma once

#include "engine/Dsp/Biquad.h"
#include "engine/Dsp/Cascade.h"

namespace Dsp {

// Steps shared by the further RBJ stage kinds (BiquadBp1, BiquadAp, BiquadLs, BiquadHs,
// BiquadBsh). Unlike the four kinds of Biquad.h they compute r = 1 / a0 once and multiply every
// coefficient by it.

// Q-based kinds: alpha = s / (2 q), r = 1 / (1 + alpha); writes a1 = 2 c r and a2 = (alpha - 1) r
// (the stored, added form) and returns alpha and r for the feed-forward half.
struct RbjQFeedback
{
  double alpha;
  double r;
};
RbjQFeedback WriteQFeedback(Cascade::Coefficients& design, double s, double c, double q);

// A = 10^(gainDb / 40), the amplitude of the gain-based kinds.
double RbjAmplitude(double gainDb);

// Shelves: A, alpha = (s / 2) sqrt((1/S - 1) (1/A + A) + 2) for the cookbook slope S, and
// beta = 2 sqrt(A) alpha; the exact form with the exact square root, the parabolic one with
// FastSqrt for both roots.
struct RbjShelf
{
  double c;
  double amplitude;
  double beta;
};
RbjShelf ExactShelf(const RbjAngle& angle, double gainDb, double slope);
RbjShelf ParabolicShelf(const RbjAngle& angle, double gainDb, double slope);

}  // namespace Dsp
