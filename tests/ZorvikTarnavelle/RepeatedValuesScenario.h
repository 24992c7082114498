#pragma once
// The song the repeated-value suites play (in process through the editor, through the VST3
// bundles and through the AAX module): every parameter's current value is sent again while the
// song goes on, and the output must keep every bit of the same song played without the repeats.
//
// The song keeps the plug-in busy where a repeat could change something: cutoff, resonance,
// envelope times and LFO rates change every few dozen blocks, so their smoothers are mid-glide
// most of the time; one LFO runs free while its rate glides (the sine: its rate is its phase
// step), the other is synced to the playing transport (the saw: its rate is its counter, which
// a sync set-up re-aligns to the song position); halfway the two swap roles. Both LFOs and both
// envelopes modulate the filter at depth, so any difference in their rates or phases reaches the
// output.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace repeated_values {

constexpr double kSampleRate = 48000.0;
constexpr int32_t kBlock = 256;
constexpr int kBlocks = 120;
constexpr double kTempo = 133.0;  // the transport plays from the song's start

constexpr int32_t kParamCount = 20;
// Stand-ins for the bindings' own parameters in the rows: the bypass (VST3 "Bypass", AAX
// "MasterBypass") and the VST3 preset selector. Their current values are 0.
constexpr int32_t kBypass = kParamCount;
constexpr int32_t kPreset = kParamCount + 1;

inline const char* Name(int32_t param)
{
  static const char* const kNames[] = {"Cutoff",
                                       "Resonance",
                                       "Filter Type",
                                       "Filter Slope",
                                       "Cutoff Attack",
                                       "Cutoff Release",
                                       "Cutoff Env Amount",
                                       "Cutoff LFO Freq",
                                       "Cutoff LFO sync",
                                       "Cutoff LFO waveform",
                                       "Cutoff LFO Amount",
                                       "Resonance Attack",
                                       "Resonance Release",
                                       "Resonance Env Amount",
                                       "Resonance LFO Freq",
                                       "Resonance LFO sync",
                                       "Resonanace LFO waveform",
                                       "Resonance LFO Amount",
                                       "Analog saturation",
                                       "Analog hiss",
                                       "bypass",
                                       "preset"};
  return kNames[param];
}

// One change of the song: a plug-in parameter (0 .. 19) and its normalised value.
struct Change
{
  int32_t param;
  double value;
};

// The changes at the start of `block`.
inline std::vector<Change> ChangesAt(int block)
{
  constexpr double kSync16th = 1.0 / 7, kSync8th = 2.0 / 7, kSaw = 1.0, kSine = 0.0;
  switch (block)
  {
    case 0:
      return {{0, 0.27}, {1, 0.6},  {3, 1.0},       {4, 0.1},   {5, 0.3},  {6, 0.8},
              {7, 0.0},  {8, 0.0},  {9, kSine},     {10, 1.0},  {11, 0.2}, {12, 0.4},
              {13, 0.7}, {14, 0.0}, {15, kSync8th}, {16, kSaw}, {17, 0.5}};
    case 3:  // the free cutoff LFO glides from 1 to 10 Hz
      return {{7, 1.0}, {0, 0.14}, {4, 0.9}, {5, 0.05}, {11, 0.7}, {12, 0.1}};
    case 25: return {{0, 0.35}, {1, 0.2}, {5, 0.6}, {12, 0.9}};
    case 40:  // the roles swap: the cutoff LFO synced, the resonance LFO free, gliding to 8 Hz
      return {{8, kSync16th}, {9, kSaw}, {15, 0.0}, {14, 7.0 / 9},
              {16, kSine},    {1, 0.3},  {0, 0.39}, {4, 0.4}};
    case 80:  // both glide down, the cutoff LFO free again
      return {{8, 0.0}, {7, 2.0 / 9}, {14, 0.0}, {5, 0.02}, {11, 0.05}, {6, 0.1}, {13, 0.95}};
    case 100: return {{0, 0.2}, {10, 0.6}, {17, 0.9}};
    default: return {};
  }
}

// Left and right input of the whole song: noise exact in float (the AAX road is 32-bit).
inline std::vector<std::vector<double>> Input()
{
  std::mt19937 rng(20240611);
  std::uniform_real_distribution<double> dist(-0.7, 0.7);
  std::vector<std::vector<double>> in(2, std::vector<double>(kBlocks * kBlock));
  for (auto& channel : in)
    for (double& x : channel) x = static_cast<double>(static_cast<float>(dist(rng)));
  return in;
}

// Where in `block` a repeat of `param` sits (varying from block to block and parameter to
// parameter), and whether it sits in its queue twice (an earlier point with the same value).
inline int32_t RepeatOffset(int block, int32_t param) { return (block * 53 + param * 17) % kBlock; }
inline bool RepeatTwice(int block, int32_t param) { return (block + param) % 3 == 0; }

// The rows of a suite: each parameter repeated alone (the bindings' own included, the preset
// where the format has one), then all of them at once.
struct Row
{
  std::string name;
  std::vector<int32_t> repeated;
};
inline std::vector<Row> Rows(bool withPreset)
{
  std::vector<Row> rows;
  std::vector<int32_t> all;
  for (int32_t p = 0; p <= (withPreset ? kPreset : kBypass); ++p)
  {
    rows.push_back({Name(p), {p}});
    all.push_back(p);
  }
  rows.push_back({"all at once", all});
  return rows;
}

// The first sample at which two renders differ in any bit, or -1 (renders of different lengths
// differ at 0).
inline int64_t FirstDifference(const std::vector<double>& a, const std::vector<double>& b)
{
  if (a.size() != b.size()) return 0;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::memcmp(&a[i], &b[i], sizeof(double)) != 0) return static_cast<int64_t>(i);
  return -1;
}

// A case of a suite's table: the parameters sent again and the suite's way of sending them.
template <class Way>
struct RepeatCase
{
  std::string name;
  std::vector<int32_t> repeated;
  Way way;
};

// Plays every case through `play(repeated, way)`, which renders the whole song (the left output,
// then the right), and expects each render to keep every bit of `plain`, the song played without
// repeats; a failure names the block and the side where the first bit differs.
template <class Way, class Play>
void ExpectNoRepeatChangesASample(const std::vector<double>& plain,
                                  const std::vector<RepeatCase<Way>>& cases, Play play)
{
  const size_t side = static_cast<size_t>(kBlocks) * kBlock;
  ASSERT_EQ(plain.size(), 2 * side);
  for (const RepeatCase<Way>& c : cases)
  {
    SCOPED_TRACE(c.name);
    const int64_t at = FirstDifference(play(c.repeated, c.way), plain);
    EXPECT_EQ(at, -1) << "first difference in block " << (at % side) / kBlock
                      << (static_cast<size_t>(at) >= side ? " (right)" : " (left)");
  }
}

}  // namespace repeated_values
