#include "ZorvikTarnavelle/ZorvikTarnavelle.h"

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "IFx/Core/IFxMutex.h"
#include "IFx/Core/IFxParameter.h"
#include "ZorvikTarnavelle/PluginIds.h"
#include "engine/EngineChoices.h"

namespace {
constexpr const char* kChannelIO = "1-1 2-2";  // mono to mono, or stereo to stereo
constexpr int32_t kPresetCount = 1;
constexpr const char* kDefaultPresetName = "-";
constexpr int32_t kVersion =
    0x10201;  // 1.2.1: major in the high 16 bits, minor and patch a byte each
constexpr int32_t kUniqueId = static_cast<int32_t>(kZorvikPluginId);
constexpr int32_t kMfrId = static_cast<int32_t>(kZorvikMfrId);

// Engine start before the first preparation: the filter fully open, no resonance.
constexpr double kPrimeCutoffHz = 20000.0;

// How long the output can ring on after the input falls silent, at any setting. The longest
// ring is the lowest cutoff (20 Hz) at the highest Q (5.707, resonance 100 %) through both
// passes (24 dB): its poles decay with the time constant 2Q / (2 pi 20 Hz) = 91 ms, a full-scale
// input can leave up to 45 (+33 dBFS) in it, and it takes 1.65 s to fall below the hiss level
// (-100 dBFS). The decay is set by the cutoff in hertz, so this holds at every sample rate.
constexpr double kTailSeconds = 2.0;

// Engine scaling of the percent parameters.
constexpr double kPercent = 100.0;
constexpr double kCutoffEnvScale = 0.5;  // full envelope moves the cutoff by half the sample rate
constexpr double kCutoffLfoScale = 0.1;  // full LFO moves the cutoff by a tenth of the sample rate
constexpr double kBeatsPerSixteenth = 0.25;

enum class Kind
{
  kDouble,
  kChoice,
  kSwitch
};

struct ParamDefinition
{
  const char* name;
  Kind kind;
  double defaultValue;  // plain value; the default index for choices
  double minimum;
  double maximum;
  const char* label;
  double shape;
  const char* const* texts;  // choices: display texts of values 0 .. count - 1
  int32_t textCount;
};

constexpr const char* kTypeTexts[] = {"Low pass", "High pass", "Band pass", "Band stop"};
constexpr const char* kSlopeTexts[] = {"12dB", "24dB"};
constexpr const char* kSyncTexts[] = {"No Sync", "16th",    "8th",     "8th dot",
                                      "4th",     "4th dot", "1/2 bar", "1 bar"};
constexpr const char* kWaveTexts[] = {"Sine", "Triangle", "Square", "Saw"};

constexpr ParamDefinition Double(const char* name, double def, double lo, double hi,
                                 const char* label, double shape = 1.0)
{
  return {name, Kind::kDouble, def, lo, hi, label, shape, nullptr, 0};
}
template <int32_t N>
constexpr ParamDefinition Choice(const char* name, const char* const (&texts)[N])
{
  return {name, Kind::kChoice, 0.0, 0.0, N - 1.0, "", 1.0, texts, N};
}
constexpr ParamDefinition Switch(const char* name, bool def)
{
  return {name, Kind::kSwitch, def ? 1.0 : 0.0, 0.0, 1.0, "", 1.0, nullptr, 0};
}

// The parameter set, in ParamIndex order. Doubles step by 1.0 (whole numbers, precision 0);
// "Cutoff" is defined linear and then given shape 2.0, so 1000 Hz sits at about 0.2215.
// "Resonanace LFO waveform" is the name hosts have stored in projects.
constexpr ParamDefinition kParamDefinitions[kParamCount] = {
    Double("Cutoff", 1000.0, 20.0, 20000.0, "Hz", 2.0),
    Double("Resonance", 0.0, 0.0, 100.0, "%"),
    Choice("Filter Type", kTypeTexts),
    Choice("Filter Slope", kSlopeTexts),
    Double("Cutoff Attack", 50.0, 0.0, 100.0, "%"),
    Double("Cutoff Release", 50.0, 0.0, 100.0, "%"),
    Double("Cutoff Env Amount", 0.0, -100.0, 100.0, "%"),
    Double("Cutoff LFO Freq", 1.0, 1.0, 10.0, "Hz"),
    Choice("Cutoff LFO sync", kSyncTexts),
    Choice("Cutoff LFO waveform", kWaveTexts),
    Double("Cutoff LFO Amount", 0.0, 0.0, 100.0, "%"),
    Double("Resonance Attack", 50.0, 0.0, 100.0, "%"),
    Double("Resonance Release", 50.0, 0.0, 100.0, "%"),
    Double("Resonance Env Amount", 0.0, -100.0, 100.0, "%"),
    Double("Resonance LFO Freq", 1.0, 1.0, 10.0, "Hz"),
    Choice("Resonance LFO sync", kSyncTexts),
    Choice("Resonanace LFO waveform", kWaveTexts),
    Double("Resonance LFO Amount", 0.0, 0.0, 100.0, "%"),
    Switch("Analog saturation", true),
    Switch("Analog hiss", true),
};

// Cycle length of each sync choice in sixteenth notes (a bar counts four quarter notes).
constexpr int32_t kSyncSixteenths[] = {0, 1, 2, 3, 4, 6, 8, 16};
static_assert(sizeof(kSyncSixteenths) / sizeof(kSyncSixteenths[0]) == kSyncBar + 1,
              "one division per sync choice");

// The continuous parameters, in the order a block steps them (and the engine sees them).
constexpr ParamIndex kBlockSmoothingOrder[] = {
    kParamCutoff,          kParamResonance,          kParamCutoffAttack,
    kParamCutoffRelease,   kParamResonanceAttack,    kParamResonanceRelease,
    kParamCutoffEnvAmount, kParamResonanceEnvAmount, kParamCutoffLfoAmount,
    kParamCutoffLfoFreq,   kParamResonanceLfoAmount, kParamResonanceLfoFreq};

// The eight LFO oscillators: the cutoff LFO's four, then the resonance LFO's, each in the engine's
// order (sine, square, triangle, saw).
std::array<Oscillator*, 8> Oscillators(Tarnavelle& engine)
{
  return {&engine.mCutoffSine,        &engine.mCutoffSquare,  &engine.mCutoffTriangle,
          &engine.mCutoffSaw,         &engine.mResonanceSine, &engine.mResonanceSquare,
          &engine.mResonanceTriangle, &engine.mResonanceSaw};
}

static_assert(__STDCPP_DEFAULT_NEW_ALIGNMENT__ >= 16, "the scratch block must be 16-byte aligned");
}  // namespace

