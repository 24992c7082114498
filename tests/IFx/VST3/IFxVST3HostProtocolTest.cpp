// What the binding shares between the host's threads, and the references it takes from the host:
// the bypass and the controller's stored values cross from one thread to the other while blocks
// are processed (run under ThreadSanitizer with the "threads" label), a stored value never
// reaches the plug-in's parameter handling, and the host's component handler is released with
// the instance however the host ends it.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "IFxVST3TestPlugin.h"

namespace ifxvst3test {
namespace {

constexpr int32 kFrames = 32;
constexpr int kBlocks = 2000;

// The audio thread processes blocks that switch the bypass on and off and automate the type while
// the UI thread reads the bypass through the controller and stores values there, as hosts echo
// automation to the controller. The stored values are what the controller shows, and none of
// them reaches the plug-in's parameter handling: that follows the parameter queues alone.
TEST(IFxVST3Threads, BypassAndStoredValuesCrossBetweenAudioAndUiThreads)
{
  PluginRef plug;
  ASSERT_EQ(plug->initialize(nullptr), kResultOk);
  ActivateAudioBuses(*plug);
  ProcessSetup setup = MakeSetup(kSample32, kFrames);
  ASSERT_EQ(plug->setupProcessing(setup), kResultOk);
  ASSERT_EQ(plug->setActive(true), kResultOk);
  plug->changes.clear();

  std::atomic<bool> done{false};
  std::thread ui([&] {
    for (int i = 0; !done.load(); ++i)
    {
      const ParamValue bypass = plug->getParamNormalized(IFxVST3::kBypassParamId);
      EXPECT_TRUE(bypass == 0.0 || bypass == 1.0);
      plug->setParamNormalized(kType, (i % 4) / 3.0);
      const ParamValue type = plug->getParamNormalized(kType);
      EXPECT_TRUE(type >= 0.0 && type <= 1.0);
    }
  });
  HostAudio<float> audio(2, 2, kFrames);
  for (int block = 0; block < kBlocks; ++block)
  {
    Changes changes;
    changes.Add(IFxVST3::kBypassParamId, {static_cast<double>(block % 2)});
    if (block % 100 == 0) changes.Add(kType, {1.0 / 3});
    ProcessData data = audio.Data(kFrames, &changes);
    ASSERT_EQ(plug->process(data), kResultOk);
  }
  done = true;
  ui.join();
  const auto queued = std::count_if(plug->changes.begin(), plug->changes.end(),
                                    [](const auto& c) { return c.first == kType; });
  EXPECT_EQ(queued, kBlocks / 100) << "only the queued values were handled";
  EXPECT_EQ(plug->changes.size(), static_cast<size_t>(queued));

  // A value stored on the controller is shown and saved, and no later block hands it on: the
  // plug-in keeps the last queued value.
  ProcessData data = audio.Data(kFrames);
  plug->changes.clear();
  ASSERT_EQ(plug->setParamNormalized(kType, 1.0), kResultOk);
  EXPECT_EQ(plug->GetParam(kType)->StoredValue(), 3.0);
  EXPECT_EQ(plug->GetParam(kType)->Value(), 1.0);
  EXPECT_EQ(plug->getParamNormalized(kType), 1.0);
  ASSERT_EQ(plug->process(data), kResultOk);
  ASSERT_EQ(plug->process(data), kResultOk);
  EXPECT_TRUE(plug->changes.empty());
}

// A host that releases the instance without terminate, or that hands it a component handler
// after terminate, gets every reference to its handler back.
TEST(IFxVST3HandlerReferences, AreReleasedWithTheInstance)
{
  for (const bool terminateFirst : {false, true})
  {
    SCOPED_TRACE(terminateFirst ? "handler given after terminate" : "released without terminate");
    MenuHandler handler;  // counts its references, starting at 1
    auto* plug = new TestPlugin;
    ASSERT_EQ(plug->initialize(nullptr), kResultOk);
    if (terminateFirst)
    {
      ASSERT_EQ(plug->terminate(), kResultOk);
    }
    ASSERT_EQ(plug->setComponentHandler(static_cast<IComponentHandler*>(&handler)), kResultOk);
    EXPECT_EQ(handler.refs, 2);
    EXPECT_EQ(plug->release(), 0u);
    EXPECT_EQ(handler.refs, 1);
  }
}

}  // namespace
}  // namespace ifxvst3test
