#pragma once

#include <cstdint>

#include "engine/Dsp/Biquad.h"
#include "engine/Dsp/Design.h"
#include "engine/OnePoleFilter.h"

// The engine's filter core: one stereo frame at a time through one of four filter types and
// one or two passes of a second-order stage, cutoff in cycles per sample, resonance 0..1 turned
// into the stage Q. Behind the filter an optional tanh saturation with a very low-level hiss
// and a 10 Hz DC blocker.
//
// Mode 0 (the one the plug-in runs) uses the fast RBJ stages in Direct Form I. Mode 1 uses
// order-2 Butterworth designs in Direct Form II with resonance made by feeding the band-pass
// output back to the input. Any other mode leaves the samples unprocessed.
//
// The owner writes mType, mSlope, mSaturation, mHiss, mMode, mCutoff and mResonance directly and
// calls UpdateCoefficients after changing mCutoff, mResonance or mMode. Everything is held by
// value; nothing is allocated. [audio thread or parameter handling, under the plug-in lock]
class ResonantFilter
{
public:
  // Design frequencies are kept at or below this (cycles per sample): at sample rates below
  // 40 kHz the 20 kHz top of the cutoff range passes Nyquist, where the fast RBJ sine turns
  // negative and the stage becomes unstable. 0.49 keeps alpha clearly positive; every cutoff
  // in use at 44.1 kHz and above (20000/44100 = 0.4535) is below it and designed unchanged.
  static constexpr double kMaxDesignFrequency = 0.49;

  ResonantFilter();

  // Per-sample-rate set-up, after mSampleRate was set: DC blocker for 10 Hz, hiss generator,
  // saturation on, drive, feedback reset, every stage to pass-through (histories kept).
  void SetupFixedFilters();

  // Designs all stages of the current mode (both passes, every type) from mCutoff and
  // mResonance, so a change of type or slope takes effect at once.
  void UpdateCoefficients();

  // count interleaved stereo frames in place, mode 0 and mode 1. The engine calls the one its
  // mode selects with count 1.
  void ProcessRbj(double* frames, int count);
  void ProcessButterworth(double* frames, int count);

  // Recovery after a non-finite output: every history (stage records, DC blocker, feedback)
  // holding a non-finite value is cleared; finite histories are left alone.
  void ClearNonFiniteHistory();

  int mSampleRate = 44100;  // filter rate: host rate times the oversampling factor
  int mType = 0;            // FilterType; other values: no filter
  bool mSaturation = true;
  int mSlope = 0;           // FilterSlope: 0 one pass, otherwise two
  double mFeedback[2] = {0.0, 0.0};  // mode 1, left and right
  int mMode = 0;
  OnePoleFilter mDcBlocker;
  double mDrive = 1.0;
  double mDriveCompensation = 1.0;
  std::uint32_t mNoiseA = kNoiseSeedA;
  std::uint32_t mNoiseB = kNoiseSeedB;
  double mNoiseScale = kNoiseScale;
  bool mHiss = false;
  // [0] first pass, [1] second pass, each with its own history.
  Dsp::ButterHighPass<2, 2> mButterHighPass[2];
  Dsp::ButterLowPass<2, 2> mButterLowPass[2];
  Dsp::ButterBandPass<2, 2> mButterBandPass[2];
  Dsp::BiquadLowPass<2> mLowPass[2];
  Dsp::BiquadHighPass<2> mHighPass[2];
  Dsp::BiquadBandPass2<2> mBandPass[2];
  Dsp::BiquadBandStop<2> mBandStop[2];
  double mCutoff = 0.5;     // cycles per sample
  double mResonance = 0.0;  // 0..1

  static constexpr std::uint32_t kNoiseSeedA = 0x67452301u;
  static constexpr std::uint32_t kNoiseSeedB = 0xefcdab89u;
  static constexpr double kNoiseScale = 4.656612873077393e-10;  // 2^-31

private:
  // tanh saturation of count samples, each followed by the hiss when it is on.
  void Saturate(double* samples, int count);
  // DC blocker over count frames, left then right in each frame.
  void BlockDc(double* frames, int count);
  // The stage design frequency: mCutoff, kept below Nyquist.
  double DesignFrequency() const;
};
