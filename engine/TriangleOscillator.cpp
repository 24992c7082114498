#include "engine/TriangleOscillator.h"

#include <cmath>
#include "engine/Dsp/ExactMath.h"

namespace {
constexpr double kSlewLevel = 0.01;  // the slew covers 40 dB in one LFO period
}

double TriangleOscillator::NextSample(int counter)
{
  const double square = SquareOscillator::NextSample(counter);
  const double c = square > mSlewValue ? mRise : mFall;
  mSlewValue = (1.0 - c) * square + mSlewValue * c;
  return mSlewValue;
}

void TriangleOscillator::NextSamples(double* values, int count)
{
  SquareOscillator::NextSamples(values, count);
  double slew = mSlewValue;
  for (int i = 0; i < count; ++i)
  {
    const double c = values[i] > slew ? mRise : mFall;
    slew = (1.0 - c) * values[i] + slew * c;
    values[i] = slew;
  }
  mSlewValue = slew;
}

void TriangleOscillator::SetSlewFor(double frequency)
{
  // One LFO period in samples at the slew rate (period in ms, times samples per ms).
  const double periodSamples = (1.0 / frequency) * 1000.0 * mSlewRate * 0.001;
  const double coefficient = Dsp::Pow(kSlewLevel, 1.0 / periodSamples);
  mRise = coefficient;
  mFall = coefficient;
}

void TriangleOscillator::Restart()
{
  Oscillator::Restart();
  mSlewValue = 0.0;
}

void TriangleOscillator::SetFrequency(double f)
{
  if (TrySetFrequency(f)) SetSlewFor(f);  // one period of the untruncated f
}

void TriangleOscillator::SetSyncDivision(double beats)
{
  if (TrySetSyncDivision(beats)) SetSlewFor(mFrequency);  // one period of the synced frequency
}

void TriangleOscillator::SetTempo(double t)
{
  if (TrySetTempo(t)) SetSlewFor(mFrequency);
}
