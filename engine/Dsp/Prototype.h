#pragma once

#include "engine/Dsp/DesignSpec.h"
#include "engine/Dsp/Layout.h"

namespace Dsp {

// An analog low-pass prototype that fills its own layout (s-plane, normalised to 1 rad/s).
// Orders above the layout's capacity are clamped to it.
class Prototype : public virtual Layout
{
protected:
  ~Prototype() = default;

  // The order limited to what both lists of the layout can hold; 0 for orders below 1 or a
  // layout without lists.
  int ClampedOrder(int order) const;
};

// Butterworth: n poles on the unit circle in the left half-plane, n zeros at infinity;
// normalised to gain 1 at DC. Reads args.mOrder.
class Butter : public Prototype
{
public:
  void DesignPrototype(const DesignSpec& args);

protected:
  ~Butter() = default;
};

// Chebyshev type II (inverse Chebyshev): flat pass band, equal ripple in the stop band,
// args.mStopBandDb of attenuation from the edge on; normalised to gain 1 at DC.
// Reads args.mOrder and args.mStopBandDb.
class ChebyII : public Prototype
{
public:
  void DesignPrototype(const DesignSpec& args);

protected:
  ~ChebyII() = default;
};

}  // namespace Dsp
