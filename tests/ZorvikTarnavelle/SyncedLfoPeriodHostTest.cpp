// Tempo-synced LFOs through the built bundle, driven as a DAW plays a song: the period of the
// modulation, measured from the output, for every division, tempo and way of reaching the setting
// of LfoPeriodTable.h (natively the Linux bundle and the macOS bundle built against GNUstep, in
// the Windows preset the Windows bundle under Wine). A synced LFO used to run at the rate of
// 120 BPM whenever the setting was chosen before the song's tempo reached it, after a restore or a
// re-activation, and to keep its rate when the tempo changed while playing.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LfoPeriodTable.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "tests/tools/HostTestSupport.h"
#include "tools/vst3host/ParameterChanges.h"
#include "tools/vst3host/PluginInstance.h"
#include "tools/vst3host/Renderer.h"

using namespace Steinberg;
using namespace lfo_period;
using vst3host::ParamSetting;
using vst3host::PluginInstance;

namespace {

// A stretch of the song played at one tempo, with changes in its first block.
struct Stretch
{
  double tempo;
  int64_t frames;
  std::vector<ParamSetting> changes = {};
};

class SyncedLfoHost : public vst3host::testing::BundleHostTest
{
protected:
  SyncedLfoHost() : BundleHostTest(ZT_ZORVIK_BUNDLE) {}

