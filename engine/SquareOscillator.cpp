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
