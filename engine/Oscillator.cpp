#include "engine/Oscillator.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {
constexpr double kTwoPi = 2.0 * 3.141592653589793;
constexpr double kSecondsPerMinute = 60.0;
}  // namespace

bool Oscillator::PeriodFor(double frequency, int& period) const
{
  // std::round rounds half away from zero, as the counter period is defined.
  const double samples = std::round((1.0 / frequency) * mSampleRate);
  // The owner adds 1 to the counter before comparing it with the period: keep one below INT_MAX.
  if (!(samples >= 1.0 && samples < static_cast<double>(INT_MAX))) return false;
  period = static_cast<int>(samples);
  return true;
}

void Oscillator::AdvanceCounterBy(int count)
{
  if (count <= 0) return;
  // In 64 bits: counter and period are any ints here.
  const long long counter = mCounter;
  const long long period = mPeriod;
  // The counter climbs to the period and the step after it gives 0; a counter already at or past
  // the period gives 0 on the first step.
  const long long firstWrap = std::max(1LL, period - counter + 1);
  if (count < firstWrap)
  {
    mCounter = static_cast<int>(counter + count);  // at most the period
    return;
  }
  // From 0 on it runs through 0 .. period (a period below 1 keeps it at 0).
  const long long cycle = std::max(period, 0LL) + 1;
  mCounter = static_cast<int>((count - firstWrap) % cycle);
}

void Oscillator::SetFrequency(double f) { TrySetFrequency(f); }

void Oscillator::SetSyncDivision(double beats) { TrySetSyncDivision(beats); }

bool Oscillator::TrySetFrequency(double f)
{
  const double whole = std::trunc(f);
  int period = 0;
  if (!(whole >= 1.0) || !std::isfinite(whole) || !PeriodFor(whole, period))
    return false;  // below 1 Hz: no finite period, keep the previous rate
  mFrequency = whole;
  mPeriod = period;
  mBeatsPerCycle = mTempo / kSecondsPerMinute / mFrequency;
  mPhaseIncrement = kTwoPi / ((1.0 / mFrequency) * mSampleRate);
  mSynced = false;
  return true;
}

bool Oscillator::SyncedRateFor(double beats, double tempo, double& frequency, int& period) const
{
  frequency = 1.0 / ((kSecondsPerMinute / tempo) * beats);
  return frequency > 0.0 && std::isfinite(frequency) && PeriodFor(frequency, period);
}

bool Oscillator::HasUsableSyncedPeriod(double beats, double tempo) const
{
  double frequency = 0.0;
  int period = 0;
  return SyncedRateFor(beats, tempo, frequency, period);
}

bool Oscillator::TrySetSyncedRate(double beats)
{
  double frequency = 0.0;
  int period = 0;
  if (!SyncedRateFor(beats, mTempo, frequency, period)) return false;
  mBeatsPerCycle = beats;
  mFrequency = frequency;
  mPeriod = period;
  mPhaseIncrement = kTwoPi / ((1.0 / mFrequency) * mSampleRate);
  mSynced = true;
  return true;
}

bool Oscillator::TrySetSyncDivision(double beats)
{
  if (!TrySetSyncedRate(beats)) return false;
  SyncToSongPosition();
  return true;
}

void Oscillator::SetTempo(double t) { TrySetTempo(t); }

bool Oscillator::TrySetTempo(double t)
{
  if (t == mTempo) return false;
  mTempo = t;
  if (!mSynced)
  {
    // A free rate is whole hertz already and stays (its period taken at the current sample rate;
    // a frequency that truncates to 0 Hz, never a set free rate, keeps frequency and period); a
    // cycle now spans another number of beats.
    const double whole = std::trunc(mFrequency);
    int period = 0;
    if (whole >= 1.0 && PeriodFor(whole, period))
    {
      mFrequency = whole;
      mPeriod = period;
    }
    mBeatsPerCycle = mTempo / kSecondsPerMinute / mFrequency;
    return false;
  }
  // The division at the new tempo, exactly as choosing it now would set it; the counter keeps
  // its place in the cycle (the phase is an angle and keeps it as it is).
  const int previousPeriod = mPeriod;
  if (!TrySetSyncedRate(mBeatsPerCycle)) return false;
  if (previousPeriod > 0 && mCounter > 0)
  {
    const double scaled = std::round(static_cast<double>(mCounter) * mPeriod / previousPeriod);
    mCounter = static_cast<int>(std::min(scaled, static_cast<double>(mPeriod)));
  }
  return true;
}

void Oscillator::SyncToSongPosition()
{
  const double cycles = mSongPosition / mBeatsPerCycle;
  if (!std::isfinite(cycles))
  {
    mCounter = 0;  // no usable position: start of the cycle
    return;
  }
  // floor, not truncation: a negative position (pre-roll) still gives a fraction in [0, 1).
  const double fraction = cycles - std::floor(cycles);
  mCounter = static_cast<int>(std::round(fraction * mPeriod));
}

void Oscillator::Restart()
{
  const Oscillator fresh;
  mCounter = fresh.mCounter;
  mWasStopped = fresh.mWasStopped;
  mSongPosition = fresh.mSongPosition;
  mPhase = fresh.mPhase;
}

void Oscillator::SetTransportStopped(bool stopped)
{
  if (stopped && !mWasStopped)
  {
    mCounter = 0;
  }
  else if (!stopped && mWasStopped)
  {
    SyncToSongPosition();
    mPhase = mCounter * mPhaseIncrement;
  }
  mWasStopped = stopped;
}
