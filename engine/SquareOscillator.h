#pragma once

#include "engine/SineOscillator.h"

// Square LFO with rounded edges: tanh(20 * sine).
class SquareOscillator : public SineOscillator
{
public:
  // [audio thread]
  double NextSample(int counter) override;
};
