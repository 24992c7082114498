#pragma once

#include "engine/Dsp/Cascade.h"

namespace Dsp {

// A function object for minimisers that look for a cascade's largest gain: minus the magnitude
// of the cascade's complex response at w radians per sample. Holds the cascade by a pointer it
// does not own; the cascade must outlive it.
class NegativeMagnitude
{
public:
  explicit NegativeMagnitude(const Cascade* cascade) : mCascade(cascade) {}

  // [any thread] -hypot(re, im) of Cascade::ComplexResponse(w); NaN without a cascade.
  double operator()(double w) const;

  const Cascade* mCascade;
};

}  // namespace Dsp
