// FixtureGain: a small VST3 plug-in that test hosts load in place of the real one.
//
// Bundle (native build, CMake target zt_fixture_gain):
//   ${CMAKE_BINARY_DIR}/tests/platform/vst3/FixtureGain.vst3
//   module: FixtureGain.vst3/Contents/x86_64-linux/FixtureGain.so
//   exports: GetPluginFactory, ModuleEntry, ModuleExit (Windows: GetPluginFactory, InitDll, ExitDll)
// Factory: vendor "Zorvik Test", flags kUnicode; one class:
//   class id INLINE_UID (0x5A746667, 0x4761696E, 0x9B3C4E21, 0x7D0A51C4)
//            text form "5A7466674761696E9B3C4E217D0A51C4"
//   category "Audio Module Class", name "FixtureGain", sub-categories "Fx", version "1.0.0",
//   SDK version "VST 3.7.12", class flags kSimpleModeSupported, cardinality kManyInstances.
// Buses: audio input "Stereo In" and output "Stereo Out", both stereo, kMain, kDefaultActive;
//   setBusArrangements accepts one input and one output of the same arrangement, mono or stereo.
// Parameters (unit 0, "Root Unit"):
//   id 0 "Gain"   RangeParameter 0..2 (linear factor), default 1.0 = normalised 0.5, kCanAutomate
//   id 1 "Bypass" step count 1, default 0, kCanAutomate | kIsBypass (on above 0.5)
// Processing: 32- and 64-bit; out = in * gain (in the block's sample type), or out = in while
//   bypassed; the last point of each parameter queue applies to the whole block; an output
//   channel without a matching input channel is zeroed; null buffers are skipped.
// State (component and controller alike): 12 bytes, little-endian: double normalised gain,
//   int32 bypass (0/1). setState needs all 12 bytes, else kResultFalse and nothing changes.
// Process context requirements: none.

#include "platform/vst3/CPluginFactory.h"
#include "platform/vst3/ModuleEntry.h"
#include "platform/vst3/SingleComponentEffect.h"

#include "pluginterfaces/base/ibstream.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"
#include "pluginterfaces/vst/vstspeaker.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <new>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

constexpr ParamID kGainId = 0;
constexpr ParamID kBypassId = 1;
constexpr ParamValue kGainMaxFactor = 2.0;          // plain gain = normalised * 2
constexpr ParamValue kDefaultGainNormalised = 0.5;  // unity
constexpr int32 kStateSize = 12;                    // double gain + int32 bypass

const TUID kFixtureGainClassId = INLINE_UID(0x5A746667, 0x4761696E, 0x9B3C4E21, 0x7D0A51C4);

class FixtureGain : public SingleComponentEffect
{
public:
  static FUnknown* create(void* /*context*/)
  {
    auto* plugin = new (std::nothrow) FixtureGain;
    return plugin ? static_cast<IAudioProcessor*>(plugin) : nullptr;
  }

  // [UI thread]
  tresult PLUGIN_API initialize(FUnknown* context) override
  {
    const tresult result = SingleComponentEffect::initialize(context);
    if (result != kResultOk) return result;
    addUnit(new Unit(STR16("Root Unit"), kRootUnitId, kNoParentUnitId));
    addAudioInput(STR16("Stereo In"), SpeakerArr::kStereo);
    addAudioOutput(STR16("Stereo Out"), SpeakerArr::kStereo);
    parameters.addParameter(
        new RangeParameter(STR16("Gain"), kGainId, STR16("x"), 0.0, kGainMaxFactor, 1.0));
    parameters.addParameter(new Parameter(STR16("Bypass"), kBypassId, nullptr, 0.0, 1,
                                          ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass));
    return kResultOk;
  }

