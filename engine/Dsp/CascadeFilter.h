#pragma once

#include <cstdint>

#include "engine/Dsp/Cascade.h"
#include "engine/Dsp/CpuFeatures.h"
#include "engine/Dsp/SettledHistory.h"

namespace Dsp {

// Per-channel history and the two processing loops of a cascade. The most derived class
// provides the history storage (mNumChannels x mMaxStages records) inside the object and
// points mState at it.
//
// History layout: the record of channel c and stage k is mState[c * mMaxStages + k].
// Owners that need to clear a history may zero all mNumChannels * mMaxStages records.
class CascadeFilter : public virtual Cascade
{
public:
  // Direct Form I: x1, x2 last two inputs, y1, y2 last two outputs of the stage.
  // Direct Form II uses x1 and x2 as w1 and w2 (the last two intermediate values).
  struct StageState
  {
    double x1;
    double x2;
    double y1;
    double y2;
  };

  // [audio thread] Direct Form I over `frames` interleaved frames in place. Frame i starts
  // at samples + i * (mNumChannels + extraStride). The two-channel form (mNumChannels 2,
  // gCpuHasSse3 set) runs stage by stage over the block and gives bit-identical output.
  // A negative extraStride is refused (nothing happens). The block goes in pieces of
  // kSettleFrames frames, each followed by Settle: the loop adds no offset, so this is what
  // keeps a decaying history out of the subnormal numbers.
  void ProcessDirectForm1(std::uint64_t frames, double* samples, int extraStride);

  // [audio thread] Direct Form II over `frames` interleaved frames in place, same layout.
  // Generic form: design set, offset 1e-25 in the recursion. Two-channel form (mNumChannels
  // 2, gCpuHasSse3 set): moves each stage's current set linearly to its design set over the
  // block while the current a1 differs from the design a1, and adds 1e-18 to each stage
  // input besides the 1e-25. Both offsets keep the recursion off denormals.
  void ProcessDirectForm2(std::uint64_t frames, double* samples, int extraStride);

  // [audio thread] Both loops over single-precision samples, same layout: always the generic
  // form, with double history and arithmetic; each sample is widened on input and rounded to
  // single precision when stored, so a block gives the generic double loop's output on the
  // widened samples, rounded sample by sample.
  void ProcessDirectForm1(std::uint64_t frames, float* samples, int extraStride);
  void ProcessDirectForm2(std::uint64_t frames, float* samples, int extraStride);

  // [audio thread] Zeroes the history records in use: for each of the mNumChannels channels
  // the records of its mStageCount stages, at the channel stride of mMaxStages records.
  // Nothing when the history storage does not cover them.
  void Reset();

  // [audio thread] SettleRecord on every history record in use (the records Reset zeroes).
  void Settle();

  // [set-up, not processing] Every history record and every stage's current set back to 0, as
  // constructed: the next block sounds as the filter's first. The design sets stay.
  void ClearHistory();

  int mNumChannels = 0;          // channels per frame (2 in every filter here)
  StageState* mState = nullptr;  // mNumChannels * mMaxStages records, in the object

protected:
  CascadeFilter() = default;
  ~CascadeFilter() = default;

  // Records behind mState; set by the class that provides the storage. The loops refuse to
  // run when mNumChannels * mMaxStages exceeds it.
  int mStateCapacity = 0;

private:
  // Stages the loops may run, or 0 when the history cannot hold them.
  int RunnableStages() const;
};

// [audio thread] One Direct Form I step of a stage, y = b1 x1 + b0 x + b2 x2 + a1 y1 + a2 y2
// summed in this order, then the history shifted: for one channel (doubles) or for a stereo pair
// in SSE2 lanes (StereoStage.h). Both loop forms of ProcessDirectForm1 and the engine's own
// stereo loops use it, so they agree bit for bit (in code built without contraction, as the
// engine is).
template <class Coefficients, class State, class Value>
inline Value DirectForm1StepOf(const Coefficients& c, State& s, Value x)
{
  const Value y = c.b1 * s.x1 + c.b0 * x + c.b2 * s.x2 + c.a1 * s.y1 + c.a2 * s.y2;
  s.x2 = s.x1;
  s.x1 = x;
  s.y2 = s.y1;
  s.y1 = y;
  return y;
}

inline double DirectForm1Step(const Cascade::Coefficients& c, CascadeFilter::StageState& s,
                              double x)
{
  return DirectForm1StepOf(c, s, x);
}

// [audio thread] The denormal guard of Direct Form I, which adds no offset (SettledHistory.h):
// a record whose four values have all decayed below kSettledHistory is cleared, each value to a
// zero of its sign (so a record of zeros keeps its bits); any other record is left as it is.
inline void SettleRecord(CascadeFilter::StageState& s)
{
  if (IsSettled(s.x1) && IsSettled(s.x2) && IsSettled(s.y1) && IsSettled(s.y2))
    s = {Settled(s.x1), Settled(s.x2), Settled(s.y1), Settled(s.y2)};
}

// Denormal guards of Direct Form II: added in the recursion, and to each stage input of the
// two-channel form. They hold its history at a small constant on silence, never near zero.
constexpr double kDirectForm2RecursionOffset = 1e-25;
constexpr double kDirectForm2InputOffset = 1e-18;

// [audio thread] One step of the two-channel Direct Form II (x1, x2 hold w1, w2):
// w = ((a2 w2 + a1 w1) + (x + 1e-18)) + 1e-25, y = (b2 w2 + b1 w1) + b0 w. The two-channel
// loop and the stereo one-stage loop use it, so they agree bit for bit.
inline double DirectForm2RampStep(const Cascade::Coefficients& c, CascadeFilter::StageState& s,
                                  double x)
{
  const double w =
      ((c.a2 * s.x2 + c.a1 * s.x1) + (x + kDirectForm2InputOffset)) + kDirectForm2RecursionOffset;
  const double y = (c.b2 * s.x2 + c.b1 * s.x1) + c.b0 * w;
  s.x2 = s.x1;
  s.x1 = w;
  return y;
}

// The linear coefficient ramp of the two-channel Direct Form II over one block: increments
// (design - current) x reciprocalFrames from the sets at the start of the block. Advance, called
// before each frame, moves the running current set by one increment while its a1 differs from
// the design a1 (a NaN on either side counts as different), so a design that keeps a1 exactly
// is not taken over.
class CoefficientRamp
{
public:
  CoefficientRamp(const Cascade::Coefficients& design, const Cascade::Coefficients& current,
                  double reciprocalFrames)
    : mDesign(design), mStep{(design.a1 - current.a1) * reciprocalFrames,
                             (design.a2 - current.a2) * reciprocalFrames,
                             (design.b0 - current.b0) * reciprocalFrames,
                             (design.b1 - current.b1) * reciprocalFrames,
                             (design.b2 - current.b2) * reciprocalFrames}
  {
  }

  void Advance(Cascade::Coefficients& current) const
  {
    if (!(current.a1 == mDesign.a1))
    {
      current.a1 = current.a1 + mStep.a1;
      current.a2 = current.a2 + mStep.a2;
      current.b0 = current.b0 + mStep.b0;
      current.b1 = current.b1 + mStep.b1;
      current.b2 = current.b2 + mStep.b2;
    }
  }

private:
  const Cascade::Coefficients& mDesign;
  Cascade::Coefficients mStep;
};

}  // namespace Dsp
