#pragma once
// Shared pieces of the host-level suites: a fixture that loads a built bundle and fails the test
// on any protocol violation, where the fixture bundle is, and test signals.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/tools/FreshTempDir.h"
#include "tools/hostkit/AudioData.h"
#include "tools/hostkit/CallLog.h"
#include "tools/vst3host/Module.h"
#include "tools/vst3host/PluginInstance.h"
#include "tools/vst3host/Renderer.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"

namespace vst3host::testing {

#if defined(ZT_FIXTURE_GAIN_BUNDLE)
inline const std::string kFixtureBundle = ZT_FIXTURE_GAIN_BUNDLE;

// The fixture plug-in's ids (see tests/platform/vst3/FixtureGain.cpp).
constexpr Steinberg::Vst::ParamID kGainId = 0;
constexpr Steinberg::Vst::ParamID kBypassId = 1;
constexpr double kGainMax = 2.0;  // plain factor = normalised * 2
#endif

using ::tooltest::freshTempDir;

inline std::string joined(const std::vector<std::string>& lines)
{
  std::string out;
  for (const auto& l : lines) out += "  " + l + "\n";
  return out;
}

// True when every call of expected appears in calls, in this order.
inline bool inOrder(const std::vector<std::string>& calls, const std::vector<std::string>& expected)
{
  std::size_t k = 0;
  for (const auto& c : calls)
    if (k < expected.size() && c == expected[k]) ++k;
  return k == expected.size();
}

// Stereo (or mono) noise in -1..1 with a fixed seed, printed on failure by the callers.
inline hostkit::AudioData noise(std::int64_t frames, int channels, std::uint32_t seed,
                                double sampleRate = 44100.0)
{
  hostkit::AudioData a;
  a.sampleRate = sampleRate;
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> dist(-1.0, 1.0);
  a.channels.assign(static_cast<std::size_t>(channels),
                    std::vector<double>(static_cast<std::size_t>(frames)));
  for (auto& ch : a.channels)
    for (auto& x : ch)
      x = static_cast<double>(static_cast<float>(dist(rng)));  // exact in float too
  return a;
}

// The buses and process data of a stereo track in 64 bits, one block of up to `frames` frames:
// a test fills `in`, sets the data's sample count and context, processes `data` and reads `out`.
// Holds pointers into itself: neither copied nor moved.
struct StereoBlocks64
{
  StereoBlocks64(std::int32_t frames, Steinberg::Vst::IParameterChanges* changes)
    : in{std::vector<double>(static_cast<std::size_t>(frames)),
         std::vector<double>(static_cast<std::size_t>(frames))},
      out{std::vector<double>(static_cast<std::size_t>(frames)),
          std::vector<double>(static_cast<std::size_t>(frames))}
  {
    inBus.numChannels = outBus.numChannels = 2;
    inBus.channelBuffers64 = inPointers;
    outBus.channelBuffers64 = outPointers;
    data.processMode = Steinberg::Vst::kRealtime;
    data.symbolicSampleSize = Steinberg::Vst::kSample64;
    data.numSamples = frames;
    data.numInputs = data.numOutputs = 1;
    data.inputs = &inBus;
    data.outputs = &outBus;
    data.inputParameterChanges = changes;
  }
  StereoBlocks64(const StereoBlocks64&) = delete;
  StereoBlocks64& operator=(const StereoBlocks64&) = delete;

  std::vector<double> in[2];
  std::vector<double> out[2];
  double* inPointers[2] = {in[0].data(), in[1].data()};
  double* outPointers[2] = {out[0].data(), out[1].data()};
  Steinberg::Vst::AudioBusBuffers inBus{};
  Steinberg::Vst::AudioBusBuffers outBus{};
  Steinberg::Vst::ProcessData data{};
};

// Loads one built bundle, as a DAW does, and checks its single class. A bundle that was not
// built fails the test: a host-level suite that skips would pass without testing anything.
class BundleHostTest : public ::testing::Test
{
protected:
  explicit BundleHostTest(std::string bundle) : bundle_(std::move(bundle)) {}

  void SetUp() override
  {
    ASSERT_TRUE(std::filesystem::exists(bundle_)) << "bundle not built: " << bundle_;
    std::string error;
    module = Module::load(bundle_, log, error);
    ASSERT_NE(module, nullptr) << error;
    const auto classes = module->classes();
    ASSERT_EQ(classes.size(), 1u);
    cid = classes[0].cid;
  }

  // Host misbehaviour (or plug-in misuse of host interfaces) fails every test.
  void TearDown() override
  {
    module.reset();  // instances hold the module too; tests release theirs first
    EXPECT_TRUE(log.clean()) << "protocol violations:\n" << joined(log.violations());
  }

  std::unique_ptr<PluginInstance> create()
  {
    std::string error;
    auto instance = PluginInstance::create(module, cid, error);
    EXPECT_NE(instance, nullptr) << error;
    return instance;
  }

  hostkit::AudioData renderOrFail(PluginInstance& instance, const RenderSettings& s,
                                  const hostkit::AudioData& in)
  {
    hostkit::AudioData out;
    std::string error;
    EXPECT_TRUE(render(instance, s, in, out, error)) << error;
    return out;
  }

  hostkit::CallLog log;
  std::shared_ptr<Module> module;
  ClassId cid{};

private:
  std::string bundle_;
};

#if defined(ZT_FIXTURE_GAIN_BUNDLE)
class FixtureHost : public BundleHostTest
{
protected:
  FixtureHost() : BundleHostTest(kFixtureBundle) {}
};
#endif

}  // namespace vst3host::testing
