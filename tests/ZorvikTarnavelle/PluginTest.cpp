// The plug-in class in process: its parameter table, what reaches the engine after
// initialisation, preparation and each block (smoothing, sync, tempo, transport), the saved
// state's bytes, bypass, and the sound of the default filter.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "IFx/Core/IFxConfig.h"
#include "IFx/Core/IFxMutex.h"
#include "PluginDriver.h"
#include "RepeatedValuesScenario.h"
#include "engine/EngineChoices.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

using namespace zorvik_test;
using Steinberg::Vst::ProcessContext;

namespace {

// --- Parameter table -------------------------------------------------------------------------

struct ParamRow
{
  const char* name;
  IParamKind kind;
  double defaultValue, minimum, maximum;
  const char* label;
  double shape;
  std::vector<const char*> texts;
};

const std::vector<const char*> kSync = {"No Sync", "16th",    "8th",     "8th dot",
                                        "4th",     "4th dot", "1/2 bar", "1 bar"};
const std::vector<const char*> kWave = {"Sine", "Triangle", "Square", "Saw"};
const std::vector<const char*> kOffOn = {"off", "on"};

const ParamRow kParamRows[kParamCount] = {
    {"Cutoff", kParamDouble, 1000, 20, 20000, "Hz", 2.0, {}},
    {"Resonance", kParamDouble, 0, 0, 100, "%", 1.0, {}},
    {"Filter Type",
     kParamEnum,
     0,
     0,
     3,
     "",
     1.0,
     {"Low pass", "High pass", "Band pass", "Band stop"}},
    {"Filter Slope", kParamEnum, 0, 0, 1, "", 1.0, {"12dB", "24dB"}},
    {"Cutoff Attack", kParamDouble, 50, 0, 100, "%", 1.0, {}},
    {"Cutoff Release", kParamDouble, 50, 0, 100, "%", 1.0, {}},
    {"Cutoff Env Amount", kParamDouble, 0, -100, 100, "%", 1.0, {}},
    {"Cutoff LFO Freq", kParamDouble, 1, 1, 10, "Hz", 1.0, {}},
    {"Cutoff LFO sync", kParamEnum, 0, 0, 7, "", 1.0, kSync},
    {"Cutoff LFO waveform", kParamEnum, 0, 0, 3, "", 1.0, kWave},
    {"Cutoff LFO Amount", kParamDouble, 0, 0, 100, "%", 1.0, {}},
    {"Resonance Attack", kParamDouble, 50, 0, 100, "%", 1.0, {}},
    {"Resonance Release", kParamDouble, 50, 0, 100, "%", 1.0, {}},
    {"Resonance Env Amount", kParamDouble, 0, -100, 100, "%", 1.0, {}},
    {"Resonance LFO Freq", kParamDouble, 1, 1, 10, "Hz", 1.0, {}},
    {"Resonance LFO sync", kParamEnum, 0, 0, 7, "", 1.0, kSync},
    {"Resonanace LFO waveform", kParamEnum, 0, 0, 3, "", 1.0, kWave},
    {"Resonance LFO Amount", kParamDouble, 0, 0, 100, "%", 1.0, {}},
    {"Analog saturation", kParamBool, 1, 0, 1, "", 1.0, kOffOn},
    {"Analog hiss", kParamBool, 1, 0, 1, "", 1.0, kOffOn},
};

using ZorvikPlugin = PluginDriver;

TEST_F(ZorvikPlugin, DefinesTheTwentyParametersOfTheTable)
{
  ASSERT_EQ(plugin->NParams(), kParamCount);
  for (int32_t i = 0; i < kParamCount; ++i)
  {
    const ParamRow& row = kParamRows[i];
    SCOPED_TRACE(row.name);
    const IFxParameter* p = plugin->GetParam(i);
    EXPECT_STREQ(p->Name(), row.name);
    EXPECT_EQ(p->Kind(), row.kind);
    EXPECT_EQ(p->Default(), row.defaultValue);
    EXPECT_EQ(p->Value(), row.defaultValue);
    EXPECT_EQ(p->Min(), row.minimum);
    EXPECT_EQ(p->Max(), row.maximum);
    EXPECT_STREQ(p->Label(), row.label);
    EXPECT_STREQ(p->Group(), "");
    EXPECT_EQ(p->Shape(), row.shape);
    EXPECT_EQ(p->Step(), row.kind == kParamDouble ? 1.0 : 0.1);
    EXPECT_EQ(p->DisplayPrecision(), row.kind == kParamDouble ? 0 : 1);
    EXPECT_TRUE(p->CanAutomate());
    ASSERT_EQ(p->DisplayTextCount(), static_cast<int32_t>(row.texts.size()));
    for (size_t v = 0; v < row.texts.size(); ++v)
      EXPECT_STREQ(p->DisplayTextFor(static_cast<int32_t>(v)), row.texts[v]);
  }
  // Cutoff's default sits at sqrt(980 / 19980) of the travel, not at the linear 0.049.
  EXPECT_NEAR(plugin->GetParam(kParamCutoff)->ToNormalized(), std::sqrt(980.0 / 19980.0),
              1e-15);  // the shape's pow(x, 0.5) against sqrt: one rounding step
  char text[kParamTextSize];
  plugin->GetParam(kParamCutoff)->FormatCurrentValue(text);
  EXPECT_STREQ(text, "1000");
}

TEST_F(ZorvikPlugin, IdentifiesItselfAndHoldsTheDefaultPreset)
{
  EXPECT_STREQ(plugin->GetEffectName(), "ZorvikTarnavelle");
  EXPECT_STREQ(plugin->GetProductName(), "");
  EXPECT_STREQ(plugin->GetMfrName(), "Zorvik");
  EXPECT_EQ(plugin->GetVersion(), 0x10201);
  EXPECT_EQ(plugin->GetUniqueId(), 0x5A76746C);  // 'Zvtl'
  EXPECT_EQ(plugin->GetMfrId(), 0x5A76716B);     // 'Zvqk'
  EXPECT_EQ(plugin->GetLatency(), 0);
  EXPECT_FALSE(plugin->DoesMidi());
  EXPECT_FALSE(plugin->IsInstrument());
  EXPECT_EQ(plugin->NInChannels(), 2);
  EXPECT_EQ(plugin->NOutChannels(), 2);
  EXPECT_TRUE(plugin->LegalIO(1, 1));
  EXPECT_TRUE(plugin->LegalIO(2, 2));
  EXPECT_FALSE(plugin->LegalIO(1, 2));
  ASSERT_EQ(plugin->NPresets(), 1);
  EXPECT_STREQ(plugin->PresetNameAt(0), "-");
  EXPECT_TRUE(plugin->GetPreset(0)->mInitialized);
}

TEST_F(ZorvikPlugin, EngineRunsFullyOpenUntilTheFirstPreparation)
{
  const Tarnavelle& engine = plugin->Engine();
  const ResonantFilter& filter = engine;
  EXPECT_EQ(engine.mBaseCutoff, 20000.0 / 44100);
  EXPECT_EQ(filter.mCutoff, 20000.0 / 44100);
  EXPECT_EQ(engine.mBaseResonance, 0.0);
  EXPECT_EQ(filter.mResonance, 0.0);

  Setup(44100, 512);
  EXPECT_EQ(engine.mBaseCutoff, 1000.0 / 44100);
  EXPECT_EQ(filter.mCutoff, 1000.0 / 44100);
}

// --- The engine follows the parameters -------------------------------------------------------

// When the engine is inspected: after initialize only the settings that parameter changes apply
// at once can match (the engine has no host sample rate yet); after a state restore before the
// set-up the same, except a free LFO's rate (a sync value restored unchanged leaves the LFO as
// it was; its rate comes with the set-up); right after a preparation the filter holds the base
// cutoff and resonance; after a block the modulation has moved them, and the smoothers must sit
// on the parameters.
enum class Moment
{
  kAfterInitialize,
  kAfterRestore,
  kAfterSetup,
  kAfterBlock
};

// Every engine setting that the parameters determine, checked against the parameters at `rate`.
void ExpectEngineMatchesParameters(const ZorvikTarnavelle& p, double rate, Moment moment)
{
  const Tarnavelle& e = p.Engine();
  const ResonantFilter& f = e;
  auto value = [&](ParamIndex i) { return p.GetParam(i)->Value(); };
  EXPECT_EQ(f.mType, static_cast<int>(value(kParamFilterType)));
  EXPECT_EQ(f.mSlope, static_cast<int>(value(kParamFilterSlope)));
  EXPECT_EQ(f.mSaturation, value(kParamAnalogSaturation) != 0.0);
  EXPECT_EQ(f.mHiss, value(kParamAnalogHiss) != 0.0);
  EXPECT_EQ(e.mCutoffWaveform, static_cast<int>(value(kParamCutoffLfoWaveform)));
  EXPECT_EQ(e.mResonanceWaveform, static_cast<int>(value(kParamResonanceLfoWaveform)));

  struct Lfo
  {
    ParamIndex sync, rate;
    const Oscillator* oscillators[4];
  };
  const Lfo lfos[] = {
      {kParamCutoffLfoSync,
       kParamCutoffLfoFreq,
       {&e.mCutoffSine, &e.mCutoffSquare, &e.mCutoffTriangle, &e.mCutoffSaw}},
      {kParamResonanceLfoSync,
       kParamResonanceLfoFreq,
       {&e.mResonanceSine, &e.mResonanceSquare, &e.mResonanceTriangle, &e.mResonanceSaw}},
  };
  for (const Lfo& lfo : lfos)
  {
    const int32_t sixteenths =
        ZorvikTarnavelle::SyncDivisionToSixteenths(static_cast<int32_t>(value(lfo.sync)));
    for (const Oscillator* o : lfo.oscillators)
    {
      if (sixteenths > 0)
      {
        EXPECT_EQ(o->mBeatsPerCycle, sixteenths * 0.25);
      }
      else if (moment != Moment::kAfterRestore)
      {
        EXPECT_EQ(o->mFrequency, std::trunc(value(lfo.rate)));
      }
    }
  }
  if (moment == Moment::kAfterInitialize || moment == Moment::kAfterRestore) return;

  EXPECT_EQ(f.mMode, 0);
  EXPECT_EQ(e.mSampleRate, static_cast<int>(rate));
  EXPECT_EQ(e.mBaseCutoff, value(kParamCutoff) / e.mSampleRate);
  EXPECT_EQ(e.mBaseResonance, value(kParamResonance) / 100);
  if (moment == Moment::kAfterSetup)
  {
    EXPECT_EQ(f.mCutoff, std::trunc(value(kParamCutoff)) / f.mSampleRate);
    EXPECT_EQ(f.mResonance, value(kParamResonance) / 100);
  }
  // The continuous parameters' smoothers (an LFO rate's only while that LFO runs free).
  const ParamIndex continuous[] = {kParamCutoff,
                                   kParamResonance,
                                   kParamCutoffAttack,
                                   kParamCutoffRelease,
                                   kParamCutoffEnvAmount,
                                   kParamCutoffLfoAmount,
                                   kParamResonanceAttack,
                                   kParamResonanceRelease,
                                   kParamResonanceEnvAmount,
                                   kParamResonanceLfoAmount};
  for (ParamIndex i : continuous)
    EXPECT_EQ(p.Smoother(i).current, value(i)) << p.GetParam(i)->Name();
  for (const Lfo& lfo : lfos)
  {
    if (value(lfo.sync) == 0.0)
    {
      EXPECT_EQ(p.Smoother(lfo.rate).current, value(lfo.rate)) << p.GetParam(lfo.rate)->Name();
    }
  }
  EnvelopeFollower times;
  times.mSampleRate = static_cast<int>(rate);
  EXPECT_EQ(e.mCutoffFollower.mAttack, times.TimeCoefficient(value(kParamCutoffAttack)));
  EXPECT_EQ(e.mCutoffFollower.mRelease, times.TimeCoefficient(value(kParamCutoffRelease)));
  EXPECT_EQ(e.mResonanceFollower.mAttack, times.TimeCoefficient(value(kParamResonanceAttack)));
  EXPECT_EQ(e.mResonanceFollower.mRelease, times.TimeCoefficient(value(kParamResonanceRelease)));
  EXPECT_EQ(e.mCutoffEnvAmount, value(kParamCutoffEnvAmount) / 100 * 0.5);
  EXPECT_EQ(e.mResonanceEnvAmount, value(kParamResonanceEnvAmount) / 100);
  EXPECT_EQ(e.mCutoffLfoAmount, value(kParamCutoffLfoAmount) / 100 * 0.1);
  EXPECT_EQ(e.mResonanceLfoAmount, value(kParamResonanceLfoAmount) / 100);
}

// A setting of every parameter away from its default.
const std::vector<Change> kNonDefaultChanges = {
    {kParamCutoff, CutoffNormalized(312)},
    {kParamResonance, LinearNormalized(40, 0, 100)},
    {kParamFilterType, ChoiceNormalized(kFilterBandPass, 4)},
    {kParamFilterSlope, ChoiceNormalized(kSlope24dB, 2)},
    {kParamCutoffAttack, LinearNormalized(10, 0, 100)},
    {kParamCutoffRelease, LinearNormalized(90, 0, 100)},
    {kParamCutoffEnvAmount, LinearNormalized(-60, -100, 100)},
    {kParamCutoffLfoFreq, LinearNormalized(7, 1, 10)},
    {kParamCutoffLfoSync, ChoiceNormalized(kSyncOff, 8)},
    {kParamCutoffLfoWaveform, ChoiceNormalized(kWaveSaw, 4)},
    {kParamCutoffLfoAmount, LinearNormalized(30, 0, 100)},
    {kParamResonanceAttack, LinearNormalized(0, 0, 100)},
    {kParamResonanceRelease, LinearNormalized(100, 0, 100)},
    {kParamResonanceEnvAmount, LinearNormalized(25, -100, 100)},
    {kParamResonanceLfoFreq, LinearNormalized(4, 1, 10)},
    {kParamResonanceLfoSync, ChoiceNormalized(kSyncHalfBar, 8)},
    {kParamResonanceLfoWaveform, ChoiceNormalized(kWaveTriangle, 4)},
    {kParamResonanceLfoAmount, LinearNormalized(55, 0, 100)},
    {kParamAnalogSaturation, 0.0},
    {kParamAnalogHiss, 0.0},
};

TEST_F(ZorvikPlugin, EngineMatchesParametersAfterInitializeSetupAndFirstBlock)
{
  // A fresh instance: initialize restored the default preset.
  ExpectEngineMatchesParameters(*plugin, 44100, Moment::kAfterInitialize);
  Setup(48000, 256);
  ExpectEngineMatchesParameters(*plugin, 48000, Moment::kAfterSetup);
  Process(256);
  ExpectEngineMatchesParameters(*plugin, 48000, Moment::kAfterBlock);

  // A saved project restored into a new instance before its set-up ...
  Process(256, kNonDefaultChanges);
  const std::vector<uint8_t> saved = SaveState();
  ZorvikTarnavelle* restored = Create();
  ASSERT_EQ(RestoreState(saved, restored), Steinberg::kResultOk);
  ExpectEngineMatchesParameters(*restored, 44100, Moment::kAfterRestore);
  // The cutoff LFO's "No Sync" came again: its free rate waits for the set-up (the restore no
  // longer moves it on the spot), while the resonance LFO's new division applies at once.
  EXPECT_EQ(restored->Engine().mCutoffSine.mFrequency, 1.0);
  EXPECT_EQ(restored->Engine().mResonanceSine.mBeatsPerCycle, 2.0);
  Setup(96000, 512, Steinberg::Vst::kSample64, restored);
  ExpectEngineMatchesParameters(*restored, 96000, Moment::kAfterSetup);
  Process(512, {}, nullptr, restored);
  ExpectEngineMatchesParameters(*restored, 96000, Moment::kAfterBlock);

  // ... and after it: the first block applies the restored values without a glide.
  ZorvikTarnavelle* late = Create();
  Setup(44100, 128, Steinberg::Vst::kSample64, late);
  ASSERT_EQ(RestoreState(saved, late), Steinberg::kResultOk);
  Process(128, {}, nullptr, late);
  ExpectEngineMatchesParameters(*late, 44100, Moment::kAfterBlock);
}

TEST_F(ZorvikPlugin, SecondSetupKeepsEverySetting)
{
  Setup(44100, 256);
  Process(256, kNonDefaultChanges);
  for (const double rate : {44100.0, 96000.0, 22050.0})
  {
    SCOPED_TRACE(rate);
    Setup(rate, 256);
    ExpectEngineMatchesParameters(*plugin, rate, Moment::kAfterSetup);
    EXPECT_FALSE(static_cast<const ResonantFilter&>(plugin->Engine()).mSaturation);
    // The free cutoff LFO keeps its 7 Hz: one period is the new rate / 7 samples.
    EXPECT_EQ(plugin->Engine().mCutoffSine.mPeriod, static_cast<int>(std::lround(rate / 7)));
  }
}

// --- Smoothing -------------------------------------------------------------------------------

// The first-pass low-pass stage of `f` holds the design for this cutoff and resonance.
void ExpectLowPassDesign(const ResonantFilter& f, double cutoff, double resonance)
{
  ResonantFilter reference;
  reference.mCutoff = cutoff;
  reference.mResonance = resonance;
  reference.UpdateCoefficients();
  const Dsp::Cascade::Coefficients& got = f.mLowPass[0].mStages[0].design;
  const Dsp::Cascade::Coefficients& want = reference.mLowPass[0].mStages[0].design;
  EXPECT_EQ(got.a1, want.a1);
  EXPECT_EQ(got.a2, want.a2);
  EXPECT_EQ(got.b0, want.b0);
  EXPECT_EQ(got.b1, want.b1);
  EXPECT_EQ(got.b2, want.b2);
}

TEST_F(ZorvikPlugin, ContinuousValuesMoveOneSmoothingStepPerBlock)
{
  Setup(44100, 512);
  Process(512);
  const double c = ParamSmoother::BlockCoefficient(44100, 512);
  EXPECT_NEAR(c, 0.23375, 5e-6);
  EXPECT_EQ(plugin->Smoother(kParamCutoff).coefficient, c);

  // Cutoff 1000 -> 5000 Hz and band pass in one block: the choice applies at once, the cutoff
  // moves one step per block.
  Process(512, {{kParamCutoff, CutoffNormalized(5000)},
                {kParamFilterType, ChoiceNormalized(kFilterBandPass, 4)}});
  const Tarnavelle& e = plugin->Engine();
  const ResonantFilter& f = e;
  EXPECT_EQ(f.mType, kFilterBandPass);
  double expected = 1000.0;
  for (int block = 0; block < 4; ++block)
  {
    SCOPED_TRACE(block);
    if (block > 0) Process(512);
    expected = (1 - c) * 5000.0 + c * expected;
    ASSERT_NE(expected, std::trunc(expected));
    EXPECT_EQ(plugin->Smoother(kParamCutoff).current, expected);
    EXPECT_EQ(e.mBaseCutoff, expected / 44100);
    // The stages are designed for whole hertz (unmodulated, the engine keeps that design).
    ExpectLowPassDesign(f, std::trunc(expected) / 44100, 0.0);
  }
}

TEST_F(ZorvikPlugin, SmoothingCoefficientFollowsBlockSizeAndSampleRate)
{
  struct Case
  {
    double rate;
    int32_t frames;
  };
  // The third and fourth change only the rate, the last the block size and rate; a block of
  // more than a second (8192 frames at 8 kHz, the longest the plug-in processes at once) makes
  // the parameters jump.
  constexpr Case kCases[] = {{44100, 512}, {44100, 64}, {96000, 64}, {22050, 64}, {8000, 8192}};
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.frames << " frames");
    Setup(c.rate, c.frames);
    Process(c.frames);
    for (int32_t i = 0; i < kParamCount; ++i)
      EXPECT_EQ(plugin->Smoother(static_cast<ParamIndex>(i)).coefficient,
                ParamSmoother::BlockCoefficient(c.rate, c.frames));
  }
  EXPECT_EQ(plugin->Smoother(kParamCutoff).coefficient, 0.0);
}

