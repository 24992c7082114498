// The class factory as hosts use it: interfaces, class descriptions in both text widths,
// argument checks, instance creation and the module-wide factory pointer.
#include "platform/vst3/CPluginFactory.h"

#include "base/source/fobject.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivstcomponent.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

using namespace Steinberg;

namespace {

// UTF-16 text of the SDK's character type (wchar_t on Windows, char16_t elsewhere).
using String16 = std::basic_string<char16>;

// Neither zero nor plausible text, so a struct the factory cleared and one it left alone can be
// told apart.
constexpr unsigned char kUntouched = 0xA5;

void fillUntouched(void* data, size_t size) { memset(data, kUntouched, size); }

// Compares every byte, padding included, so a single write anywhere in the struct makes this
// false.
bool untouched(const void* data, size_t size)
{
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i)
    if (bytes[i] != kUntouched) return false;
  return true;
}

const TUID kClassA = INLINE_UID(0x11111111, 0x22222222, 0x33333333, 0x44444444);
const TUID kClassWide = INLINE_UID(0x55555555, 0x66666666, 0x77777777, 0x88888888);
// Differs from kClassA in the last digit only, so a lookup that compared just part of the id would
// wrongly find class A.
const TUID kUnknownClass = INLINE_UID(0x11111111, 0x22222222, 0x33333333, 0x44444445);

// Created objects: answer IPluginBase only; count the living ones.
class Probe : public FObject, public IPluginBase
{
public:
  // Counting in the constructor and destructor shows a leaked or doubly created object whichever
  // reference path led to it.
  Probe() { ++alive; }
  ~Probe() override { --alive; }
  tresult PLUGIN_API initialize(FUnknown*) override { return kResultOk; }
  tresult PLUGIN_API terminate() override { return kResultOk; }
  // Ids other than IPluginBase go on to FObject, which answers FUnknown; the wide-class row of
  // kCreateCases relies on that. The reference methods are routed to FObject too, so both bases
  // share one count.
  DEFINE_INTERFACES
  DEF_INTERFACE(IPluginBase)
  END_DEFINE_INTERFACES(FObject)
  REFCOUNT_METHODS(FObject)
  static int alive;
};
// Shared by all tests in the process, so a probe leaked in one test would also upset the counts of
// the next.
int Probe::alive = 0;

// Registered as the context of both classes; createProbe gets it back, records the call and obeys
// the fail switch.
struct CreationLog
{
  int calls = 0;
  bool fail = false;
};

// The new object starts with one reference, which passes to the caller. The cast picks one of the
// two FUnknown bases; a direct conversion from Probe would be ambiguous.
FUnknown* createProbe(void* context)
{
  auto* log = static_cast<CreationLog*>(context);
  // Counted before the failure check, so a refused creation still shows up as one call.
  ++log->calls;
  if (log->fail) return nullptr;
  return static_cast<IPluginBase*>(new Probe);
}

// Class A in 8-bit texts; its name holds a Latin-1 byte above 0x7F.
PClassInfo2 classInfoA()
{
  // Built afresh on each call, so tests compare the factory's answers with an independent copy and
  // not with the registered struct.
  return PClassInfo2(kClassA, PClassInfo::kManyInstances, "Audio Module Class", "Gain\xFC", 2, "Fx",
                     "Vendor", "1.2.3", "VST 3.7.12");
}

class CPluginFactoryTest : public ::testing::Test
{
protected:
  // Registration order fixes the indexes the tests use: class A is 0, the wide class is 1, and 2
  // is the first invalid one.
  void SetUp() override
  {
    factory = new CPluginFactory(
        PFactoryInfo("Zorvik", "https://z.invalid", "mailto:z@z.invalid", PFactoryInfo::kUnicode));
    // This local is gone when SetUp returns, yet tests read the description back later, so they
    // also depend on the factory holding its own copy.
    const PClassInfo2 a = classInfoA();
    ASSERT_TRUE(factory->registerClass(&a, createProbe, &log));
    PClassInfoW wide(kClassWide, 1, "Audio Module Class", STR16("Wide Only"), 0, "Fx", STR16(""),
                     STR16("2.0"), STR16("VST 3.7.12"));
    ASSERT_TRUE(factory->registerClass(&wide, createProbe, &log));
  }
  // Releases the factory first and counts probes afterwards. A test that gave up the last
  // reference itself must have set the pointer to null, or it would be released twice here.
  void TearDown() override
  {
    if (factory) factory->release();
    EXPECT_EQ(Probe::alive, 0);
  }

