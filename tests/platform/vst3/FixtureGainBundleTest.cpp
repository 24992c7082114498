// The fixture bundle loaded as a host loads it: the library loader, the exported entry points,
// the factory, one instance through initialize, set-up, processing with automation, state and
// terminate.
#include "public.sdk/source/common/memorystream.h"

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"
#include "pluginterfaces/vst/vstspeaker.h"

#include <gtest/gtest.h>

#if SMTG_OS_WINDOWS
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <cstring>
#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Repeated from the fixture's source, because the test reaches the module only through its
// exports. This id and the parameter ids below must change together with it.
const TUID kFixtureClassId = INLINE_UID(0x5A746667, 0x4761696E, 0x9B3C4E21, 0x7D0A51C4);
constexpr ParamID kGainId = 0;
constexpr ParamID kBypassId = 1;

// The module as the platform's loader sees it, with its entry pair unified as enter/exit
// (Windows InitDll/ExitDll, Linux ModuleEntry(handle)/ModuleExit).
class LoadedModule
{
public:
#if SMTG_OS_WINDOWS
  LoadedModule() : library(LoadLibraryW(windowsPath(ZT_FIXTURE_GAIN_MODULE).c_str())) {}
  ~LoadedModule()
  {
    if (library) FreeLibrary(library);
  }
  void* symbol(const char* name) const
  {
    return library ? reinterpret_cast<void*>(GetProcAddress(library, name)) : nullptr;
  }
  // Calls whatever symbol() returns without a null check, so hasEntryPoints() must have been true;
  // SetUp asserts it first.
  bool enter() const { return reinterpret_cast<bool (*)()>(symbol("InitDll"))(); }
  bool exit() const { return reinterpret_cast<bool (*)()>(symbol("ExitDll"))(); }
  bool hasEntryPoints() const { return symbol("InitDll") && symbol("ExitDll"); }
  // Reads the thread's last error code, so it is meaningful only straight after the failed load.
  std::string error() const { return "LoadLibrary failed: " + std::to_string(GetLastError()); }

private:
  // Turns forward slashes into backslashes and widens byte by byte, through unsigned char so that
  // bytes above 0x7F do not become sign-extended.
  static std::wstring windowsPath(const char* path)
  {
    std::wstring result;
    for (const char* c = path; *c; ++c)
      result += *c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(*c));
    return result;
  }

  HMODULE library;
#else
  // RTLD_NOW resolves undefined symbols while loading, so a missing one fails here and not in the
  // middle of a test. RTLD_LOCAL keeps the module's symbols out of the lookups of libraries loaded
  // later.
  LoadedModule() : library(dlopen(ZT_FIXTURE_GAIN_MODULE, RTLD_NOW | RTLD_LOCAL)) {}
  ~LoadedModule()
  {
    // Code and virtual tables of the plug-in's objects live in the library, so every interface
    // pointer must have been released by now.
    if (library) dlclose(library);
  }
  void* symbol(const char* name) const { return library ? dlsym(library, name) : nullptr; }
  // The Linux entry point takes the library handle as its argument, while the exit takes none.
  bool enter() const { return reinterpret_cast<bool (*)(void*)>(symbol("ModuleEntry"))(library); }
  bool exit() const { return reinterpret_cast<bool (*)()>(symbol("ModuleExit"))(); }
  bool hasEntryPoints() const { return symbol("ModuleEntry") && symbol("ModuleExit"); }
  std::string error() const
  {
    // dlerror() also clears the pending message, so a second call would return null and give the
    // fallback text.
    const char* text = dlerror();
    return text ? text : "dlopen failed";
  }

private:
  void* library;
#endif

public:
  bool loaded() const { return library != nullptr; }
  // A copy would close the same library handle a second time.
  LoadedModule(const LoadedModule&) = delete;
  LoadedModule& operator=(const LoadedModule&) = delete;
};