TEST_F(ZorvikPlugin, SettledValuesReachTheEngineExactly)
{
  // The plain smoothing recursion would stall at 1.9999999999999998 Hz (an LFO truncated to
  // 1 Hz) and 999.9999999999998 Hz (a filter at 999 Hz).
  {
    SCOPED_TRACE("free LFO 1 -> 2 Hz at 48 kHz, 256-frame blocks");
    Setup(48000, 256);
    Process(256);
    Process(256, {{kParamCutoffLfoFreq, LinearNormalized(2, 1, 10)}});
    for (int block = 0; block < 200; ++block) Process(256);
    EXPECT_EQ(plugin->Smoother(kParamCutoffLfoFreq).current, 2.0);
    EXPECT_EQ(plugin->Engine().mCutoffSine.mFrequency, 2.0);
    EXPECT_EQ(plugin->Engine().mCutoffSaw.mPeriod, 24000);
  }
  {
    SCOPED_TRACE("cutoff 500 -> 1000 Hz at 44.1 kHz, 256-frame blocks");
    Setup(44100, 256);
    Process(256, {{kParamCutoff, CutoffNormalized(500)}});
    Process(256, {{kParamCutoff, CutoffNormalized(1000)}});
    for (int block = 0; block < 200; ++block) Process(256);
    EXPECT_EQ(plugin->Smoother(kParamCutoff).current, 1000.0);
    EXPECT_EQ(plugin->Engine().mBaseCutoff, 1000.0 / 44100);
    ExpectLowPassDesign(plugin->Engine(), 1000.0 / 44100, 0.0);
  }
}