  CPluginFactory* factory = nullptr;
  // The factory holds this member's address, so tests reset it by assigning to it in place.
  CreationLog log;
};

TEST_F(CPluginFactoryTest, AnswersTheFactoryInterfacesWithOneObject)
{
  // Each factory interface derives from the previous one, so a single address can serve all of
  // them, and FUnknown as well.
  const FUID* answered[] = {&IPluginFactory::iid, &IPluginFactory2::iid, &IPluginFactory3::iid,
                            &FUnknown::iid};
  for (const FUID* iid : answered)
  {
    void* obj = nullptr;
    ASSERT_EQ(factory->queryInterface(*iid, &obj), kResultOk);
    EXPECT_EQ(obj, static_cast<IPluginFactory*>(factory));
    // Takes the count from 2 back to 1, which both checks the query and restores the state for the
    // next round.
    EXPECT_EQ(factory->release(), 1u) << "queryInterface added exactly one reference";
  }
  // Starts as a non-null dummy, so a refused query that forgot to clear the output would be
  // noticed.
  void* obj = reinterpret_cast<void*>(0x1);
  EXPECT_EQ(factory->queryInterface(Vst::IComponent::iid, &obj), kNoInterface);
  EXPECT_EQ(obj, nullptr);
}

TEST_F(CPluginFactoryTest, DescribesVendorAndClassesInBothTextWidths)
{
  PFactoryInfo vendor;
  ASSERT_EQ(factory->getFactoryInfo(&vendor), kResultOk);
  EXPECT_STREQ(vendor.vendor, "Zorvik");
  EXPECT_EQ(vendor.flags, PFactoryInfo::kUnicode);
  // A null struct is accepted here, unlike in the class description calls, which answer
  // kInvalidArgument.
  EXPECT_EQ(factory->getFactoryInfo(nullptr), kResultOk);
  ASSERT_EQ(factory->countClasses(), 2);

  const PClassInfo2 a = classInfoA();
  PClassInfo info1;
  ASSERT_EQ(factory->getClassInfo(0, &info1), kResultOk);
  // Compares whole structs, so the bytes behind each text's terminator have to match as well, not
  // just the visible strings.
  EXPECT_EQ(memcmp(&info1, &a, sizeof(PClassInfo)), 0) << "PClassInfo is PClassInfo2's head";
  PClassInfo2 info2;
  ASSERT_EQ(factory->getClassInfo2(0, &info2), kResultOk);
  EXPECT_EQ(memcmp(&info2, &a, sizeof(PClassInfo2)), 0);

  PClassInfoW wide;
  ASSERT_EQ(factory->getClassInfoUnicode(0, &wide), kResultOk);
  EXPECT_EQ(memcmp(wide.cid, kClassA, sizeof(TUID)), 0);
  EXPECT_STREQ(wide.category, "Audio Module Class");
  // 0xFC must become 0x00FC; widened through a signed char it would turn into 0xFFFC.
  EXPECT_EQ(String16(wide.name), STR16("Gain\u00FC")) << "bytes widen as unsigned";
  EXPECT_EQ(String16(wide.vendor), STR16("Vendor"));
  EXPECT_EQ(String16(wide.version), STR16("1.2.3"));
  EXPECT_EQ(String16(wide.sdkVersion), STR16("VST 3.7.12"));
  EXPECT_STREQ(wide.subCategories, "Fx");
  EXPECT_EQ(wide.classFlags, 2u);
  EXPECT_EQ(wide.cardinality, PClassInfo::kManyInstances);
}

