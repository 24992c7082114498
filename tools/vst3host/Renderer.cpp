/*
 * Plays audio through a plug-in block by block and delivers parameter values to it. render
 * validates the request, brings the instance to the Processing stage, lets renderAs run the block
 * loop in the chosen sample type, and then steps back to SetUp, so the instance can render again.
 * applyParameters takes the same path with a single block of no samples, for setting values
 * without audio. Both send values to the controller and to the processor, which do not learn them
 * from each other here.
 */
#include "tools/vst3host/Renderer.h"

#include <algorithm>
#include <cmath>

#include "pluginterfaces/vst/ivstprocesscontext.h"
#include "tools/hostkit/RenderRequest.h"
#include "tools/vst3host/ParameterChanges.h"

namespace vst3host {

using namespace Steinberg;

namespace {

// Used by applyParameters when the instance has not been set up yet; a set-up made earlier is
// kept.
constexpr double kFlushSampleRate = 44100.0;
constexpr std::int32_t kFlushBlock = 512;

// The two pointer fields share a union in AudioBusBuffers. Overloading on the sample type picks
// the matching one, so BusBuffers is written once for both.
void setChannels(Vst::AudioBusBuffers& bus, float** channels) { bus.channelBuffers32 = channels; }
void setChannels(Vst::AudioBusBuffers& bus, double** channels) { bus.channelBuffers64 = channels; }

// Audio buffers for every bus of one direction, sized for the largest block.
template <typename Sample>
struct BusBuffers
{
  // storage owns the samples, pointers holds the channel addresses and buses points into pointers.
  // Resizing any inner vector after construction would leave stale addresses in the layers above
  // it.
  std::vector<std::vector<std::vector<Sample>>> storage;  // [bus][channel][sample]
  std::vector<std::vector<Sample*>> pointers;             // [bus][channel]
  std::vector<Vst::AudioBusBuffers> buses;