TEST_F(ZorvikPlugin, FollowerTimesSetBothFollowers)
{
  struct Case
  {
    double percent;
    double coefficient;  // at 44100 Hz: 40 dB in 10, 510 and 1010 ms
  };
  constexpr Case kCases[] = {{0, 0.989612}, {50, 0.999795}, {100, 0.999897}};
  const ParamIndex kTimes[] = {kParamCutoffAttack, kParamCutoffRelease, kParamResonanceAttack,
                               kParamResonanceRelease};
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.percent);
    Setup(44100, 512);
    std::vector<Change> changes;
    for (ParamIndex i : kTimes) changes.push_back({static_cast<ParamID>(i), c.percent / 100});
    Process(512, changes);
    const Tarnavelle& e = plugin->Engine();
    for (double coefficient : {e.mCutoffFollower.mAttack, e.mCutoffFollower.mRelease,
                               e.mResonanceFollower.mAttack, e.mResonanceFollower.mRelease})
      EXPECT_NEAR(coefficient, c.coefficient, 5e-7);
  }
}

// --- LFO sync, tempo and transport -----------------------------------------------------------

TEST(ZorvikSync, DivisionsInSixteenths)
{
  constexpr int32_t kExpected[][2] = {{kSyncOff, 0},     {kSync16th, 1},
                                      {kSync8th, 2},     {kSync8thDotted, 3},
                                      {kSync4th, 4},     {kSync4thDotted, 6},
                                      {kSyncHalfBar, 8}, {kSyncBar, 16},
                                      {-1, 0},           {8, 0},
                                      {1000, 0}};
  for (const auto& e : kExpected)
    EXPECT_EQ(ZorvikTarnavelle::SyncDivisionToSixteenths(e[0]), e[1]) << "sync " << e[0];
}