ZorvikTarnavelle::ZorvikTarnavelle(void* instanceInfo)
  : ZorvikTarnavelleBinding(instanceInfo, kParamCount, kChannelIO, kPresetCount, "ZorvikTarnavelle",
                            "", "Zorvik", kVersion, kUniqueId, kMfrId, 0 /*latency*/,
                            false /*MIDI*/, false /*state chunks*/, false /*instrument*/)
{
  DefineParameters();
  BuildEditor();
  FillPresetsFromState(kDefaultPresetName, kPresetCount);
  SetTailSeconds(kTailSeconds);
  PrimeEngine();
  // The engine's dry copy, once, for every piece: processing never allocates.
  mEngine.ReserveScratch(kPieceFrames);
}

ZorvikTarnavelle::~ZorvikTarnavelle() = default;

void ZorvikTarnavelle::DefineParameters()
{
  for (int32_t i = 0; i < kParamCount; ++i)
  {
    const ParamDefinition& entry = kParamDefinitions[i];
    IFxParameter* param = GetParam(i);
    switch (entry.kind)
    {
      case Kind::kDouble:
        param->DefineRange(entry.name, entry.defaultValue, entry.minimum, entry.maximum, 1.0,
                           entry.label);
        param->ChangeShape(entry.shape);
        break;
      case Kind::kChoice:
        param->DefineChoice(entry.name, static_cast<int32_t>(entry.defaultValue), entry.textCount);
        for (int32_t v = 0; v < entry.textCount; ++v) param->AddDisplayText(v, entry.texts[v]);
        break;
      case Kind::kSwitch: param->DefineBool(entry.name, entry.defaultValue != 0.0); break;
    }
  }
}

