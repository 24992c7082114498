#include "engine/Tarnavelle.h"

#include <cmath>

namespace
{
constexpr double kMaxCutoffHz = 20000.0;
constexpr double kMinCutoffHz = 20.0;
constexpr double kMaxResonance = 1.0;
constexpr double kMinResonance = 0.0;
} // namespace

Tarnavelle::Tarnavelle() = default;

void Tarnavelle::SetSampleRate(int rate)
{
  AudioProcessor::mSampleRate = rate;
  DesignAntiAliasFilters();

  ResonantFilter::mSampleRate = rate * mOversampling;
  SetupFixedFilters();

  for (EnvelopeFollower* follower : {&mCutoffFollower, &mResonanceFollower})
  {
    follower->mValue = 0.0;
    follower->mSampleRate = rate;
    follower->mAttack = 0.0;
    follower->mRelease = 0.0;
  }

  for (Oscillator* oscillator : {static_cast<Oscillator*>(&mCutoffSine),
                                 static_cast<Oscillator*>(&mCutoffSquare),
                                 static_cast<Oscillator*>(&mCutoffSaw),
                                 static_cast<Oscillator*>(&mCutoffTriangle),
                                 static_cast<Oscillator*>(&mResonanceSine),
                                 static_cast<Oscillator*>(&mResonanceSquare),
                                 static_cast<Oscillator*>(&mResonanceSaw),
                                 static_cast<Oscillator*>(&mResonanceTriangle)})
    oscillator->mSampleRate = rate;
  for (TriangleOscillator* triangle : {&mCutoffTriangle, &mResonanceTriangle})
  {
    triangle->mSlewValue = 0.0;
    triangle->mSlewRate = rate;
    triangle->mRise = 0.0;
    triangle->mFall = 0.0;
  }

  mSampleRate = rate;
  mMaxCutoff = kMaxCutoffHz / rate;
  mMinCutoff = kMinCutoffHz / rate;
}

void Tarnavelle::ReapplySampleRate()
{
  SetSampleRate(AudioProcessor::mSampleRate);
}

void Tarnavelle::SetCutoffLfoFrequency(double hz)
{
  mCutoffSine.SetFrequency(hz);
  mCutoffSquare.SetFrequency(hz);
  mCutoffTriangle.SetFrequency(hz);
  mCutoffSaw.SetFrequency(hz);
}

void Tarnavelle::SetResonanceLfoFrequency(double hz)
{
  mResonanceSine.SetFrequency(hz);
  mResonanceSquare.SetFrequency(hz);
  mResonanceTriangle.SetFrequency(hz);
  mResonanceSaw.SetFrequency(hz);
}

void Tarnavelle::SetTransportStopped(bool stopped)
{
  mCutoffSine.SetTransportStopped(stopped);
  mCutoffSquare.SetTransportStopped(stopped);
  mCutoffTriangle.SetTransportStopped(stopped);
  mCutoffSaw.SetTransportStopped(stopped);
  mResonanceSine.SetTransportStopped(stopped);
  mResonanceSquare.SetTransportStopped(stopped);
  mResonanceTriangle.SetTransportStopped(stopped);
  mResonanceSaw.SetTransportStopped(stopped);
}

double Tarnavelle::NextLfoValue(int waveform, SineOscillator& sine, TriangleOscillator& triangle,
                                SquareOscillator& square, SawOscillator& saw)
{
  SineOscillator* oscillator = nullptr;
  switch (waveform)
  {
  case 0: oscillator = &sine; break;
  case 1: oscillator = &triangle; break;
  case 2: oscillator = &square; break;
  case 3: oscillator = &saw; break;
  default: return 0.0; // nothing advances
  }
  oscillator->mCounter = oscillator->mCounter + 1;
  if (oscillator->mCounter > oscillator->mPeriod)
    oscillator->mCounter = 0;
  return oscillator->NextSample(oscillator->mCounter);
}

void Tarnavelle::RecoverFromNonFinite(double* frame)
{
  ClearNonFiniteHistory();
  for (EnvelopeFollower* follower : {&mCutoffFollower, &mResonanceFollower})
    if (!std::isfinite(follower->mValue))
      follower->mValue = 0.0;
  if (!std::isfinite(frame[0]))
    frame[0] = 0.0;
  if (!std::isfinite(frame[1]))
    frame[1] = 0.0;
}

void Tarnavelle::ProcessInterleaved(double* samples, int frames)
{
  for (int i = 0; i < frames; ++i)
  {
    double frame[2] = {samples[2 * i], samples[2 * i + 1]};
    if (!(std::isfinite(frame[0]) && std::isfinite(frame[1])))
    {
      // A non-finite input sample is silence; it must not reach the histories.
      frame[0] = std::isfinite(frame[0]) ? frame[0] : 0.0;
      frame[1] = std::isfinite(frame[1]) ? frame[1] : 0.0;
    }

    const double level = std::fabs((frame[0] + frame[1]) * 0.5);
    for (EnvelopeFollower* follower : {&mCutoffFollower, &mResonanceFollower})
    {
      const double c = level > follower->mValue ? follower->mAttack : follower->mRelease;
      follower->mValue = (1.0 - c) * level + follower->mValue * c;
    }

    const double cutoffLfo =
        NextLfoValue(mCutoffWaveform, mCutoffSine, mCutoffTriangle, mCutoffSquare, mCutoffSaw);
    const double resonanceLfo = NextLfoValue(mResonanceWaveform, mResonanceSine,
                                             mResonanceTriangle, mResonanceSquare, mResonanceSaw);

    double cutoff = (mCutoffFollower.mValue * mCutoffEnvAmount + mBaseCutoff) +
                    cutoffLfo * mCutoffLfoAmount;
    if (cutoff > mMaxCutoff)
      cutoff = mMaxCutoff;
    if (cutoff < mMinCutoff)
      cutoff = mMinCutoff;
    mCutoff = cutoff;
    if (cutoff != mBaseCutoff) // true for NaN as well
      UpdateCoefficients();

    double resonance = (mResonanceFollower.mValue * mResonanceEnvAmount + mBaseResonance) +
                       resonanceLfo * mResonanceLfoAmount;
    if (resonance > kMaxResonance)
      resonance = kMaxResonance;
    if (resonance < kMinResonance)
      resonance = kMinResonance;
    mResonance = resonance;
    if (resonance != mBaseResonance)
      UpdateCoefficients();

    if (mMode == 0)
      ProcessRbj(frame, 1);
    else if (mMode == 1)
      ProcessButterworth(frame, 1);

    if (!(std::isfinite(frame[0]) && std::isfinite(frame[1])))
      RecoverFromNonFinite(frame);

    samples[2 * i] = frame[0];
    samples[2 * i + 1] = frame[1];
  }
}