// The index is valid, so the answer is kResultFalse and the struct comes back zeroed. For an
// invalid argument it would stay untouched instead.
TEST_F(CPluginFactoryTest, WideOnlyClassHasNo8BitDescription)
{
  PClassInfo info1;
  fillUntouched(&info1, sizeof(info1));
  EXPECT_EQ(factory->getClassInfo(1, &info1), kResultFalse);
  const PClassInfo zero1{};
  EXPECT_EQ(memcmp(&info1, &zero1, sizeof(info1)), 0);

  PClassInfo2 info2;
  fillUntouched(&info2, sizeof(info2));
  EXPECT_EQ(factory->getClassInfo2(1, &info2), kResultFalse);
  const PClassInfo2 zero2{};
  EXPECT_EQ(memcmp(&info2, &zero2, sizeof(info2)), 0);

  PClassInfoW wide;
  ASSERT_EQ(factory->getClassInfoUnicode(1, &wide), kResultOk);
  EXPECT_EQ(String16(wide.name), STR16("Wide Only"));
}

TEST_F(CPluginFactoryTest, BadIndexOrNullStructIsAnInvalidArgument)
{
  // With two classes, -1 and 2 lie just outside the range, and the INT_MIN and INT_MAX rows would
  // expose arithmetic on the index. The last row pairs a valid index with a null struct.
  struct
  {
    int32 index;
    bool nullStruct;
  } const cases[] = {{-1, false}, {2, false}, {INT_MIN, false}, {INT_MAX, false}, {0, true}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "index " << c.index << (c.nullStruct ? " null" : ""));
    PClassInfo info1;
    PClassInfo2 info2;
    PClassInfoW infoW;
    fillUntouched(&info1, sizeof(info1));
    fillUntouched(&info2, sizeof(info2));
    fillUntouched(&infoW, sizeof(infoW));
    EXPECT_EQ(factory->getClassInfo(c.index, c.nullStruct ? nullptr : &info1), kInvalidArgument);
    EXPECT_EQ(factory->getClassInfo2(c.index, c.nullStruct ? nullptr : &info2), kInvalidArgument);
    EXPECT_EQ(factory->getClassInfoUnicode(c.index, c.nullStruct ? nullptr : &infoW),
              kInvalidArgument);
    // These prove something only for the bad indexes; in the null row the structs were never
    // passed in.
    EXPECT_TRUE(untouched(&info1, sizeof(info1)));
    EXPECT_TRUE(untouched(&info2, sizeof(info2)));
    EXPECT_TRUE(untouched(&infoW, sizeof(infoW)));
  }
}

// Ids are held by address and interface ids by reference, so whatever a row names must have static
// lifetime. Their bytes are first read while the test runs.
struct CreateCase
{
  const char* name;
  const char* cid;
  const FUID& iid;
  bool failCreation;
  tresult result;
  // Expected calls of createProbe: zero only when the class id is unknown, since an unsupported
  // interface is discovered after the object exists.
  int creations;
};

const CreateCase kCreateCases[] = {
    {"known class, supported interface", kClassA, IPluginBase::iid, false, kResultOk, 1},
    {"class registered in wide form", kClassWide, FUnknown::iid, false, kResultOk, 1},
    {"unsupported interface", kClassA, Vst::IComponent::iid, false, kNoInterface, 1},
    {"unknown class", kUnknownClass, IPluginBase::iid, false, kNoInterface, 0},
    {"creation fails", kClassA, IPluginBase::iid, true, kNoInterface, 1},
};

// For a successful row the caller must end up with exactly one reference, so the one from
// createProbe has to be gone. For a failed row no object may survive, even if one was created.
TEST_F(CPluginFactoryTest, CreateInstanceHandsOverOnlyTheRequestedReference)
{
  for (const CreateCase& c : kCreateCases)
  {
    SCOPED_TRACE(c.name);
    log = CreationLog{};
    log.fail = c.failCreation;
    // Ids arrive as raw bytes at any address, not necessarily aligned.
    alignas(8) char ids[40];
    // Offsets 1 and 19 from an 8-aligned start are both odd. The 16-byte ids fill bytes 1 to 16
    // and 19 to 34, so they neither overlap nor leave the 40-byte buffer.
    memcpy(ids + 1, c.cid, sizeof(TUID));
    memcpy(ids + 19, c.iid.toTUID(), sizeof(TUID));
    void* obj = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(factory->createInstance(ids + 1, ids + 19, &obj), c.result);
    EXPECT_EQ(log.calls, c.creations);
    if (c.result == kResultOk)
    {
      ASSERT_NE(obj, nullptr);
      EXPECT_EQ(Probe::alive, 1);
      EXPECT_EQ(static_cast<FUnknown*>(obj)->release(), 0u) << "caller held the only reference";
    }
    else
    {
      EXPECT_EQ(obj, nullptr);
    }
    EXPECT_EQ(Probe::alive, 0);
  }
}

