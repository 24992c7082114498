// The built plug-in bundle through the VST3 interfaces, as a DAW drives it: loaded through its
// module entry points, set up for 48 kHz and 512-frame blocks of 32-bit stereo, and fed 60 s
// of stereo noise block by block through IAudioProcessor::process with a process context. The
// timed loop does nothing but the process calls: the input blocks point into the prepared noise
// and the contexts are made beforehand.
//
// FullModulation: both envelope amounts and both LFO amounts at 100 %, 24 dB slope, saturation
// and hiss on (their defaults); NoModulation: the same with the four amounts at 0.
//
// Silence: what a silent track costs after its music has stopped. 24 dB, no modulation,
// saturation and hiss off, resonance 0 % or 90 %: 1 s of noise and 30 s of silence go through
// before the timing (long enough for a decay into subnormal numbers), then silent blocks; its
// Noise counterpart times the same settings on noise.
//
// Counters: "time/frame" is the CPU time per stereo frame, "realtime" the seconds of audio
// processed per second of CPU time. Comparing the block sizes gives the cost of a process call
// itself: (time/frame at 16 - time/frame at 512) x 16 / (1 - 16/512).
//
// InstanceMemory is no timing: it makes 100 instances as a host does (created through the
// factory, initialized, stereo buses, set up for 48 kHz and 512 frames, active and processing)
// and reports what each costs: "RSS/instance" from the growth of the resident set
// (/proc/self/statm) and "heap/instance" from the growth of the allocator's bytes in use
// (mallinfo2). It uses the raw interfaces, so the test host's own bookkeeping is not counted.
//
// ZT_BENCH_BUNDLE in the environment names another bundle to load in place of the one this
// build made, so two builds can be compared with one benchmark program.

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"
#include "tools/hostkit/CallLog.h"
#include "tools/vst3host/HostApplication.h"
#include "tools/vst3host/Module.h"
#include "tools/vst3host/ParameterChanges.h"
#include "tools/vst3host/PluginInstance.h"
#include "tools/vst3host/Renderer.h"

