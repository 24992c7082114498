#pragma once

#include "engine/Dsp/DesignSpec.h"
#include "engine/Dsp/Prototype.h"

namespace Dsp {

// Chebyshev type II low shelf: poles and zeros at the reciprocals of points on two Chebyshev
// ellipses (all in the left half-plane), the ripple of mPassBandRippleDb above the corner at
// 1 rad/s. Normal frequency pi; normal gain 10^(-ripple / 20) for odd orders and 1 for even
// ones. Made for boosts: a boost has the gain at DC and 0 dB at the corner. A cut does not come
// out at its gain (order 4, ripple 1 dB, -6 dB gives -4 dB at DC; odd orders reach the gain at
// DC but dip to twice the ripple at the corner).
// Reads mOrder (clamped to the layout), mPassBandRippleDb and mGainDb.
class ChebyIIShelf : public Prototype
{
public:
  // [any thread]
  void DesignPrototype(const DesignSpec& args);

protected:
  ~ChebyIIShelf() = default;
};

}  // namespace Dsp
