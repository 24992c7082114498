// The factory entry in process: vendor and class information, the class id's bytes on this
// platform, the factory's lifetime, instance creation (also from several threads at once) and
// the module handle kept for the editor's resources.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <new>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "PluginDriver.h"
#include "platform/vst3/CPluginFactory.h"
#include "platform/vst3/ModuleEntry.h"
#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

using namespace Steinberg;

namespace {
// The most instances seen under construction at once, sampled whenever a construction starts.
std::atomic<int> gMostConstructionsAtOnce{0};
}  // namespace

// The factory allocates the instance with the nothrow form; this replacement samples how many
// constructions are running when one starts, and holds each start a moment so that constructions
// that are not serialised would overlap. Allocates through the ordinary form, which the matching
// delete releases.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
  if (size == sizeof(ZorvikTarnavelle))
  {
    const int now = ZorvikTarnavelleFactory::ConstructionsInProgress();
    int most = gMostConstructionsAtOnce.load();
    while (now > most && !gMostConstructionsAtOnce.compare_exchange_weak(most, now))
    {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  try
  {
    return ::operator new(size);
  }
  catch (...)
  {
    return nullptr;
  }
}

namespace {

std::string Hex(const void* bytes, size_t n)
{
  static const char kDigits[] = "0123456789ABCDEF";
  std::string s;
  for (size_t i = 0; i < n; ++i)
  {
    const auto b = static_cast<const uint8_t*>(bytes)[i];
    s += kDigits[b >> 4];
    s += kDigits[b & 15];
  }
  return s;
}

// GUID F2AEE70D-00DE-4F4E + "Zvqk" + "Zvtl": the COM layout on Windows, the numbers'
// big-endian bytes elsewhere (the macOS layout, which the SDK also uses natively on Linux).
#if SMTG_OS_WINDOWS
constexpr const char* kClassIdBytes = "0DE7AEF2DE004E4F5A76716B5A76746C";
#else
constexpr const char* kClassIdBytes = "F2AEE70D00DE4F4E5A76716B5A76746C";
#endif

class ZorvikFactory : public ::testing::Test
{
protected:
  void SetUp() override
  {
    factory = GetPluginFactory();
    ASSERT_NE(factory, nullptr);
    ASSERT_EQ(factory->queryInterface(IPluginFactory2::iid, reinterpret_cast<void**>(&factory2)),
              kResultOk);
  }
  void TearDown() override
  {
    if (factory2) factory2->release();
    if (factory) factory->release();
    EXPECT_EQ(gPluginFactory, nullptr) << "the last release ends the factory";
  }
  IPluginFactory* factory = nullptr;
  IPluginFactory2* factory2 = nullptr;
};

TEST_F(ZorvikFactory, DescribesVendorAndTheOneClass)
{
  PFactoryInfo info{};
  ASSERT_EQ(factory->getFactoryInfo(&info), kResultOk);
  EXPECT_STREQ(info.vendor, "Zorvik");
  EXPECT_STRNE(info.url, "");
  EXPECT_STRNE(info.email, "");
  EXPECT_EQ(info.flags, PFactoryInfo::kUnicode);

  ASSERT_EQ(factory->countClasses(), 1);
  PClassInfo2 c{};
  ASSERT_EQ(factory2->getClassInfo2(0, &c), kResultOk);
  EXPECT_EQ(Hex(c.cid, sizeof c.cid), kClassIdBytes);
  EXPECT_EQ(c.cardinality, PClassInfo::kManyInstances);
  EXPECT_STREQ(c.category, "Audio Module Class");
  EXPECT_STREQ(c.name, "ZorvikTarnavelle");
  EXPECT_EQ(c.classFlags, 2u);  // kSimpleModeSupported
  EXPECT_STREQ(c.subCategories, "Fx");
  EXPECT_STREQ(c.vendor, "");
  EXPECT_STREQ(c.version, "1.2.1");
  EXPECT_STREQ(c.sdkVersion, "VST 3.7.12");
  EXPECT_EQ(factory2->getClassInfo2(1, &c), kInvalidArgument);
}

TEST_F(ZorvikFactory, SameFactoryWhileReferencedNewOneAfterwards)
{
  IPluginFactory* again = GetPluginFactory();
  EXPECT_EQ(again, factory);
  again->release();

  // Released by every holder: a later call builds and registers a new factory.
  factory2->release();
  factory2 = nullptr;
  factory->release();
  factory = nullptr;
  EXPECT_EQ(gPluginFactory, nullptr);
  factory = GetPluginFactory();
  ASSERT_NE(factory, nullptr);
  EXPECT_EQ(factory->countClasses(), 1);
  PClassInfo c{};
  ASSERT_EQ(factory->getClassInfo(0, &c), kResultOk);
  EXPECT_EQ(Hex(c.cid, sizeof c.cid), kClassIdBytes);
  ASSERT_EQ(factory->queryInterface(IPluginFactory2::iid, reinterpret_cast<void**>(&factory2)),
            kResultOk);
}

TEST_F(ZorvikFactory, CreatesIndependentInstancesByClassId)
{
  PClassInfo c{};
  ASSERT_EQ(factory->getClassInfo(0, &c), kResultOk);

  struct Case
  {
    const char* name;
    const TUID& iid;
  };
  const Case kInterfaces[] = {{"IAudioProcessor", Vst::IAudioProcessor::iid},
                              {"IComponent", Vst::IComponent::iid},
                              {"IEditController", Vst::IEditController::iid}};
  for (const Case& i : kInterfaces)
  {
    SCOPED_TRACE(i.name);
    FUnknown* a = nullptr;
    FUnknown* b = nullptr;
    ASSERT_EQ(factory->createInstance(c.cid, i.iid, reinterpret_cast<void**>(&a)), kResultOk);
    ASSERT_EQ(factory->createInstance(c.cid, i.iid, reinterpret_cast<void**>(&b)), kResultOk);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->release(), 0u);
    EXPECT_EQ(b->release(), 0u);
  }

  TUID unknown = {};
  void* none = reinterpret_cast<void*>(1);
  EXPECT_EQ(factory->createInstance(unknown, Vst::IAudioProcessor::iid, &none), kNoInterface);
  EXPECT_EQ(none, nullptr);
}

TEST(ZorvikCreation, InstancesStartAtDefaultsAndStayIndependent)
{
  Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample64, 64, 44100};
  auto create = [] {
    return static_cast<ZorvikTarnavelle*>(
        static_cast<Vst::IAudioProcessor*>(CreatePluginInstance(nullptr)));
  };
  ZorvikTarnavelle* a = create();
  ZorvikTarnavelle* b = create();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(a->initialize(nullptr), kResultOk);
  ASSERT_EQ(b->initialize(nullptr), kResultOk);
  ASSERT_EQ(a->setupProcessing(setup), kResultOk);
  EXPECT_EQ(a->setParamNormalized(kParamResonance, 1.0), kResultOk);
  EXPECT_EQ(a->GetParam(kParamResonance)->StoredValue(), 100.0);
  for (int32_t i = 0; i < kParamCount; ++i)
  {
    EXPECT_EQ(b->GetParam(i)->Value(), b->GetParam(i)->Default()) << b->GetParam(i)->Name();
    EXPECT_EQ(b->GetParam(i)->StoredValue(), b->GetParam(i)->Default()) << b->GetParam(i)->Name();
  }
  for (ZorvikTarnavelle* p : {a, b})
  {
    p->terminate();
    p->release();
  }
}

