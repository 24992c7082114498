#pragma once

#include "engine/Dsp/DesignSpec.h"
#include "engine/Dsp/Prototype.h"

namespace Dsp {

// Butterworth low shelf: n poles on a circle of radius 1 / c and n zeros on one of radius c
// (c = g^(1 / 2n), g = 10^(gainDb / 20)), both at the Butterworth angles in the left half-plane.
// The analog response is g at DC, sqrt(g) (half the gain in dB) at 1 rad/s and 1 at infinity;
// normal frequency pi and normal gain 1, so a low-pass transform gives a shelf that is 0 dB at
// Nyquist. A gain of 0 dB puts each zero on its pole (flat). Reads mOrder (clamped to the
// layout) and mGainDb.
class ButterShelf : public Prototype
{
public:
  // [any thread]
  void DesignPrototype(const DesignSpec& args);

protected:
  ~ButterShelf() = default;
};

}  // namespace Dsp
