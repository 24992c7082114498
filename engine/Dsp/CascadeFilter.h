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
class CascadeFilter : public virtual Cascade {
public:
    // Direct Form I: x1, x2 last two inputs, y1, y2 last two outputs of the stage.
    // Direct Form II uses x1 and x2 as w1 and w2 (the last two intermediate values).
    struct StageState {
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

}  // namespace Dsp