void ZorvikTarnavelle::PrimeEngine()
{
  ResonantFilter& filter = mEngine;
  mEngine.mBaseCutoff = kPrimeCutoffHz / mEngine.mSampleRate;
  filter.mCutoff = kPrimeCutoffHz / filter.mSampleRate;
  filter.UpdateCoefficients();
  mEngine.mBaseResonance = filter.mResonance = 0.0;
  filter.UpdateCoefficients();
}

int32_t ZorvikTarnavelle::SyncDivisionToSixteenths(int32_t syncIndex)
{
  if (syncIndex < 0 || syncIndex > kSyncBar) return 0;
  return kSyncSixteenths[syncIndex];
}

// --- Engine writes -----------------------------------------------------------------------------

void ZorvikTarnavelle::ApplyCutoff(double hz)
{
  ResonantFilter& filter = mEngine;
  mEngine.mBaseCutoff = hz / mEngine.mSampleRate;
  // The filter takes whole hertz; the base cutoff keeps the fraction.
  filter.mCutoff = std::trunc(hz) / filter.mSampleRate;
  filter.UpdateCoefficients();
}

void ZorvikTarnavelle::ApplyResonance(double percent)
{
  ResonantFilter& filter = mEngine;
  mEngine.mBaseResonance = filter.mResonance = percent / kPercent;
  filter.UpdateCoefficients();
}

void ZorvikTarnavelle::ApplySmoothed(ParamIndex index, double value)
{
  EnvelopeFollower& cutoff = mEngine.mCutoffFollower;
  EnvelopeFollower& resonance = mEngine.mResonanceFollower;
  switch (index)
  {
    case kParamCutoff: ApplyCutoff(value); break;
    case kParamResonance: ApplyResonance(value); break;
    case kParamCutoffAttack: cutoff.mAttack = cutoff.TimeCoefficient(value); break;
    case kParamCutoffRelease: cutoff.mRelease = cutoff.TimeCoefficient(value); break;
    case kParamResonanceAttack: resonance.mAttack = resonance.TimeCoefficient(value); break;
    case kParamResonanceRelease: resonance.mRelease = resonance.TimeCoefficient(value); break;
    case kParamCutoffEnvAmount:
      mEngine.mCutoffEnvAmount = value / kPercent * kCutoffEnvScale;
      break;
    case kParamResonanceEnvAmount: mEngine.mResonanceEnvAmount = value / kPercent; break;
    case kParamCutoffLfoAmount:
      mEngine.mCutoffLfoAmount = value / kPercent * kCutoffLfoScale;
      break;
    case kParamCutoffLfoFreq: mEngine.SetCutoffLfoFrequency(value); break;
    case kParamResonanceLfoAmount: mEngine.mResonanceLfoAmount = value / kPercent; break;
    case kParamResonanceLfoFreq: mEngine.SetResonanceLfoFrequency(value); break;
    default: break;
  }
}

bool ZorvikTarnavelle::SwitchIsOn(ParamIndex index) const
{
  return GetParam(index)->IntValue() != 0;
}

int32_t ZorvikTarnavelle::LfoSixteenths(ParamIndex syncParam) const
{
  return SyncDivisionToSixteenths(GetParam(syncParam)->IntValue());
}

void ZorvikTarnavelle::ApplyLfoRate(ParamIndex syncParam)
{
  const bool cutoffLfo = syncParam == kParamCutoffLfoSync;
  const int32_t sixteenths = LfoSixteenths(syncParam);
  if (sixteenths > 0)
  {
    // At the engine's tempo (the host's last); the block's own tempo follows in SetTempo.
    const double beats = sixteenths * kBeatsPerSixteenth;
    if (cutoffLfo)
      mEngine.SetCutoffLfoSyncDivision(beats);
    else
      mEngine.SetResonanceLfoSyncDivision(beats);
    return;
  }
  const double hz = mSmoothers[cutoffLfo ? kParamCutoffLfoFreq : kParamResonanceLfoFreq].current;
  if (cutoffLfo)
    mEngine.SetCutoffLfoFrequency(hz);
  else
    mEngine.SetResonanceLfoFrequency(hz);
}

