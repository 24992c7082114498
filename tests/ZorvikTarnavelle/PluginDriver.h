#pragma once
// In-process driver of one plug-in instance for the suites: created through the factory's
// creation callback, initialised with a host context, set up and processed through the VST3
// interfaces as a host would, with read access to the plug-in class for the engine checks.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "ZorvikTarnavelle/ZorvikTarnavelle.h"
#include "ZorvikTarnavelle/ZorvikTarnavelleFactory.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"
#include "tools/hostkit/CallLog.h"
#include "tools/vst3host/HostApplication.h"
#include "tools/vst3host/MemoryStream.h"
#include "tools/vst3host/ParameterChanges.h"

namespace zorvik_test {

using Steinberg::Vst::ParamID;

constexpr ParamID kPresetId = 0x70727374;  // 'prst'
constexpr ParamID kBypassId = 0x62706173;  // 'bpas'

// Normalised value of a plain Cutoff frequency (shape 2.0 over 20 .. 20000 Hz).
inline double CutoffNormalized(double hz) { return std::sqrt((hz - 20.0) / 19980.0); }
// Normalised value of a plain value of a linear parameter.
inline double LinearNormalized(double v, double lo, double hi) { return (v - lo) / (hi - lo); }
// Normalised value of choice `index` of `count`.
inline double ChoiceNormalized(int index, int count) { return double(index) / (count - 1); }

// One host parameter change: the last point of its queue at offset `offset`.
struct Change
{
  ParamID id;
  double value;
  int32_t offset = 0;
};

class PluginDriver : public ::testing::Test
{
protected:
  void SetUp() override
  {
    plugin = Create();
    ASSERT_NE(plugin, nullptr);
  }

  void TearDown() override
  {
    for (ZorvikTarnavelle* p : extra) Destroy(p);
    extra.clear();
    Destroy(plugin);
    plugin = nullptr;
  }

  // A new initialised instance (owned by the fixture).
  ZorvikTarnavelle* Create()
  {
    Steinberg::FUnknown* object = CreatePluginInstance(nullptr);
    if (!object) return nullptr;
    auto* p = static_cast<ZorvikTarnavelle*>(static_cast<Steinberg::Vst::IAudioProcessor*>(object));
    EXPECT_EQ(p->initialize(&host), Steinberg::kResultOk);
    // Hosts activate the buses they use (the macOS binding connects outputs by activation).
    EXPECT_EQ(p->activateBus(Steinberg::Vst::kAudio, Steinberg::Vst::kInput, 0, true),
              Steinberg::kResultOk);
    EXPECT_EQ(p->activateBus(Steinberg::Vst::kAudio, Steinberg::Vst::kOutput, 0, true),
              Steinberg::kResultOk);
    if (plugin) extra.push_back(p);
    return p;
  }

  static void Destroy(ZorvikTarnavelle* p)
  {
    if (!p) return;
    p->setActive(false);
    p->terminate();
    p->release();
  }

  // setupProcessing and activation, as a host prepares an instance.
  void Setup(double rate, int32_t maxBlock, int32_t sampleSize = Steinberg::Vst::kSample64,
             ZorvikTarnavelle* p = nullptr)
  {
    p = p ? p : plugin;
    Steinberg::Vst::ProcessSetup setup{Steinberg::Vst::kRealtime, sampleSize, maxBlock, rate};
    p->setActive(false);
    ASSERT_EQ(p->setupProcessing(setup), Steinberg::kResultOk);
    ASSERT_EQ(p->setActive(true), Steinberg::kResultOk);
    symbolicSize = sampleSize;
  }

  // One process call of stereo `left`/`right` (resized to `frames`) with the changes and an
  // optional context. Output in outLeft/outRight.
  void Process(int32_t frames, const std::vector<Change>& changes = {},
               const Steinberg::Vst::ProcessContext* context = nullptr,
               ZorvikTarnavelle* p = nullptr)
  {
    p = p ? p : plugin;
    left.resize(static_cast<size_t>(frames));
    right.resize(static_cast<size_t>(frames));
    outLeft.assign(static_cast<size_t>(frames), -7.0);
    outRight.assign(static_cast<size_t>(frames), -7.0);

    vst3host::ParameterChanges queues(32, 8);
    for (const Change& c : changes)
    {
      Steinberg::int32 index = 0;
      Steinberg::Vst::IParamValueQueue* q = queues.addParameterData(c.id, index);
      ASSERT_NE(q, nullptr);
      q->addPoint(c.offset, c.value, index);
    }

    std::vector<float> inL32, inR32, outL32, outR32;
    double* in64[2] = {left.data(), right.data()};
    double* out64[2] = {outLeft.data(), outRight.data()};
    float* in32[2] = {nullptr, nullptr};
    float* out32[2] = {nullptr, nullptr};
    Steinberg::Vst::AudioBusBuffers in{}, out{};
    in.numChannels = out.numChannels = 2;
    if (symbolicSize == Steinberg::Vst::kSample64)
    {
      in.channelBuffers64 = in64;
      out.channelBuffers64 = out64;
    }
    else
    {
      inL32.assign(left.begin(), left.end());
      inR32.assign(right.begin(), right.end());
      outL32.assign(static_cast<size_t>(frames), -7.0f);
      outR32.assign(static_cast<size_t>(frames), -7.0f);
      in32[0] = inL32.data();
      in32[1] = inR32.data();
      out32[0] = outL32.data();
      out32[1] = outR32.data();
      in.channelBuffers32 = in32;
      out.channelBuffers32 = out32;
    }

    Steinberg::Vst::ProcessData data{};
    data.processMode = Steinberg::Vst::kRealtime;
    data.symbolicSampleSize = symbolicSize;
    data.numSamples = frames;
    data.numInputs = 1;
    data.numOutputs = 1;
    data.inputs = &in;
    data.outputs = &out;
    data.inputParameterChanges = &queues;
    data.processContext = const_cast<Steinberg::Vst::ProcessContext*>(context);
    ASSERT_EQ(p->process(data), Steinberg::kResultOk);

    if (symbolicSize != Steinberg::Vst::kSample64)
    {
      outLeft.assign(outL32.begin(), outL32.end());
      outRight.assign(outR32.begin(), outR32.end());
    }
  }

  // The instance's saved state as a host stores it.
  std::vector<uint8_t> SaveState(ZorvikTarnavelle* p = nullptr)
  {
    p = p ? p : plugin;
    vst3host::MemoryStream stream;
    EXPECT_EQ(p->getState(&stream), Steinberg::kResultOk);
    return stream.bytes();
  }

  Steinberg::tresult RestoreState(std::vector<uint8_t> bytes, ZorvikTarnavelle* p = nullptr)
  {
    p = p ? p : plugin;
    vst3host::MemoryStream stream(std::move(bytes));
    return p->setState(&stream);
  }

  double Value(ParamIndex index, ZorvikTarnavelle* p = nullptr) const
  {
    return (p ? p : plugin)->GetParam(index)->Value();
  }

  hostkit::CallLog log;
  vst3host::HostApplication host{log};
  ZorvikTarnavelle* plugin = nullptr;
  std::vector<ZorvikTarnavelle*> extra;
  int32_t symbolicSize = Steinberg::Vst::kSample64;
  std::vector<double> left, right, outLeft, outRight;
};

}  // namespace zorvik_test
