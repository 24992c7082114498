#include "engine/Dsp/StereoStageLoops.h"

#include <cstddef>

namespace Dsp {

namespace {

// Added to every output of the stereo Direct Form I: keeps the recursion off denormals.
constexpr double kDenormalGuard = 1e-25;

// The Direct Form I step of the stereo loop, in its own order of summation.
inline double StereoDirectForm1Step(const Cascade::Coefficients& c, CascadeFilter::StageState& s,
                                    double x)
{
  // Floating-point addition is not associative: regrouping these terms would change the low bits
  // of the output.
  double y = ((c.a1 * s.y1 + c.b1 * s.x1) + c.b0 * x) + (c.a2 * s.y2 + c.b2 * s.x2);
  y = y + kDenormalGuard;
  // The older slot is filled first, otherwise x1 would be lost; y already includes the guard when
  // it enters the history.
  s.x2 = s.x1;
  s.x1 = x;
  s.y2 = s.y1;
  s.y1 = y;
  return y;
}

template <class Sample>
void StereoDirectForm1(std::uint64_t count, Sample* frames, const Cascade::Stage& stage,
                       CascadeFilter::StageState* state, int extraStride)
{
  if (count == 0 || frames == nullptr || state == nullptr || extraStride < 0)
  {
    return;
  }
  const Cascade::Coefficients c = stage.design;
  CascadeFilter::StageState left = state[0];
  CascadeFilter::StageState right = state[1];
  // An extraStride of 2 steps 4 samples, so in four-channel frames the last two stay untouched.
  // Negative values were refused above, before this unsigned conversion.
  const std::size_t stride = 2 + static_cast<std::size_t>(extraStride);
  Sample* frame = frames;
  for (std::uint64_t i = 0; i < count; ++i, frame += stride)
  {
    frame[0] = static_cast<Sample>(StereoDirectForm1Step(c, left, static_cast<double>(frame[0])));
    frame[1] = static_cast<Sample>(StereoDirectForm1Step(c, right, static_cast<double>(frame[1])));
  }
  state[0] = left;
  state[1] = right;
}

}  // namespace

void ProcessStageStereoDirectForm1(std::uint64_t count, double* frames, const Cascade::Stage& stage,
                                   CascadeFilter::StageState* state, int extraStride)
{
  StereoDirectForm1(count, frames, stage, state, extraStride);
}

void ProcessStageStereoDirectForm1(std::uint64_t count, float* frames, const Cascade::Stage& stage,
                                   CascadeFilter::StageState* state, int extraStride)
{
  StereoDirectForm1(count, frames, stage, state, extraStride);
}

void ProcessStageStereoDirectForm2(std::uint64_t count, float* frames, Cascade::Stage& stage,
                                   CascadeFilter::StageState* state)
{
  if (count == 0 || frames == nullptr || state == nullptr)
  {
    return;
  }
  Cascade::Coefficients current = stage.current;
  // The early return on a zero count also protects this division.
  const CoefficientRamp ramp(stage.design, current, 1.0 / static_cast<double>(count));
  CascadeFilter::StageState right = state[0];
  CascadeFilter::StageState left = state[1];
  float* frame = frames;
  for (std::uint64_t i = 0; i < count; ++i, frame += 2)
  {
    // Advancing once per frame, before either channel, gives both the same coefficients.
    ramp.Advance(current);
    frame[0] = static_cast<float>(DirectForm2RampStep(current, left, frame[0]));
    frame[1] = static_cast<float>(DirectForm2RampStep(current, right, frame[1]));
  }
  // The next call's ramp starts from the set reached here.
  stage.current = current;
  state[0] = right;
  state[1] = left;
}

}  // namespace Dsp