void ZorvikTarnavelle::LfoRateStep(ParamIndex syncParam)
{
  const bool cutoffLfo = syncParam == kParamCutoffLfoSync;
  if (LfoSixteenths(syncParam) == 0)
    StepSmoother(cutoffLfo ? kParamCutoffLfoFreq : kParamResonanceLfoFreq);
  ApplyLfoRate(syncParam);
}

double& ZorvikTarnavelle::AppliedSync(ParamIndex syncParam)
{
  return mAppliedSync[syncParam == kParamCutoffLfoSync ? 0 : 1];
}

void ZorvikTarnavelle::ApplyNewSyncValue(ParamIndex syncParam)
{
  // Hosts send an unchanged value again (every block, after a locate, when a lane is re-read),
  // and a restore reports every parameter. A step for such a value would give a free LFO's
  // rate glide an extra smoothing step, or re-align a synced LFO's counter: the step runs only
  // for a value other than the one it last applied (the first value always differs from NaN).
  const double value = GetParam(syncParam)->Value();
  double& applied = AppliedSync(syncParam);
  if (value == applied) return;
  applied = value;
  LfoRateStep(syncParam);
}

bool ZorvikTarnavelle::TempoIsUsable(double tempo) const
{
  // Every division the sync choices offer must get a period, by the oscillators' own rule at
  // their sample rate (all eight share it): a division chosen later is then never refused.
  // NaN, infinities, zero and negative tempos fail it too.
  const Oscillator& oscillator = mEngine.mCutoffSine;
  for (int32_t choice = kSyncOff + 1; choice <= kSyncBar; ++choice)
  {
    if (!oscillator.HasUsableSyncedPeriod(kSyncSixteenths[choice] * kBeatsPerSixteenth, tempo))
      return false;
  }
  return true;
}

// --- Smoothing ---------------------------------------------------------------------------------

void ZorvikTarnavelle::SettleSmoothers()
{
  for (int32_t i = 0; i < kParamCount; ++i)
    mSmoothers[i].current = mSmoothers[i].target = GetParam(i)->Value();
  mSmoothersMayMove = true;
}

bool ZorvikTarnavelle::StepSmoother(ParamIndex index)
{
  ParamSmoother& smoother = mSmoothers[index];
  if (!smoother.Moves()) return false;
  if (mSettleNextBlock)
  {
    smoother.current = smoother.target;
    return true;
  }
  const IFxParameter* param = GetParam(index);
  return smoother.Step(param->Max() - param->Min());
}

// --- Preparation -------------------------------------------------------------------------------

void ZorvikTarnavelle::PrepareForProcessing()
{
  IFxMutexGuard lock(mMutex);

  // The engine's sample-rate set-up takes whole hertz; it clears both followers, switches the
  // saturation on and keeps the oscillators' periods.
  mEngine.SetSampleRate(TruncateToInt32(mSampleRate));
  mEngine.SetOversampling(1);

  // Processing starts from the parameters' values, not from a glide towards them; the smoothing
  // coefficients follow the new rate at the next block.
  SettleSmoothers();
  mSettleNextBlock = true;
  mLastBlockSize = 0;

  ResonantFilter& filter = mEngine;
  mEngine.mBaseResonance = filter.mResonance = GetParam(kParamResonance)->Value() / kPercent;
  ApplyCutoff(GetParam(kParamCutoff)->Value());
  filter.mMode = 0;  // the RBJ stages
  filter.UpdateCoefficients();

  // What the set-up reset, and every other setting, again from the parameters.
  filter.mType = GetParam(kParamFilterType)->IntValue();
  filter.mSlope = GetParam(kParamFilterSlope)->IntValue();
  filter.mSaturation = SwitchIsOn(kParamAnalogSaturation);
  filter.mHiss = SwitchIsOn(kParamAnalogHiss);
  for (ParamIndex index : {kParamCutoffAttack, kParamCutoffRelease, kParamResonanceAttack,
                           kParamResonanceRelease, kParamCutoffEnvAmount, kParamResonanceEnvAmount,
                           kParamCutoffLfoAmount, kParamResonanceLfoAmount})
    ApplySmoothed(index, mSmoothers[index].current);
  mEngine.mCutoffWaveform = GetParam(kParamCutoffLfoWaveform)->IntValue();
  mEngine.mResonanceWaveform = GetParam(kParamResonanceLfoWaveform)->IntValue();
  for (ParamIndex syncParam : {kParamCutoffLfoSync, kParamResonanceLfoSync})
  {
    ApplyLfoRate(syncParam);
    AppliedSync(syncParam) = GetParam(syncParam)->Value();
  }
}

