#pragma once
// The song the editor suites play to see that a value a host echoes to the controller is never
// shown: on the Windows DLL's editor under Wine (SwitchEditorHostTest.cpp) and on the macOS
// bundle's editor through GNUstep (GNUstepEditorHostTest.cpp).
//
// Hosts play automation into the processor's parameter queues and also hand each value to the
// controller with setParamNormalized, later and out of order. The controller keeps such a value
// for getParamNormalized and the saved state; the editor shows what the plug-in plays. Each case
// plays a switch or choice from one step to another through the queues; then both values are
// echoed to the controller, the older one last, so the controller holds a stale value. The host
// plays on, automates another parameter (which refreshes the editor's displays and redraws every
// control), re-activates the plug-in and automates once more. After every moment the editor must
// look as it does for the same song played without the echoes.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "SwitchTable.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"
#include "tests/tools/HostTestSupport.h"
#include "tools/hostkit/Transport.h"
#include "tools/vst3host/ParameterChanges.h"
#include "tools/vst3host/PluginInstance.h"
#include "tools/vst3host/Renderer.h"

namespace echo_editor {

constexpr double kSampleRate = 48000.0;
constexpr std::int32_t kBlock = 512;

// A switch or choice (its entry in switch_table::kSwitchParams), played from step `from` to step
// `to`; `from` is the stale echo.
struct Case
{
  const char* name;
  std::uint32_t id;
  std::int32_t from, to;
};

// A choice with a display and a selector; both LFO sync choices, whose synced steps grey the LFO's
// rate knob and hide its speed display (the stale echo would sync the free LFO, or free the synced
// one); a waveform with a display and a selector; a switch.
constexpr Case kCases[] = {
    {"Filter Type plays \"High pass\", \"Band stop\" is echoed", 2, 3, 1},
    {"Cutoff LFO sync plays \"No Sync\", \"4th\" is echoed", 8, 4, 0},
    {"Resonance LFO sync plays \"1/2 bar\", \"No Sync\" is echoed", 15, 0, 6},
    {"Cutoff LFO waveform plays \"Square\", \"Saw\" is echoed", 9, 3, 2},
    {"Analog saturation plays \"on\", \"off\" is echoed", 18, 0, 1},
};

inline const switch_table::SwitchParam& ParamOf(const Case& c)
{
  for (const auto& p : switch_table::kSwitchParams)
    if (p.id == c.id) return p;
  return switch_table::kSwitchParams[0];
}

// The moments of the song after which the editor is looked at.
enum Moment
{
  kPlayed,                    // two blocks: `from`, then `to`
  kEchoed,                    // the echoes arrive (with the echoes only); a block without changes
  kAnotherParameter,          // a block that automates Cutoff and Resonance
  kReactivated,               // processing stopped, deactivated, activated, a block
  kAnotherAfterReactivation,  // a block that automates Cutoff again
  kMomentCount
};

constexpr const char* kMomentNames[kMomentCount] = {
    "played", "echoed", "another parameter automated", "re-activated",
    "another parameter automated after the re-activation"};

// The echoes, in the order they arrive: the last value played first, the stale one last.
inline std::vector<double> Echoes(const Case& c)
{
  return {switch_table::Step(ParamOf(c), c.to), switch_table::Step(ParamOf(c), c.from)};
}

// The queue points of each block played at a moment (all at offset 0).
inline std::vector<std::vector<vst3host::ParamSetting>> BlocksAt(const Case& c, Moment moment)
{
  constexpr Steinberg::Vst::ParamID kCutoff = 0, kResonance = 1;
  switch (moment)
  {
    case kPlayed:
      return {{{c.id, switch_table::Step(ParamOf(c), c.from)}},
              {{c.id, switch_table::Step(ParamOf(c), c.to)}}};
    case kAnotherParameter: return {{{kCutoff, 0.3}, {kResonance, 0.7}}};
    case kAnotherAfterReactivation: return {{{kCutoff, 0.45}}};
    default: return {{}};
  }
}

// The process context of the song's block `block`: 120 BPM in 4/4, the transport running from the
// start.
inline Steinberg::Vst::ProcessContext ContextAt(std::int64_t block)
{
  hostkit::Transport song;
  song.playing = true;
  return vst3host::makeProcessContext(song, kSampleRate, block * kBlock);
}

// A bundle's instance played as a DAW plays a track: stereo 64-bit blocks of silence, each with
// its queue points and the song's context.
class Track
{
public:
  explicit Track(vst3host::PluginInstance& instance) : instance_(instance) {}

