#pragma once

#include "engine/Dsp/Biquad.h"

namespace Dsp {

// RBJ cookbook band shelf (peaking EQ): the gain at the frequency, 0 dB at DC and Nyquist.
// frequency in cycles per sample (below 0.5), gainDb the boost or cut, and the width either as
// a band width in octaves, alpha = s sinh((ln 2 / 2) bandWidth w0 / s), or as a quality factor,
// alpha = s / (2 q). The exact forms use the exact sine and cosine, the parabolic forms
// FastSinCos (the sinh argument then takes w0 unwrapped over the parabolic s; sinh is the
// standard function). DesignFromSinCos is their coefficient step, with A = 10^(gainDb / 40):
//   a0 = 1 + alpha / A, r = 1 / a0, a1 = 2 c r, a2 = (alpha / A - 1) r,
//   b0 = (1 + alpha A) r, b1 = -2 c r, b2 = (1 - alpha A) r.
// With a gain of 0 dB the stage passes the signal unchanged.
class BiquadBsh : public Biquad
{
public:
  // [audio thread]
  void Design(double frequency, double gainDb, double bandWidth);
  // [audio thread]
  void DesignWithQ(double frequency, double gainDb, double q);
  // [audio thread]
  void DesignFast(double frequency, double gainDb, double bandWidth);
  // [audio thread]
  void DesignFastWithQ(double frequency, double gainDb, double q);
  // [audio thread]
  void DesignFromSinCos(double c, double alpha, double amplitude);
};

}  // namespace Dsp