void ZorvikTarnavelle::ActivationChanged(bool active)
{
  IFxMutexGuard lock(mMutex);
  if (!active) return;
  mEngine.Reset();
  PrepareForProcessing();
}

// --- Parameter changes -------------------------------------------------------------------------

void ZorvikTarnavelle::HandleParamChange(int32_t paramIdx, IParamChangeSource /*source*/)
{
  IFxMutexGuard lock(mMutex);
  for (int32_t i = 0; i < kParamCount; ++i) mSmoothers[i].target = GetParam(i)->Value();
  mSmoothersMayMove = true;
  RefreshEditorDisplays();

  ResonantFilter& filter = mEngine;
  switch (paramIdx)
  {
    case kParamFilterType: filter.mType = GetParam(paramIdx)->IntValue(); break;
    case kParamFilterSlope: filter.mSlope = GetParam(paramIdx)->IntValue(); break;
    case kParamCutoffLfoWaveform: mEngine.mCutoffWaveform = GetParam(paramIdx)->IntValue(); break;
    case kParamResonanceLfoWaveform:
      mEngine.mResonanceWaveform = GetParam(paramIdx)->IntValue();
      break;
    case kParamAnalogSaturation: filter.mSaturation = SwitchIsOn(kParamAnalogSaturation); break;
    case kParamAnalogHiss: filter.mHiss = SwitchIsOn(kParamAnalogHiss); break;
    case kParamCutoffLfoSync:
      ApplyNewSyncValue(kParamCutoffLfoSync);
      ShowLfoSync(kParamCutoffLfoSync);
      break;
    case kParamResonanceLfoSync:
      ApplyNewSyncValue(kParamResonanceLfoSync);
      ShowLfoSync(kParamResonanceLfoSync);
      break;
    default: break;  // continuous values reach the engine through their smoothers
  }
}

// --- Processing --------------------------------------------------------------------------------

