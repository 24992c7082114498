#include "engine/Dsp/CascadeFilter.h"

#include <cstddef>

namespace Dsp {

namespace {

// Denormal guards: added in the Direct Form II recursion, and to each stage input of its
// two-channel form.
constexpr double kRecursionOffset = 1e-25;
constexpr double kInputOffset = 1e-18;

// One generic Direct Form II step (x1, x2 hold w1, w2).
inline double DirectForm2Step(const Cascade::Coefficients& c, CascadeFilter::StageState& s,
                              double x)
{
  const double w = ((x + c.a1 * s.x1) + c.a2 * s.x2) + kRecursionOffset;
  const double y = (c.b0 * w + c.b1 * s.x1) + c.b2 * s.x2;
  s.x2 = s.x1;
  s.x1 = w;
  return y;
}

// One Direct Form II step of the two-channel form, with the input offset.
inline double DirectForm2RampStep(const Cascade::Coefficients& c, CascadeFilter::StageState& s,
                                  double x)
{
  const double w = ((c.a2 * s.x2 + c.a1 * s.x1) + (x + kInputOffset)) + kRecursionOffset;
  const double y = (c.b2 * s.x2 + c.b1 * s.x1) + c.b0 * w;
  s.x2 = s.x1;
  s.x1 = w;
  return y;
}

// The generic loop of both forms: frame by frame, each channel through the design sets of
// stages 0 .. stages - 1 in turn, with the history records of that channel.
using StageStep = double (*)(const Cascade::Coefficients&, CascadeFilter::StageState&, double);
template <StageStep Step>
void ProcessGeneric(CascadeFilter& filter, int stages, std::uint64_t frames, double* samples,
                    std::size_t stride)
{
  const int channels = filter.mNumChannels;
  double* frame = samples;
  for (std::uint64_t i = 0; i < frames; ++i, frame += stride)
  {
    for (int ch = 0; ch < channels; ++ch)
    {
      CascadeFilter::StageState* state =
          filter.mState + static_cast<std::size_t>(ch) * filter.mMaxStages;
      double x = frame[ch];
      for (int k = 0; k < stages; ++k)
      {
        x = Step(filter.mStages[k].design, state[k], x);
      }
      frame[ch] = x;
    }
  }
}

#if !defined(__APPLE__)
constexpr bool kHasTwoChannelForms = true;
#else
// The macOS build always takes the generic loops.
constexpr bool kHasTwoChannelForms = false;
#endif

}  // namespace

void CascadeFilter::ClearHistory()
{
  if (mState != nullptr)
    for (int i = 0; i < mStateCapacity; ++i) mState[i] = StageState{};
  if (mStages != nullptr)
    for (int i = 0; i < mMaxStages; ++i) mStages[i].current = Coefficients{};
}

int CascadeFilter::RunnableStages() const
{
  const int stages = UsableStageCount();
  if (stages == 0 || mNumChannels <= 0 || mState == nullptr || mStages == nullptr)
  {
    return 0;
  }
  // History records are addressed as channel * mMaxStages + stage: refuse to run when the
  // storage behind mState does not cover them.
  if (static_cast<long long>(mNumChannels) * mMaxStages > mStateCapacity)
  {
    return 0;
  }
  return stages;
}

void CascadeFilter::ProcessDirectForm1(std::uint64_t frames, double* samples, int extraStride)
{
  const int stages = RunnableStages();
  if (frames == 0 || stages == 0 || samples == nullptr || extraStride < 0)
  {
    return;
  }
  const int channels = mNumChannels;
  const std::size_t stride =
      static_cast<std::size_t>(channels) + static_cast<std::size_t>(extraStride);

  if (kHasTwoChannelForms && channels == 2 && gCpuHasSse3)
  {
    // Stage by stage over the whole block, the two channels of each frame in turn.
    for (int k = 0; k < stages; ++k)
    {
      const Coefficients& c = mStages[k].design;
      StageState& left = mState[k];
      StageState& right = mState[mMaxStages + k];
      double* frame = samples;
      for (std::uint64_t i = 0; i < frames; ++i, frame += stride)
      {
        frame[0] = DirectForm1Step(c, left, frame[0]);
        frame[1] = DirectForm1Step(c, right, frame[1]);
      }
    }
    return;
  }

  ProcessGeneric<DirectForm1Step>(*this, stages, frames, samples, stride);
}

void CascadeFilter::ProcessDirectForm2(std::uint64_t frames, double* samples, int extraStride)
{
  const int stages = RunnableStages();
  if (frames == 0 || stages == 0 || samples == nullptr || extraStride < 0)
  {
    return;
  }
  const int channels = mNumChannels;
  const std::size_t stride =
      static_cast<std::size_t>(channels) + static_cast<std::size_t>(extraStride);

  if (kHasTwoChannelForms && channels == 2 && gCpuHasSse3)
  {
    // Moves each stage's current set linearly towards its design set, one step before
    // each frame, so that after `frames` steps it arrives (up to rounding; a residue is
    // worked off in the next block). Only while a1 differs: a design that keeps a1
    // exactly is not taken over.
    const double r = 1.0 / static_cast<double>(frames);
    for (int k = 0; k < stages; ++k)
    {
      Stage& stage = mStages[k];
      const Coefficients& design = stage.design;
      Coefficients current = stage.current;
      const Coefficients step{(design.a1 - current.a1) * r, (design.a2 - current.a2) * r,
                              (design.b0 - current.b0) * r, (design.b1 - current.b1) * r,
                              (design.b2 - current.b2) * r};
      StageState& left = mState[k];
      StageState& right = mState[mMaxStages + k];
      double* frame = samples;
      for (std::uint64_t i = 0; i < frames; ++i, frame += stride)
      {
        if (!(current.a1 == design.a1))
        {  // a NaN on either side counts as different
          current.a1 = current.a1 + step.a1;
          current.a2 = current.a2 + step.a2;
          current.b0 = current.b0 + step.b0;
          current.b1 = current.b1 + step.b1;
          current.b2 = current.b2 + step.b2;
        }
        frame[0] = DirectForm2RampStep(current, left, frame[0]);
        frame[1] = DirectForm2RampStep(current, right, frame[1]);
      }
      stage.current = current;
    }
    return;
  }

  ProcessGeneric<DirectForm2Step>(*this, stages, frames, samples, stride);
}

}  // namespace Dsp