TEST_F(CPluginFactoryTest, CreateInstanceChecksItsPointers)
{
  void* obj = reinterpret_cast<void*>(0x1);
  // A missing class id must still clear the output, which held a dummy value until this call.
  EXPECT_EQ(factory->createInstance(nullptr, IPluginBase::iid, &obj), kInvalidArgument);
  EXPECT_EQ(obj, nullptr);
  EXPECT_EQ(factory->createInstance(kClassA, nullptr, &obj), kInvalidArgument);
  EXPECT_EQ(factory->createInstance(kClassA, IPluginBase::iid, nullptr), kInvalidArgument);
  // All three calls were turned down before any object was created.
  EXPECT_EQ(log.calls, 0);
}

TEST_F(CPluginFactoryTest, LastReleaseClearsTheModulesFactoryPointer)
{
  // A plain assignment that takes no reference, so the count stays at 1 and the factory itself has
  // to clear the pointer when it dies.
  gPluginFactory = factory;
  factory->addRef();
  // The count goes 1, 2, 1, 0 and the global pointer must survive every step but the last.
  EXPECT_EQ(factory->release(), 1u);
  EXPECT_EQ(gPluginFactory, factory);
  EXPECT_EQ(factory->release(), 0u);
  // TearDown would otherwise release a destroyed object.
  factory = nullptr;
  EXPECT_EQ(gPluginFactory, nullptr);

  // Another factory going away leaves the module's pointer alone.
  auto* current = new CPluginFactory(PFactoryInfo());
  gPluginFactory = current;
  (new CPluginFactory(PFactoryInfo()))->release();
  EXPECT_EQ(gPluginFactory, current);
  current->release();
  EXPECT_EQ(gPluginFactory, nullptr);
}

#if SMTG_OS_LINUX
// The handlers do nothing, because the test looks only at this object's reference count.
class RunLoop : public FObject, public Linux::IRunLoop
{
public:
  tresult PLUGIN_API registerEventHandler(Linux::IEventHandler*, Linux::FileDescriptor) override
  {
    return kResultOk;
  }
  tresult PLUGIN_API unregisterEventHandler(Linux::IEventHandler*) override { return kResultOk; }
  tresult PLUGIN_API registerTimer(Linux::ITimerHandler*, Linux::TimerInterval) override
  {
    return kResultOk;
  }
  tresult PLUGIN_API unregisterTimer(Linux::ITimerHandler*) override { return kResultOk; }
  DEFINE_INTERFACES
  DEF_INTERFACE(Linux::IRunLoop)
  END_DEFINE_INTERFACES(FObject)
  REFCOUNT_METHODS(FObject)
};

TEST_F(CPluginFactoryTest, KeepsTheHostRunLoopUntilTheFactoryGoes)
{
  // owned() adopts the initial reference without adding one, so the count is 1 here and 2 once the
  // factory keeps the run loop.
  IPtr<RunLoop> runLoop = owned(new RunLoop);
  // The cast chooses between the two FUnknown bases; the factory then has to find IRunLoop by
  // querying the context.
  EXPECT_EQ(factory->setHostContext(static_cast<FObject*>(runLoop.get())), kResultTrue);
  EXPECT_EQ(runLoop->getRefCount(), 2);
  IPtr<FObject> other = owned(new FObject);
  EXPECT_EQ(factory->setHostContext(other), kResultTrue);
  EXPECT_EQ(runLoop->getRefCount(), 1) << "replaced context drops the run loop";
  EXPECT_EQ(other->getRefCount(), 1) << "a context without a run loop is not kept";
  // Set again so that the count is back at 2 and the factory's end has something to give up.
  factory->setHostContext(static_cast<FObject*>(runLoop.get()));
  factory->release();
  factory = nullptr;
  EXPECT_EQ(runLoop->getRefCount(), 1);
}
#endif

}  // namespace
