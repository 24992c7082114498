/*
 * Steps the inherited sine phase and shapes each sine into a square, singly or over a run.
 */
#include "engine/SquareOscillator.h"

#include <cmath>
#include "engine/Dsp/ExactMath.h"

namespace {
constexpr double kEdgeSteepness = 20.0;  // tanh(20 * sine): a square with rounded edges
}

double SquareOscillator::NextSample(int counter)
{
  return Dsp::Tanh(kEdgeSteepness * SineOscillator::NextSample(counter));
}

void SquareOscillator::NextSamples(double* values, int count)
{
  // Advances the phase and leaves plain sines in values, which the steps below shape in place.
  SineOscillator::NextSamples(values, count);
  const Dsp::Double2 steepness(kEdgeSteepness);
  int i = 0;
  for (; i + 2 <= count; i += 2)
    Dsp::Tanh(steepness * Dsp::Double2::Load(values + i)).Store(values + i);
  // With count 5 the pairs end at i = 4, where values[4] is still a plain sine.
  if (i < count) values[i] = Dsp::Tanh(kEdgeSteepness * values[i]);
}
