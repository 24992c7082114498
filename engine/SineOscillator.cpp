#include "engine/SineOscillator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include "engine/Dsp/ExactMath.h"

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2.0 * kPi;

// Every phase a run uses lies in [0, 2 pi] when the first one does not lie below 0 (one past
// 2 pi, +inf included, restarts at 0) and the step is neither negative nor NaN (an infinite step
// only ever leads to restarts at 0). The runs below then need no check for a phase out of that
// range; any other run takes the general road, one value after the other.
bool PhasesStayInCycle(double phase, double increment) { return phase >= 0.0 && increment >= 0.0; }

// Phases from here on have a normal grid unit (see StepsInClosedForm); below, the plain steps.
constexpr double kSmallestClosedFormPhase = 0x1p-900;
constexpr std::uint64_t kExponentBits = 0x7ff0000000000000ull;
constexpr double kTwo52 = 0x1p52;

// How many steps of the phase sequence from phase (at most 2 pi) follow a closed form, phase +
// j * step for j = 0, 1, ... without a restart, and that step; 0 where it does not apply.
//
// Within one binade [2^e, 2^(e+1)) every phase lies on the grid of u = 2^(e-52), and each sum
// phase + increment rounds to phase + step, step being the increment rounded to that grid:
// the rounding of the sum is the rounding of the increment, unless the increment lies exactly
// halfway between two grid points (then it depends on the phase's last bit: no closed form).
// This holds while phase + step stays at most 2^(e+1) (a sum rounding up to 2^(e+1) gives it as
// well). The phases used must also stay at most 2 pi, past which the next step restarts at 0.
// In units of u: the phase is an integer P in [2^52, 2^53), the step an integer M, the binade's
// end 2^53.
int StepsInClosedForm(double phase, double increment, int maxSteps, double& step)
{
  if (!(phase >= kSmallestClosedFormPhase)) return 0;  // 0 (just restarted) or tiny
  const double binade = Dsp::AsDouble(Dsp::AsBits(phase) & kExponentBits);  // 2^e
  if (!(increment < binade)) return 0;  // leaves the binade at once (or infinite)
  const double unit = binade * 0x1p-52;
  const double q = increment / unit;       // exact, below 2^52
  const double m = (q + kTwo52) - kTwo52;  // q rounded to an integer, ties to even
  if (std::fabs(q - m) == 0.5) return 0;   // exact; a tie
  step = m * unit;                         // exact
  if (m == 0.0) return maxSteps;           // every sum rounds back to the phase
  const long long p = static_cast<long long>(phase / unit);
  const long long stepUnits = static_cast<long long>(m);
  // 2 pi lies on the grid (it is no smaller than the phase); beyond the binade it does not bind.
  const double twoPiUnits = std::min(kTwoPi / unit, 0x1p62);
  const long long used = (static_cast<long long>(twoPiUnits) - p) / stepUnits + 1;
  const long long inBinade = ((1LL << 53) - p) / stepUnits;
  return static_cast<int>(std::min({used, inBinade, static_cast<long long>(maxSteps)}));
}

// Walks count phases of the sequence from phase, exactly as NextSample steps them, for phases
// that stay in [0, 2 pi]; returns the phase after them. Each stretch in closed form goes to
// stretch(i, n, phase, step) at once (phases phase + j * step for j < n, exact: j * step is a
// multiple of the grid unit no larger than 2^53 units, and so is the sum), with no chain from
// one phase to the next; every other phase to single(i, phase), one after the other.
template <class Stretch, class Single>
double WalkPhasesInCycle(double phase, double increment, int count, Stretch stretch, Single single)
{
  int i = 0;
  while (i < count)
  {
    if (phase > kTwoPi) phase = 0.0;
    double step = 0.0;
    const int n = StepsInClosedForm(phase, increment, count - i, step);
    if (n == 0)
    {
      single(i++, phase);
      phase = phase + increment;
      continue;
    }
    stretch(i, n, phase, step);
    phase = phase + n * step;
    i += n;
  }
  return phase;
}

// A stand-in with the sign of the sine of a phase in [0, 2 pi]: sin is +-0 at 0 (the phase's own
// zero), positive up to the double nearest pi (which lies below pi), negative beyond.
template <class V>
inline V SignOfSine(V phase)
{
  return Dsp::Select(phase == 0.0, phase, Dsp::Select(phase <= kPi, V(1.0), V(-1.0)));
}

// count sines of the phase sequence from phase, for phases that stay in [0, 2 pi]; returns the
// phase after the run. Such phases are never huge: the sine without that check, two pairs at a
// time side by side. Flattened: with the sine's parts as calls, every pair would pass its reduced
// argument through memory and rebuild the kernels' constants.
[[gnu::flatten]] double SinesInCycle(double phase, double increment, double* values, int count)
{
  phase = WalkPhasesInCycle(
      phase, increment, count,
      [values](int i, int n, double first, double step) {
        const Dsp::Double2 base(first);
        const Dsp::Double2 steps(step);
        Dsp::Double2 j(0.0, 1.0);
        int k = 0;
        for (; k + 2 <= n; k += 2, j = j + 2.0) (base + j * steps).Store(values + i + k);
        if (k < n) values[i + k] = first + k * step;
      },
      [values](int i, double single) { values[i] = single; });
  int i = 0;
  for (; i + 4 <= count; i += 4)
    Dsp::SinOfModerate(Dsp::Double2x2::Load(values + i)).Store(values + i);
  if (i + 2 <= count)
  {
    Dsp::SinOfModerate(Dsp::Double2::Load(values + i)).Store(values + i);
    i += 2;
  }
  for (; i < count; ++i) values[i] = Dsp::SinOfModerate(values[i]);
  return phase;
}
}  // namespace

void SineOscillator::SkipSamples(double* values, int count)
{
  const double increment = mPhaseIncrement;
  if (!PhasesStayInCycle(mPhase, increment))
  {
    NextSigns(values, count);
    return;
  }
  mPhase = WalkPhasesInCycle(
      mPhase, increment, count, [](int, int, double, double) {}, [](int, double) {});
  std::fill(values, values + count, 0.0);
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
  double phase = mPhase;
  const double increment = mPhaseIncrement;
  if (PhasesStayInCycle(phase, increment))
  {
    // A stretch's phases rise, all above 0: +1 up to the last one at most pi, -1 beyond. That
    // count comes from the quotient, checked against the exact phases of the stretch.
    mPhase = WalkPhasesInCycle(
        phase, increment, count,
        [values](int i, int n, double first, double step) {
          int positive = first <= kPi ? n : 0;
          if (step > 0.0 && first <= kPi)
          {
            const double estimate = (kPi - first) / step + 1.0;
            positive = estimate < n ? static_cast<int>(estimate) : n;
            while (positive > 0 && first + (positive - 1) * step > kPi) --positive;
            while (positive < n && first + positive * step <= kPi) ++positive;
          }
          std::fill(values + i, values + i + positive, 1.0);
          std::fill(values + i + positive, values + i + n, -1.0);
        },
        [values](int i, double single) { values[i] = SignOfSine(single); });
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