TEST_F(ZorvikPlugin, SyncChoicesSetTheLfoCycle)
{
  Setup(48000, 256);
  Process(256, {{kParamCutoffLfoFreq, LinearNormalized(5, 1, 10)}});
  const Tarnavelle& e = plugin->Engine();
  for (int32_t sync = kSyncOff; sync <= kSyncBar; ++sync)
  {
    SCOPED_TRACE(sync);
    Process(256, {{kParamCutoffLfoSync, ChoiceNormalized(sync, 8)},
                  {kParamResonanceLfoSync, ChoiceNormalized(kSyncBar - sync, 8)}});
    ExpectEngineMatchesParameters(*plugin, 48000, Moment::kAfterBlock);
    if (sync != kSyncOff)
    {
      // One cycle per division at 120 BPM: 48000 * 60 / 120 samples per beat.
      const double beats = ZorvikTarnavelle::SyncDivisionToSixteenths(sync) * 0.25;
      EXPECT_EQ(e.mCutoffSine.mPeriod, static_cast<int>(std::lround(24000 * beats)));
    }
    else
    {
      EXPECT_EQ(e.mCutoffSine.mPeriod, 48000 / 5);
    }
  }
}

ProcessContext MakeContext(double tempo, bool playing, double ppq)
{
  ProcessContext c{};
  c.state = ProcessContext::kTempoValid | ProcessContext::kProjectTimeMusicValid |
            ProcessContext::kTimeSigValid | (playing ? ProcessContext::kPlaying : 0);
  c.sampleRate = 48000;
  c.tempo = tempo;
  c.projectTimeMusic = ppq;
  c.timeSigNumerator = 4;
  c.timeSigDenominator = 4;
  return c;
}

