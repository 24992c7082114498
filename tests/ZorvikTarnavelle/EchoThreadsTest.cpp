// A host's echoes to the controller, from a thread of their own, while the song plays. VST3 hosts
// play automation into the processor's parameter queues and also hand values to the controller
// with setParamNormalized from their UI thread, late, out of order and without the plug-in lock.
// Such a value is stored for getParamNormalized and the saved state only: it is never heard and
// never shown in the editor, neither at once nor later, when another parameter changes or the
// instance is activated again. Run under ThreadSanitizer too (the suite's "threads" label).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "IFx/Controls/IControl.h"
#include "IFx/Graphics/IGraphics.h"
#include "PluginDriver.h"
#include "engine/EngineChoices.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

using namespace zorvik_test;
using Steinberg::Vst::ProcessContext;

namespace {

constexpr double kRate = 48000.0;
constexpr int32_t kBlock = 512;
constexpr int kBlocks = 256;
constexpr double kTempo = 120.0;
constexpr int kReactivationBlock = 128;  // deactivated and activated again before this block
constexpr int kCheckpointEvery = 8;      // blocks between looks at the parameters and the editor

// Every parameter's normalised value, by parameter index.
using Values = std::array<double, kParamCount>;

double Sync(int32_t choice) { return ChoiceNormalized(choice, 8); }
double Choice4(int32_t choice) { return ChoiceNormalized(choice, 4); }
double Percent(double percent) { return percent / 100.0; }
double EnvAmount(double percent) { return LinearNormalized(percent, -100.0, 100.0); }
double LfoHz(double hz) { return LinearNormalized(hz, 1.0, 10.0); }

// The song's automation: the queue points at the start of `block`. Every value lies on its
// parameter's step (whole hertz and percent, the choices' own values), so what the editor shows
// of it matches the value itself. Cutoff ramps through the first third while its LFO (heard at
// 70 % depth) glides freely to 10 Hz, is synced, runs free again and glides back, and is synced
// once more; the filter type, slope, saturation, hiss, both waveforms and the resonance LFO's
// sync change between.
std::vector<Change> SongChangesAt(int block)
{
  if (block >= 8 && block < 88)
  {
    // The ramp, one point per block at a moving offset; other changes of these blocks follow.
    std::vector<Change> changes = {
        {kParamCutoff, CutoffNormalized(300.0 + 72.0 * (block - 8)), (block * 37) % kBlock}};
    if (block == 24) changes.push_back({kParamFilterType, Choice4(kFilterBandPass), 200});
    if (block == 40) changes.push_back({kParamAnalogSaturation, 0.0, 3});
    if (block == 56) changes.push_back({kParamCutoffLfoSync, Sync(kSync4th), 64});
    if (block == 72)
    {
      changes.push_back({kParamResonance, Percent(25)});
      changes.push_back({kParamResonanceLfoWaveform, Choice4(kWaveSquare), 400});
    }
    return changes;
  }
  switch (block)
  {
    case 0:
      return {{kParamCutoff, CutoffNormalized(1500.0)},
              {kParamResonance, Percent(60)},
              {kParamCutoffEnvAmount, EnvAmount(50)},
              {kParamCutoffLfoAmount, Percent(70)},
              {kParamCutoffLfoWaveform, Choice4(kWaveTriangle)},
              {kParamResonanceLfoAmount, Percent(30)},
              {kParamResonanceLfoSync, Sync(kSync8th)}};
    case 4: return {{kParamCutoffLfoFreq, LfoHz(10), 100}};  // the free rate glides up
    case 96:
      return {{kParamFilterType, Choice4(kFilterHighPass), 17},
              {kParamFilterSlope, 1.0, 300}};  // 24 dB
    case 112: return {{kParamCutoffLfoSync, Sync(kSyncOff), 250}};
    case 116: return {{kParamCutoffLfoFreq, LfoHz(1)}};  // and glides down
    case 132:
      return {{kParamAnalogSaturation, 1.0, 9},
              {kParamResonanceLfoSync, Sync(kSyncOff), 120},
              {kParamResonanceLfoFreq, LfoHz(6), 121}};
    case 148: return {{kParamFilterType, Choice4(kFilterBandStop), 511}};
    case 164:
      return {{kParamCutoff, CutoffNormalized(800.0)},
              {kParamResonance, Percent(80), 30},
              {kParamCutoffAttack, Percent(20), 31}};
    case 180: return {{kParamCutoffLfoSync, Sync(kSyncHalfBar), 90}, {kParamAnalogHiss, 0.0, 91}};
    case 196:
      return {{kParamFilterType, Choice4(kFilterLowPass), 5},
              {kParamCutoffLfoWaveform, Choice4(kWaveSaw), 6}};
    case 212: return {{kParamAnalogSaturation, 0.0, 450}};
    case 228:
      return {{kParamCutoffLfoAmount, Percent(40), 77}, {kParamResonanceRelease, Percent(90), 78}};
    default: return {};
  }
}

// What plays after each block: the defaults, then every block's points in turn.
std::vector<Values> PlayedValues(const ZorvikTarnavelle& plugin)
{
  Values values{};
  for (int32_t i = 0; i < kParamCount; ++i)
    values[i] = plugin.GetParam(i)->ToNormalized(plugin.GetParam(i)->Default());
  std::vector<Values> played;
  for (int block = 0; block < kBlocks; ++block)
  {
    for (const Change& c : SongChangesAt(block)) values[c.id] = c.value;
    played.push_back(values);
  }
  return played;
}

// A stale echo of a parameter that plays `played`: far off for a continuous value (half the
// travel away), the other state of a switch or slope, the opposite filter type or waveform, and
// for an LFO sync choice the other kind ("1 bar" while the LFO runs free, "No Sync" while it is
// synced), which would grey or show the rate knob.
double StaleEcho(const IFxParameter& param, int32_t index, double played)
{
  if (param.Kind() == kParamDouble) return played < 0.5 ? played + 0.5 : played - 0.5;
  const int32_t count = TruncateToInt32(param.Max()) + 1;
  const int32_t choice = TruncateToInt32(param.FromNormalized(played));
  if (index == kParamCutoffLfoSync || index == kParamResonanceLfoSync)
    return choice == kSyncOff ? Sync(kSyncBar) : Sync(kSyncOff);
  return ChoiceNormalized((choice + count / 2) % count, count);
}

ProcessContext SongContext(int block)
{
  ProcessContext c{};
  c.state = ProcessContext::kPlaying | ProcessContext::kTempoValid |
            ProcessContext::kProjectTimeMusicValid | ProcessContext::kTimeSigValid;
  c.sampleRate = kRate;
  c.tempo = kTempo;
  c.projectTimeSamples = static_cast<Steinberg::int64>(block) * kBlock;
  c.projectTimeMusic = static_cast<double>(block) * kBlock / kRate * kTempo / 60.0;
  c.timeSigNumerator = 4;
  c.timeSigDenominator = 4;
  return c;
}

// How far a control's value may lie from the played normalised value: the rounding of the
// parameter's mapping (a display shows the value the parameter took, snapped to its step, and the
// played values lie on the steps). Every stale echo lies at least a step away.
constexpr double kShownTolerance = 1e-9;

class ZorvikEchoThreads : public PluginDriver
{
protected:
  // Renders the song on `p` (set up for 48 kHz and 512-frame blocks); before each block,
  // `beforeBlock(block)` runs, and every kCheckpointEvery blocks, after the re-activation and
  // at the end `Misshown` looks at what the instance plays and shows. Both channels, one after
  // the other per block.
  template <class BeforeBlock>
  std::vector<double> Render(ZorvikTarnavelle* p, const std::vector<Values>& played,
                             BeforeBlock beforeBlock)
  {
    std::mt19937 rng(41);
    std::uniform_real_distribution<double> noise(-0.5, 0.5);
    std::vector<double> out;
    out.reserve(static_cast<size_t>(2 * kBlock * kBlocks));
    for (int block = 0; block < kBlocks; ++block)
    {
      left.resize(kBlock);
      right.resize(kBlock);
      for (int32_t i = 0; i < kBlock; ++i)
      {
        left[i] = noise(rng);
        right[i] = noise(rng);
      }
      if (block == kReactivationBlock)
      {
        EXPECT_EQ(p->setActive(false), Steinberg::kResultOk);
        EXPECT_EQ(p->setActive(true), Steinberg::kResultOk);
        EXPECT_EQ(Misshown(*p, played[block - 1]), "") << "re-activated before block " << block;
      }
      beforeBlock(block);
      const ProcessContext context = SongContext(block);
      Process(kBlock, SongChangesAt(block), &context, p);
      out.insert(out.end(), outLeft.begin(), outLeft.end());
      out.insert(out.end(), outRight.begin(), outRight.end());
      if (block % kCheckpointEvery == 0 || block == kBlocks - 1)
      {
        EXPECT_EQ(Misshown(*p, played[block]), "") << "after block " << block;
      }
    }
    return out;
  }

