/*
 * Plays a whole audio buffer through an instance in blocks of one size. The request and the
 * parameter values are checked first, then the values are set, and then each block is converted to
 * float, given the transport of its position, processed and copied back as double. The overload
 * taking a module only makes a temporary instance and passes it on to the one that does the work.
 */
#include "tools/aaxhost/Renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/aax/AAX_Errors.h"
#include "platform/aax/AAX_IEffectParameters.h"
#include "tools/aaxhost/Module.h"
#include "tools/aaxhost/PluginInstance.h"
#include "tools/hostkit/RenderRequest.h"

namespace aaxhost {

void setTransport(Transport& out, const hostkit::Transport& t, double sampleRate, int64_t elapsed)
{
  const hostkit::TransportPosition p = hostkit::positionAt(t, sampleRate, elapsed);
  out.tempo = t.tempo;
  out.numerator = t.timeSigNumerator;
  out.denominator = t.timeSigDenominator;
  out.playing = t.playing;
  // Rounded to the nearest tick: 1.5 quarter notes give 1440000.
  out.tickPosition = std::llround(p.projectMusic * AAX_ITransport::kTicksPerQuarterNote);
  out.sampleLocation = p.projectSamples;
  out.looping = false;
  out.loopStart = 0;
  out.loopEnd = 0;
}

bool checkParameterValues(const PluginInstance& instance, const std::vector<ParamSetting>& values,
                          std::string& error)
{
  for (const auto& p : values)
  {
    if (!instance.effect()->ParameterWithIdentifier(p.id.c_str()))
    {
      error = "the plug-in has no parameter with identifier \"" + p.id + "\"";
      return false;
    }
    if (!hostkit::checkNormalized(p.value, error)) return false;
  }
  return true;
}

bool render(const std::shared_ptr<Module>& module, const RenderSettings& settings,
            const hostkit::AudioData& in, hostkit::AudioData& out, std::string& error)
{
  // The input's channel count picks the component, and the instance ends with this call.
  auto instance = PluginInstance::create(module, static_cast<int32_t>(in.channels.size()),
                                         in.sampleRate, error);
  return instance && render(*instance, settings, in, out, error);
}

bool render(PluginInstance& instance, const RenderSettings& s, const hostkit::AudioData& in,
            hostkit::AudioData& out, std::string& error)
{
  // The buffers and the loop step below rely on a positive block size.
  if (!hostkit::checkRenderRequest(in, s.blockSize, s.transport, error)) return false;
  // The whole list is checked before the first value is set, so a bad entry at its end leaves the
  // instance unchanged.
  if (!checkParameterValues(instance, s.initial, error)) return false;
  for (const auto& p : s.initial)
  {
    const AAX_Result result = instance.setParameter(p.id, p.value);
    if (result != AAX_SUCCESS)
    {
      error = "SetParameterFromHost(\"" + p.id + "\") failed with " + std::to_string(result);
      return false;
    }
  }

  const auto inChannels = static_cast<size_t>(instance.inputChannels());
  const auto outChannels = static_cast<size_t>(instance.outputChannels());
  const int64_t frames = in.frames();
  const auto block = static_cast<size_t>(s.blockSize);
  std::vector<std::vector<float>> inBuffers(inChannels, std::vector<float>(block));
  std::vector<std::vector<float>> outBuffers(outChannels, std::vector<float>(block));
  std::vector<float*> inPointers, outPointers;
  // The buffers have their final size by now, so these pointers hold for all blocks.
  for (auto& b : inBuffers) inPointers.push_back(b.data());
  for (auto& b : outBuffers) outPointers.push_back(b.data());

  out.sampleRate = in.sampleRate;
  out.channels.assign(outChannels, std::vector<double>(static_cast<size_t>(frames)));
  // With 1200 frames and blocks of 512, pos is 0, 512 and 1024; the last block has n = 176
  // samples, followed by 336 of silence.
  for (int64_t pos = 0; pos < frames; pos += s.blockSize)
  {
    // Every call has the full block size, as an AAX host plays with one buffer size: the last
    // block is padded with silence.
    const auto n = static_cast<int32_t>(std::min<int64_t>(s.blockSize, frames - pos));
    // Component inputs beyond the channels of `in` get silence.
    for (size_t c = 0; c < inChannels; ++c)
      for (int32_t i = 0; i < s.blockSize; ++i)
        inBuffers[c][static_cast<size_t>(i)] =
            c < in.channels.size() && i < n
                ? static_cast<float>(in.channels[c][static_cast<size_t>(pos + i)])
                : 0.0f;
    // Set before the call, since the effect may read the transport while it processes.
    setTransport(instance.transport(), s.transport, in.sampleRate, pos);
    instance.render(inPointers.data(), outPointers.data(), s.blockSize);
    // Only n samples are taken, so the output is exactly as long as the input.
    for (size_t c = 0; c < outChannels; ++c)
      for (int32_t i = 0; i < n; ++i)
        out.channels[c][static_cast<size_t>(pos + i)] =
            static_cast<double>(outBuffers[c][static_cast<size_t>(i)]);
  }
  return true;
}

}  // namespace aaxhost
