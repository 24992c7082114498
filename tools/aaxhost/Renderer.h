#pragma once
// Offline rendering through an AAX instance, the way an AAX host plays a track, on the same terms
// as vst3host's renderer: the audio is cut into blocks of one size (the last one padded with
// silence: an AAX host plays with one buffer size), the initial parameter values are set before
// the first block, and every block gets the transport of its position (hostkit::positionAt, the
// tick position = quarter notes x 960000, rounded), so both hosts play the plug-in the same song
// position.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/aaxhost/Transport.h"
#include "tools/hostkit/AudioData.h"
#include "tools/hostkit/Transport.h"

namespace aaxhost {

class Module;
class PluginInstance;

struct ParamSetting
{
  std::string id;      // AAX identifier ("1".."20", the master bypass's)
  double value = 0.0;  // normalised 0..1
};

struct RenderSettings
{
  int32_t blockSize = 512;
  std::vector<ParamSetting> initial;
  hostkit::Transport transport;
};

// The transport of the block starting `elapsed` samples after the render start.
void setTransport(Transport& out, const hostkit::Transport& transport, double sampleRate,
                  int64_t elapsed);

// Checks identifiers against the instance's parameters and values against 0..1.
bool checkParameterValues(const PluginInstance& instance, const std::vector<ParamSetting>& values,
                          std::string& error);

// [main thread] Renders `in` through a new instance of the module's component for its channel
// count, initialised at its sample rate; `out` has as many channels as the component's output.
bool render(const std::shared_ptr<Module>& module, const RenderSettings& settings,
            const hostkit::AudioData& in, hostkit::AudioData& out, std::string& error);
// [main thread] The same through an existing instance (initialised at in.sampleRate).
bool render(PluginInstance& instance, const RenderSettings& settings, const hostkit::AudioData& in,
            hostkit::AudioData& out, std::string& error);

}  // namespace aaxhost
