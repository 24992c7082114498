#pragma once

#include <cstdint>

#include "engine/Dsp/Biquad.h"
#include "engine/Dsp/Design.h"
#include "engine/Dsp/StereoStage.h"
#include "engine/EngineChoices.h"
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
// value; nothing is allocated. [any thread, under the plug-in lock]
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
  // holding a value that is not finite or beyond kMaxHistory is cleared; the others are left
  // alone. A history out of range is as broken as an infinite one: the next sums of a stage
  // (five terms, coefficients up to 2) would overflow again, frame after frame.
  void ClearUnusableHistory();

  // The largest magnitude a history keeps through a recovery; far beyond any signal.
  static constexpr double kMaxHistory = 1e300;

  // [audio thread] The guard against subnormal histories (engine/Dsp/SettledHistory.h): the
  // stage records of both passes of kind mType and the DC blocker's outputs that have decayed
  // below Dsp::kSettledHistory are cleared. The owner calls it at least once every
  // Dsp::kSettleFrames frames. The other kinds' records do not run; the Butterworth stages'
  // Direct Form II and the DC blocker's inputs carry offsets that never decay.
  void SettleHistories();

  // Back to how a new filter sounds: every history (stage records and the Direct Form II moving
  // sets, DC blocker, feedback) cleared and the hiss generator at its seeds. Designs, settings
  // and coefficients stay. [set-up, not processing]
  void ClearHistory();

  int mSampleRate = 44100;     // filter rate: host rate times the oversampling factor
  int mType = kFilterLowPass;  // FilterType; other values: no filter
  bool mSaturation = true;
  int mSlope = kSlope12dB;           // FilterSlope: 12 dB one pass, otherwise two
  double mFeedback[2] = {0.0, 0.0};  // mode 1, left and right
  int mMode = kModeRbj;              // FilterMode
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

protected:
  // The engine's per-frame road. In mode 0 a redesign only records (cutoff, q) and marks the
  // eight stages stale; ProcessRbjFrame designs just the stages it runs (the second pass copies
  // the first pass's set, which is what designing it gives), and CommitCoefficients designs the
  // rest, so that when the engine returns every stage holds exactly what UpdateCoefficients
  // would have written. Other modes redesign at once.
  // [audio thread, inside the engine's block]
  void RequestCoefficients();
  void ProcessRbjFrame(double* frame);
  void CommitCoefficients();

  // The engine's block road in mode 0: the modulation of a run of frames is worked out first,
  // with the design of each frame that redesigns, and then the frames are filtered with those
  // designs. Every value is computed by the same operations as on the per-frame road.
  // [audio thread, inside the engine's block]

  // Mode 0, and the stage kind mType (if any) has the shape its construction gives it.
  bool CanFilterRbjRun() const;
  // The design sets the two passes of kind mType hold now (none for other types).
  void ActiveDesigns(Dsp::Cascade::Coefficients sets[2]);
  // The requests of a run of modulated frames as the per-frame road makes them: frame i
  // redesigns when cutoff[i] or resonance[i] differs from its base (NaN too), with the pending
  // request after that frame in frequency[i] and q[i]. Leaves mCutoff, mResonance and the
  // pending request as the frames leave them; returns whether any frame requested.
  bool RequestRun(int count, const double* cutoff, const double* resonance, double baseCutoff,
                  double baseResonance, bool* redesign, double* frequency, double* q);
  // One frame of RequestRun that requests (its cutoff or resonance differs from its base): its
  // pending request in frequency and q. A cutoff request alone keeps the resonance of the frame
  // before, previousResonance, which then moves on to this frame's.
  static void RequestOf(double cutoff, double resonance, bool resonanceRequest,
                        double& previousResonance, double& frequency, double& q)
  {
    frequency = cutoff > kMaxDesignFrequency ? kMaxDesignFrequency : cutoff;
    q = (resonanceRequest ? resonance : previousResonance) * kQPerResonance + kMinQ;
    previousResonance = resonance;
  }
  // The end of a run of requests: mCutoff and mResonance as its last frame leaves them, and the
  // request of frame `last` pending (none when last < 0). Returns whether one is pending.
  bool EndRequests(double lastCutoff, double lastResonance, int last, const double* frequency,
                   const double* q);
  // The design sets of kind mType for the frames i with redesign[i], at frequency[i] and
  // q[i] (the pending request of that frame), each coefficient in both lanes; nothing for
  // other types.
  void DesignRun(int count, const bool* redesign, const double* frequency, const double* q,
                 Dsp::StereoCoefficients* sets) const;
  // The design owed by the last request.
  double PendingFrequency() const { return mPendingFrequency; }
  double PendingQ() const { return mPendingQ; }
  // Filters count frames in place as ProcessRbjFrame does, frame i first taking sets[i] into
  // both passes when redesign[i] (current holds the passes' sets in use, in and out). Stops
  // after the first frame whose output is not finite, for the owner's recovery; returns the
  // frames done. Runs of up to kMaxRunFrames frames are filtered stage by stage.
  int FilterRbjRun(double* frames, int count, const bool* redesign,
                   const Dsp::StereoCoefficients* sets, Dsp::Cascade::Coefficients current[2]);

  static constexpr int kMaxRunFrames = 128;

private:
  // tanh saturation of count samples, each followed by the hiss when it is on.
  void Saturate(double* samples, int count);
  // DC blocker over count frames, left then right in each frame.
  void BlockDc(double* frames, int count);

  static constexpr double kMinQ = 0.707;              // resonance 0: Butterworth-like stage
  static constexpr double kQPerResonance = 5.0;       // resonance 1: q = 5.707
  static constexpr unsigned kAllStagesStale = 0xffu;  // bit 2 * type + pass

  // The stage design frequency: mCutoff, kept below Nyquist.
  double DesignFrequency() const
  {
    return mCutoff > kMaxDesignFrequency ? kMaxDesignFrequency : mCutoff;
  }
  // Designs the stale stages of one kind (FilterType 0..3), the first pass first.
  void DesignKind(int type);
  // The passes of the stage kind mType through Direct Form I, over count frames.
  void RunStages(double* frames, int count);
  // FilterRbjRun one frame after the other.
  int FilterRbjFrames(double* frames, int count, const bool* redesign,
                      const Dsp::StereoCoefficients* sets, Dsp::Cascade::Coefficients current[2]);
  // History records (left, right) of the two passes of kind mType; false for other types.
  bool ActiveHistories(Dsp::CascadeFilter::StageState* histories[2]);
  // The tanh saturation of one sample, then the hiss when it is on.
  double SaturateSample(double x);

  // The design the stale stages are owed, and which stages are stale: bit 2 * type + pass.
  double mPendingFrequency = 0.0;
  double mPendingQ = 0.0;
  unsigned mStaleStages = 0;
};

inline void ResonantFilter::RequestCoefficients()
{
  if (mMode != kModeRbj)
  {
    UpdateCoefficients();
    return;
  }
  mPendingFrequency = DesignFrequency();
  mPendingQ = mResonance * kQPerResonance + kMinQ;
  mStaleStages = kAllStagesStale;
}
