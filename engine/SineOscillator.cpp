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

void SineOscillator::NextSamples(double* values, int count)
{
  for (int i = 0; i < count; ++i)
  {
    if (mPhase > kTwoPi) mPhase = 0.0;
    values[i] = mPhase;
    mPhase = mPhase + mPhaseIncrement;
  }
  int i = 0;
  for (; i + 2 <= count; i += 2) Dsp::Sin(Dsp::Double2::Load(values + i)).Store(values + i);
  if (i < count) values[i] = Dsp::Sin(values[i]);
}
