// Tempo-synced LFOs through the built AAX module (natively the Linux module, in the Windows build
// the deliverable DLL under Wine), measured as SyncedLfoPeriodHostTest.cpp measures the VST3
// bundles: a block whose transport reports a tempo the LFOs cannot use is passed over, so "4th"
// chosen at 120 BPM right after it runs at 2 Hz (it ran on at its free 1 Hz).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AaxBundleHostTest.h"
#include "LfoPeriodTable.h"
#include "platform/aax/AAX_Errors.h"
#include "tools/aaxhost/Module.h"
#include "tools/aaxhost/PluginInstance.h"
#include "tools/aaxhost/Renderer.h"
#include "tools/hostkit/CallLog.h"
#include "tools/hostkit/Transport.h"

using namespace lfo_period;

namespace {

// A stretch of the song played at one tempo, with parameter changes before its first block
// (plug-in parameter ids and normalised values).
struct Stretch
{
  double tempo;
  int64_t frames;
  std::vector<std::pair<uint32_t, double>> changes;
};

class SyncedLfoAaxHost : public zorviktest::AaxBundleHostTest
{
protected:
  // Plays the tone through the stretches from the song's start, the transport playing; the left
  // output.
  std::vector<double> Play(const std::vector<Stretch>& song)
  {
    std::vector<double> out;
    std::string error;
    auto instance = aaxhost::PluginInstance::create(module, 2, kSampleRate, error);
    if (!instance)
    {
      ADD_FAILURE() << error;
      return out;
    }
    std::vector<float> in(kBlock), outLeft(kBlock), outRight(kBlock);
    float* inputs[] = {in.data(), in.data()};
    float* outputs[] = {outLeft.data(), outRight.data()};
    int64_t done = 0;
    double position = 0.0;  // quarter notes at the stretch's start
    for (const Stretch& s : song)
    {
      for (const auto& [id, value] : s.changes)
        EXPECT_EQ(instance->setParameter(std::to_string(id + 1), value), AAX_SUCCESS) << id;
      hostkit::Transport transport;
      transport.tempo = s.tempo;
      transport.playing = true;
      transport.songPosition = position;
      for (int64_t elapsed = 0; elapsed < s.frames; elapsed += kBlock)
      {
        for (int32_t i = 0; i < kBlock; ++i) in[i] = static_cast<float>(Tone(done + elapsed + i));
        aaxhost::setTransport(instance->transport(), transport, kSampleRate, elapsed);
        instance->render(inputs, outputs, kBlock);
        out.insert(out.end(), outLeft.begin(), outLeft.end());
      }
      done += s.frames;
      // A tempo no host offers leaves the song position where it was.
      if (s.tempo <= kHighestHostTempo)
        position += static_cast<double>(s.frames) * s.tempo / (60.0 * kSampleRate);
    }
    return out;
  }
};

TEST_F(SyncedLfoAaxHost, AChoiceAfterAnUnusableTempoPlaysAtTheSongsTempo)
{
  const double expected = ExpectedPeriod(kChosenDivision.beats, kChoiceTempo);
  const int64_t frames = MeasuredFrames(kChosenDivision.beats, kChoiceTempo);
  for (const UnusableRow& row : UnusableRows())
  {
    for (const Waveform& waveform : kWaveforms)
    {
      SCOPED_TRACE(::testing::Message() << row.name << ", " << waveform.name);
      // Everything but the choice before the first block, the LFO free ("No Sync").
      std::vector<std::pair<uint32_t, double>> settings = Settings(kChosenDivision, waveform);
      for (auto& [id, value] : settings)
        if (id == kCutoffLfoSync) value = 0.0;
      std::vector<Stretch> song;
      if (row.songTempo > 0.0) song.push_back({row.songTempo, 8 * kBlock, {}});
      for (const double tempo : row.tempos) song.push_back({tempo, kBlock, {}});
      song.front().changes = settings;
      int64_t before = 0;
      for (const Stretch& s : song) before += s.frames;
      song.push_back({kChoiceTempo, frames, {{kCutoffLfoSync, kChosenDivision.choice / 7.0}}});
      const std::vector<double> out = Play(song);
      const Measurement m = MeasurePeriod(out, static_cast<size_t>(before + expected / 2));
      EXPECT_GE(m.crossings, kCycles);
      EXPECT_NEAR(m.period, expected, kTolerance * expected);
    }
  }
}

}  // namespace
