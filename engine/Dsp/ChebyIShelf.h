#pragma once

#include "engine/Dsp/DesignSpec.h"
#include "engine/Dsp/Prototype.h"

namespace Dsp {

// Chebyshev type I low shelf: poles and zeros on two Chebyshev ellipses, the shelf band (DC to
// 1 rad/s) rippling between the gain and the gain less the ripple (towards 0 dB); 1 at infinity,
// normal frequency pi and normal gain 1.
// A shelf needs a gain larger in magnitude than the ripple. A gain within the ripple (the shelf
// band may then ripple down to 0 dB), a gain or a ripple of 0 dB, or a pair for which the
// ellipse parameters come out infinite or not a number (a negative ripple) gives the flat design
// instead: each zero on its pole, on the unit circle at the Butterworth angles. (The shelf
// formulas would cut the ripple to the gain's magnitude and degenerate: a 0.5 dB boost with 1 dB
// of ripple came out at +25 dB with zeros in the right half-plane.)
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
