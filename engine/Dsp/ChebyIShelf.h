#pragma once

#include "engine/Dsp/DesignSpec.h"
#include "engine/Dsp/Prototype.h"

namespace Dsp {

// Chebyshev type I low shelf: poles and zeros on two Chebyshev ellipses, the shelf band (DC to
// 1 rad/s) rippling between the gain and the gain less the ripple (towards 0 dB); 1 at infinity,
// normal frequency pi and normal gain 1.
// Trustworthy for a gain larger in magnitude than the ripple. With a smaller one the ripple is
// cut to the gain's magnitude and the design degenerates: a 0.5 dB boost with 1 dB of ripple
// comes out at +25 dB with zeros in the right half-plane, a 0.5 dB cut at -0.25 dB.
// A gain or a ripple of 0 dB, or a pair for which the ellipse parameters come out infinite or
// not a number (a gain of a few 1e-9 dB, a negative ripple), gives the flat design instead: each
// zero on its pole, on the unit circle at the Butterworth angles.
// Reads mOrder (clamped to the layout), mPassBandRippleDb and mGainDb.
class ChebyIShelf : public Prototype
{
public:
  // [any thread]
  void DesignPrototype(const DesignSpec& args);

protected:
  ~ChebyIShelf() = default;
};

}  // namespace Dsp
