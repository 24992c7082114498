#include "engine/SawOscillator.h"

#include <algorithm>
#include <cmath>

double SawOscillator::NextSample(int counter)
{
  // The period is recomputed from the rate (the same value as mPeriod while the sample rate is
  // unchanged); kept in double, where the rounded value is exact.
  const double period = std::round(mSampleRate * (1.0 / mFrequency));
  return (counter / period) * 2.0 - 1.0;
}

void SawOscillator::AdvanceSamples(double* values, int count)
{
  const double period = std::round(mSampleRate * (1.0 / mFrequency));  // as in NextSample
  int counter = mCounter;
  int i = 0;
  while (i < count)
  {
    // One step with its wrap (counter + 1 > period, written so that it cannot overflow) ...
    counter = counter >= mPeriod ? 0 : counter + 1;
    // ... then the counters up to the period, or to the run's end, in a row: at least this one.
    const long long upToPeriod = static_cast<long long>(mPeriod) - counter + 1;
    const int n = static_cast<int>(std::max(1LL, std::min<long long>(count - i, upToPeriod)));
    for (int k = 0; k < n; ++k) values[i + k] = ((counter + k) / period) * 2.0 - 1.0;
    counter += n - 1;
    i += n;
  }
  mCounter = counter;
}
