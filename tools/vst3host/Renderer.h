#pragma once
// Offline rendering through a plug-in instance, the way a DAW plays a track: the audio is cut
// into blocks, each block gets its parameter changes (initial values at offset 0 of the first
// block, automation points at their offsets) and a process context (tempo, time signature,
// transport, song position advancing block by block).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "pluginterfaces/vst/ivstprocesscontext.h"
#include "pluginterfaces/vst/vsttypes.h"
#include "tools/hostkit/AudioData.h"
#include "tools/hostkit/Transport.h"
#include "tools/vst3host/PluginInstance.h"

namespace vst3host {

struct ParamSetting
{
  Steinberg::Vst::ParamID id = 0;
  double value = 0.0;  // normalised 0..1
};

struct AutomationPoint
{
  Steinberg::Vst::ParamID id = 0;
  std::int64_t sample = 0;  // position in the file; later points at one sample win
  double value = 0.0;       // normalised 0..1
};

struct RenderSettings
{
  std::int32_t blockSize = 512;
  bool use64 = false;
  std::vector<ParamSetting> initial;
  std::vector<AutomationPoint> automation;
  hostkit::Transport transport;
};

// [main thread] Processes in through the instance (which must be initialized, not yet
// active) and leaves it deactivated again. Output has as many channels as the input.
bool render(PluginInstance& instance, const RenderSettings& settings, const hostkit::AudioData& in,
            hostkit::AudioData& out, std::string& error);

// [main thread] Sets the values on the controller and hands them to the processor with one
// process call of zero samples and no buffers (a parameter flush), activating the instance
// for it if needed (set up at 44100 Hz, blocks of 512, 32-bit unless already set up).
bool applyParameters(PluginInstance& instance, const std::vector<ParamSetting>& values,
                     std::string& error);

// The process context for the block starting elapsed samples after the render start: tempo,
// time signature and the block's positions (hostkit::positionAt), every field valid.
Steinberg::Vst::ProcessContext makeProcessContext(const hostkit::Transport& transport,
                                                  double sampleRate, std::int64_t elapsed);

// Checks ids against the instance's parameters and values against 0..1.
bool checkParameterValues(const PluginInstance& instance, const std::vector<ParamSetting>& values,
                          const std::vector<AutomationPoint>& automation, std::string& error);

}  // namespace vst3host