TEST_F(ZorvikPlugin, TempoAndTransportReachEveryOscillator)
{
  Setup(48000, 256);
  const Tarnavelle& e = plugin->Engine();
  const Oscillator* all[] = {&e.mCutoffSine,        &e.mCutoffSquare,  &e.mCutoffTriangle,
                             &e.mCutoffSaw,         &e.mResonanceSine, &e.mResonanceSquare,
                             &e.mResonanceTriangle, &e.mResonanceSaw};

  const ProcessContext playing = MakeContext(150, true, 6.5);
  Process(256, {}, &playing);
  EXPECT_EQ(e.mTempo, 150.0);
  EXPECT_EQ(plugin->TimeInfo().mTempo, 150.0);
  EXPECT_TRUE(plugin->TimeInfo().mTransportIsRunning);
  for (const Oscillator* o : all)
  {
    EXPECT_EQ(o->mTempo, 150.0);
    EXPECT_EQ(o->mSongPosition, 6.5);
    EXPECT_FALSE(o->mWasStopped);
  }

  // Stopped: the song position stays where it was, every oscillator is told it is stopped.
  const ProcessContext stopped = MakeContext(90, false, 20.0);
  Process(256, {}, &stopped);
  EXPECT_EQ(e.mTempo, 90.0);
  for (const Oscillator* o : all)
  {
    EXPECT_EQ(o->mTempo, 90.0);
    EXPECT_EQ(o->mSongPosition, 6.5);
    EXPECT_TRUE(o->mWasStopped);
  }

  // A synced cycle follows the host tempo: "1/2 bar" (2 beats) at 90 BPM and 48 kHz, and at
  // 150 BPM from the first block that reports it.
  Process(256, {{kParamCutoffLfoSync, ChoiceNormalized(kSyncHalfBar, 8)}}, &stopped);
  EXPECT_EQ(e.mCutoffSine.mPeriod, 64000);
  Process(256, {}, &playing);
  EXPECT_EQ(e.mCutoffSine.mPeriod, 38400);
  EXPECT_EQ(e.mCutoffSaw.mPeriod, 38400);
  EXPECT_DOUBLE_EQ(e.mCutoffSine.mPhaseIncrement, 2 * 3.141592653589793 / 38400);
}

// The four oscillators of the cutoff LFO run one cycle per `beats` exactly as the division
// chosen at `tempo` runs it: frequency, period, phase step, beats per cycle and the triangle's
// slew, to the bit.
void ExpectCutoffLfoSyncedAt(const Tarnavelle& e, double beats, double tempo, int rate)
{
  TriangleOscillator chosen;
  chosen.mSampleRate = rate;
  chosen.mSlewRate = rate;
  chosen.SetTempo(tempo);
  chosen.SetSyncDivision(beats);
  ASSERT_TRUE(chosen.mSynced);
  const Oscillator* all[] = {&e.mCutoffSine, &e.mCutoffSquare, &e.mCutoffTriangle, &e.mCutoffSaw};
  for (const Oscillator* o : all)
  {
    EXPECT_TRUE(o->mSynced);
    EXPECT_EQ(o->mTempo, tempo);
    EXPECT_EQ(o->mBeatsPerCycle, beats);
    EXPECT_EQ(o->mFrequency, chosen.mFrequency);
    EXPECT_EQ(o->mPeriod, chosen.mPeriod);
    EXPECT_EQ(o->mPhaseIncrement, chosen.mPhaseIncrement);
  }
  EXPECT_EQ(e.mCutoffTriangle.mRise, chosen.mRise);
  EXPECT_EQ(e.mCutoffTriangle.mFall, chosen.mFall);
}

// A context whose tempo the LFOs cannot use is passed over as one without a tempo: the engine
// keeps the last usable tempo, and a division chosen in the next block at a sound tempo is taken
// and handed over to that block's tempo. 0.001, 1e8 and 1e300 BPM used to become the engine's
// tempo (they are finite and positive), so that "4th" chosen at 120 BPM was refused and the LFO
// ran on at its free 1 Hz.
TEST_F(ZorvikPlugin, AnUnusableHostTempoIsPassedOver)
{
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case
  {
    const char* name;
    double tempo;
  };
  constexpr Case kCases[] = {
      {"0.001 BPM: one bar lasts billions of samples", 0.001},
      {"1e8 BPM: a sixteenth lasts less than a sample", 1e8},
      {"1e300 BPM", 1e300},
      {"1e-300 BPM", 1e-300},
      {"0 BPM", 0.0},
      {"-120 BPM", -120.0},
      {"NaN", kNaN},
      {"infinity", kInf},
  };
  for (const Case& c : kCases)
  {
    for (const double songTempo : {0.0, 90.0})  // 0: the first block carries it
    {
      SCOPED_TRACE(testing::Message() << c.name << ", after " << songTempo << " BPM");
      ZorvikTarnavelle* p = Create();
      Setup(48000, 256, Steinberg::Vst::kSample64, p);
      const Tarnavelle& e = p->Engine();
      const double kept = songTempo > 0.0 ? songTempo : Tarnavelle::kDefaultTempo;
      if (songTempo > 0.0)
      {
        const ProcessContext song = MakeContext(songTempo, true, 0.0);
        Process(256, {}, &song, p);
      }
      const ProcessContext unusable = MakeContext(c.tempo, true, 1.0);
      Process(256, {}, &unusable, p);
      EXPECT_EQ(e.mTempo, kept);
      EXPECT_EQ(e.mResonanceSaw.mTempo, kept);

      const ProcessContext sound = MakeContext(120.0, true, 2.0);
      Process(256, {{kParamCutoffLfoSync, ChoiceNormalized(kSync4th, 8)}}, &sound, p);
      EXPECT_EQ(e.mTempo, 120.0);
      ExpectCutoffLfoSyncedAt(e, 1.0, 120.0, 48000);
      EXPECT_EQ(e.mCutoffSine.mPeriod, 24000);
    }
  }
}