// Host-side parameter changes: one queue per parameter, points in order.
class Queue : public IParamValueQueue
{
public:
  Queue(ParamID id, std::vector<std::pair<int32, ParamValue>> points) : id(id), points(points) {}
  ParamID PLUGIN_API getParameterId() override { return id; }
  int32 PLUGIN_API getPointCount() override { return static_cast<int32>(points.size()); }
  // An index out of range leaves both outputs as they were. The fixture asks for index count - 1,
  // so the order of the points decides which value wins.
  tresult PLUGIN_API getPoint(int32 index, int32& offset, ParamValue& value) override
  {
    if (index < 0 || index >= getPointCount()) return kResultFalse;
    offset = points[static_cast<size_t>(index)].first;
    value = points[static_cast<size_t>(index)].second;
    return kResultTrue;
  }
  // The queue is read-only for the plug-in; its points are fixed at construction.
  tresult PLUGIN_API addPoint(int32, ParamValue, int32&) override { return kResultFalse; }
  tresult PLUGIN_API queryInterface(const TUID, void** obj) override
  {
    *obj = nullptr;
    return kNoInterface;
  }
  // Reference counting is a dummy: these objects live in the test's scope, and no release() can
  // destroy them.
  uint32 PLUGIN_API addRef() override { return 1; }
  uint32 PLUGIN_API release() override { return 1; }

private:
  ParamID id;
  std::vector<std::pair<int32, ParamValue>> points;
};

class Changes : public IParameterChanges
{
public:
  explicit Changes(std::vector<Queue> queues) : queues(std::move(queues)) {}
  int32 PLUGIN_API getParameterCount() override { return static_cast<int32>(queues.size()); }
  IParamValueQueue* PLUGIN_API getParameterData(int32 index) override
  {
    // Points into the vector, which is not resized after construction, so the pointer stays valid
    // as long as this object does.
    return index >= 0 && index < getParameterCount() ? &queues[static_cast<size_t>(index)]
                                                     : nullptr;
  }
  IParamValueQueue* PLUGIN_API addParameterData(const ParamID&, int32&) override { return nullptr; }
  tresult PLUGIN_API queryInterface(const TUID, void** obj) override
  {
    *obj = nullptr;
    return kNoInterface;
  }
  uint32 PLUGIN_API addRef() override { return 1; }
  uint32 PLUGIN_API release() override { return 1; }

private:
  std::vector<Queue> queues;
};

// A non-null result carries its own reference, which the caller has to release; a refused
// interface gives null.
template <typename I>
I* query(FUnknown* object)
{
  void* obj = nullptr;
  return object->queryInterface(I::iid, &obj) == kResultOk ? static_cast<I*>(obj) : nullptr;
}

class FixtureGainBundle : public ::testing::Test
{
protected:
  // The order matters: symbols can be looked up only in a loaded library, and a failed assertion
  // here keeps the test body from running with null function pointers.
  void SetUp() override
  {
    ASSERT_TRUE(module.loaded()) << module.error();
    ASSERT_TRUE(module.hasEntryPoints());
    getFactory = reinterpret_cast<GetFactoryProc>(module.symbol("GetPluginFactory"));
    ASSERT_NE(getFactory, nullptr);
  }

  bool entry() { return module.enter(); }
  bool exit() { return module.exit(); }

  // Belongs to the fixture object, so the library stays loaded until the test body is over.
  LoadedModule module;
  GetFactoryProc getFactory = nullptr;
};

// Two entries need two exits, and an exit without a matching entry must report false. The first
// check also needs the count to be zero at the start, so each test has to balance its own entries.
TEST_F(FixtureGainBundle, ExportedEntryPointsAreCounted)
{
  EXPECT_FALSE(exit()) << "exit before any entry";
  EXPECT_TRUE(entry());
  EXPECT_TRUE(entry());
  EXPECT_TRUE(exit());
  EXPECT_TRUE(exit());
  EXPECT_FALSE(exit());
}

