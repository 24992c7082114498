#pragma once

#include "engine/AudioProcessor.h"
#include "engine/Dsp/SettledHistory.h"
#include "engine/EnvelopeFollower.h"
#include "engine/ResonantFilter.h"
#include "engine/SawOscillator.h"
#include "engine/SineOscillator.h"
#include "engine/SquareOscillator.h"
#include "engine/TriangleOscillator.h"

// The filter engine: the resonant filter with its cutoff and resonance each driven by an
// envelope follower and an LFO (four waveform oscillators per LFO, of which only the selected
// one advances). In every frame the modulated cutoff and resonance are computed and the filter
// is redesigned when they differ from their base values.
//
// The owner writes the settings into the public members and calls the operations below, all
// under the plug-in lock; the engine knows nothing of parameters, hosts or threads. Held by
// value, never deleted through a base.
class Tarnavelle final : public AudioProcessor, public ResonantFilter
{
public:
  Tarnavelle();

  // [set-up, not processing] Host rate: anti-alias designs, filter rate and fixed filters
  // (saturation on), followers cleared (coefficients 0), oscillators' and triangles' slew rates,
  // cutoff clamps. Oscillator periods and phase steps are not recomputed; the owner sets the rates
  // again.
  void SetSampleRate(int rate) override;
  // [audio thread] Per frame: followers, LFOs, modulated cutoff/resonance, filter.
  // A non-finite input sample is treated as silence, and finite input keeps the followers
  // finite; a frame whose output is not finite is output as silence and clears every history
  // that has become non-finite or out of range (ResonantFilter::ClearUnusableHistory). In mode 0 the
  // frames go in runs of up to kRunFrames, each stage of the work over the whole run, with
  // results identical to one frame after the other; when it returns, every stage design is what
  // UpdateCoefficients would have left after the last redesign.
  // Every Dsp::kSettleFrames frames the engine has processed, counted over its blocks, the
  // histories that have decayed below Dsp::kSettledHistory are cleared (SettleHistories), so
  // that silence never leaves them in the subnormal numbers, whatever the caller's
  // floating-point mode; the runs end there. How the frames are cut into blocks changes no bit.
  void ProcessInterleaved(double* samples, int frames) override;
  // [audio thread] The reference road: one frame after the other, each step as the engine
  // defines it, settling at the same frames. ProcessInterleaved takes it for modes other than 0
  // (and stage objects whose shape was changed); in mode 0 its block road must give the same
  // bits.
  void ProcessFrameByFrame(double* samples, int frames);
  // [set-up, not processing]
  void ReapplySampleRate() override;

  // [any thread, under the plug-in lock] Free LFO rate in Hz on the sine, square, triangle and saw
  // of one LFO.
  void SetCutoffLfoFrequency(double hz);
  void SetResonanceLfoFrequency(double hz);
  // [any thread, under the plug-in lock] Tempo-synced rate, one cycle per `beats` quarter notes, on
  // the sine, square, triangle and saw of one LFO (each at its tempo, the last one set).
  void SetCutoffLfoSyncDivision(double beats);
  void SetResonanceLfoSyncDivision(double beats);

  // [audio thread] The host tempo of the block (beats per minute): mTempo, then every oscillator's
  // SetTempo (the cutoff LFO's sine, square, triangle and saw, then the resonance LFO's). Synced
  // LFOs take the new tempo's rate from the block's first frame on. A repeated tempo reaches none.
  void SetTempo(double bpm);

  // [audio thread] Transport state to all eight oscillators (a repeated state reaches none).
  void SetTransportStopped(bool stopped);

  // [set-up, not processing] Everything that processing changes back to how a new engine
  // starts: every filter history and the hiss generator, the followers' values, the
  // oscillators' counters, phases, slews, transport state and song position. Settings,
  // coefficients, designs and the tempo (the host's last, which the next block's context
  // confirms or changes) stay; the owner applies its settings again (its preparation), so that
  // the next block sounds as a new engine's first given the same tempo.
  // The count towards the next settling of the histories starts again, too.
  void Reset();