  // Where the instance does not take and show the played values: each parameter's value, each
  // control bound to a parameter (the knobs, faders, switches, sync captions and the nine
  // displays) and the greyed rate knob and hidden speed display of a synced LFO. Empty when all
  // match.
  static std::string Misshown(const ZorvikTarnavelle& p, const Values& played)
  {
    std::ostringstream out;
    for (int32_t i = 0; i < kParamCount; ++i)
    {
      const IFxParameter& param = *p.GetParam(i);
      if (param.Value() != param.FromNormalized(played[i]))
        out << param.Name() << " takes " << param.Value() << ", plays "
            << param.FromNormalized(played[i]) << "; ";
    }
    IGraphics* editor = p.GetGUI();
    if (!editor) return out.str() + "no editor";
    for (int32_t c = 0; c < editor->NControls(); ++c)
    {
      const IControl* control = editor->GetControl(c);
      const int32_t param = control->ParamIdx();
      if (param < 0) continue;
      if (std::fabs(control->GetValue() - played[param]) > kShownTolerance)
        out << "control " << c << " shows " << control->GetValue() << ", plays " << played[param]
            << "; ";
    }
    static_assert(ZorvikTarnavelle::kLcdParams[3] == kParamCutoffLfoFreq &&
                      ZorvikTarnavelle::kLcdParams[8] == kParamResonanceLfoFreq,
                  "the LFO-speed displays");
    struct Lfo
    {
      ParamIndex sync;
      int32_t knob, display;
    };
    const Lfo lfos[] = {{kParamCutoffLfoSync, p.CutoffRateKnob(), p.LcdControl(3)},
                        {kParamResonanceLfoSync, p.ResonanceRateKnob(), p.LcdControl(8)}};
    for (const Lfo& lfo : lfos)
    {
      const bool synced = p.GetParam(lfo.sync)->FromNormalized(played[lfo.sync]) != kSyncOff;
      if (editor->GetControl(lfo.knob)->IsGrayed() != synced)
        out << "rate knob " << lfo.knob << (synced ? " not" : "") << " greyed; ";
      if (editor->GetControl(lfo.display)->IsHidden() != synced)
        out << "speed display " << lfo.display << (synced ? " not" : "") << " hidden; ";
    }
    return out.str();
  }
};

// A second thread stores a stale echo of every parameter (the opposite of what plays) and reads
// the values back, as fast as it can, for the whole song, with a re-activation halfway; the song
// changes parameter after parameter after the echoes. Each block waits for a full round of echoes
// made for it, so every change and the re-activation meet stored echoes of all twenty
// parameters, whatever the scheduling. The output keeps every bit of the same song rendered
// without the thread, the plug-in takes and the editor shows the song's values throughout, and
// the controller reads back the last echoes.
TEST_F(ZorvikEchoThreads, StaleEchoesFromAnotherThreadAreNeitherHeardNorShown)
{
  const std::vector<Values> played = PlayedValues(*plugin);

  ZorvikTarnavelle* quiet = Create();
  Setup(kRate, kBlock, Steinberg::Vst::kSample64, quiet);
  const std::vector<double> reference = Render(quiet, played, [](int) {});

  Setup(kRate, kBlock);
  std::atomic<int> songBlock{0};
  std::atomic<uint64_t> rounds{0};
  std::atomic<bool> songOver{false};
  std::atomic<int> refused{0};
  Values lastEcho{};
  std::thread echoes([&] {
    while (!songOver.load(std::memory_order_acquire))
    {
      const Values& now = played[static_cast<size_t>(songBlock.load(std::memory_order_acquire))];
      for (int32_t i = 0; i < kParamCount; ++i)
      {
        const double echo = StaleEcho(*plugin->GetParam(i), i, now[i]);
        if (plugin->setParamNormalized(static_cast<ParamID>(i), echo) != Steinberg::kResultOk)
          refused.fetch_add(1, std::memory_order_relaxed);
        const double shown = plugin->getParamNormalized(static_cast<ParamID>(i));
        if (!(shown >= 0.0 && shown <= 1.0)) refused.fetch_add(1, std::memory_order_relaxed);
        lastEcho[i] = echo;
      }
      rounds.fetch_add(1, std::memory_order_release);
    }
  });
  const std::vector<double> echoed = Render(plugin, played, [&](int block) {
    songBlock.store(block, std::memory_order_release);
    // The round under way may have echoed the previous block's values; the one after it starts
    // with this block's.
    const uint64_t seen = rounds.load(std::memory_order_acquire);
    while (rounds.load(std::memory_order_acquire) < seen + 2) std::this_thread::yield();
  });
  songOver.store(true, std::memory_order_release);
  echoes.join();

  EXPECT_EQ(refused.load(), 0);
  EXPECT_GE(rounds.load(), 2u * kBlocks);
  ASSERT_EQ(echoed.size(), reference.size());
  const auto differs =
      std::mismatch(echoed.begin(), echoed.end(), reference.begin(),
                    [](double a, double b) { return std::memcmp(&a, &b, sizeof(double)) == 0; });
  const auto at = differs.first - echoed.begin();
  EXPECT_TRUE(differs.first == echoed.end())
      << "differs from block " << at / (2 * kBlock) << ", "
      << (at % (2 * kBlock) < kBlock ? "left" : "right") << " frame " << at % kBlock;

  // The controller holds the echoes; the plug-in and its editor still the song's last values.
  const Values& last = played.back();
  for (int32_t i = 0; i < kParamCount; ++i)
  {
    const IFxParameter& param = *plugin->GetParam(i);
    SCOPED_TRACE(param.Name());
    EXPECT_NEAR(plugin->getParamNormalized(static_cast<ParamID>(i)),
                param.ToNormalized(param.FromNormalized(lastEcho[i])), kShownTolerance);
  }
  EXPECT_EQ(Misshown(*plugin, last), "");
}

}  // namespace
