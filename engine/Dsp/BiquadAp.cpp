/*
 * Designs a second-order all-pass by writing the feedback pair first and then mirroring it in the
 * feed-forward part.
 */
#include "engine/Dsp/BiquadAp.h"

#include "engine/Dsp/RbjSetUp.h"

namespace Dsp {

void BiquadAp::Design(double frequency, double q)
{
  const RbjAngle angle = ExactAngle(frequency);
  DesignFromSinCos(angle.s, angle.c, q);
}

void BiquadAp::DesignFast(double frequency, double q)
{
  const RbjAngle angle = ParabolicAngle(frequency);
  DesignFromSinCos(angle.s, angle.c, q);
}

void BiquadAp::DesignFromSinCos(double s, double c, double q)
{
  Cascade::Coefficients& design = mStageArray[0].design;
  const RbjQFeedback f = WriteQFeedback(design, s, c, q);
  // For s = 1, c = 0, q = 1, r is 2/3, so b0 = 1/3 = -a2 and b2 = 1.
  design.b0 = (1.0 - f.alpha) * f.r;
  design.b1 = -2.0 * c * f.r;
  design.b2 = (1.0 + f.alpha) * f.r;
}

}  // namespace Dsp
