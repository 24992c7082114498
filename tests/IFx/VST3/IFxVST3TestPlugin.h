#pragma once

// A small plug-in on the VST3 binding for its tests: one parameter of each kind, one preset (or
// more, only the first filled), channel pairs "1-1 2-2", and a processing that halves the input
// so processed and bypassed audio differ. It records what the binding calls on it.

#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

#include "IFx/VST3/IFxVST3.h"
#include "IFxVST3TestHost.h"

namespace ifxvst3test {

enum TestParam : int32_t
{
  kCutoff,      // double 20..20000 Hz, shape 2, default 1000
  kGain,        // double -12..12 dB, step 0.1, group "Amp"
  kType,        // choice of four, default 1, group "Amp"
  kSaturation,  // switch, not automatable, group "Color"
  kUnused,      // never defined: no host parameter
  kTestParamCount
};

constexpr double kProcessGain = 0.5;  // exact in float and double
constexpr int32_t kTestPresets = 1;

class TestPlugin : public IFxVST3
{
public:
  explicit TestPlugin(const char* channelIO = "1-1 2-2", bool doesMidi = false,
                      int32_t presets = kTestPresets)
    : IFxVST3(nullptr, kTestParamCount, channelIO, presets, "TestFilter", "TestProduct",
              "TestMaker", 0x00010201, 0x54737431, 0x5473744d, 0, doesMidi, true, false)
  {
    GetParam(kCutoff)->DefineRange("Cutoff", 1000.0, 20.0, 20000.0, 1.0, "Hz", "", 2.0);
    GetParam(kGain)->DefineRange("Gain", 0.0, -12.0, 12.0, 0.1, "dB", "Amp");
    GetParam(kType)->DefineChoice("Type", 1, 4, "", "Amp");
    const char* types[] = {"Low pass", "High pass", "Band pass", "Band stop"};
    for (int32_t i = 0; i < 4; ++i) GetParam(kType)->AddDisplayText(i, types[i]);
    GetParam(kSaturation)->DefineBool("Saturation", false, "", "Color");
    GetParam(kSaturation)->SetCanAutomate(false);
    FillPresetsFromState("-", kTestPresets);
  }

  void PrepareForProcessing() override
  {
    IFxMutexGuard lock(mMutex);
    prepared.push_back({GetSampleRate(), GetBlockSize()});
  }
  void HandleParamChange(int32_t index, IParamChangeSource source) override
  {
    IFxMutexGuard lock(mMutex);
    if (throwOnChange) throw std::runtime_error("HandleParamChange");
    changes.emplace_back(index, source);
  }
  void ActivationChanged(bool active) override { activations.push_back(active); }
  void HandleMidiMessage(const IMidiMessage& message) override { midi.push_back(message); }
  void ProcessSampleBlock(double** inputs, double** outputs, int32_t nFrames) override
  {
    blockFrames.push_back(nFrames);
    for (int32_t c = 0; c < NOutChannels(); ++c)
    {
      if (!GetOutputChannel(c)->mConnected) continue;
      const double* in = c < NInChannels() ? inputs[c] : nullptr;
      for (int32_t i = 0; i < nFrames; ++i) outputs[c][i] = in ? kProcessGain * in[i] : 0.0;
    }
    if (throwOnProcess) throw std::runtime_error("ProcessSampleBlock");  // outputs half done
    // As a plug-in that works in place leaves its inputs: overwritten.
    for (int32_t c = 0; scribbleOnInputs && c < NInChannels(); ++c)
      for (int32_t i = 0; inputs[c] && i < nFrames; ++i) inputs[c][i] = kInputScribble;
  }

  using IFxBase::mBypassed;
  using IFxVST3::mViews;

