#pragma once

#include "engine/Dsp/Biquad.h"

namespace Dsp {

// RBJ cookbook band-pass with constant skirt gain: peak gain q at the frequency.
// Set-ups as for the kinds of Biquad.h (frequency in cycles per sample below 0.5, q the quality
// factor; exact, parabolic and coefficient-step forms), with r = 1 / (1 + alpha):
// a1 = 2 c r, a2 = (alpha - 1) r, b0 = (s / 2) r, b1 = 0, b2 = -(s / 2) r.
class BiquadBp1 : public Biquad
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
