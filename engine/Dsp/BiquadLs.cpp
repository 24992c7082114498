/*
 * Designs a low shelf: the angle and gain are reduced to a cosine, an amplitude and beta, which
 * the coefficient step combines.
 */
#include "engine/Dsp/BiquadLs.h"

#include "engine/Dsp/RbjSetUp.h"

namespace Dsp {

void BiquadLs::Design(double frequency, double gainDb, double slope)
{
  const RbjShelf shelf = ExactShelf(ExactAngle(frequency), gainDb, slope);
  DesignFromSinCos(shelf.c, shelf.amplitude, shelf.beta);
}

void BiquadLs::DesignFast(double frequency, double gainDb, double slope)
{
  const RbjShelf shelf = ParabolicShelf(ParabolicAngle(frequency), gainDb, slope);
  DesignFromSinCos(shelf.c, shelf.amplitude, shelf.beta);
}

void BiquadLs::DesignFromSinCos(double c, double amplitude, double beta)
{
  const double a = amplitude;
  // At DC the beta terms cancel and the gain is 4 a^2 (1 - c) / (4 (1 - c)) = a^2. With a = 1, b0
  // is 1 and the other terms cancel the feedback.
  const double r = 1.0 / ((a + 1.0) + (a - 1.0) * c + beta);
  Cascade::Coefficients& design = mStageArray[0].design;
  design.a1 = 2.0 * ((a - 1.0) + (a + 1.0) * c) * r;
  design.a2 = (beta - ((a + 1.0) + (a - 1.0) * c)) * r;
  design.b0 = a * ((a + 1.0) - (a - 1.0) * c + beta) * r;
  design.b1 = 2.0 * a * ((a - 1.0) - (a + 1.0) * c) * r;
  design.b2 = a * ((a + 1.0) - (a - 1.0) * c - beta) * r;
}

}  // namespace Dsp
