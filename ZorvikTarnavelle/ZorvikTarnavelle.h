#pragma once

#include <cstdint>
#include <limits>

#include "IFx/Core/IFxConfig.h"
#include "IFx/Core/IHostTimeInfo.h"
#if IFX_FORMAT_AAX
#include "IFx/AAX/IFxAAX.h"
#else
#include "IFx/VST3/IFxVST3.h"
#endif
#include "ZorvikTarnavelle/ParamIndex.h"
#include "ZorvikTarnavelle/ParamSmoother.h"
#include "engine/Tarnavelle.h"

// The filter plug-in: twenty parameters driving the engine Tarnavelle (a resonant filter whose
// cutoff and resonance each follow an envelope and a tempo-syncable LFO).
//
// The constructor defines the parameters, builds the editor (the build's editor object with its
// background and 31 controls, and in the Windows builds the cairo overlay; no window is opened),
// stores the default state as the single preset "-" and primes the engine. Discrete settings
// (type, slope, waveforms, sync, saturation, hiss) reach the engine at once in
// HandleParamChange; continuous ones move towards their values by one smoothing step per block in
// ProcessSampleBlock. Every parameter change also refreshes the editor's nine displays and, for
// the LFO sync choices, greys the LFO's rate knob and hides its display while it is synced. A
// value sent again (hosts do, every block or after a locate) changes no sample. Each block takes
// the host's tempo when it gives every sync division a usable period, and keeps the last usable
// one otherwise.
//
// The format binding the plug-in class derives from in this build.
#if IFX_FORMAT_AAX
using ZorvikTarnavelleBinding = IFxAAX;
#else
using ZorvikTarnavelleBinding = IFxVST3;
#endif

class ZorvikTarnavelle final : public ZorvikTarnavelleBinding
{
public:
  // [set-up, not processing] Inside the creation lock. `instanceInfo` is handed to the
  // binding; nothing reads it.
  explicit ZorvikTarnavelle(void* instanceInfo);
  ~ZorvikTarnavelle() override;

  // [set-up, not processing] Takes the plug-in lock. Engine set up for mSampleRate; every smoother
  // settles on its parameter and the engine takes every setting from the parameters.
  void PrepareForProcessing() override;
  // [any thread] Takes the plug-in lock. A parameter's value was set.
  void HandleParamChange(int32_t paramIdx, IParamChangeSource source) override;
  // [audio thread, under the plug-in lock] Smoothing, tempo, transport, then the engine over the
  // block: inputs 0 and 1 to outputs 0 and 1.
  void ProcessSampleBlock(double** inputs, double** outputs, int32_t nFrames) override;
  // [set-up, not processing] Takes the plug-in lock. An activation starts from a clean state, as a
  // new instance's first: the engine reset and prepared again from the parameters. Hosts stop
  // and start with it and bracket offline renders with it; without it the filters, followers
  // and DC blocker replayed the tail of the last run, and two bounces of a project differed.
  void ActivationChanged(bool active) override;

  // Sixteenth notes per LFO cycle for a sync choice (LfoSync); 0 (free-running) for "No Sync"
  // and any value outside the table.
  static int32_t SyncDivisionToSixteenths(int32_t syncIndex);

  // The editor's nine displays (LCD bitmap controls) in attach order, with their parameters.
  static constexpr int32_t kLcdCount = 9;
  static constexpr ParamIndex kLcdParams[kLcdCount] = {
      kParamCutoffAttack,     kParamCutoffRelease,        kParamCutoffLfoWaveform,
      kParamCutoffLfoFreq,    kParamFilterType,           kParamResonanceAttack,
      kParamResonanceRelease, kParamResonanceLfoWaveform, kParamResonanceLfoFreq};

  // Control indices in the editor's list (the layout fixes them): the nine displays, the two
  // LFO rate knobs.
  int32_t LcdControl(int32_t entry) const { return mLcdControls[entry]; }
  int32_t CutoffRateKnob() const { return mCutoffRateKnob; }
  int32_t ResonanceRateKnob() const { return mResonanceRateKnob; }

