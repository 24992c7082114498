#pragma once

#include "engine/Dsp/Biquad.h"

namespace Dsp {

// RBJ cookbook all-pass: unit magnitude at every frequency, the phase turning through -pi at
// the frequency (b0 = -a2, b1 = -a1, b2 = 1 up to rounding).
// Set-ups as for the kinds of Biquad.h (frequency in cycles per sample below 0.5, q the quality
// factor; exact, parabolic and coefficient-step forms), with r = 1 / (1 + alpha):
// a1 = 2 c r, a2 = (alpha - 1) r, b0 = (1 - alpha) r, b1 = -2 c r, b2 = (1 + alpha) r.
class BiquadAp : public Biquad
{
public:
  // [audio thread]
  void Design(double frequency, double q);
  // [audio thread]
  void DesignFast(double frequency, double q);
  // [audio thread]
  void DesignFromSinCos(double s, double c, double q);
};

}  // namespace Dsp
