// Tempo-synced LFOs in process: the period of the modulation, measured from the output, for every
// division, tempo and way of reaching the setting of LfoPeriodTable.h. A synced LFO used to run
// at the rate of 120 BPM whenever the setting was chosen before the song's tempo reached it, after
// a restore or a re-activation, and to keep its rate when the tempo changed while playing.

#include <algorithm>
#include <vector>

#include "LfoPeriodTable.h"
#include "PluginDriver.h"

using namespace zorvik_test;
using namespace lfo_period;

namespace {

// A stretch of the song played at one tempo.
struct Stretch
{
  double tempo;
  int64_t frames;
};

class SyncedLfoPeriod : public PluginDriver
{
protected:
  // A new instance, destroyed with Dispose (each run needs its own, and they are many).
  ZorvikTarnavelle* Fresh() { return Create(); }
  void Dispose(ZorvikTarnavelle* p)
  {
    extra.erase(std::remove(extra.begin(), extra.end(), p), extra.end());
    Destroy(p);
  }

  // Plays the tone through the stretches from the song's start, `firstBlock` in the first block;
  // the left output.
  std::vector<double> Play(ZorvikTarnavelle* p, const std::vector<Stretch>& song,
                           const std::vector<Change>& firstBlock)
  {
    std::vector<double> out;
    int64_t done = 0;
    double position = 0.0;  // quarter notes at the stretch's start
    for (const Stretch& s : song)
    {
      for (int64_t elapsed = 0; elapsed < s.frames; elapsed += kBlock)
      {
        const auto n = static_cast<int32_t>(std::min<int64_t>(kBlock, s.frames - elapsed));
        left.resize(static_cast<size_t>(n));
        right.resize(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i) left[i] = right[i] = Tone(done + elapsed + i);
        const Steinberg::Vst::ProcessContext context = Context(s.tempo, position, elapsed);
        Process(n, done + elapsed == 0 ? firstBlock : std::vector<Change>{}, &context, p);
        out.insert(out.end(), outLeft.begin(), outLeft.end());
      }
      done += s.frames;
      position += static_cast<double>(s.frames) * s.tempo / (60.0 * kSampleRate);
    }
    return out;
  }
};

TEST_F(SyncedLfoPeriod, FollowsTheSongsTempoHoweverTheSettingWasReached)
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
          SCOPED_TRACE(testing::Message() << division.name << " at " << tempo << " BPM, "
                                          << WayName(way) << ", " << waveform.name);
          std::vector<Change> settings;
          for (const auto& [id, value] : Settings(division, waveform))
            settings.push_back({id, value});
          ZorvikTarnavelle* p = Fresh();
          std::vector<double> out;
          size_t from = settle;
          switch (way)
          {
            case Way::kChosenInFirstBlock:
              Setup(kSampleRate, kBlock, Steinberg::Vst::kSample64, p);
              out = Play(p, {{tempo, frames}}, settings);
              break;
            case Way::kRestored:
            {
              ZorvikTarnavelle* saved = Fresh();
              Setup(kSampleRate, kBlock, Steinberg::Vst::kSample64, saved);
              Process(kBlock, settings, nullptr, saved);
              ASSERT_EQ(RestoreState(SaveState(saved), p), Steinberg::kResultOk);
              Dispose(saved);
              Setup(kSampleRate, kBlock, Steinberg::Vst::kSample64, p);
              out = Play(p, {{tempo, frames}}, {});
              break;
            }
            case Way::kReactivated:
              Setup(kSampleRate, kBlock, Steinberg::Vst::kSample64, p);
              Play(p, {{tempo, 8 * kBlock}}, settings);
              ASSERT_EQ(p->setActive(false), Steinberg::kResultOk);
              ASSERT_EQ(p->setActive(true), Steinberg::kResultOk);
              out = Play(p, {{tempo, frames}}, {});
              break;
            case Way::kTempoChanged:
            {
              const int64_t before = FramesBeforeTheChange(division.beats);
              Setup(kSampleRate, kBlock, Steinberg::Vst::kSample64, p);
              out = Play(p, {{kStartTempo, before}, {tempo, frames}}, settings);
              from += static_cast<size_t>(before);
              break;
            }
          }
          Dispose(p);
          const Measurement m = MeasurePeriod(out, from);
          EXPECT_GE(m.crossings, kCycles);
          EXPECT_NEAR(m.period, expected, kTolerance * expected);
          rows.push_back({division.name, tempo, WayName(way), waveform.name, expected, m.period});
        }
      }
    }
  }
  PrintSummary("Synced LFO periods in process (48 kHz):", rows);
}

}  // namespace
