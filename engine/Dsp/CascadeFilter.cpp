#include "engine/Dsp/CascadeFilter.h"

#include <algorithm>
#include <cstddef>

namespace Dsp {

namespace {

// One generic Direct Form II step (x1, x2 hold w1, w2).
inline double DirectForm2Step(const Cascade::Coefficients& c, CascadeFilter::StageState& s,
                              double x)
{
  const double w = ((x + c.a1 * s.x1) + c.a2 * s.x2) + kDirectForm2RecursionOffset;
  const double y = (c.b0 * w + c.b1 * s.x1) + c.b2 * s.x2;
  s.x2 = s.x1;
  s.x1 = w;
  return y;
}

// Samples from one frame to the next.
std::size_t FrameStride(int channels, int extraStride)
{
  return static_cast<std::size_t>(channels) + static_cast<std::size_t>(extraStride);
}

// The generic loop of both forms: frame by frame, each channel through the design sets of
// stages 0 .. stages - 1 in turn, with the history records of that channel. The history and
// the arithmetic are double for either sample type: a sample is widened when read and rounded
// to its type when stored.
using StageStep = double (*)(const Cascade::Coefficients&, CascadeFilter::StageState&, double);
template <StageStep Step, class Sample>
void ProcessGeneric(CascadeFilter& filter, int stages, std::uint64_t frames, Sample* samples,
                    std::size_t stride)
{
  const int channels = filter.mNumChannels;
  Sample* frame = samples;
  for (std::uint64_t i = 0; i < frames; ++i, frame += stride)
  {
    for (int ch = 0; ch < channels; ++ch)
    {
      CascadeFilter::StageState* state =
          filter.mState + static_cast<std::size_t>(ch) * filter.mMaxStages;
      double x = static_cast<double>(frame[ch]);
      for (int k = 0; k < stages; ++k)
      {
        x = Step(filter.mStages[k].design, state[k], x);
      }
      frame[ch] = static_cast<Sample>(x);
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
  const std::size_t stride = FrameStride(channels, extraStride);
  const bool twoChannels = kHasTwoChannelForms && channels == 2 && gCpuHasSse3;

  // Both forms settle the histories at the same frames, so they stay bit-identical.
  for (std::uint64_t start = 0; start < frames; start += kSettleFrames)
  {
    const std::uint64_t count = std::min<std::uint64_t>(kSettleFrames, frames - start);
    double* piece = samples + start * stride;
    if (twoChannels)
    {
      // Stage by stage over the piece, the two channels of each frame in turn.
      for (int k = 0; k < stages; ++k)
      {
        const Coefficients& c = mStages[k].design;
        StageState& left = mState[k];
        StageState& right = mState[mMaxStages + k];
        double* frame = piece;
        for (std::uint64_t i = 0; i < count; ++i, frame += stride)
        {
          frame[0] = DirectForm1Step(c, left, frame[0]);
          frame[1] = DirectForm1Step(c, right, frame[1]);
        }
      }
    }
    else
    {
      ProcessGeneric<DirectForm1Step>(*this, stages, count, piece, stride);
    }
    Settle();
  }
}

void CascadeFilter::ProcessDirectForm2(std::uint64_t frames, double* samples, int extraStride)
{
  const int stages = RunnableStages();
  if (frames == 0 || stages == 0 || samples == nullptr || extraStride < 0)
  {
    return;
  }
  const int channels = mNumChannels;
  const std::size_t stride = FrameStride(channels, extraStride);

  if (kHasTwoChannelForms && channels == 2 && gCpuHasSse3)
  {
    // Moves each stage's current set linearly towards its design set, one step before
    // each frame, so that after `frames` steps it arrives (up to rounding; a residue is
    // worked off in the next block).
    const double r = 1.0 / static_cast<double>(frames);
    for (int k = 0; k < stages; ++k)
    {
      Stage& stage = mStages[k];
      Coefficients current = stage.current;
      const CoefficientRamp ramp(stage.design, current, r);
      StageState& left = mState[k];
      StageState& right = mState[mMaxStages + k];
      double* frame = samples;
      for (std::uint64_t i = 0; i < frames; ++i, frame += stride)
      {
        ramp.Advance(current);
        frame[0] = DirectForm2RampStep(current, left, frame[0]);
        frame[1] = DirectForm2RampStep(current, right, frame[1]);
      }
      stage.current = current;
    }
    return;
  }

  ProcessGeneric<DirectForm2Step>(*this, stages, frames, samples, stride);
}

void CascadeFilter::ProcessDirectForm1(std::uint64_t frames, float* samples, int extraStride)
{
  const int stages = RunnableStages();
  if (frames == 0 || stages == 0 || samples == nullptr || extraStride < 0)
  {
    return;
  }
  const std::size_t stride = FrameStride(mNumChannels, extraStride);
  // Settled at the frames the double loop settles at.
  for (std::uint64_t start = 0; start < frames; start += kSettleFrames)
  {
    const std::uint64_t count = std::min<std::uint64_t>(kSettleFrames, frames - start);
    ProcessGeneric<DirectForm1Step>(*this, stages, count, samples + start * stride, stride);
    Settle();
  }
}

void CascadeFilter::ProcessDirectForm2(std::uint64_t frames, float* samples, int extraStride)
{
  const int stages = RunnableStages();
  if (frames == 0 || stages == 0 || samples == nullptr || extraStride < 0)
  {
    return;
  }
  ProcessGeneric<DirectForm2Step>(*this, stages, frames, samples,
                                  FrameStride(mNumChannels, extraStride));
}

void CascadeFilter::Reset()
{
  const int stages = RunnableStages();
  if (stages == 0)
  {
    return;
  }
  for (int ch = 0; ch < mNumChannels; ++ch)
  {
    StageState* state = mState + static_cast<std::size_t>(ch) * mMaxStages;
    for (int k = 0; k < stages; ++k)
    {
      state[k] = StageState{};
    }
  }
}

void CascadeFilter::Settle()
{
  const int stages = RunnableStages();
  if (stages == 0)
  {
    return;
  }
  for (int ch = 0; ch < mNumChannels; ++ch)
  {
    StageState* state = mState + static_cast<std::size_t>(ch) * mMaxStages;
    for (int k = 0; k < stages; ++k) SettleRecord(state[k]);
  }
}

}  // namespace Dsp
