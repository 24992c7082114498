#pragma once

#include <cmath>

namespace Dsp {

// The guard against subnormal numbers of the recursions that add no offset of their own (Direct
// Form I, the DC blocker's output, the envelope followers). On silent input such a history
// decays towards zero and, unguarded, ends in the subnormal numbers (below 2^-1022), where it
// stays for good in a limit cycle a few units of 2^-1074 wide, every operation on it taking the
// processor's slow path. So a history that has decayed below kSettledHistory is cleared, at
// least once every kSettleFrames frames (the places that do it say where).
//
// From that size a history of the engine cannot reach the subnormal numbers within
// kSettleFrames frames: the fastest decay among its stages (RBJ stages, q 0.707 at a quarter of
// the sample rate, pole radius 0.41) loses about 10^-49 over them, the followers and the DC
// blocker far less. (A stage whose poles lie near the origin passes through the subnormals to
// zero within a few frames instead of staying there.) The limit is about -3000 dB: no signal is
// changed by it, only the last traces of one that has died away.
constexpr double kSettledHistory = 0x1p-500;
constexpr int kSettleFrames = 128;

// [any thread] Whether a history value has decayed below kSettledHistory (NaN has not).
inline bool IsSettled(double value) { return std::fabs(value) < kSettledHistory; }

// [any thread] The value, or a zero of its sign once it has decayed below kSettledHistory (so a
// zero keeps its bits).
inline double Settled(double value) { return IsSettled(value) ? std::copysign(0.0, value) : value; }

}  // namespace Dsp
