// The AAX flavour of the plug-in, in process: created, registered and driven through the AAX
// test host and the entry points linked into this program. What only the plug-in class can
// show: a fresh instance runs with the settings it displays, and its description repeats the
// plug-in's own names, ids and channel pairs.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "IFx/AAX/IFxAAX_Describe.h"
#include "ZorvikTarnavelle/ZorvikTarnavelle.h"
#include "platform/aax/ACFEntryPoints.h"
#include "tools/aaxhost/Module.h"
#include "tools/aaxhost/PluginInstance.h"

namespace {

class ZorvikAax : public ::testing::Test
{
protected:
  void SetUp() override
  {
    const aaxhost::EntryPoints entry{&ACFStartup,           &ACFShutdown,        &ACFRegisterPlugin,
                                     &ACFRegisterComponent, &ACFGetClassFactory, &ACFCanUnloadNow,
                                     &ACFGetSDKVersion};
    std::string error;
    testing::internal::CaptureStdout();
    module = aaxhost::Module::fromEntryPoints(entry, log, error);
    testing::internal::GetCapturedStdout();
    ASSERT_NE(module, nullptr) << error;
    instance = aaxhost::PluginInstance::create(module, 2, 48000.0, error);
    ASSERT_NE(instance, nullptr) << error;
    plugin = dynamic_cast<ZorvikTarnavelle*>(instance->effect());
    ASSERT_NE(plugin, nullptr);
  }
  void TearDown() override
  {
    instance.reset();
    module.reset();
    for (const auto& v : log.violations()) ADD_FAILURE() << "protocol violation: " << v;
  }

  hostkit::CallLog log;
  std::shared_ptr<aaxhost::Module> module;
  std::unique_ptr<aaxhost::PluginInstance> instance;
  ZorvikTarnavelle* plugin = nullptr;
};

// Before its first block a fresh instance already runs as its parameters say: hiss and
// saturation on, the followers at 510 ms, every smoother at its value (so the first host change
// glides only the parameter it changes).
TEST_F(ZorvikAax, AFreshInstanceRunsWithTheSettingsItShows)
{
  const Tarnavelle& engine = plugin->Engine();
  const ResonantFilter& filter = engine;
  EXPECT_TRUE(filter.mHiss);
  EXPECT_TRUE(filter.mSaturation);
  EXPECT_EQ(engine.mCutoffFollower.mAttack, engine.mCutoffFollower.TimeCoefficient(50.0));
  EXPECT_EQ(engine.mResonanceFollower.mRelease, engine.mResonanceFollower.TimeCoefficient(50.0));
  EXPECT_DOUBLE_EQ(engine.mBaseCutoff, 1000.0 / 48000.0);

  ASSERT_EQ(instance->setParameter("2", 0.5), AAX_SUCCESS);  // Resonance to 50 %
  for (int32_t i = 0; i < kParamCount; ++i)
  {
    SCOPED_TRACE(plugin->GetParam(i)->Name());
    const ParamSmoother& s = plugin->Smoother(static_cast<ParamIndex>(i));
    EXPECT_EQ(s.target, plugin->GetParam(i)->Value());
    if (i != kParamResonance)
    {
      EXPECT_EQ(s.current, s.target);
    }
  }
}

TEST_F(ZorvikAax, TheDescriptionRepeatsThePluginsOwnNamesIdsAndPairs)
{
  const IFxAAXEffectInfo& info = IFxAAXEffectDescription();
  EXPECT_EQ(std::string(info.names), std::string(plugin->GetEffectName()) + "\n");
  EXPECT_EQ(std::string(info.manufacturerNames), std::string(plugin->GetMfrName()) + "\n");
  EXPECT_EQ(info.manufacturerId, static_cast<AAX_CTypeID>(plugin->GetMfrId()));
  EXPECT_EQ(info.productId, static_cast<AAX_CTypeID>(plugin->GetUniqueId()));
  EXPECT_EQ(info.packageVersion, static_cast<uint32_t>(plugin->GetVersion()));
  EXPECT_EQ(info.latency, plugin->GetLatency());
  EXPECT_EQ(info.typeIdPairs, plugin->NChannelIO());
  // The type ids as they lie in memory: natives, then AudioSuite ids.
  ASSERT_EQ(info.typeIdPairs, 2);
  EXPECT_EQ(std::memcmp(info.typeIds, "1NFE2NFE1AFE2AFE", 16), 0);
  const aaxhost::EffectRecord* effect = module->effect();
  ASSERT_NE(effect, nullptr);
  ASSERT_EQ(effect->components.size(), 2u);
  for (int32_t k = 0; k < 2; ++k)
  {
    const IChannelIOPair* pair = plugin->GetChannelIO(k);
    EXPECT_EQ(effect->components[static_cast<size_t>(k)].inputChannels(), pair->mIn);
    EXPECT_EQ(effect->components[static_cast<size_t>(k)].outputChannels(), pair->mOut);
  }
}

}  // namespace