  bool Start(std::string& error)
  {
    return instance_.setMainChannels(2, error) &&
           instance_.setupProcessing(kSampleRate, kBlock, Steinberg::Vst::kSample64, error) &&
           instance_.setActive(true, error) && instance_.setProcessing(true, error);
  }

  // One block; false when a point was refused or the block failed.
  bool Play(const std::vector<vst3host::ParamSetting>& points)
  {
    changes_.clear();
    for (const auto& p : points)
    {
      Steinberg::int32 index = 0;
      auto* queue = changes_.addParameterData(p.id, index);
      if (!queue || queue->addPoint(0, p.value, index) != Steinberg::kResultOk) return false;
    }
    Steinberg::Vst::ProcessContext context = ContextAt(blocks_++);
    data_.data.processContext = &context;
    return instance_.process(data_.data) == Steinberg::kResultOk;
  }

  bool Reactivate(std::string& error)
  {
    return instance_.setProcessing(false, error) && instance_.setActive(false, error) &&
           instance_.setActive(true, error) && instance_.setProcessing(true, error);
  }

  // Blocks played so far: the next block's index.
  std::int64_t blocks() const { return blocks_; }

private:
  vst3host::PluginInstance& instance_;
  vst3host::ParameterChanges changes_{4, 1};
  vst3host::testing::StereoBlocks64 data_{kBlock, &changes_};
  std::int64_t blocks_ = 0;
};

// The editor's controls by their rectangles in editor pixels (right and bottom excluded), to name
// where two pictures differ.
struct Region
{
  const char* name;
  std::int32_t left, top, right, bottom;
};

constexpr Region kRegions[] = {
    {"Cutoff knob and value", 39, 42, 203, 226},
    {"Resonance knob and value", 438, 42, 602, 226},
    {"Cutoff Attack display", 21, 248, 69, 338},
    {"Cutoff Release display", 83, 248, 131, 338},
    {"Cutoff LFO waveform display", 162, 248, 207, 338},
    {"Cutoff LFO speed display", 222, 248, 267, 338},
    {"Filter Type display", 297, 248, 342, 338},
    {"Resonance Attack display", 369, 248, 417, 338},
    {"Resonance Release display", 428, 248, 476, 338},
    {"Resonance LFO waveform display", 507, 248, 552, 338},
    {"Resonance LFO speed display", 567, 248, 612, 338},
    {"Cutoff LFO sync caption", 196, 345, 276, 370},
    {"Resonance LFO sync caption", 542, 345, 620, 370},
    {"Filter Slope switch", 296, 376, 320, 408},
    {"Cutoff Attack knob", 20, 409, 68, 457},
    {"Cutoff Release knob", 81, 409, 129, 457},
    {"Cutoff LFO waveform selector", 161, 409, 209, 457},
    {"Cutoff LFO rate knob", 222, 409, 270, 457},
    {"Filter Type selector", 296, 409, 344, 457},
    {"Resonance Attack knob", 367, 409, 415, 457},
    {"Resonance Release knob", 428, 409, 476, 457},
    {"Resonance LFO waveform selector", 506, 409, 554, 457},
    {"Resonance LFO rate knob", 567, 409, 615, 457},
    {"Analog saturation switch", 434, 481, 458, 513},
    {"Analog hiss switch", 552, 481, 576, 513},
};

// The controls that hold one of the pixels, and how many pixels lie outside them.
inline std::string WhereTheyLie(const std::vector<std::pair<std::int32_t, std::int32_t>>& pixels)
{
  std::string names;
  std::size_t named = 0;
  for (const Region& r : kRegions)
  {
    std::size_t inside = 0;
    for (const auto& [x, y] : pixels)
      inside += x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    if (inside == 0) continue;
    named += inside;
    names += std::string(names.empty() ? "" : ", ") + r.name + " (" + std::to_string(inside) + ")";
  }
  if (named < pixels.size())
    names += std::string(names.empty() ? "" : ", ") + std::to_string(pixels.size() - named) +
             " elsewhere";
  return names;
}

}  // namespace echo_editor
