#pragma once

#include <cstdint>

#include "engine/Dsp/Cascade.h"
#include "engine/Dsp/CpuFeatures.h"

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
  // A negative extraStride is refused (nothing happens).
  void ProcessDirectForm1(std::uint64_t frames, double* samples, int extraStride);

  // [audio thread] Direct Form II over `frames` interleaved frames in place, same layout.
  // Generic form: design set, offset 1e-25 in the recursion. Two-channel form (mNumChannels
  // 2, gCpuHasSse3 set): moves each stage's current set linearly to its design set over the
  // block while the current a1 differs from the design a1, and adds 1e-18 to each stage
  // input besides the 1e-25. Both offsets keep the recursion off denormals.
  void ProcessDirectForm2(std::uint64_t frames, double* samples, int extraStride);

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
// summed in this order, then the history shifted. Both loop forms of ProcessDirectForm1 and the
// engine's own stereo loops use it, so they agree bit for bit (in code built without
// contraction, as the engine is).
inline double DirectForm1Step(const Cascade::Coefficients& c, CascadeFilter::StageState& s,
                              double x)
{
  const double y = c.b1 * s.x1 + c.b0 * x + c.b2 * s.x2 + c.a1 * s.y1 + c.a2 * s.y2;
  s.x2 = s.x1;
  s.x1 = x;
  s.y2 = s.y1;
  s.y1 = y;
  return y;
}

}  // namespace Dsp