// The count runs 1 after the first call, 2 after the second, 1 after the release, 2 through the
// IPluginFactory2 query, then 1 and finally 0.
TEST_F(FixtureGainBundle, FactoryIsSharedUntilItsLastRelease)
{
  ASSERT_TRUE(entry());
  IPluginFactory* first = getFactory();
  ASSERT_NE(first, nullptr);
  IPluginFactory* second = getFactory();
  EXPECT_EQ(first, second);
  EXPECT_EQ(second->release(), 1u);

  PClassInfo2 info;
  auto* factory2 = query<IPluginFactory2>(first);
  ASSERT_NE(factory2, nullptr);
  ASSERT_EQ(factory2->countClasses(), 1);
  ASSERT_EQ(factory2->getClassInfo2(0, &info), kResultOk);
  EXPECT_EQ(memcmp(info.cid, kFixtureClassId, sizeof(TUID)), 0);
  EXPECT_STREQ(info.category, kVstAudioEffectClass);
  EXPECT_STREQ(info.name, "FixtureGain");
  EXPECT_STREQ(info.subCategories, "Fx");
  factory2->release();
  EXPECT_EQ(first->release(), 0u);
  EXPECT_TRUE(exit());
}

// Follows the host's call order: create, initialize, arrange buses, set up, activate, process,
// save, deactivate, terminate, release. A second instance then loads the saved state.
TEST_F(FixtureGainBundle, HostRoundTripThroughInterfacesOnly)
{
  ASSERT_TRUE(entry());
  IPluginFactory* factory = getFactory();
  ASSERT_NE(factory, nullptr);

  IComponent* component = nullptr;
  ASSERT_EQ(factory->createInstance(kFixtureClassId, IComponent::iid,
                                    reinterpret_cast<void**>(&component)),
            kResultOk);
  TUID controllerId;
  // There is no separate controller class; the controller is reached by querying the component
  // itself.
  EXPECT_EQ(component->getControllerClassId(controllerId), kNotImplemented);
  // Each successful query adds a reference to the same object. Together with the component pointer
  // that makes four, all given back before the final release is expected to return 0.
  auto* controller = query<IEditController>(component);
  auto* processor = query<IAudioProcessor>(component);
  auto* requirements = query<IProcessContextRequirements>(component);
  ASSERT_TRUE(controller && processor && requirements);
  EXPECT_EQ(query<IConnectionPoint>(component), nullptr);
  EXPECT_EQ(requirements->getProcessContextRequirements(), 0u);

  // Two rounds: terminate and initialize again on the same instance.
  for (int round = 0; round < 2; ++round)
  {
    SCOPED_TRACE(round);
    ASSERT_EQ(component->initialize(nullptr), kResultOk);
    // Still two parameters and one input bus in the second round, which shows that terminate
    // removed what initialize had added.
    EXPECT_EQ(controller->getParameterCount(), 2);
    EXPECT_EQ(component->getBusCount(kAudio, kInput), 1);
    ASSERT_EQ(component->terminate(), kResultOk);
  }
  ASSERT_EQ(component->initialize(nullptr), kResultOk);

  SpeakerArrangement mono = SpeakerArr::kMono, stereo = SpeakerArr::kStereo;
  // Mono in and stereo out are valid one by one but differ, so the fixture refuses the pair.
  EXPECT_EQ(processor->setBusArrangements(&mono, 1, &stereo, 1), kResultFalse);
  EXPECT_EQ(processor->setBusArrangements(&stereo, 1, &stereo, 1), kResultTrue);
  EXPECT_EQ(processor->canProcessSampleSize(kSample64), kResultTrue);
  // Must come before setActive. The blocks below have 8 frames, well within the maximum of 64
  // given here.
  ProcessSetup setup{kRealtime, kSample32, 64, 48000.0};
  ASSERT_EQ(processor->setupProcessing(setup), kResultOk);
  ASSERT_EQ(component->setActive(true), kResultOk);

  // Several gain points: the last one (0.25 -> factor 0.5) applies to the whole block.
  constexpr int32 kFrames = 8;
  // The samples run from 0.125 to 1.0 in steps of 0.125. They and their halves are exact in
  // binary, so plain equality works; the right channel is negated to expose swapped channels.
  float inL[kFrames], inR[kFrames], outL[kFrames] = {}, outR[kFrames] = {};
  for (int32 i = 0; i < kFrames; ++i)
  {
    inL[i] = 0.125f * static_cast<float>(i + 1);
    inR[i] = -inL[i];
  }
  float* ins[] = {inL, inR};
  float* outs[] = {outL, outR};
  AudioBusBuffers inBus{}, outBus{};
  inBus.numChannels = outBus.numChannels = 2;
  inBus.channelBuffers32 = ins;
  outBus.channelBuffers32 = outs;
  Changes changes({Queue(kGainId, {{0, 1.0}, {4, 0.25}})});
  ProcessData data{};
  data.processMode = kRealtime;
  data.symbolicSampleSize = kSample32;
  data.numSamples = kFrames;
  data.numInputs = data.numOutputs = 1;
  data.inputs = &inBus;
  data.outputs = &outBus;
  data.inputParameterChanges = &changes;
  ASSERT_EQ(processor->process(data), kResultOk);
  for (int32 i = 0; i < kFrames; ++i)
  {
    // For frame 0, 0.125 * 0.5 gives 0.0625. Had the first point (1.0, factor 2) applied up to
    // frame 4, it would be 0.25.
    EXPECT_EQ(outL[i], inL[i] * 0.5f);
    EXPECT_EQ(outR[i], inR[i] * 0.5f);
  }

  // A flush call (no samples, no buffers) applies the bypass; the next block passes through.
  Changes bypassOn({Queue(kBypassId, {{0, 1.0}})});
  // Zero samples and no buses: process() applies the parameter changes before it returns early for
  // lack of audio.
  ProcessData flush{};
  flush.symbolicSampleSize = kSample32;
  flush.inputParameterChanges = &bypassOn;
  ASSERT_EQ(processor->process(flush), kResultOk);
  // Without any changes in this block, bypass can only come from what the flush call stored.
  data.inputParameterChanges = nullptr;
  ASSERT_EQ(processor->process(data), kResultOk);
  // outL still held the halved samples of the earlier block, so equality proves that this call
  // rewrote it.
  EXPECT_EQ(memcmp(outL, inL, sizeof(inL)), 0);

  // State saved by this instance restores into a fresh one.
  MemoryStream saved;
  ASSERT_EQ(component->getState(&saved), kResultOk);
  // Eight bytes of normalised gain (0.25) followed by four bytes of bypass (1).
  EXPECT_EQ(saved.getSize(), 12);
  ASSERT_EQ(component->setActive(false), kResultOk);
  ASSERT_EQ(component->terminate(), kResultOk);
  requirements->release();
  processor->release();
  controller->release();
  EXPECT_EQ(component->release(), 0u);

  IComponent* restored = nullptr;
  ASSERT_EQ(factory->createInstance(kFixtureClassId, IComponent::iid,
                                    reinterpret_cast<void**>(&restored)),
            kResultOk);
  ASSERT_EQ(restored->initialize(nullptr), kResultOk);
  // Writing left the position at the end; without the rewind setState would read no bytes and
  // answer kResultFalse.
  saved.seek(0, IBStream::kIBSeekSet, nullptr);
  ASSERT_EQ(restored->setState(&saved), kResultOk);
  auto* restoredController = query<IEditController>(restored);
  ASSERT_NE(restoredController, nullptr);
  // A fresh instance starts at gain 0.5 with bypass off, so 0.25 and 1.0 can only have come from
  // the stream.
  EXPECT_EQ(restoredController->getParamNormalized(kGainId), 0.25);
  EXPECT_EQ(restoredController->getParamNormalized(kBypassId), 1.0);
  restoredController->release();
  restored->terminate();
  EXPECT_EQ(restored->release(), 0u);

  // The factory goes last, after both instances, and its count of 0 shows that no reference to it
  // was left behind.
  EXPECT_EQ(factory->release(), 0u);
  EXPECT_TRUE(exit());
}

}  // namespace