void ZorvikTarnavelle::ProcessSampleBlock(double** inputs, double** outputs, int32_t nFrames)
{
  if (nFrames < 1) return;

  if (nFrames != mLastBlockSize || !(mSampleRate == mCoefficientRate))
  {
    mLastBlockSize = nFrames;
    mCoefficientRate = mSampleRate;
    const double c = ParamSmoother::BlockCoefficient(mSampleRate, nFrames);
    for (ParamSmoother& smoother : mSmoothers) smoother.coefficient = c;
  }

  // Most blocks move no smoother: once a pass over the order found every one settled, the pass
  // is left out until a parameter change or a preparation may set one moving again.
  if (mSmoothersMayMove)
  {
    bool moving = false;
    for (ParamIndex index : kBlockSmoothingOrder)
    {
      if (!mSmoothers[index].Moves()) continue;
      // The rate smoothers move only while their LFO runs free (its sync choice reads "No Sync",
      // the same reading as the LFO rate step's); a held one still counts as moving.
      if ((index == kParamCutoffLfoFreq && LfoSixteenths(kParamCutoffLfoSync) != 0) ||
          (index == kParamResonanceLfoFreq && LfoSixteenths(kParamResonanceLfoSync) != 0))
      {
        moving = true;
        continue;
      }
      if (StepSmoother(index)) ApplySmoothed(index, mSmoothers[index].current);
      moving = moving || mSmoothers[index].Moves();
    }
    mSmoothersMayMove = moving;
  }
  mSettleNextBlock = false;

  // Tempo to all eight oscillators: synced LFOs run at this block's tempo from its first frame.
  // A tempo that would leave some sync division without a period (not a positive finite number,
  // or far beyond any song's, such as 0.001 or 1e8 BPM) is passed over, as when no tempo
  // arrives: the engine keeps the last usable one. A division chosen in a block is applied at
  // the engine's tempo before the block's tempo is taken, so that tempo must give it a period:
  // a refused division would leave the LFO free until the choice changed again.
  // (The engine itself passes over a tempo it holds already, and so does the check.)
  const double tempo = GetHostTempo();
  if (tempo != mEngine.mTempo && TempoIsUsable(tempo)) mEngine.SetTempo(tempo);

  // Transport: while the host plays, every oscillator gets the song position.
  GetHostTimeInfo(mTimeInfo);
  const bool playing = mTimeInfo.mTransportIsRunning;
  if (playing && std::isfinite(mTimeInfo.mPPQPos))
  {
    for (Oscillator* osc : Oscillators(mEngine)) osc->mSongPosition = mTimeInfo.mPPQPos;
  }
  mEngine.SetTransportStopped(!playing);  // a repeated state reaches no oscillator

  if (!outputs) return;
  for (int32_t offset = 0; offset < nFrames; offset += kPieceFrames)
    ProcessPiece(inputs, outputs, offset, std::min(kPieceFrames, nFrames - offset));
}

void ZorvikTarnavelle::ProcessPiece(double** inputs, double** outputs, int32_t offset,
                                    int32_t count)
{
  // Interleave: frame i holds input 0 at 2i and input 1 at 2i + 1; a missing input is silence.
  double* scratch = mScratch;
  const double* left = inputs ? inputs[0] : nullptr;
  const double* right = inputs ? inputs[1] : nullptr;
  if (left && right)
  {
    // Two frames at a time: the channels' pairs unpacked into frames (moves only).
    int32_t i = 0;
    for (; i + 2 <= count; i += 2)
    {
      const __m128d l = _mm_loadu_pd(left + offset + i);
      const __m128d r = _mm_loadu_pd(right + offset + i);
      _mm_storeu_pd(scratch + 2 * i, _mm_unpacklo_pd(l, r));
      _mm_storeu_pd(scratch + 2 * i + 2, _mm_unpackhi_pd(l, r));
    }
    for (; i < count; ++i)
    {
      scratch[2 * i] = left[offset + i];
      scratch[2 * i + 1] = right[offset + i];
    }
  }
  else
  {
    for (int32_t ch = 0; ch < 2; ++ch)
    {
      const double* in = inputs ? inputs[ch] : nullptr;
      for (int32_t i = 0; i < count; ++i) scratch[2 * i + ch] = in ? in[offset + i] : 0.0;
    }
  }

  mEngine.Process(scratch, count);

  double* outLeft = outputs[0];
  double* outRight = outputs[1];
  if (outLeft && outRight && outLeft != outRight)
  {
    int32_t i = 0;
    for (; i + 2 <= count; i += 2)
    {
      const __m128d first = _mm_loadu_pd(scratch + 2 * i);
      const __m128d second = _mm_loadu_pd(scratch + 2 * i + 2);
      _mm_storeu_pd(outLeft + offset + i, _mm_unpacklo_pd(first, second));
      _mm_storeu_pd(outRight + offset + i, _mm_unpackhi_pd(first, second));
    }
    for (; i < count; ++i)
    {
      outLeft[offset + i] = scratch[2 * i];
      outRight[offset + i] = scratch[2 * i + 1];
    }
    return;
  }
  for (int32_t ch = 0; ch < 2; ++ch)
  {
    double* out = outputs[ch];
    if (!out) continue;
    for (int32_t i = 0; i < count; ++i) out[offset + i] = scratch[2 * i + ch];
  }
}