  // [UI thread] Decided before anything changes: one bus each way, same arrangement.
  tresult PLUGIN_API setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                        SpeakerArrangement* outputs, int32 numOuts) override
  {
    if (numIns != 1 || numOuts != 1 || inputs == nullptr || outputs == nullptr) return kResultFalse;
    if (inputs[0] != outputs[0] ||
        (inputs[0] != SpeakerArr::kMono && inputs[0] != SpeakerArr::kStereo))
      return kResultFalse;
    return SingleComponentEffect::setBusArrangements(inputs, numIns, outputs, numOuts);
  }

  tresult PLUGIN_API canProcessSampleSize(int32 size) override
  {
    return (size == kSample32 || size == kSample64) ? kResultTrue : kResultFalse;
  }

  tresult PLUGIN_API setProcessing(TBool /*state*/) override { return kResultOk; }

  // [audio thread]
  tresult PLUGIN_API process(ProcessData& data) override
  {
    applyParameterChanges(data.inputParameterChanges);
    if (data.numSamples <= 0 || data.numOutputs <= 0 || data.outputs == nullptr) return kResultOk;
    const AudioBusBuffers* in =
        (data.numInputs > 0 && data.inputs != nullptr) ? &data.inputs[0] : nullptr;
    AudioBusBuffers& out = data.outputs[0];
    if (data.symbolicSampleSize == kSample64)
      processChannels(in ? in->channelBuffers64 : nullptr, in ? in->numChannels : 0,
                      out.channelBuffers64, out.numChannels, data.numSamples);
    else
      processChannels(in ? in->channelBuffers32 : nullptr, in ? in->numChannels : 0,
                      out.channelBuffers32, out.numChannels, data.numSamples);
    out.silenceFlags = 0;
    return kResultOk;
  }

  // [UI thread] Serves IComponent and IEditController.
  tresult PLUGIN_API getState(IBStream* stream) override
  {
    if (stream == nullptr) return kInvalidArgument;
    uint8 bytes[kStateSize];
    const double gain = gainNormalised.load();
    const int32 bypass = bypassed.load() ? 1 : 0;
    // Host byte order, little-endian on every target of this project.
    memcpy(bytes, &gain, sizeof(gain));
    memcpy(bytes + sizeof(gain), &bypass, sizeof(bypass));
    int32 written = 0;
    if (stream->write(bytes, kStateSize, &written) != kResultOk || written != kStateSize)
      return kResultFalse;
    return kResultOk;
  }

  tresult PLUGIN_API setState(IBStream* stream) override
  {
    if (stream == nullptr) return kInvalidArgument;
    uint8 bytes[kStateSize] = {};
    int32 read = 0;
    if (stream->read(bytes, kStateSize, &read) != kResultOk || read != kStateSize)
      return kResultFalse;
    double gain = 0.0;
    int32 bypass = 0;
    memcpy(&gain, bytes, sizeof(gain));
    memcpy(&bypass, bytes + sizeof(gain), sizeof(bypass));
    if (!std::isfinite(gain)) return kResultFalse;
    gain = std::clamp(gain, 0.0, 1.0);
    gainNormalised.store(gain);
    bypassed.store(bypass != 0);
    EditControllerEx1::setParamNormalized(kGainId, gain);
    EditControllerEx1::setParamNormalized(kBypassId, bypass != 0 ? 1.0 : 0.0);
    return kResultOk;
  }

  tresult PLUGIN_API setComponentState(IBStream* stream) override { return setState(stream); }

  OBJ_METHODS(FixtureGain, SingleComponentEffect)

private:
  void applyParameterChanges(IParameterChanges* changes)
  {
    if (changes == nullptr) return;
    const int32 queues = changes->getParameterCount();
    for (int32 q = 0; q < queues; ++q)
    {
      IParamValueQueue* queue = changes->getParameterData(q);
      if (queue == nullptr) continue;
      const int32 points = queue->getPointCount();
      int32 offset = 0;
      ParamValue value = 0.0;
      if (points <= 0 || queue->getPoint(points - 1, offset, value) != kResultTrue ||
          !std::isfinite(value))
        continue;
      if (queue->getParameterId() == kGainId)
        gainNormalised.store(std::clamp(value, 0.0, 1.0));
      else if (queue->getParameterId() == kBypassId)
        bypassed.store(value > 0.5);
    }
  }

  template <typename Sample>
  void processChannels(Sample** inputs, int32 numIns, Sample** outputs, int32 numOuts,
                       int32 numSamples)
  {
    if (outputs == nullptr) return;
    const auto gain = static_cast<Sample>(gainNormalised.load() * kGainMaxFactor);
    const bool bypass = bypassed.load();
    for (int32 c = 0; c < numOuts; ++c)
    {
      Sample* out = outputs[c];
      if (out == nullptr) continue;
      const Sample* in = (inputs != nullptr && c < numIns) ? inputs[c] : nullptr;
      if (in == nullptr)
        std::fill(out, out + numSamples, Sample(0));
      else if (bypass)
        std::memmove(out, in, sizeof(Sample) * static_cast<size_t>(numSamples));
      else
        for (int32 i = 0; i < numSamples; ++i) out[i] = in[i] * gain;
    }
  }

  std::atomic<double> gainNormalised{kDefaultGainNormalised};
  std::atomic<bool> bypassed{false};
};

}  // namespace

bool InitModule() { return true; }

bool DeinitModule() { return true; }

SMTG_EXPORT_SYMBOL IPluginFactory* PLUGIN_API GetPluginFactory()
{
  if (gPluginFactory)
  {
    gPluginFactory->addRef();
    return gPluginFactory;
  }
  static const PFactoryInfo factoryInfo("Zorvik Test", "https://zorvik.invalid",
                                        "mailto:test@zorvik.invalid", PFactoryInfo::kUnicode);
  static const PClassInfo2 classInfo(kFixtureGainClassId, PClassInfo::kManyInstances,
                                     kVstAudioEffectClass, "FixtureGain", kSimpleModeSupported,
                                     "Fx", "", "1.0.0", "VST 3.7.12");
  auto* factory = new (std::nothrow) CPluginFactory(factoryInfo);
  if (factory == nullptr) return nullptr;
  factory->registerClass(&classInfo, &FixtureGain::create);
  gPluginFactory = factory;
  return factory;
}
