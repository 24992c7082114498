#pragma once

#include "engine/SquareOscillator.h"

// Triangle-like LFO: the rounded square through a one-pole slew that covers 40 dB in one LFO
// period, giving rounded rising and falling ramps.
class TriangleOscillator : public SquareOscillator
{
public:
  // [audio thread]
  double NextSample(int counter) override;
  // [audio thread] count values, as count calls of NextSample give them: the squares two at a
  // time, then the slew one value after the other.
  void NextSamples(double* values, int count);

  // Free rate as Oscillator::SetFrequency, plus the slew for one period of the untruncated f.
  // A rate the base refuses leaves the slew as it was.
  void SetFrequency(double f);

  // Synced rate as Oscillator::SetSyncDivision, plus the slew for one period of the synced
  // frequency (without it a synced triangle would stay a square after every preparation).
  void SetSyncDivision(double beats);

  // Tempo as Oscillator::SetTempo; a synced rate that follows the new tempo also takes the slew
  // for one period of its new frequency (the slew it would get if chosen at that tempo).
  void SetTempo(double t);

  // Oscillator::Restart, and the slew starts from 0 again.
  void Restart();

  double mSlewValue = 0.0;
  int mSlewRate = 44100;  // sample rate the slew coefficients are computed for
  double mRise = 0.0;
  double mFall = 0.0;

private:
  // Rise and fall coefficients for a slew of 40 dB over one period of `frequency` (Hz).
  void SetSlewFor(double frequency);
};
