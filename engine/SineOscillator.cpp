#include "engine/SineOscillator.h"

#include <cmath>
#include "engine/Dsp/ExactMath.h"

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2.0 * kPi;
}

double SineOscillator::NextSample(int /*counter*/)
{
  if (mPhase > kTwoPi) mPhase = 0.0;  // restart at 0, not reduced by 2*pi
  const double value = Dsp::Sin(mPhase);
  mPhase = mPhase + mPhaseIncrement;
  return value;
}

void SineOscillator::NextSigns(double* values, int count)
{
  // The phase steps in a local: through the member, each step would wait for the value store
  // before it (values may point anywhere, so the compiler reloads the member after it).
  double next = mPhase;
  for (int i = 0; i < count; ++i)
  {
    if (next > kTwoPi) next = 0.0;
    const double phase = next;
    // Phases in [0, 2 pi]: sin is +-0 at 0 (the phase's own zero), positive up to the double
    // nearest pi (which lies below pi), negative beyond. Anything else: the value itself.
    if (phase == 0.0)
      values[i] = phase;
    else if (phase > 0.0 && phase <= kPi)
      values[i] = 1.0;
    else if (phase > kPi && phase <= kTwoPi)
      values[i] = -1.0;
    else
      values[i] = Dsp::Sin(phase);
    next = next + mPhaseIncrement;
  }
  mPhase = next;
}

void SineOscillator::NextSamples(double* values, int count)
{
  double phase = mPhase;  // in a local, as in NextSigns
  for (int i = 0; i < count; ++i)
  {
    if (phase > kTwoPi) phase = 0.0;
    values[i] = phase;
    phase = phase + mPhaseIncrement;
  }
  mPhase = phase;
  int i = 0;
  for (; i + 2 <= count; i += 2) Dsp::Sin(Dsp::Double2::Load(values + i)).Store(values + i);
  if (i < count) values[i] = Dsp::Sin(values[i]);
}
