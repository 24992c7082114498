#include "engine/SineOscillator.h"

#include <cmath>
#include "engine/Dsp/ExactMath.h"

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2.0 * kPi;

// Every phase a run uses lies in [0, 2 pi] when the first one does not lie below 0 (one past
// 2 pi, +inf included, restarts at 0) and the step is neither negative nor NaN (an infinite step
// only ever leads to restarts at 0). The runs below then need no check for a phase out of that
// range; any other run takes the general road, one value after the other.
bool PhasesStayInCycle(double phase, double increment) { return phase >= 0.0 && increment >= 0.0; }

// The next two phases of the sequence, as NextSample takes them: a phase past 2 pi restarts at
// 0, then the phase steps. The restart is a branch, so the chain from one phase to the next is
// the one addition.
inline Dsp::Double2 NextPhasePair(double& phase, double increment)
{
  if (phase > kTwoPi) phase = 0.0;
  const double first = phase;
  phase = phase + increment;
  if (phase > kTwoPi) phase = 0.0;
  const double second = phase;
  phase = phase + increment;
  return Dsp::Double2(first, second);
}

// A stand-in with the sign of the sine of a phase in [0, 2 pi]: sin is +-0 at 0 (the phase's own
// zero), positive up to the double nearest pi (which lies below pi), negative beyond.
template <class V>
inline V SignOfSine(V phase)
{
  return Dsp::Select(phase == 0.0, phase, Dsp::Select(phase <= kPi, V(1.0), V(-1.0)));
}

// count sines of the phase sequence from phase, for phases that stay in [0, 2 pi]; returns the
// phase after the run. Such phases are never huge: the sine without that check, two pairs per
// step side by side, their phases straight from the sequence, without a trip through memory.
// Flattened: with the sine's parts as calls, every pair would pass its reduced argument through
// memory and rebuild the kernels' constants.
[[gnu::flatten]] double SinesInCycle(double phase, double increment, double* values, int count)
{
  int i = 0;
  for (; i + 4 <= count; i += 4)
  {
    const Dsp::Double2 first = NextPhasePair(phase, increment);
    const Dsp::Double2 second = NextPhasePair(phase, increment);
    Dsp::Double2 sinFirst;
    Dsp::Double2 sinSecond;
    Dsp::SinOfModerate(first, second, sinFirst, sinSecond);
    sinFirst.Store(values + i);
    sinSecond.Store(values + i + 2);
  }
  for (; i < count; ++i)
  {
    if (phase > kTwoPi) phase = 0.0;
    values[i] = Dsp::SinOfModerate(phase);
    phase = phase + increment;
  }
  return phase;
}
}  // namespace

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
  double phase = mPhase;
  const double increment = mPhaseIncrement;
  if (PhasesStayInCycle(phase, increment))
  {
    // Two stand-ins at a time, without a branch on the phase's range.
    int i = 0;
    for (; i + 2 <= count; i += 2) SignOfSine(NextPhasePair(phase, increment)).Store(values + i);
    if (i < count)
    {
      if (phase > kTwoPi) phase = 0.0;
      values[i] = SignOfSine(phase);
      phase = phase + increment;
    }
    mPhase = phase;
    return;
  }
  for (int i = 0; i < count; ++i)
  {
    if (phase > kTwoPi) phase = 0.0;
    // Outside [0, 2 pi] (below 0 or NaN) the stand-in is the value itself.
    const bool inCycle = phase >= 0.0 && phase <= kTwoPi;
    values[i] = inCycle ? SignOfSine(phase) : Dsp::Sin(phase);
    phase = phase + increment;
  }
  mPhase = phase;
}

void SineOscillator::NextSamples(double* values, int count)
{
  double phase = mPhase;  // in a local, as in NextSigns
  const double increment = mPhaseIncrement;
  if (PhasesStayInCycle(phase, increment))
  {
    mPhase = SinesInCycle(phase, increment, values, count);
    return;
  }
  // The general road: the phases one after the other, then their sines two at a time.
  for (int i = 0; i < count; ++i)
  {
    if (phase > kTwoPi) phase = 0.0;
    values[i] = phase;
    phase = phase + increment;
  }
  mPhase = phase;
  int i = 0;
  for (; i + 2 <= count; i += 2) Dsp::Sin(Dsp::Double2::Load(values + i)).Store(values + i);
  if (i < count) values[i] = Dsp::Sin(values[i]);
}