namespace {

using namespace Steinberg;

constexpr double kSampleRate = 48000.0;
constexpr std::int32_t kBlockFrames = 512;
constexpr std::int64_t kSeconds = 60;
constexpr std::uint32_t kNoiseSeed = 4242;

// Parameter ids are the plug-in's parameter indices.
constexpr Vst::ParamID kResonance = 1, kFilterSlope = 3, kCutoffEnvAmount = 6,
                       kCutoffLfoAmount = 10, kResonanceEnvAmount = 13, kResonanceLfoAmount = 17,
                       kAnalogSaturation = 18, kAnalogHiss = 19;

struct Plugin
{
  hostkit::CallLog log;
  std::shared_ptr<vst3host::Module> module;
  std::unique_ptr<vst3host::PluginInstance> instance;
};

// How a benchmark sets the plug-in up.
struct Settings
{
  bool modulate = false;
  bool saturation = true;  // and hiss
  double resonance = 0.0;  // normalised
};

const char* BundlePath()
{
  const char* other = std::getenv("ZT_BENCH_BUNDLE");
  return other != nullptr && *other != '\0' ? other : ZT_ZORVIK_BUNDLE;
}

std::unique_ptr<Plugin> LoadPlugin(const Settings& settings, std::int32_t blockFrames,
                                   std::string& error)
{
  auto plugin = std::make_unique<Plugin>();
  plugin->module = vst3host::Module::load(BundlePath(), plugin->log, error);
  if (!plugin->module) return nullptr;
  plugin->instance =
      vst3host::PluginInstance::create(plugin->module, plugin->module->classes()[0].cid, error);
  if (!plugin->instance) return nullptr;
  vst3host::PluginInstance& instance = *plugin->instance;
  // Envelope amounts run -100..100 % (0 % at the middle), LFO amounts 0..100 %.
  const double envelope = settings.modulate ? 1.0 : 0.5;
  const double lfo = settings.modulate ? 1.0 : 0.0;
  const double saturation = settings.saturation ? 1.0 : 0.0;
  const std::vector<vst3host::ParamSetting> values = {
      {kFilterSlope, 1.0},          {kAnalogSaturation, saturation},
      {kAnalogHiss, saturation},    {kResonance, settings.resonance},
      {kCutoffEnvAmount, envelope}, {kResonanceEnvAmount, envelope},
      {kCutoffLfoAmount, lfo},      {kResonanceLfoAmount, lfo}};
  if (!instance.setMainChannels(2, error) || !vst3host::applyParameters(instance, values, error))
    return nullptr;
  if (!instance.setupProcessing(kSampleRate, blockFrames, Vst::kSample32, error) ||
      !instance.setActive(true, error) || !instance.setProcessing(true, error))
    return nullptr;
  return plugin;
}

void PluginBlocks(benchmark::State& state, Settings settings)
{
  const auto blockFrames = static_cast<std::int32_t>(state.range(0));
  std::string error;
  auto plugin = LoadPlugin(settings, blockFrames, error);
  if (!plugin)
  {
    state.SkipWithError(("plug-in not loaded: " + error).c_str());
    return;
  }
  vst3host::PluginInstance& instance = *plugin->instance;

  const std::int64_t frames = static_cast<std::int64_t>(kSampleRate) * kSeconds;
  std::mt19937 generator(kNoiseSeed);
  std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
  std::vector<float> noise[2];
  for (auto& channel : noise)
  {
    channel.resize(static_cast<std::size_t>(frames));
    for (float& s : channel) s = uniform(generator);
  }
  std::vector<float> output[2] = {std::vector<float>(blockFrames), std::vector<float>(blockFrames)};

  float* in[2] = {nullptr, nullptr};
  float* out[2] = {output[0].data(), output[1].data()};
  Vst::AudioBusBuffers inputBus{};
  inputBus.numChannels = 2;
  inputBus.channelBuffers32 = in;
  Vst::AudioBusBuffers outputBus{};
  outputBus.numChannels = 2;
  outputBus.channelBuffers32 = out;
  vst3host::ParameterChanges changes(1, 1);
  Vst::ProcessData data{};
  data.processMode = Vst::kRealtime;
  data.symbolicSampleSize = Vst::kSample32;
  data.numSamples = blockFrames;
  data.numInputs = 1;
  data.numOutputs = 1;
  data.inputs = &inputBus;
  data.outputs = &outputBus;
  data.inputParameterChanges = &changes;
  hostkit::Transport transport;
  transport.tempo = 120.0;

  std::vector<Vst::ProcessContext> contexts;  // one per block, made before the timing
  for (std::int64_t pos = 0; pos + blockFrames <= frames; pos += blockFrames)
    contexts.push_back(vst3host::makeProcessContext(transport, kSampleRate, pos));

  std::int64_t processed = 0;
  for (auto _ : state)
  {
    for (std::size_t block = 0; block < contexts.size(); ++block)
    {
      const std::int64_t pos = static_cast<std::int64_t>(block) * blockFrames;
      in[0] = noise[0].data() + pos;
      in[1] = noise[1].data() + pos;
      data.processContext = &contexts[block];
      if (instance.process(data) != kResultOk)
      {
        state.SkipWithError("process failed");
        return;
      }
      processed += blockFrames;
    }
    benchmark::DoNotOptimize(output[0].data());
  }

  const double total = static_cast<double>(processed);
  state.SetItemsProcessed(processed);
  state.counters["time/frame"] =
      benchmark::Counter(total, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["realtime"] = benchmark::Counter(total / kSampleRate, benchmark::Counter::kIsRate);
}

void PluginSilence(benchmark::State& state, Settings settings)
{
  std::string error;
  auto plugin = LoadPlugin(settings, kBlockFrames, error);
  if (!plugin)
  {
    state.SkipWithError(("plug-in not loaded: " + error).c_str());
    return;
  }
  vst3host::PluginInstance& instance = *plugin->instance;

  std::vector<float> input[2] = {std::vector<float>(kBlockFrames),
                                 std::vector<float>(kBlockFrames)};
  std::vector<float> output[2] = {std::vector<float>(kBlockFrames),
                                  std::vector<float>(kBlockFrames)};
  float* in[2] = {input[0].data(), input[1].data()};
  float* out[2] = {output[0].data(), output[1].data()};
  Vst::AudioBusBuffers inputBus{};
  inputBus.numChannels = 2;
  inputBus.channelBuffers32 = in;
  Vst::AudioBusBuffers outputBus{};
  outputBus.numChannels = 2;
  outputBus.channelBuffers32 = out;
  vst3host::ParameterChanges changes(1, 1);
  Vst::ProcessData data{};
  data.processMode = Vst::kRealtime;
  data.symbolicSampleSize = Vst::kSample32;
  data.numSamples = kBlockFrames;
  data.numInputs = 1;
  data.numOutputs = 1;
  data.inputs = &inputBus;
  data.outputs = &outputBus;
  data.inputParameterChanges = &changes;
  hostkit::Transport transport;
  transport.tempo = 120.0;
  Vst::ProcessContext context = vst3host::makeProcessContext(transport, kSampleRate, 0);
  data.processContext = &context;

  // 1 s of noise, then 30 s of silence: the music has stopped some time ago.
  std::mt19937 generator(kNoiseSeed);
  std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
  const std::int64_t blocksPerSecond = static_cast<std::int64_t>(kSampleRate) / kBlockFrames;
  for (std::int64_t block = 0; block < 31 * blocksPerSecond; ++block)
  {
    for (auto& channel : input)
      for (float& s : channel) s = block < blocksPerSecond ? uniform(generator) : 0.0f;
    if (instance.process(data) != kResultOk)
    {
      state.SkipWithError("process failed");
      return;
    }
  }

  std::int64_t processed = 0;
  for (auto _ : state)
  {
    if (instance.process(data) != kResultOk)
    {
      state.SkipWithError("process failed");
      return;
    }
    processed += kBlockFrames;
    benchmark::DoNotOptimize(output[0].data());
  }

  const double total = static_cast<double>(processed);
  state.SetItemsProcessed(processed);
  state.counters["time/frame"] =
      benchmark::Counter(total, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK_CAPTURE(PluginBlocks, FullModulation48k, Settings{true, true, 0.0})
    ->ArgName("frames")
    ->Arg(kBlockFrames)
    ->Arg(64)
    ->Arg(16)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PluginBlocks, NoModulation48k, Settings{false, true, 0.0})
    ->ArgName("frames")
    ->Arg(kBlockFrames)
    ->Arg(64)
    ->Arg(16)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PluginSilence, NoSaturationRes0, Settings{false, false, 0.0});
BENCHMARK_CAPTURE(PluginBlocks, NoSaturationRes0Noise, Settings{false, false, 0.0})
    ->Arg(kBlockFrames)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PluginSilence, NoSaturationRes90, Settings{false, false, 0.9});
BENCHMARK_CAPTURE(PluginBlocks, NoSaturationRes90Noise, Settings{false, false, 0.9})
    ->Arg(kBlockFrames)
    ->Unit(benchmark::kMillisecond);

// Resident set in bytes, from the second field of /proc/self/statm.
double ResidentBytes()
{
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r"))
  {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

double HeapBytes() { return static_cast<double>(mallinfo2().uordblks); }

// One instance as a host holds it once it is ready to play; released in the destructor.
struct LiveInstance
{
  Vst::IComponent* component = nullptr;
  Vst::IAudioProcessor* processor = nullptr;

  bool start(Steinberg::IPluginFactory& factory, const vst3host::ClassId& cid,
             Steinberg::FUnknown* context)
  {
    void* obj = nullptr;
    if (factory.createInstance(cid.data(), Vst::IComponent::iid, &obj) != kResultOk ||
        obj == nullptr)
      return false;
    component = static_cast<Vst::IComponent*>(obj);
    if (component->initialize(context) != kResultOk) return false;
    if (component->queryInterface(Vst::IAudioProcessor::iid, &obj) != kResultOk) return false;
    processor = static_cast<Vst::IAudioProcessor*>(obj);
    Vst::SpeakerArrangement stereo = Vst::SpeakerArr::kStereo;
    Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, kBlockFrames, kSampleRate};
    return processor->setBusArrangements(&stereo, 1, &stereo, 1) == kResultOk &&
           component->activateBus(Vst::kAudio, Vst::kInput, 0, true) == kResultOk &&
           component->activateBus(Vst::kAudio, Vst::kOutput, 0, true) == kResultOk &&
           processor->setupProcessing(setup) == kResultOk &&
           component->setActive(true) == kResultOk &&
           // setProcessing is optional for a plug-in: hosts go on when it is not implemented.
           processor->setProcessing(true) != kResultFalse;
  }
  ~LiveInstance()
  {
    if (processor != nullptr)
    {
      processor->setProcessing(false);
      processor->release();
    }
    if (component != nullptr)
    {
      component->setActive(false);
      component->terminate();
      component->release();
    }
  }
};

void InstanceMemory(benchmark::State& state)
{
  constexpr int kInstances = 100;
  hostkit::CallLog log;
  std::string error;
  auto module = vst3host::Module::load(BundlePath(), log, error);
  if (!module)
  {
    state.SkipWithError(("plug-in not loaded: " + error).c_str());
    return;
  }
  const vst3host::ClassId cid = module->classes()[0].cid;
  vst3host::HostApplication context(log);
  double rss = 0.0, heap = 0.0;
  for (auto _ : state)
  {
    // One instance first, so that what the module sets up once (image cache, fonts, statics)
    // is not counted as the cost of an instance.
    auto first = std::make_unique<LiveInstance>();
    if (!first->start(*module->factory(), cid, &context))
    {
      state.SkipWithError("the first instance did not start");
      return;
    }
    std::vector<std::unique_ptr<LiveInstance>> instances;
    instances.reserve(kInstances);
    const double rssBefore = ResidentBytes(), heapBefore = HeapBytes();
    for (int i = 0; i < kInstances; ++i)
    {
      instances.push_back(std::make_unique<LiveInstance>());
      if (!instances.back()->start(*module->factory(), cid, &context))
      {
        state.SkipWithError("an instance did not start");
        return;
      }
    }
    rss = (ResidentBytes() - rssBefore) / kInstances;
    heap = (HeapBytes() - heapBefore) / kInstances;
  }
  state.counters["RSS/instance"] =
      benchmark::Counter(rss, benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
  state.counters["heap/instance"] =
      benchmark::Counter(heap, benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
}

BENCHMARK(InstanceMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
