#pragma once
// Every switch and choice of the plug-in with the texts of its values, and the points between
// two steps at which the suites set them (SwitchReadingTest.cpp in process,
// SwitchReadingHostTest.cpp through the bundle, SwitchEditorHostTest.cpp on the Windows
// bundle's editor under Wine). Between steps k and k + 1 every reader takes the integer part: the
// engine, the display texts and the editor's frames show step k.

#include <cstdint>

namespace switch_table {

struct SwitchParam
{
  uint32_t id;  // the plug-in's parameter index, also the VST3 parameter id
  const char* name;
  int32_t count;  // number of values, 0 .. count - 1
  const char* texts[8];
};

constexpr SwitchParam kSwitchParams[] = {
    {2, "Filter Type", 4, {"Low pass", "High pass", "Band pass", "Band stop"}},
    {3, "Filter Slope", 2, {"12dB", "24dB"}},
    {8,
     "Cutoff LFO sync",
     8,
     {"No Sync", "16th", "8th", "8th dot", "4th", "4th dot", "1/2 bar", "1 bar"}},
    {9, "Cutoff LFO waveform", 4, {"Sine", "Triangle", "Square", "Saw"}},
    {15,
     "Resonance LFO sync",
     8,
     {"No Sync", "16th", "8th", "8th dot", "4th", "4th dot", "1/2 bar", "1 bar"}},
    {16, "Resonanace LFO waveform", 4, {"Sine", "Triangle", "Square", "Saw"}},
    {18, "Analog saturation", 2, {"off", "on"}},
    {19, "Analog hiss", 2, {"off", "on"}},
};

// Where between step k and k + 1 a host or a control puts the value, as a share of the step
// (switches and choices snap to tenths, so these are stored as they are): 0.3, half way and 0.9
// (from half way on, the editor's rounding used to show k + 1).
constexpr double kBetweenSteps[] = {0.3, 0.5, 0.9};

// The normalised value at `share` of the way from step k to step k + 1.
constexpr double Between(const SwitchParam& p, int32_t k, double share)
{
  return (k + share) / (p.count - 1);
}
// The normalised value of step k.
constexpr double Step(const SwitchParam& p, int32_t k) { return double(k) / (p.count - 1); }

}  // namespace switch_table
