#pragma once

#include "engine/Dsp/Biquad.h"

namespace Dsp {

// RBJ cookbook high shelf: 0 dB at DC, half the gain (in dB) at the frequency, the gain at Nyquist.
// frequency in cycles per sample (below 0.5), gainDb the shelf gain, slope the cookbook's shelf
// slope S (1 is the steepest shelf without overshoot). Design uses the exact sine, cosine and
// square roots; DesignFast the parabolic FastSinCos and FastSqrt for both square roots (no
// sine, cosine or square root call); DesignFromSinCos is their coefficient step from
// c = cos w0, A = 10^(gainDb / 40) and beta = 2 sqrt(A) alpha:
//   a0 = (A + 1) - (A - 1) c + beta, r = 1 / a0, a1 = -2 ((A - 1) - (A + 1) c) r,
//   a2 = (beta + (A - 1) c - (A + 1)) r, b0 = A ((A + 1) + (A - 1) c + beta) r,
//   b1 = -2 A ((A - 1) + (A + 1) c) r, b2 = A ((A + 1) + (A - 1) c - beta) r.
// With a gain of 0 dB the stage passes the signal unchanged (b0 = 1, b1 = -a1, b2 = -a2 up to
// rounding).
class BiquadHs : public Biquad
{
public:
  // [audio thread]
  void Design(double frequency, double gainDb, double slope);
  // [audio thread]
  void DesignFast(double frequency, double gainDb, double slope);
  // [audio thread]
  void DesignFromSinCos(double c, double amplitude, double beta);
};

}  // namespace Dsp
