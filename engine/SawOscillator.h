#pragma once

#include "engine/SquareOscillator.h"

// Rising saw LFO driven by the cycle counter: -1 at counter 0 to +1 at counter = period.
// It does not use the phase.
class SawOscillator : public SquareOscillator
{
public:
  // [audio thread]
  double NextSample(int counter) override;
};
