#pragma once

// Level follower of the engine: a one-pole smoother of |(L + R) / 2| with separate coefficients
// for rising (attack) and falling (release) input. A coefficient of 0 follows the input at once.
// [audio thread, under the plug-in lock]
struct EnvelopeFollower
{
  // Coefficient per sample for a time setting in percent (0 .. 100): the follower covers 40 dB
  // (99 % of a step) in 10 ms at 0 % up to 1010 ms at 100 %, at this follower's sample rate:
  // 0.01^(1 / ((percent / 100 * 1000 + 10) * rate * 0.001)).
  double TimeCoefficient(double percent) const;

  double mValue = 0.0;
  int mSampleRate = 44100;
  double mAttack = 0.0;
  double mRelease = 0.0;
};