// Any tempo a host offers (1 to 999 BPM) is taken, and every division runs there exactly as if
// chosen at it: chosen before (at 120 BPM) and carried over by the tempo, or chosen in the
// block that brings the tempo.
TEST_F(ZorvikPlugin, EveryDivisionSyncsAtEveryTempoHostsOffer)
{
  constexpr double kTempos[] = {1.0, 7.5, 60.0, 133.33, 500.0, 999.0};
  for (const int rate : {44100, 48000, 192000})
  {
    for (const double tempo : kTempos)
    {
      for (int32_t sync = kSync16th; sync <= kSyncBar; ++sync)
      {
        const double beats = ZorvikTarnavelle::SyncDivisionToSixteenths(sync) * 0.25;
        for (const bool chosenBefore : {true, false})
        {
          SCOPED_TRACE(testing::Message()
                       << "sync " << sync << " at " << tempo << " BPM, " << rate << " Hz, "
                       << (chosenBefore ? "chosen before" : "chosen with it"));
          ZorvikTarnavelle* p = Create();
          Setup(rate, 64, Steinberg::Vst::kSample64, p);
          const ProcessContext start = MakeContext(120.0, true, 0.0);
          const ProcessContext song = MakeContext(tempo, true, 0.5);
          const Change choice = {kParamCutoffLfoSync, ChoiceNormalized(sync, 8)};
          Process(64, chosenBefore ? std::vector<Change>{choice} : std::vector<Change>{}, &start,
                  p);
          Process(64, chosenBefore ? std::vector<Change>{} : std::vector<Change>{choice}, &song, p);
          EXPECT_EQ(p->Engine().mTempo, tempo);
          ExpectCutoffLfoSyncedAt(p->Engine(), beats, tempo, rate);
          Destroy(p);
          extra.pop_back();
        }
      }
    }
  }
}

// The editor sends a control's value again (a click without a drag, a control redrawn from the
// host's value): as values sent again by the host, it changes no sample (RepeatedValuesHostTest
// plays the same song through the bundles). A sync value sent again used to run the LFO's rate
// step once more.
TEST_F(ZorvikPlugin, AValueSentAgainFromTheEditorChangesNoSample)
{
  namespace rv = repeated_values;
  const std::vector<std::vector<double>> in = rv::Input();
  // The song, with the values of `repeated` sent again through the editor before every block.
  auto play = [&](const std::vector<int32_t>& repeated) {
    ZorvikTarnavelle* p = Create();
    Setup(rv::kSampleRate, rv::kBlock, Steinberg::Vst::kSample64, p);
    std::vector<double> current(rv::kParamCount);
    for (int32_t i = 0; i < rv::kParamCount; ++i) current[i] = p->GetParam(i)->ToNormalized();
    std::vector<double> out[2];
    for (int block = 0; block < rv::kBlocks; ++block)
    {
      for (int32_t i : repeated) p->SetParameterFromGUI(i, current[i]);
      std::vector<Change> changes;
      for (const rv::Change& c : rv::ChangesAt(block))
      {
        current[c.param] = c.value;
        changes.push_back({static_cast<ParamID>(c.param), c.value, (block + c.param) % rv::kBlock});
      }
      left.assign(in[0].begin() + block * rv::kBlock, in[0].begin() + (block + 1) * rv::kBlock);
      right.assign(in[1].begin() + block * rv::kBlock, in[1].begin() + (block + 1) * rv::kBlock);
      const ProcessContext context =
          MakeContext(rv::kTempo, true, block * rv::kBlock * rv::kTempo / (60.0 * rv::kSampleRate));
      Process(rv::kBlock, changes, &context, p);
      out[0].insert(out[0].end(), outLeft.begin(), outLeft.end());
      out[1].insert(out[1].end(), outRight.begin(), outRight.end());
    }
    out[0].insert(out[0].end(), out[1].begin(), out[1].end());
    return out[0];
  };

  const std::vector<double> plain = play({});
  std::vector<int32_t> all;
  for (int32_t i = 0; i < rv::kParamCount; ++i)
  {
    SCOPED_TRACE(rv::Name(i));
    EXPECT_EQ(rv::FirstDifference(play({i}), plain), -1);
    all.push_back(i);
  }
  SCOPED_TRACE("all at once");
  EXPECT_EQ(rv::FirstDifference(play(all), plain), -1);
}

// --- Saved state -----------------------------------------------------------------------------

void AppendLE(std::vector<uint8_t>& out, const void* value, size_t size)
{
  const auto* bytes = static_cast<const uint8_t*>(value);
  out.insert(out.end(), bytes, bytes + size);  // the test machines are little-endian
}

TEST_F(ZorvikPlugin, DefaultStateStreamByteForByte)
{
  std::vector<uint8_t> expected;
#if IFX_STATE_WRITES_COUNT
  const int32_t count = kParamCount;
  AppendLE(expected, &count, sizeof count);
#endif
  for (const ParamRow& row : kParamRows) AppendLE(expected, &row.defaultValue, sizeof(double));
  const int32_t notBypassed = 0, bypassed = 1;
  AppendLE(expected, &notBypassed, sizeof notBypassed);
  EXPECT_EQ(expected.size(), IFX_STATE_WRITES_COUNT ? 168u : 164u);

  EXPECT_EQ(SaveState(), expected);

  Setup(44100, 64);
  Process(64, {{kBypassId, 1.0}});
  std::memcpy(expected.data() + expected.size() - 4, &bypassed, 4);
  EXPECT_EQ(SaveState(), expected);
}

TEST_F(ZorvikPlugin, StateRoundTripRestoresEveryValue)
{
  Setup(44100, 64);
  Process(64, kNonDefaultChanges);
  const std::vector<uint8_t> saved = SaveState();
  ZorvikTarnavelle* other = Create();
  ASSERT_EQ(RestoreState(saved, other), Steinberg::kResultOk);
  for (int32_t i = 0; i < kParamCount; ++i)
    EXPECT_EQ(Value(static_cast<ParamIndex>(i), other), Value(static_cast<ParamIndex>(i)))
        << kParamRows[i].name;
  EXPECT_EQ(SaveState(other), saved);
}

// --- Audio -----------------------------------------------------------------------------------

