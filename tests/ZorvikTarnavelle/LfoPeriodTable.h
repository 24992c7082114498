#pragma once
// The table of tempo-synced LFO periods, shared by the in-process suite (SyncedLfoPeriodTest.cpp)
// and the host-level suites (SyncedLfoPeriodHostTest.cpp, AaxSyncedLfoPeriodHostTest.cpp): five
// divisions at four tempos, each reached in four ways; the edges of the tempos hosts offer;
// tempos no song has before a division is chosen; and how the period of the modulation is
// measured from the output.
//
// The plug-in filters a 6 kHz tone at 48 kHz through its 24 dB low pass at 6 kHz, whose cutoff
// the cutoff LFO sweeps by +-4.8 kHz (full depth): the tone's level follows the LFO. The level is
// the RMS over each tone period (8 samples, exact for a steady tone); the measured period is the
// mean distance between its rising crossings of the middle of its range.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "pluginterfaces/vst/ivstprocesscontext.h"
#include "tools/vst3host/Renderer.h"

namespace lfo_period {

constexpr double kSampleRate = 48000.0;
constexpr int32_t kBlock = 512;
constexpr double kToneHz = 6000.0;
constexpr int kToneSamples = 8;  // samples per tone period at kSampleRate
constexpr double kToneLevel = 0.5;
// A measured period within this share of the division's length at the tempo.
constexpr double kTolerance = 0.005;
// Periods a run holds after half a period to settle: at least kCycles rising crossings
// (kCycles - 1 periods) are measured in it.
constexpr int kCycles = 4;

// The parameters the table sets (the plug-in's ids).
constexpr uint32_t kCutoff = 0, kFilterSlope = 3, kCutoffLfoSync = 8, kCutoffLfoWaveform = 9,
                   kCutoffLfoAmount = 10, kAnalogSaturation = 18, kAnalogHiss = 19;

struct Division
{
  const char* name;
  int32_t choice;  // of the eight sync choices
  double beats;    // one LFO cycle in quarter notes
};
constexpr Division kDivisions[] = {{"16th", 1, 0.25},
                                   {"8th dot", 3, 0.75},
                                   {"4th", 4, 1.0},
                                   {"1/2 bar", 6, 2.0},
                                   {"1 bar", 7, 4.0}};
constexpr double kTempos[] = {60.0, 90.0, 133.0, 174.0};
// The song's tempo before it changes while playing.
constexpr double kStartTempo = 120.0;

// How the synced setting was reached.
enum class Way
{
  kChosenInFirstBlock,  // set by the host in the first block of the song
  kRestored,            // a saved state restored into a new instance, then played
  kReactivated,         // played, stopped (setActive false), started again (setActive true)
  kTempoChanged         // chosen at kStartTempo; the song's tempo changes while it plays
};
constexpr Way kWays[] = {Way::kChosenInFirstBlock, Way::kRestored, Way::kReactivated,
                         Way::kTempoChanged};
inline const char* WayName(Way way)
{
  switch (way)
  {
    case Way::kChosenInFirstBlock: return "chosen in the first block";
    case Way::kRestored: return "restored from a saved state";
    case Way::kReactivated: return "after setActive false/true";
    case Way::kTempoChanged: return "tempo changed while playing";
  }
  return "";
}

// The sine's rate is its phase step, the saw's its counter: both are measured.
struct Waveform
{
  const char* name;
  int32_t choice;  // of the four waveforms
};
constexpr Waveform kWaveforms[] = {{"sine", 0}, {"saw", 3}};

// Normalised settings, as a host sends them: the tone's filter, the cutoff LFO at full depth on
// the division, saturation and hiss off (so nothing but the filter shapes the tone).
inline std::vector<std::pair<uint32_t, double>> Settings(const Division& division,
                                                         const Waveform& waveform)
{
  return {{kCutoff, std::sqrt((kToneHz - 20.0) / 19980.0)},
          {kFilterSlope, 1.0},
          {kCutoffLfoAmount, 1.0},
          {kCutoffLfoWaveform, waveform.choice / 3.0},
          {kCutoffLfoSync, division.choice / 7.0},
          {kAnalogSaturation, 0.0},
          {kAnalogHiss, 0.0}};
}

// The edges of the tempos hosts offer, with divisions whose periods a run can measure there (one
// bar at 1 BPM lasts four minutes).
struct EdgeRow
{
  double tempo;
  Division division;
};
constexpr EdgeRow kHostTempoEdges[] = {
    {1.0, kDivisions[0]}, {999.0, kDivisions[0]}, {999.0, kDivisions[4]}};
constexpr double kHighestHostTempo = 999.0;

// Tempos no song has, which a host's context may still carry for a block; each leaves some
// division without a period at kSampleRate (a cycle of billions of samples, or of less than
// one). After them the song plays at kChoiceTempo and "4th" is chosen in its first block.
struct UnusableRow
{
  const char* name;
  double songTempo;            // a usable tempo played for a while before them; 0 for none
  std::vector<double> tempos;  // one block each
};
inline std::vector<UnusableRow> UnusableRows()
{
  return {{"0.001 BPM", 0.0, {0.001}},
          {"1e8 BPM", 0.0, {1e8}},
          {"1e300 BPM", 0.0, {1e300}},
          {"90 BPM, then all three", 90.0, {0.001, 1e8, 1e300}}};
}
constexpr double kChoiceTempo = 120.0;
constexpr Division kChosenDivision = kDivisions[2];  // "4th": 0.5 s at 120 BPM

// One cycle of the division at a tempo, in samples.
inline double ExpectedPeriod(double beats, double tempo)
{
  return beats * 60.0 / tempo * kSampleRate;
}

// Frames of a run at `tempo`: half a period to settle and kCycles + 1 periods, whole blocks.
inline int64_t MeasuredFrames(double beats, double tempo)
{
  const double frames = (kCycles + 1.5) * ExpectedPeriod(beats, tempo);
  return (static_cast<int64_t>(frames) / kBlock + 1) * kBlock;
}

// Frames played at kStartTempo before the tempo changes: a period and a half, whole blocks.
inline int64_t FramesBeforeTheChange(double beats)
{
  return (static_cast<int64_t>(1.5 * ExpectedPeriod(beats, kStartTempo)) / kBlock + 1) * kBlock;
}

// Input sample i (both channels).
inline double Tone(int64_t i)
{
  constexpr double kTwoPi = 2.0 * 3.14159265358979323846;
  return kToneLevel * std::sin(kTwoPi * static_cast<double>(i % kToneSamples) / kToneSamples);
}

// The song's process context for a block starting `elapsed` samples into a stretch played at
// `tempo` from song position `startPosition` (quarter notes).
inline Steinberg::Vst::ProcessContext Context(double tempo, double startPosition, int64_t elapsed)
{
  hostkit::Transport transport;
  transport.tempo = tempo;
  transport.playing = true;
  transport.songPosition = startPosition;
  return vst3host::makeProcessContext(transport, kSampleRate, elapsed);
}

struct Measurement
{
  double period = 0.0;  // samples; 0 with fewer than three crossings
  int crossings = 0;
};

// The mean distance between the level's rising crossings of its middle in out[from ..), with
// hysteresis: a crossing counts once the level has been below the lower fifth of its range. The
// range runs from the level's 10th to its 90th percentile: the filter rings for a moment where
// the saw drops the cutoff, far above the tone's steady level.
inline Measurement MeasurePeriod(const std::vector<double>& out, size_t from)
{
  std::vector<double> level;
  for (size_t i = from; i + kToneSamples <= out.size(); i += kToneSamples)
  {
    double sum = 0.0;
    for (int k = 0; k < kToneSamples; ++k) sum += out[i + k] * out[i + k];
    level.push_back(std::sqrt(sum / kToneSamples));
  }
  Measurement m;
  if (level.size() < 2) return m;
  std::vector<double> sorted = level;
  std::sort(sorted.begin(), sorted.end());
  const double low = sorted[sorted.size() / 10], high = sorted[sorted.size() * 9 / 10];
  const double middle = (low + high) / 2, lowerFifth = low + (high - low) / 5;
  bool armed = false;
  double first = 0.0, last = 0.0;
  for (size_t w = 1; w < level.size(); ++w)
  {
    if (level[w] < lowerFifth) armed = true;
    if (!armed || level[w] < middle || level[w - 1] >= middle) continue;
    // Between the windows' middles, linearly.
    const double at = static_cast<double>(w - 1) * kToneSamples +
                      (middle - level[w - 1]) / (level[w] - level[w - 1]) * kToneSamples;
    if (m.crossings++ == 0) first = at;
    last = at;
    armed = false;
  }
  if (m.crossings >= 3) m.period = (last - first) / (m.crossings - 1);
  return m;
}

// One measured row for the summary the suites print.
struct Row
{
  std::string division;
  double tempo;
  std::string way;
  std::string waveform;
  double expected;
  double measured;
};

// A compact summary: per division and tempo, the expected period and the largest deviation of
// any way and waveform; then per way, the largest deviation of any division, tempo and waveform.
inline void PrintSummary(const char* title, const std::vector<Row>& rows)
{
  std::printf("%s\n  division  BPM  expected s  rows  largest deviation\n", title);
  for (size_t i = 0; i < rows.size();)
  {
    size_t j = i;
    double worst = 0.0;
    while (j < rows.size() && rows[j].division == rows[i].division &&
           rows[j].tempo == rows[i].tempo)
    {
      const double deviation =
          rows[j].measured > 0 ? (rows[j].measured - rows[j].expected) / rows[j].expected : -1.0;
      if (std::fabs(deviation) > std::fabs(worst)) worst = deviation;
      ++j;
    }
    std::printf("  %-8s %4.0f  %10.5f  %4zu  %+.4f %%\n", rows[i].division.c_str(), rows[i].tempo,
                rows[i].expected / kSampleRate, j - i, 100.0 * worst);
    i = j;
  }
  // The largest deviation of any division, tempo and waveform, per way of reaching the setting.
  std::printf("  way of reaching the setting    rows  largest deviation\n");
  for (const Way way : kWays)
  {
    double worst = 0.0;
    size_t count = 0;
    for (const Row& row : rows)
    {
      if (row.way != WayName(way)) continue;
      ++count;
      const double deviation =
          row.measured > 0 ? (row.measured - row.expected) / row.expected : -1.0;
      if (std::fabs(deviation) > std::fabs(worst)) worst = deviation;
    }
    std::printf("  %-29s %5zu  %+.4f %%\n", WayName(way), count, 100.0 * worst);
  }
  std::fflush(stdout);
}

}  // namespace lfo_period
