#pragma once

#include "engine/SquareOscillator.h"

// Rising saw LFO driven by the cycle counter: -1 at counter 0 to +1 at counter = period.
// It does not use the phase.
class SawOscillator : public SquareOscillator
{
public:
  // [audio thread]
  double NextSample(int counter) override;
  // [audio thread] count of the owner's single counter steps (counter + 1, back to 0 once past
  // the period), each followed by NextSample of the new counter: the same values and counter,
  // without a wrap check per value.
  void AdvanceSamples(double* values, int count);
};
