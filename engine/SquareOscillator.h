#pragma once

#include "engine/SineOscillator.h"

// Square LFO with rounded edges: tanh(20 * sine).
class SquareOscillator : public SineOscillator
{
public:
  // [audio thread]
  double NextSample(int counter) override;
  // [audio thread] count values, as count calls of NextSample give them, two at a time in SSE2
  // lanes (the same bits).
  void NextSamples(double* values, int count);
};
