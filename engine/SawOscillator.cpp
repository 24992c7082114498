#include "engine/SawOscillator.h"

#include <cmath>

double SawOscillator::NextSample(int counter)
{
  // The period is recomputed from the rate (the same value as mPeriod while the sample rate is
  // unchanged); kept in double, where the rounded value is exact.
  const double period = std::round(mSampleRate * (1.0 / mFrequency));
  return (counter / period) * 2.0 - 1.0;
}