  // [any thread, under the plug-in lock] Read access for inspection and tests.
  const Tarnavelle& Engine() const { return mEngine; }
  const ParamSmoother& Smoother(ParamIndex index) const { return mSmoothers[index]; }
  const IHostTimeInfo& TimeInfo() const { return mTimeInfo; }

private:
  // Frames the interleaving scratch block holds: a block goes to the engine in pieces of at most
  // this many frames. The engine's output does not depend on how its frames are split into calls,
  // and it filters in runs of this length anyway, so a small block keeps an instance small without
  // changing a sample.
  static constexpr int32_t kPieceFrames = 128;

  // The parameter table, in index order.
  void DefineParameters();
  // The editor: the build's editor object, the overlay (Windows builds), the images, the
  // background and the 31 controls, attached to the plug-in (ZorvikTarnavelleLayout.cpp).
  void BuildEditor();
  // The displays show the parameters' values, and a synced LFO's rate knob is greyed and its
  // display hidden. Nothing without an editor.
  void RefreshEditorDisplays();
  void ShowLfoSync(ParamIndex syncParam);
  // The start-up state of the engine (cutoff at 20 kHz, no resonance) until the first preparation.
  void PrimeEngine();

  // The readings of switches and choices: the integer part of the stored value, as the display
  // texts and the editor show it (a switch at 0.5 is off). On, for a switch; sixteenths per cycle
  // of an LFO's sync choice, 0 while it runs free.
  bool SwitchIsOn(ParamIndex index) const;
  int32_t LfoSixteenths(ParamIndex syncParam) const;

  // Engine writes of one continuous setting from a value.
  void ApplyCutoff(double hz);
  void ApplyResonance(double percent);
  void ApplyLfoRate(ParamIndex syncParam);
  // Engine write of a continuous parameter's smoothed value (an LFO rate as its free rate);
  // other parameters are left alone.
  void ApplySmoothed(ParamIndex index, double value);
  // One LFO's rate from its sync choice: the synced division, or (free) one smoothing step of
  // its rate smoother.
  void LfoRateStep(ParamIndex syncParam);
  // A sync parameter was reported: the LFO rate step, when its value differs from the one last
  // applied (a value sent again changes nothing).
  void ApplyNewSyncValue(ParamIndex syncParam);
  // The sync value an LFO's rate was last applied for (mAppliedSync's entry).
  double& AppliedSync(ParamIndex syncParam);
  // Whether a host tempo gives every sync division a usable period at the engine's rate.
  bool TempoIsUsable(double tempo) const;

  // Smoothers settle on the parameters' values (current = target = value).
  void SettleSmoothers();
  // One smoothing step of a continuous parameter; true when it moved.
  bool StepSmoother(ParamIndex index);
  // Engine processing of frames [offset, offset + count) through the scratch block.
  void ProcessPiece(double** inputs, double** outputs, int32_t offset, int32_t count);

  int32_t mLastBlockSize = 0;
  Tarnavelle mEngine;
  ParamSmoother mSmoothers[kParamCount];
  int32_t mLcdControls[kLcdCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
  int32_t mCutoffRateKnob = -1;
  int32_t mResonanceRateKnob = -1;
  IHostTimeInfo mTimeInfo;

  // Sample rate the smoothing coefficients were computed for: a new rate with the same block size
  // recomputes them too.
  double mCoefficientRate = 0.0;
  // The first block after a preparation applies every parameter without a glide, so processing
  // never starts with settings other than the parameters' (a state restored after the set-up
  // included).
  bool mSettleNextBlock = true;
  // False only while every smoother of the block order is known to be settled (the last block's
  // pass found none moving and no target or value has changed since): the pass is left out.
  bool mSmoothersMayMove = true;
  // The sync values the cutoff LFO's and the resonance LFO's rates were last applied for; NaN
  // until the first report (initialize's preset restore), which is always applied.
  double mAppliedSync[2] = {std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::quiet_NaN()};
  // Interleaved stereo frames of one piece.
  alignas(16) double mScratch[2 * kPieceFrames] = {};
};
