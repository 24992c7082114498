/*
 * Designs a band-pass whose peak grows with q, from an exact or a parabolic angle.
 */
#include "engine/Dsp/BiquadBp1.h"

#include "engine/Dsp/RbjSetUp.h"

namespace Dsp {

void BiquadBp1::Design(double frequency, double q)
{
  const RbjAngle angle = ExactAngle(frequency);
  DesignFromSinCos(angle.s, angle.c, q);
}

void BiquadBp1::DesignFast(double frequency, double q)
{
  const RbjAngle angle = ParabolicAngle(frequency);
  DesignFromSinCos(angle.s, angle.c, q);
}

void BiquadBp1::DesignFromSinCos(double s, double c, double q)
{
  Cascade::Coefficients& design = mStageArray[0].design;
  const RbjQFeedback f = WriteQFeedback(design, s, c, q);
  // s / 2 equals alpha * q, so the numerator is q times that of BiquadBp2, which peaks at 1.
  design.b0 = (s / 2.0) * f.r;
  design.b1 = 0.0;
  design.b2 = -(s / 2.0) * f.r;
}

}  // namespace Dsp
