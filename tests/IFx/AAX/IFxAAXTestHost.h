#pragma once

// The AAX test host's fixture for the binding's suites: the test program's own module, reached
// through its entry points, and instances of its components; every host check fails the test.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "IFxAAXTestPlugin.h"
#include "platform/aax/ACFEntryPoints.h"
#include "tools/aaxhost/Module.h"
#include "tools/aaxhost/PluginInstance.h"

namespace ifxaaxtest {

inline const aaxhost::EntryPoints& LinkedEntryPoints()
{
  static const aaxhost::EntryPoints entry{
      &ACFStartup,         &ACFShutdown,     &ACFRegisterPlugin, &ACFRegisterComponent,
      &ACFGetClassFactory, &ACFCanUnloadNow, &ACFGetSDKVersion};
  return entry;
}

class AaxHostFixture : public ::testing::Test
{
protected:
  void SetUp() override
  {
    TestEffectInfo() = DefaultTestEffectInfo();
    Next() = NextPlugin{};
    std::string error;
    testing::internal::CaptureStdout();  // the description's lines
    module = aaxhost::Module::fromEntryPoints(LinkedEntryPoints(), log, error);
    describedLines = testing::internal::GetCapturedStdout();
    ASSERT_NE(module, nullptr) << error;
  }

  void TearDown() override
  {
    instances.clear();
    module.reset();
    for (const auto& v : log.violations()) ADD_FAILURE() << "protocol violation: " << v;
    TestEffectInfo() = DefaultTestEffectInfo();
    Next() = NextPlugin{};
  }

  // A new instance of the component for `channels`, initialised at `rate` (kept by the fixture).
  aaxhost::PluginInstance* Create(int32_t channels = 2, double rate = 48000.0)
  {
    std::string error;
    auto instance = aaxhost::PluginInstance::create(module, channels, rate, error);
    EXPECT_NE(instance, nullptr) << error;
    if (!instance) return nullptr;
    instances.push_back(std::move(instance));
    return instances.back().get();
  }

  static TestPlugin* Plug(aaxhost::PluginInstance* instance)
  {
    return instance ? dynamic_cast<TestPlugin*>(instance->effect()) : nullptr;
  }

  hostkit::CallLog log;
  std::shared_ptr<aaxhost::Module> module;
  std::vector<std::unique_ptr<aaxhost::PluginInstance>> instances;
  std::string describedLines;
};

// Host audio for one or more render calls: input ramps, outputs filled with a sentinel.
struct HostAudio
{
  static constexpr float kSentinel = -7.25f;

  HostAudio(int32_t inChannels, int32_t outChannels, int32_t frames)
    : in(static_cast<size_t>(inChannels), std::vector<float>(static_cast<size_t>(frames))),
      out(static_cast<size_t>(outChannels),
          std::vector<float>(static_cast<size_t>(frames), kSentinel))
  {
    for (size_t c = 0; c < in.size(); ++c)
      for (size_t i = 0; i < in[c].size(); ++i)
        in[c][i] = 0.001f * static_cast<float>(static_cast<int32_t>(i % 997) - 498) +
                   0.1f * static_cast<float>(c + 1);
    for (auto& v : in) inPtrs.push_back(v.data());
    for (auto& v : out) outPtrs.push_back(v.data());
  }
  void Render(aaxhost::PluginInstance& instance, int32_t frames)
  {
    instance.render(inPtrs.data(), outPtrs.data(), frames);
  }

  std::vector<std::vector<float>> in;
  std::vector<std::vector<float>> out;
  std::vector<float*> inPtrs;
  std::vector<float*> outPtrs;
};

}  // namespace ifxaaxtest