TEST(ZorvikCreation, ConcurrentCreationGivesDistinctWorkingInstances)
{
  constexpr int kThreads = 8, kPerThread = 4;
  gMostConstructionsAtOnce = 0;
  std::vector<FUnknown*> created(kThreads * kPerThread, nullptr);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&created, t] {
      for (int k = 0; k < kPerThread; ++k)
        created[t * kPerThread + k] = CreatePluginInstance(nullptr);
    });
  for (std::thread& t : threads) t.join();

  // One construction at a time, although eight threads asked at once.
  EXPECT_EQ(gMostConstructionsAtOnce.load(), 1);
  std::set<FUnknown*> distinct(created.begin(), created.end());
  EXPECT_EQ(distinct.size(), created.size());
  for (FUnknown* object : created)
  {
    ASSERT_NE(object, nullptr);
    auto* p = static_cast<ZorvikTarnavelle*>(static_cast<Vst::IAudioProcessor*>(object));
    EXPECT_EQ(p->GetParam(kParamCutoff)->Value(), 1000.0);
    EXPECT_EQ(object->release(), 0u);
  }
  // The creation lock was released on every path: one more creation on this thread goes through.
  FUnknown* last = CreatePluginInstance(nullptr);
  ASSERT_NE(last, nullptr);
  last->release();
}

TEST(ZorvikCreation, KeepsTheLoaderHandleWhenTheHostSkipsTheModuleEntry)
{
  // As Windows' DllMain stores the handle at process attach, for a host that never calls InitDll.
  int fakeHandle = 0;
  void* const savedHandle = moduleHandle;
  moduleHandle = &fakeHandle;
  gModuleInstance = nullptr;
  FUnknown* object = CreatePluginInstance(nullptr);
  ASSERT_NE(object, nullptr);
  object->release();
  EXPECT_EQ(gModuleInstance, &fakeHandle);
  moduleHandle = savedHandle;
  gModuleInstance = nullptr;
}

}  // namespace