  std::vector<std::pair<double, int32_t>> prepared;  // sample rate, block size
  std::vector<std::pair<int32_t, IParamChangeSource>> changes;
  std::vector<bool> activations;
  std::vector<int32_t> blockFrames;
  std::vector<IMidiMessage> midi;
  // Plug-in code that throws (as library code may): the binding must not let it reach the host.
  bool throwOnChange = false;
  bool throwOnProcess = false;
  // Writes kInputScribble over every input after processing a block.
  bool scribbleOnInputs = false;
  static constexpr double kInputScribble = 99.0;
};

// Owns a plug-in the way a host does: created with one reference, released at the end.
struct PluginRef
{
  explicit PluginRef(const char* channelIO = "1-1 2-2", bool doesMidi = false,
                     int32_t presets = kTestPresets)
    : plug(new TestPlugin(channelIO, doesMidi, presets))
  {
  }
  ~PluginRef()
  {
    plug->terminate();
    plug->release();
  }
  PluginRef(const PluginRef&) = delete;
  PluginRef& operator=(const PluginRef&) = delete;
  TestPlugin* operator->() const { return plug; }
  TestPlugin& operator*() const { return *plug; }
  TestPlugin* plug;
};

// Activates every audio bus, as hosts do before processing.
inline void ActivateAudioBuses(TestPlugin& plug)
{
  for (BusDirection dir : {kInput, kOutput})
    for (int32 i = 0; i < plug.getBusCount(kAudio, dir); ++i)
      plug.activateBus(kAudio, dir, i, true);
}

// Host audio buffers for one or more process calls: input ramps, outputs filled with a sentinel.
template <typename Sample>
struct HostAudio
{
  static constexpr Sample kSentinel = Sample(-7.25);

  HostAudio(int32_t inChannels, int32_t outChannels, int32_t frames)
    : in(static_cast<size_t>(inChannels), std::vector<Sample>(static_cast<size_t>(frames))),
      out(static_cast<size_t>(outChannels),
          std::vector<Sample>(static_cast<size_t>(frames), kSentinel))
  {
    for (size_t c = 0; c < in.size(); ++c)
      for (size_t i = 0; i < in[c].size(); ++i)
        in[c][i] =
            Sample(0.001) * Sample(static_cast<int32_t>(i % 997) - 498) + Sample(0.1) * Sample(c);
    for (auto& v : in) inPtrs.push_back(v.data());
    for (auto& v : out) outPtrs.push_back(v.data());
    inBus.numChannels = inChannels;
    outBus.numChannels = outChannels;
    SetTables(inPtrs.data(), outPtrs.data());
  }

  void SetTables(Sample** inTable, Sample** outTable)
  {
    if constexpr (sizeof(Sample) == sizeof(float))
    {
      inBus.channelBuffers32 = inTable;
      outBus.channelBuffers32 = outTable;
    }
    else
    {
      inBus.channelBuffers64 = inTable;
      outBus.channelBuffers64 = outTable;
    }
  }

  ProcessData Data(int32_t numSamples, IParameterChanges* changes = nullptr,
                   ProcessContext* context = nullptr)
  {
    ProcessData data;
    data.processMode = kRealtime;
    data.symbolicSampleSize = sizeof(Sample) == sizeof(float) ? kSample32 : kSample64;
    data.numSamples = numSamples;
    data.numInputs = 1;
    data.numOutputs = 1;
    data.inputs = &inBus;
    data.outputs = &outBus;
    data.inputParameterChanges = changes;
    data.processContext = context;
    return data;
  }

  std::vector<std::vector<Sample>> in;
  std::vector<std::vector<Sample>> out;
  std::vector<Sample*> inPtrs;
  std::vector<Sample*> outPtrs;
  AudioBusBuffers inBus;
  AudioBusBuffers outBus;
};

// A set-up of `maxBlock` samples at 48 kHz in the given sample size.
inline ProcessSetup MakeSetup(int32 sampleSize, int32 maxBlock = 64, double rate = 48000.0)
{
  ProcessSetup setup{};
  setup.processMode = kRealtime;
  setup.symbolicSampleSize = sampleSize;
  setup.maxSamplesPerBlock = maxBlock;
  setup.sampleRate = rate;
  return setup;
}

}  // namespace ifxvst3test
