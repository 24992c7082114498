#include "engine/SquareOscillator.h"

#include <cmath>

namespace {
constexpr double kEdgeSteepness = 20.0;  // tanh(20 * sine): a square with rounded edges
}

double SquareOscillator::NextSample(int counter)
{
  return std::tanh(kEdgeSteepness * SineOscillator::NextSample(counter));
}
