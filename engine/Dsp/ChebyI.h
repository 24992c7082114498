#pragma once

#include "engine/Dsp/DesignSpec.h"
#include "engine/Dsp/Prototype.h"

namespace Dsp {

// Chebyshev type I low-pass: equal ripple of mPassBandRippleDb in the pass band up to 1 rad/s,
// n poles on an ellipse in the left half-plane, n zeros at infinity. Normal frequency 0 (DC),
// normal gain 1 for odd orders and 10^(-ripple / 20) for even ones (DC sits in a ripple
// trough). Reads mOrder (clamped to the layout) and mPassBandRippleDb (above 0).
class ChebyI : public Prototype
{
public:
  // [any thread]
  void DesignPrototype(const DesignSpec& args);

protected:
  ~ChebyI() = default;
};

}  // namespace Dsp
