#include "ZorvikTarnavelle/ParamSmoother.h"

#include <cmath>

#include "IFx/Core/IFxParameter.h"
#include "engine/Dsp/ExactMath.h"

double ParamSmoother::BlockCoefficient(double sampleRate, int32_t blockFrames)
{
  if (blockFrames < 1 || !std::isfinite(sampleRate)) return 0.0;
  // Whole blocks per second; NaN gives 0 and huge values saturate (never undefined).
  const int32_t blocksPerSecond = TruncateToInt32(sampleRate / blockFrames);
  if (blocksPerSecond < 1) return 0.0;  // exp(-1 / 0) = exp(-inf) = 0
  return Dsp::Exp(-1.0 / (blocksPerSecond * kTimeConstantSeconds));
}

bool ParamSmoother::Step(double range)
{
  if (!Moves()) return false;
  const double next = (1.0 - coefficient) * target + coefficient * current;
  // Arrived: the step no longer moves (a rounding fixed point) or the rest is negligible. A
  // non-finite step (only from a non-finite current value) also restarts from the target.
  const bool stuck = next == current;
  const bool close = std::fabs(target - next) <= kArrivalFraction * std::fabs(range);
  current = stuck || close || !std::isfinite(next) ? target : next;
  return true;
}
