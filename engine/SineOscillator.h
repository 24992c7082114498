#pragma once

#include "engine/Oscillator.h"

// Sine LFO. The phase restarts at exactly 0 once it has passed 2*pi (it is not reduced by 2*pi).
class SineOscillator : public Oscillator
{
public:
  // [audio thread] Next value in [-1, 1]; the counter argument is unused by the sine.
  virtual double NextSample(int counter);
  // [audio thread] count values, as count calls of NextSample give them: the phases one after
  // the other, then their sines two at a time in SSE2 lanes (the same bits).
  void NextSamples(double* values, int count);
  // [audio thread] count steps as NextSamples takes them, writing for each only a stand-in with
  // the sign of its value (+-1, or the phase itself at a phase of 0), for an owner that only
  // multiplies the values by a zero depth: the product is the same signed zero. The square's
  // values have the sine's signs.
  void NextSigns(double* values, int count);
  // [audio thread] count steps as NextSamples takes them, for an owner that does not read the
  // values: each is 0 while the phases stay in [0, 2 pi]; otherwise they are NextSigns' stand-ins
  // (an out-of-cycle phase gives its sine, which may be NaN).
  void SkipSamples(double* values, int count);

  // Declared after NextSample, which stays the first virtual slot; makes deleting a waveform
  // through a SineOscillator pointer safe.
  virtual ~SineOscillator() = default;
};