  EnvelopeFollower mCutoffFollower;
  EnvelopeFollower mResonanceFollower;

  SineOscillator mCutoffSine;
  SquareOscillator mCutoffSquare;
  SawOscillator mCutoffSaw;
  TriangleOscillator mCutoffTriangle;
  SineOscillator mResonanceSine;
  SquareOscillator mResonanceSquare;
  SawOscillator mResonanceSaw;
  TriangleOscillator mResonanceTriangle;

  double mCutoffEnvAmount = 0.0;     // -0.5 .. 0.5 cycles per sample per unit of envelope
  double mResonanceEnvAmount = 0.0;  // -1 .. 1
  double mCutoffLfoAmount = 0.0;     // 0 .. 0.1 cycles per sample
  double mResonanceLfoAmount = 0.0;  // 0 .. 1

  double mMaxCutoff = 1.0;  // cycles per sample of the host rate
  double mMinCutoff = 0.0;

  int mSampleRate = 44100;       // host rate the owner normalises the base cutoff with
  double mBaseCutoff = 44100.0;  // cycles per sample; the owner sets it before the first block
  double mBaseResonance = 0.0;
  int mCutoffWaveform = 0;  // LfoWaveform; other values give an LFO value of 0
  int mResonanceWaveform = 0;
  static constexpr double kDefaultTempo = 120.0;  // until the owner sets the host's
  double mTempo = kDefaultTempo;                  // host tempo of the current block (SetTempo)
  bool mTransportStopped = false;  // every oscillator's transport state (SetTransportStopped)

private:
  // Frames per run of the block road: the modulation of a run is worked out before the run is
  // filtered, so the long chains of sin, tanh and the stage design of consecutive frames
  // overlap instead of waiting on one another, and each run's fixed costs spread over more
  // frames. The run's scratch lives on the stack: about 40 KB at 128 frames.
  static constexpr int kRunFrames = kMaxRunFrames;

  // Advances the oscillator a waveform selects and returns its value; 0 for other values.
  static double NextLfoValue(int waveform, SineOscillator& sine, TriangleOscillator& triangle,
                             SquareOscillator& square, SawOscillator& saw);
  // What a run needs of an LFO's values: all of them; only their signs (the depth is zero, so
  // each value reaches the result as a signed zero); or none (a zero depth whose zero cannot
  // change the result, see LfoValuesWanted).
  enum class LfoValues
  {
    kAll,
    kSigns,
    kNone
  };
  static LfoValues LfoValuesWanted(double depth, double base);
  // count values of one LFO into values, advancing the oscillator the waveform selects exactly
  // as NextLfoValue does once per frame. For kSigns the sine and the square give stand-ins with
  // their values' signs; for kNone they give zeros while their phases stay in the cycle.
  static void NextLfoValues(int waveform, SineOscillator& sine, TriangleOscillator& triangle,
                            SquareOscillator& square, SawOscillator& saw, double* values, int count,
                            LfoValues wanted);
  // The block road (mode 0): up to kRunFrames frames; returns the frames done, fewer when an
  // envelope follower turned non-finite (a recovery may reset it only in that frame).
  int ProcessRun(double* samples, int frames);
  // Whether the resonance LFO's next run gives exactly the cutoff LFO's values: the same sine or
  // square shape and kind of values, at the same phase and step (both rates alike, as the
  // plug-in's defaults have them).
  bool SameLfoRun() const;
  // Non-finite output frame: clear the filter histories that have become non-finite or out of
  // range and the followers that have become non-finite (when they hold this frame's values),
  // output silence for it.
  void RecoverFromNonFinite(double* frame, bool followers);
  // After `frames` more frames: at every Dsp::kSettleFrames-th frame, the filter's histories
  // and the followers that have decayed below Dsp::kSettledHistory are cleared. `frames` never
  // passes the next such frame.
  void CountFrames(int frames);

  // Frames until the next settling of the histories (1 .. Dsp::kSettleFrames).
  int mFramesToSettle = Dsp::kSettleFrames;
};