TEST_F(ZorvikPlugin, BypassPassesInputThroughExactly)
{
  for (const int32_t size : {Steinberg::Vst::kSample32, Steinberg::Vst::kSample64})
  {
    SCOPED_TRACE(size == Steinberg::Vst::kSample32 ? "32-bit" : "64-bit");
    Setup(44100, 256, size);
    left.resize(256);
    right.resize(256);
    for (size_t i = 0; i < 256; ++i)
    {
      // Values exact in float, so the 32-bit road can be compared bit for bit as well.
      left[i] = static_cast<float>(std::sin(0.05 * i) * 0.9);
      right[i] = static_cast<float>(std::cos(0.031 * i) * 0.5);
    }
    Process(256, {{kBypassId, 1.0}, {kParamFilterType, ChoiceNormalized(kFilterHighPass, 4)}});
    EXPECT_EQ(outLeft, left);
    EXPECT_EQ(outRight, right);
    // Parameter changes of a bypassed block still apply.
    EXPECT_EQ(static_cast<const ResonantFilter&>(plugin->Engine()).mType, kFilterHighPass);
    Process(256, {{kBypassId, 0.0}, {kParamFilterType, 0.0}});
    EXPECT_NE(outLeft, left);
  }
}

TEST_F(ZorvikPlugin, LongAndInPlaceBlocksGiveTheSameSamples)
{
  // One instance set up for long blocks processes 3000 frames at once; one set up for short
  // blocks processes them in pieces of its scratch block; a third works in place.
  constexpr int32_t kFrames = 3000;
  std::vector<double> in[2];
  for (int ch = 0; ch < 2; ++ch)
    for (int32_t i = 0; i < kFrames; ++i) in[ch].push_back(std::sin(0.01 * i * (ch + 1)) * 0.7);

  std::vector<std::vector<double>> results;
  for (const int32_t maxBlock : {4096, 64, 4096})
  {
    SCOPED_TRACE(maxBlock);
    ZorvikTarnavelle* p = Create();
    Setup(44100, maxBlock, Steinberg::Vst::kSample64, p);
    Process(64, {{kParamResonance, 0.7}, {kParamCutoffLfoAmount, 0.5}}, nullptr, p);
    std::vector<double> work[2] = {in[0], in[1]};
    std::vector<double> out[2] = {std::vector<double>(kFrames), std::vector<double>(kFrames)};
    const bool inPlace = results.size() == 2;
    double* inputs[2] = {work[0].data(), work[1].data()};
    double* outputs[2] = {inPlace ? work[0].data() : out[0].data(),
                          inPlace ? work[1].data() : out[1].data()};
    {
      IFxMutexGuard lock(p->GetMutex());
      p->ProcessSampleBlock(inputs, outputs, kFrames);
    }
    std::vector<double> both(outputs[0], outputs[0] + kFrames);
    both.insert(both.end(), outputs[1], outputs[1] + kFrames);
    results.push_back(both);
  }
  EXPECT_EQ(results[1], results[0]);
  EXPECT_EQ(results[2], results[0]);
}

// A host announcing 33,554,432 frames per block (which took over 2 GB and seconds to set up):
// the buffers stay at the binding's limit, and a longer block sounds exactly like calls of at
// most that many frames.
TEST_F(ZorvikPlugin, BlocksBeyondTheBufferLimitSoundLikeCallsOfTheLimit)
{
  constexpr int32_t kLimit = IFxVST3::kMaxBlockFrames;
  constexpr int32_t kFrames = 2 * kLimit + 3616;
  std::vector<double> in[2];
  for (int ch = 0; ch < 2; ++ch)
    for (int32_t i = 0; i < kFrames; ++i) in[ch].push_back(std::sin(0.01 * i * (ch + 1)) * 0.7);
  const std::vector<Change> settings = {
      {kParamResonance, 0.7}, {kParamCutoffLfoAmount, 0.5}, {kParamCutoffEnvAmount, 0.8}};

  std::vector<std::vector<double>> outputs;  // per run: left, then right
  for (const int32_t announced : {33554432, kLimit})
  {
    SCOPED_TRACE(announced);
    ZorvikTarnavelle* p = Create();
    Setup(44100, announced, Steinberg::Vst::kSample32, p);
    EXPECT_EQ(p->GetBlockSize(), kLimit);
    std::vector<double> out[2];
    for (int32_t done = 0; done < kFrames;)
    {
      const int32_t frames = std::min(announced, kFrames - done);
      left.assign(in[0].begin() + done, in[0].begin() + done + frames);
      right.assign(in[1].begin() + done, in[1].begin() + done + frames);
      Process(frames, done == 0 ? settings : std::vector<Change>{}, nullptr, p);
      out[0].insert(out[0].end(), outLeft.begin(), outLeft.end());
      out[1].insert(out[1].end(), outRight.begin(), outRight.end());
      done += frames;
    }
    out[0].insert(out[0].end(), out[1].begin(), out[1].end());
    outputs.push_back(out[0]);
  }
  ASSERT_EQ(outputs[0].size(), 2u * kFrames);
  EXPECT_TRUE(outputs[0] == outputs[1]);
}

