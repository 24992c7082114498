#pragma once

#include <cstdint>

#include "engine/Dsp/Cascade.h"
#include "engine/Dsp/CascadeFilter.h"

namespace Dsp {

// One biquad stage run over interleaved stereo frames (left, right) in place, apart from any
// filter object: the caller hands in the stage record and two history records. History and
// arithmetic are double; single-precision samples are widened when read and rounded when
// stored. The stage and both history records are read once and written back once per call;
// a zero count changes nothing. A null pointer or a negative extraStride is refused (nothing
// happens).

// [audio thread] Direct Form I with the design set of `stage`:
//   y = ((a1 y1 + b1 x1) + b0 x) + (a2 y2 + b2 x2), then y + 1e-25 (a denormal guard),
// state[0] the left channel's record (x1, x2, y1, y2), state[1] the right one's. After each
// pair the pointer skips extraStride further samples.
void ProcessStageStereoDirectForm1(std::uint64_t count, double* frames, const Cascade::Stage& stage,
                                   CascadeFilter::StageState* state, int extraStride);
void ProcessStageStereoDirectForm1(std::uint64_t count, float* frames, const Cascade::Stage& stage,
                                   CascadeFilter::StageState* state, int extraStride);

// [audio thread] The two-channel Direct Form II step of CascadeFilter::ProcessDirectForm2 for
// one stage and single-precision pairs (no stride): the current set of `stage` moves linearly
// to its design set over the `count` frames (CoefficientRamp), with the same operations in the
// same order, so the output equals that loop's rounded to single precision. Note the history
// order: the right channel uses state[0] (w1, w2) and the left channel state[1].
void ProcessStageStereoDirectForm2(std::uint64_t count, float* frames, Cascade::Stage& stage,
                                   CascadeFilter::StageState* state);

}  // namespace Dsp