  // Activates the instance (setting it up first unless `setUp` is false: a stop and start
  // without a new set-up), plays the tone through the stretches from the song's start with
  // `firstBlock` in the first block, and deactivates it. The left output.
  std::vector<double> Play(PluginInstance& instance, const std::vector<Stretch>& song,
                           const std::vector<ParamSetting>& firstBlock, bool setUp = true)
  {
    std::string error;
    std::vector<double> out;
    if (setUp)
    {
      EXPECT_TRUE(instance.setMainChannels(2, error)) << error;
      EXPECT_TRUE(instance.setupProcessing(kSampleRate, kBlock, Vst::kSample64, error)) << error;
    }
    if (!instance.setActive(true, error) || !instance.setProcessing(true, error))
    {
      ADD_FAILURE() << error;
      return out;
    }
    vst3host::ParameterChanges changes(32, 2);
    vst3host::testing::StereoBlocks64 blocks(kBlock, &changes);

    int64_t done = 0;
    double position = 0.0;  // quarter notes at the stretch's start
    for (const Stretch& s : song)
    {
      for (int64_t elapsed = 0; elapsed < s.frames; elapsed += kBlock)
      {
        const auto n = static_cast<int32>(std::min<int64_t>(kBlock, s.frames - elapsed));
        for (int32 i = 0; i < n; ++i) blocks.in[0][i] = blocks.in[1][i] = Tone(done + elapsed + i);
        changes.clear();
        int32 index = 0;
        if (done + elapsed == 0)
        {
          for (const ParamSetting& p : firstBlock)
            if (auto* q = changes.addParameterData(p.id, index)) q->addPoint(0, p.value, index);
        }
        if (elapsed == 0)
        {
          for (const ParamSetting& p : s.changes)
            if (auto* q = changes.addParameterData(p.id, index)) q->addPoint(0, p.value, index);
        }
        Vst::ProcessContext context = Context(s.tempo, position, elapsed);
        blocks.data.processContext = &context;
        blocks.data.numSamples = n;
        if (instance.process(blocks.data) != kResultOk)
        {
          ADD_FAILURE() << "process failed at sample " << done + elapsed;
          return out;
        }
        out.insert(out.end(), blocks.out[0].begin(), blocks.out[0].begin() + n);
      }
      done += s.frames;
      // A tempo no host offers leaves the song position where it was (the plug-in reads only
      // the tempo of such a block; 1e300 BPM would move it beyond any position a host has).
      if (s.tempo <= kHighestHostTempo)
        position += static_cast<double>(s.frames) * s.tempo / (60.0 * kSampleRate);
    }
    EXPECT_TRUE(instance.setProcessing(false, error)) << error;
    EXPECT_TRUE(instance.setActive(false, error)) << error;
    return out;
  }
};

TEST_F(SyncedLfoHost, FollowsTheSongsTempoHoweverTheSettingWasReached)
{
  std::vector<Row> rows;
  for (const Division& division : kDivisions)
  {
    for (const double tempo : kTempos)
    {
      const double expected = ExpectedPeriod(division.beats, tempo);
      const int64_t frames = MeasuredFrames(division.beats, tempo);
      const auto settle = static_cast<size_t>(expected / 2);
      for (const Way way : kWays)
      {
        for (const Waveform& waveform : kWaveforms)
        {
          SCOPED_TRACE(::testing::Message() << division.name << " at " << tempo << " BPM, "
                                            << WayName(way) << ", " << waveform.name);
          std::vector<ParamSetting> settings;
          for (const auto& [id, value] : Settings(division, waveform))
            settings.push_back({id, value});
          auto instance = create();
          ASSERT_NE(instance, nullptr);
          std::vector<double> out;
          size_t from = settle;
          std::string error;
          switch (way)
          {
            case Way::kChosenInFirstBlock:
              out = Play(*instance, {{tempo, frames}}, settings);
              break;
            case Way::kRestored:
            {
              // A project saved with the setting and opened again in a new instance.
              auto saved = create();
              ASSERT_NE(saved, nullptr);
              ASSERT_TRUE(vst3host::applyParameters(*saved, settings, error)) << error;
              std::vector<uint8_t> state;
              ASSERT_TRUE(saved->getState(state, error)) << error;
              ASSERT_TRUE(instance->setState(state, error)) << error;
              out = Play(*instance, {{tempo, frames}}, {});
              break;
            }
            case Way::kReactivated:
              Play(*instance, {{tempo, 8 * kBlock}}, settings);
              out = Play(*instance, {{tempo, frames}}, {}, false);
              break;
            case Way::kTempoChanged:
            {
              const int64_t before = FramesBeforeTheChange(division.beats);
              out = Play(*instance, {{kStartTempo, before}, {tempo, frames}}, settings);
              from += static_cast<size_t>(before);
              break;
            }
          }
          const Measurement m = MeasurePeriod(out, from);
          EXPECT_GE(m.crossings, kCycles);
          EXPECT_NEAR(m.period, expected, kTolerance * expected);
          rows.push_back({division.name, tempo, WayName(way), waveform.name, expected, m.period});
        }
      }
    }
  }
  PrintSummary("Synced LFO periods through the bundle (48 kHz):", rows);
}

// The edges of the tempos hosts offer sync as every other tempo does.
TEST_F(SyncedLfoHost, SyncsAtTheEdgesOfTheTemposHostsOffer)
{
  for (const EdgeRow& row : kHostTempoEdges)
  {
    const double expected = ExpectedPeriod(row.division.beats, row.tempo);
    for (const Waveform& waveform : kWaveforms)
    {
      SCOPED_TRACE(::testing::Message()
                   << row.division.name << " at " << row.tempo << " BPM, " << waveform.name);
      std::vector<ParamSetting> settings;
      for (const auto& [id, value] : Settings(row.division, waveform))
        settings.push_back({id, value});
      auto instance = create();
      ASSERT_NE(instance, nullptr);
      const std::vector<double> out =
          Play(*instance, {{row.tempo, MeasuredFrames(row.division.beats, row.tempo)}}, settings);
      const Measurement m = MeasurePeriod(out, static_cast<size_t>(expected / 2));
      EXPECT_GE(m.crossings, kCycles);
      EXPECT_NEAR(m.period, expected, kTolerance * expected);
    }
  }
}

// A block whose context carries a tempo the LFOs cannot use (finite and positive, but without a
// period for some division) is passed over as a block without a tempo. It used to become the
// engine's tempo, so that "4th" chosen in the next block at 120 BPM was refused (a choice is
// applied before the block's tempo is taken) and the LFO ran on at its free 1 Hz until the
// choice changed again.
TEST_F(SyncedLfoHost, AChoiceAfterAnUnusableTempoPlaysAtTheSongsTempo)
{
  const double expected = ExpectedPeriod(kChosenDivision.beats, kChoiceTempo);
  for (const UnusableRow& row : UnusableRows())
  {
    for (const Waveform& waveform : kWaveforms)
    {
      SCOPED_TRACE(::testing::Message() << row.name << ", " << waveform.name);
      // Everything but the choice in the first block, the LFO free ("No Sync").
      std::vector<ParamSetting> settings;
      for (const auto& [id, value] : Settings(kChosenDivision, waveform))
        settings.push_back({id, id == kCutoffLfoSync ? 0.0 : value});
      std::vector<Stretch> song;
      if (row.songTempo > 0.0) song.push_back({row.songTempo, 8 * kBlock});
      for (const double tempo : row.tempos) song.push_back({tempo, kBlock});
      int64_t before = 0;
      for (const Stretch& s : song) before += s.frames;
      song.push_back({kChoiceTempo,
                      MeasuredFrames(kChosenDivision.beats, kChoiceTempo),
                      {{kCutoffLfoSync, kChosenDivision.choice / 7.0}}});
      auto instance = create();
      ASSERT_NE(instance, nullptr);
      const std::vector<double> out = Play(*instance, song, settings);
      const Measurement m = MeasurePeriod(out, static_cast<size_t>(before + expected / 2));
      EXPECT_GE(m.crossings, kCycles);
      EXPECT_NEAR(m.period, expected, kTolerance * expected);
    }
  }
}

}  // namespace