  BusBuffers(const std::vector<std::int32_t>& channelsPerBus, std::int32_t maxBlock)
  {
    storage.resize(channelsPerBus.size());
    pointers.resize(channelsPerBus.size());
    buses.resize(channelsPerBus.size());
    for (std::size_t b = 0; b < channelsPerBus.size(); ++b)
    {
      storage[b].assign(static_cast<std::size_t>(channelsPerBus[b]),
                        std::vector<Sample>(static_cast<std::size_t>(maxBlock), Sample(0)));
      for (auto& ch : storage[b]) pointers[b].push_back(ch.data());
      buses[b].numChannels = channelsPerBus[b];
      buses[b].silenceFlags = 0;
      // A bus without channels gets a null channel list.
      setChannels(buses[b], pointers[b].empty() ? nullptr : pointers[b].data());
    }
  }
  Vst::AudioBusBuffers* data() { return buses.empty() ? nullptr : buses.data(); }
  std::int32_t count() const { return static_cast<std::int32_t>(buses.size()); }
};

template <typename Sample>
bool renderAs(PluginInstance& instance, const RenderSettings& s, const hostkit::AudioData& in,
              hostkit::AudioData& out, std::string& error)
{
  const auto channels = static_cast<std::int32_t>(in.channels.size());
  const std::int64_t frames = in.frames();
  BusBuffers<Sample> inputs(instance.busChannels(Vst::kInput), s.blockSize);
  BusBuffers<Sample> outputs(instance.busChannels(Vst::kOutput), s.blockSize);

  std::vector<AutomationPoint> points = s.automation;
  // A stable sort keeps points on the same sample in the order the request gave them, so the later
  // one is still delivered last.
  std::stable_sort(
      points.begin(), points.end(),
      [](const AutomationPoint& a, const AutomationPoint& b) { return a.sample < b.sample; });
  const std::size_t queueCount = std::max<std::size_t>(1, instance.parameters().size());
  // Sized before the loop for the worst case, where all automation points fall on one parameter in
  // one block, with one more place for its initial value.
  ParameterChanges changes(queueCount, points.size() + 1);
  ParameterChanges outChanges(queueCount, static_cast<std::size_t>(s.blockSize));

  out.sampleRate = in.sampleRate;
  out.channels.assign(static_cast<std::size_t>(channels),
                      std::vector<double>(static_cast<std::size_t>(frames)));

  Vst::ProcessData data{};
  data.processMode = Vst::kRealtime;
  data.symbolicSampleSize = s.use64 ? Vst::kSample64 : Vst::kSample32;
  data.numInputs = inputs.count();
  data.numOutputs = outputs.count();
  data.inputs = inputs.data();
  data.outputs = outputs.data();
  data.inputParameterChanges = &changes;
  data.outputParameterChanges = &outChanges;

  std::size_t next = 0;  // first automation point not yet delivered
  // The last block may be shorter: 1000 frames in blocks of 512 run as 512 samples at position 0
  // and 488 at position 512.
  for (std::int64_t pos = 0; pos < frames; pos += s.blockSize)
  {
    const auto n = static_cast<std::int32_t>(std::min<std::int64_t>(s.blockSize, frames - pos));
    changes.clear();
    outChanges.clear();
    int32 index = 0;
    // Initial values go in at offset 0 of the first block, ahead of the automation, so a point at
    // sample 0 for the same parameter comes after them.
    if (pos == 0)
    {
      for (const auto& p : s.initial)
        if (auto* q = changes.addParameterData(p.id, index)) q->addPoint(0, p.value, index);
    }
    const std::size_t first = next;
    // The block end is exclusive and offsets count from the block start. With blocks of 512, a
    // point at sample 512 belongs to the second block at offset 0, and one at 700 to the same
    // block at offset 188. Points at or beyond the last frame are not delivered.
    while (next < points.size() && points[next].sample < pos + n)
    {
      const auto& p = points[next++];
      if (auto* q = changes.addParameterData(p.id, index))
        q->addPoint(static_cast<int32>(p.sample - pos), p.value, index);
    }
    // The input goes to the main bus; other input buses keep the zeros they were created with. A
    // plug-in without inputs skips this copy.
    for (std::int32_t c = 0; c < channels && inputs.count() > 0; ++c)
    {
      auto& dst = inputs.storage[0][static_cast<std::size_t>(c)];
      for (std::int32_t i = 0; i < n; ++i)
        dst[static_cast<std::size_t>(i)] = static_cast<Sample>(
            in.channels[static_cast<std::size_t>(c)][static_cast<std::size_t>(pos + i)]);
    }
    // data holds just a pointer to the context, so the context has to live until process has
    // returned.
    Vst::ProcessContext context = makeProcessContext(s.transport, in.sampleRate, pos);
    data.numSamples = n;
    data.processContext = &context;
    if (instance.process(data) != kResultOk)
    {
      error = "process failed at sample " + std::to_string(pos);
      return false;
    }
    // Bus 0 exists and has enough channels because setMainChannels insisted on an output bus with
    // this channel count.
    for (std::int32_t c = 0; c < channels; ++c)
    {
      const auto& src = outputs.storage[0][static_cast<std::size_t>(c)];
      for (std::int32_t i = 0; i < n; ++i)
        out.channels[static_cast<std::size_t>(c)][static_cast<std::size_t>(pos + i)] =
            static_cast<double>(src[static_cast<std::size_t>(i)]);
    }
    // Like a DAW, keep the controller showing automated values and the processor's output
    // parameter changes (the last point of each queue).
    for (std::size_t k = first; k < next; ++k)
      instance.setParamNormalized(points[k].id, points[k].value);
    for (int32 q = 0; q < outChanges.getParameterCount(); ++q)
    {
      auto* queue = outChanges.getParameterData(q);
      int32 offset = 0;
      Vst::ParamValue value = 0.0;
      if (queue != nullptr && queue->getPointCount() > 0 &&
          queue->getPoint(queue->getPointCount() - 1, offset, value) == kResultOk)
        instance.setParamNormalized(queue->getParameterId(), value);
    }
  }
  return true;
}

}  // namespace

// Every validity flag set here has its field filled below, since a plug-in may read whatever is
// flagged. A stopped transport lacks kPlaying but still reports tempo, time signature and
// positions.
Vst::ProcessContext makeProcessContext(const hostkit::Transport& t, double sampleRate,
                                       std::int64_t elapsed)
{
  Vst::ProcessContext c{};
  c.state = Vst::ProcessContext::kTempoValid | Vst::ProcessContext::kTimeSigValid |
            Vst::ProcessContext::kProjectTimeMusicValid | Vst::ProcessContext::kBarPositionValid |
            Vst::ProcessContext::kContTimeValid;
  if (t.playing) c.state |= Vst::ProcessContext::kPlaying;
  c.sampleRate = sampleRate;
  const hostkit::TransportPosition p = hostkit::positionAt(t, sampleRate, elapsed);
  c.projectTimeSamples = p.projectSamples;
  c.continousTimeSamples = p.continuousSamples;
  c.projectTimeMusic = p.projectMusic;
  c.barPositionMusic = p.barStartMusic;
  c.tempo = t.tempo;
  c.timeSigNumerator = t.timeSigNumerator;
  c.timeSigDenominator = t.timeSigDenominator;
  return c;
}

// Stops at the first bad entry and makes no change to the plug-in. Refusing negative positions
// here is what keeps the block offsets in renderAs from going below 0.
bool checkParameterValues(const PluginInstance& instance, const std::vector<ParamSetting>& values,
                          const std::vector<AutomationPoint>& automation, std::string& error)
{
  auto check = [&](Vst::ParamID id, double v) {
    if (instance.findParameter(id) == nullptr)
    {
      error = "the plug-in has no parameter with id " + std::to_string(id);
      return false;
    }
    return hostkit::checkNormalized(v, error);
  };
  for (const auto& p : values)
    if (!check(p.id, p.value)) return false;
  for (const auto& p : automation)
  {
    if (!check(p.id, p.value)) return false;
    if (p.sample < 0)
    {
      error = "automation points need a sample position of 0 or more";
      return false;
    }
  }
  return true;
}

bool render(PluginInstance& instance, const RenderSettings& s, const hostkit::AudioData& in,
            hostkit::AudioData& out, std::string& error)
{
  const auto channels = static_cast<std::int32_t>(in.channels.size());
  if (!hostkit::checkRenderRequest(in, s.blockSize, s.transport, error)) return false;
  if (!checkParameterValues(instance, s.initial, s.automation, error)) return false;
  // The channel lists are copied so the result keeps the channel count of the input.
  if (in.frames() == 0)
  {  // nothing to play: no processing at all
    out.sampleRate = in.sampleRate;
    out.channels = in.channels;
    return true;
  }
  const int32 size = s.use64 ? Vst::kSample64 : Vst::kSample32;
  if (s.use64 && !instance.canProcessSampleSize(Vst::kSample64))
  {
    error = "the plug-in cannot process 64-bit samples";
    return false;
  }
  // Arrangement and set-up must come before activation, because the instance refuses both once it
  // is active.
  if (!instance.setMainChannels(channels, error)) return false;
  if (!instance.setupProcessing(in.sampleRate, s.blockSize, size, error)) return false;
  instance.processContextRequirements();  // asked like a DAW; the context is always complete
  // This reaches the controller; renderAs sends the same values to the processor with the first
  // block.
  for (const auto& p : s.initial) instance.setParamNormalized(p.id, p.value);
  if (!instance.setActive(true, error)) return false;
  if (!instance.setProcessing(true, error))
  {
    std::string ignored;
    instance.setActive(false, ignored);
    return false;
  }
  const bool ok = s.use64 ? renderAs<double>(instance, s, in, out, error)
                          : renderAs<float>(instance, s, in, out, error);
  // Stopping and deactivating happen after a failed render too. Their messages go to a separate
  // string so that the first error reaches the caller.
  std::string ignored;
  instance.setProcessing(false, ignored);
  instance.setActive(false, ignored);
  return ok;
}

// Needs an instance that is not active, as setActive(true) is refused otherwise. It leaves the
// instance in SetUp, even if it came in as Initialized.
bool applyParameters(PluginInstance& instance, const std::vector<ParamSetting>& values,
                     std::string& error)
{
  if (!checkParameterValues(instance, values, {}, error)) return false;
  if (values.empty()) return true;
  for (const auto& p : values) instance.setParamNormalized(p.id, p.value);
  if (instance.stage() == PluginInstance::Stage::Initialized &&
      !instance.setupProcessing(kFlushSampleRate, kFlushBlock, Vst::kSample32, error))
    return false;
  if (!instance.setActive(true, error)) return false;
  bool ok = instance.setProcessing(true, error);
  if (ok)
  {
    ParameterChanges changes(values.size(), 1);
    int32 index = 0;
    for (const auto& p : values)
      if (auto* q = changes.addParameterData(p.id, index)) q->addPoint(0, p.value, index);
    // numSamples and the bus counts stay 0, which makes this a parameter flush: the processor
    // takes the changes without any audio buffers.
    Vst::ProcessData data{};
    data.processMode = Vst::kRealtime;
    // Taken from the current set-up, because process rejects a block whose sample size differs
    // from it.
    data.symbolicSampleSize = instance.sampleSize();
    data.inputParameterChanges = &changes;
    if (instance.process(data) != kResultOk)
    {
      error = "the parameter flush failed";
      ok = false;
    }
    std::string ignored;
    instance.setProcessing(false, ignored);
  }
  std::string ignored;
  instance.setActive(false, ignored);
  return ok;
}

}  // namespace vst3host