// Hosts deactivate and activate again on stop and start and around offline renders: the run
// after it sounds exactly like a new instance's with the same parameters, hiss included. The
// filter, follower and DC-blocker histories replayed the last run (silence after re-activation
// still peaked at 0.11).
TEST_F(ZorvikPlugin, ReactivationSoundsLikeANewInstance)
{
  constexpr int32_t kBlock = 256;
  constexpr int kBlocks = 24;
  const std::vector<Change> settings = {
      {kParamResonance, 0.8},          {kParamCutoffEnvAmount, 0.9},
      {kParamCutoffLfoAmount, 0.6},    {kParamCutoffLfoSync, ChoiceNormalized(3, 8)},
      {kParamResonanceLfoAmount, 0.4}, {kParamResonanceLfoWaveform, ChoiceNormalized(1, 4)}};
  Steinberg::Vst::ProcessContext context{};
  context.state = Steinberg::Vst::ProcessContext::kPlaying |
                  Steinberg::Vst::ProcessContext::kTempoValid |
                  Steinberg::Vst::ProcessContext::kProjectTimeMusicValid;
  context.tempo = 133.0;
  context.projectTimeMusic = 6.5;

  // `blocks` blocks of noise (then silence), the settings in the first; both channels' output.
  auto run = [&](ZorvikTarnavelle* p, std::uint32_t seed, bool silent) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> dist(-0.8, 0.8);
    std::vector<double> out;
    for (int b = 0; b < kBlocks; ++b)
    {
      left.resize(kBlock);
      right.resize(kBlock);
      for (int32_t i = 0; i < kBlock; ++i)
      {
        left[i] = silent ? 0.0 : dist(rng);
        right[i] = silent ? 0.0 : dist(rng);
      }
      Process(kBlock, b == 0 ? settings : std::vector<Change>{}, &context, p);
      out.insert(out.end(), outLeft.begin(), outLeft.end());
      out.insert(out.end(), outRight.begin(), outRight.end());
    }
    return out;
  };

  for (const int32_t sampleSize : {Steinberg::Vst::kSample64, Steinberg::Vst::kSample32})
  {
    for (const bool silent : {false, true})
    {
      SCOPED_TRACE(testing::Message() << (sampleSize == Steinberg::Vst::kSample64 ? "64" : "32")
                                      << "-bit, " << (silent ? "silence" : "noise"));
      ZorvikTarnavelle* used = Create();
      Setup(44100, kBlock, sampleSize, used);
      run(used, 5, false);
      ASSERT_EQ(used->setActive(false), Steinberg::kResultOk);
      ASSERT_EQ(used->setActive(true), Steinberg::kResultOk);
      // The song's tempo outlives the stop: the synced "8th dot" is prepared at 133 BPM (it went
      // back to the rate of 120 BPM for good).
      EXPECT_EQ(used->Engine().mTempo, 133.0);
      EXPECT_EQ(used->Engine().mCutoffSine.mPeriod, std::lround(44100 * 60 / 133.0 * 0.75));
      const std::vector<double> again = run(used, 6, silent);

      ZorvikTarnavelle* fresh = Create();
      Setup(44100, kBlock, sampleSize, fresh);
      const std::vector<double> first = run(fresh, 6, silent);
      ASSERT_EQ(again.size(), first.size());
      EXPECT_TRUE(again == first);
      if (silent)
      {
        double peak = 0.0;
        for (double x : again) peak = std::max(peak, std::fabs(x));
        EXPECT_LT(peak, 1e-4) << "only the hiss";
      }
    }
  }
}

constexpr double kPi = 3.14159265358979323846;

// Magnitude of one RBJ cookbook low-pass stage at frequency f for cutoff fc (exact sin/cos).
double RbjLowPassGain(double f, double fc, double q, double rate)
{
  const double w0 = 2 * kPi * fc / rate, alpha = std::sin(w0) / (2 * q), cw = std::cos(w0);
  const double b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = b0, a0 = 1 + alpha, a1 = -2 * cw,
               a2 = 1 - alpha;
  const double w = 2 * kPi * f / rate;
  auto mag = [w](double c0, double c1, double c2) {
    const double re = c0 + c1 * std::cos(w) + c2 * std::cos(2 * w);
    const double im = -c1 * std::sin(w) - c2 * std::sin(2 * w);
    return std::hypot(re, im);
  };
  return mag(b0, b1, b2) / mag(a0, a1, a2);
}

// Amplitude of the component at frequency f in x[from .. end) (least squares on sin and cos).
double AmplitudeAt(const std::vector<double>& x, size_t from, double f, double rate)
{
  double ss = 0, sc = 0, cc = 0, xs = 0, xc = 0;
  for (size_t i = from; i < x.size(); ++i)
  {
    const double s = std::sin(2 * kPi * f * i / rate), c = std::cos(2 * kPi * f * i / rate);
    ss += s * s;
    cc += c * c;
    sc += s * c;
    xs += x[i] * s;
    xc += x[i] * c;
  }
  const double det = ss * cc - sc * sc;
  const double a = (xs * cc - xc * sc) / det, b = (xc * ss - xs * sc) / det;
  return std::hypot(a, b);
}

TEST_F(ZorvikPlugin, SineThroughDefaultLowPassHasTheStageGain)
{
  // Default: 12 dB low pass at 1000 Hz, resonance 0 (q 0.707), saturation and hiss on. A sine of
  // amplitude 0.01 keeps tanh within 0.01 % of linear and the hiss (1e-5 peak) far below; the
  // 10 Hz DC blocker costs under 0.001 dB at 100 Hz and above. The stage is designed with a
  // parabolic sine, so allow 0.05 dB against the exact cookbook response in the pass band and at
  // the cutoff, 0.1 dB in the stop band (-29 dB at 5 kHz).
  constexpr double kRate = 44100, kAmplitude = 0.01;
  constexpr int32_t kFrames = 44100, kBlock = 441;
  struct Case
  {
    double hz;
    int32_t sampleSize;
    double toleranceDb;
  };
  constexpr Case kCases[] = {{1000, Steinberg::Vst::kSample64, 0.05},
                             {1000, Steinberg::Vst::kSample32, 0.05},
                             {200, Steinberg::Vst::kSample64, 0.05},
                             {5000, Steinberg::Vst::kSample64, 0.1}};
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(testing::Message() << c.hz << " Hz, sample size " << c.sampleSize);
    ZorvikTarnavelle* p = Create();
    Setup(kRate, kBlock, c.sampleSize, p);
    std::vector<double> out;
    for (int32_t start = 0; start < kFrames; start += kBlock)
    {
      left.resize(kBlock);
      right.resize(kBlock);
      for (int32_t i = 0; i < kBlock; ++i)
        left[i] = right[i] = kAmplitude * std::sin(2 * kPi * c.hz * (start + i) / kRate);
      Process(kBlock, {}, nullptr, p);
      out.insert(out.end(), outLeft.begin(), outLeft.end());
    }
    const double gainDb = 20 * std::log10(AmplitudeAt(out, 4410, c.hz, kRate) / kAmplitude);
    const double expectedDb = 20 * std::log10(RbjLowPassGain(c.hz, 1000, 0.707, kRate));
    EXPECT_NEAR(gainDb, expectedDb, c.toleranceDb);
    if (c.hz == 1000)
    {
      EXPECT_NEAR(gainDb, -3.01, 0.06);  // q 0.707 at the cutoff
    }
  }
}

}  // namespace
