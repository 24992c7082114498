#include "engine/SineOscillator.h"

#include <cmath>
#include "engine/Dsp/ExactMath.h"

namespace {
constexpr double kTwoPi = 2.0 * 3.141592653589793;
}

double SineOscillator::NextSample(int /*counter*/)
{
  if (mPhase > kTwoPi) mPhase = 0.0;  // restart at 0, not reduced by 2*pi
  const double value = Dsp::Sin(mPhase);
  mPhase = mPhase + mPhaseIncrement;
  return value;
}
