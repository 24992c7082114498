// The single-component effect base as a host sees it: one object behind many interfaces, host
// input checked at the boundary, and a lifecycle that can be repeated.
#include "platform/vst3/SingleComponentEffect.h"

#include "pluginterfaces/vst/ivstmessage.h"
#include "pluginterfaces/vst/ivstmidicontrollers.h"
#include "pluginterfaces/vst/vstspeaker.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <cstring>
#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// UTF-16 text of the SDK's character type (wchar_t on Windows, char16_t elsewhere).
using String16 = std::basic_string<char16>;

// No byte of the pattern is zero, so a method that clears or partly fills its output before
// refusing the call is caught by memcmp.
constexpr unsigned char kUntouched = 0xA5;  // fill pattern for output structs
// Must equal the number of parameters added in TestEffect::initialize. The index tests also use it
// as the first index past the end.
constexpr int32 kParameterCount = 3;
// Ids and indices differ on purpose: the parameters at index 0, 1 and 2 have the ids 7, 8 and 9,
// so mixing the two up would show.
constexpr ParamID kListId = 9;

// Two audio inputs (main stereo, aux mono), one stereo output, one event input, three
// parameters (the last a list) and the root unit, all added in initialize as plug-ins do.
class TestEffect : public SingleComponentEffect
{
public:
  ~TestEffect() override { ++destroyed; }

  // The base class must accept the call before anything is added. It refuses a second initialize
  // without terminate, and the early return then keeps buses, parameters and units from being
  // added twice.
  tresult PLUGIN_API initialize(FUnknown* context) override
  {
    const tresult result = SingleComponentEffect::initialize(context);
    if (result != kResultOk) return result;
    addUnit(new Unit(STR16("Root Unit"), kRootUnitId, kNoParentUnitId));
    addAudioInput(STR16("Main In"), SpeakerArr::kStereo);
    // Type and flags are given explicitly here. The main buses leave them out and are expected to
    // come back as kMain with kDefaultActive, see kBusInfos.
    addAudioInput(STR16("Side In"), SpeakerArr::kMono, kAux, 0);
    addAudioOutput(STR16("Main Out"), SpeakerArr::kStereo);
    addEventInput(STR16("Events"), 1);
    parameters.addParameter(STR16("A"), nullptr, 0, 0.5, ParameterInfo::kCanAutomate, 7);
    parameters.addParameter(STR16("B"), nullptr, 1, 0.0, ParameterInfo::kCanAutomate, 8);
    // Three entries make two steps, so a normalized value v selects entry min(2, int(v * 3)): 0.5
    // gives 1, "mid", and 1.0 gives 3, limited to 2, "high".
    auto* list = new StringListParameter(STR16("C"), kListId);
    list->appendString(STR16("low"));
    list->appendString(STR16("mid"));
    list->appendString(STR16("high"));
    parameters.addParameter(list);
    return kResultOk;
  }

  // One override serves IComponent::setState and IEditController::setState.
  tresult PLUGIN_API setState(IBStream* /*state*/) override
  {
    ++setStateCalls;
    return kResultOk;
  }

  using SingleComponentEffect::setProcessContextRequirements;

  // Counts calls arriving through either interface, since both reach the same override.
  int setStateCalls = 0;
  // Static so that it can still be read once the object is gone. Tests compare it with an earlier
  // reading because it keeps growing across tests.
  static int destroyed;
};
int TestEffect::destroyed = 0;

// A host context whose reference count shows whether the effect keeps and drops it.
class HostContext : public FObject
{
};

// Gives each test its own effect, initialized without a host context. Tests that call terminate
// themselves must initialize again before they end, so that TearDown finds the state it expects.
class SingleComponentEffectTest : public ::testing::Test
{
protected:
  // A fatal failure here makes the framework skip the test body, so no test runs on an effect that
  // was not set up.
  void SetUp() override { ASSERT_EQ(effect->initialize(nullptr), kResultOk); }
  void TearDown() override { effect->terminate(); }

  // owned takes over the creation reference without adding one, so the effect is destroyed when
  // the fixture goes, after TearDown has terminated it.
  IPtr<TestEffect> effect = owned(new TestEffect);
};

//------------------------------------------------------------------------ queryInterface

struct InterfaceCase
{
  const char* name;
  const FUID& iid;
  // A function rather than a pointer, because the address of a sub-object is known only once the
  // fixture has created the effect.
  void* (*expected)(TestEffect*);
};

// With multiple inheritance the interfaces are sub-objects at different addresses. The static_cast
// in each row yields the adjusted address, and the conversion to void* keeps it for a plain
// comparison.
const InterfaceCase kAnswered[] = {
    {"IComponent", IComponent::iid,
     [](TestEffect* e) -> void* { return static_cast<IComponent*>(e); }},
    {"IAudioProcessor", IAudioProcessor::iid,
     [](TestEffect* e) -> void* { return static_cast<IAudioProcessor*>(e); }},
    {"IProcessContextRequirements", IProcessContextRequirements::iid,
     [](TestEffect* e) -> void* { return static_cast<IProcessContextRequirements*>(e); }},
    {"IEditController", IEditController::iid,
     [](TestEffect* e) -> void* { return static_cast<IEditController*>(e); }},
    {"IEditController2", IEditController2::iid,
     [](TestEffect* e) -> void* { return static_cast<IEditController2*>(e); }},
    {"IUnitInfo", IUnitInfo::iid,
     [](TestEffect* e) -> void* { return static_cast<IUnitInfo*>(e); }},
    {"IPluginBase", IPluginBase::iid,
     [](TestEffect* e) -> void* {
       // IPluginBase is also a base of IComponent and IEditController, so a direct cast would be
       // ambiguous. Going through ComponentBase selects the sub-object that queryInterface is
       // expected to return.
       return static_cast<IPluginBase*>(static_cast<ComponentBase*>(e));
     }},
    {"IDependent", IDependent::iid,
     [](TestEffect* e) -> void* { return static_cast<IDependent*>(static_cast<FObject*>(e)); }},
    {"FUnknown", FUnknown::iid,
     [](TestEffect* e) -> void* { return static_cast<FUnknown*>(static_cast<FObject*>(e)); }},
};

TEST_F(SingleComponentEffectTest, QueryInterfaceHandsOutTheMatchingSubObjectAndOneReference)
{
  for (const InterfaceCase& c : kAnswered)
  {
    SCOPED_TRACE(c.name);
    const int32 before = effect->getRefCount();
    void* obj = nullptr;
    ASSERT_EQ(effect->queryInterface(c.iid, &obj), kResultOk);
    // A success code alone is not enough: a pointer to the wrong sub-object would make the host
    // call through the wrong function table.
    EXPECT_EQ(obj, c.expected(effect));
    EXPECT_EQ(effect->getRefCount(), before + 1);
    // Valid for every row because each interface begins with the functions of FUnknown, whichever
    // sub-object obj points to.
    static_cast<FUnknown*>(obj)->release();
    EXPECT_EQ(effect->getRefCount(), before);
  }
}

// COM rule: asking any interface of an object for FUnknown gives the same pointer, which lets a
// host find out whether two interfaces belong to one object.
TEST_F(SingleComponentEffectTest, EverySubObjectAnswersTheSameIdentity)
{
  FUnknown* views[] = {static_cast<IComponent*>(effect), static_cast<IAudioProcessor*>(effect),
                       static_cast<IEditController*>(effect), static_cast<IUnitInfo*>(effect),
                       static_cast<IProcessContextRequirements*>(effect)};
  void* first = nullptr;
  for (FUnknown* view : views)
  {
    void* identity = nullptr;
    ASSERT_EQ(view->queryInterface(FUnknown::iid, &identity), kResultOk);
    // The first view sets the reference value, and the later ones must match it.
    if (first == nullptr) first = identity;
    EXPECT_EQ(identity, first);
    static_cast<FUnknown*>(identity)->release();
  }
}

TEST_F(SingleComponentEffectTest, RefusesConnectionPointAndUnknownInterfaces)
{
  // Ids the effect does not hand out (IConnectionPoint although ComponentBase implements it).
  const FUID* refused[] = {&IConnectionPoint::iid, &IMidiMapping::iid, &IMessage::iid};
  for (const FUID* iid : refused)
  {
    const int32 before = effect->getRefCount();
    // Starts as a non-null value, so the null check below proves that a refusal writes the output
    // instead of leaving a stale pointer with the caller.
    void* obj = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(effect->queryInterface(*iid, &obj), kNoInterface);
    EXPECT_EQ(obj, nullptr);
    EXPECT_EQ(effect->getRefCount(), before);
  }
  // The id is one the effect does answer, so the missing output pointer is the sole reason for the
  // refusal.
  EXPECT_EQ(effect->queryInterface(IComponent::iid, nullptr), kInvalidArgument);
}

TEST_F(SingleComponentEffectTest, IdsAtAnyAddressAreRecognised)
{
  // Hosts may pass an id that is not 8-byte aligned.
  alignas(8) char buffer[24];
  // The buffer starts on an 8-byte boundary, so one byte further is sure to be misaligned. The id
  // then fills bytes 1 to 16 of the 24.
  memcpy(buffer + 1, IAudioProcessor::iid.toTUID(), sizeof(TUID));
  void* obj = nullptr;
  ASSERT_EQ(effect->queryInterface(buffer + 1, &obj), kResultOk);
  EXPECT_EQ(obj, static_cast<IAudioProcessor*>(effect));
  static_cast<FUnknown*>(obj)->release();
}

// The count goes 1 at creation, 2 with the processor and 3 with the controller, then down to 2, 1
// and 0 through three different interfaces. The fixture is not used because the object has to die
// inside the test.
TEST(SingleComponentEffectLifetime, OneReferenceCountServesAllInterfaces)
{
  const int destroyedBefore = TestEffect::destroyed;
  auto* effect = new TestEffect;
  IAudioProcessor* processor = nullptr;
  ASSERT_EQ(effect->queryInterface(IAudioProcessor::iid, reinterpret_cast<void**>(&processor)),
            kResultOk);
  IEditController* controller = nullptr;
  // Asked through the processor rather than the effect, so the query itself also has to work from
  // another sub-object.
  ASSERT_EQ(processor->queryInterface(IEditController::iid, reinterpret_cast<void**>(&controller)),
            kResultOk);
  EXPECT_EQ(static_cast<IComponent*>(effect)->release(), 2u);  // creation reference
  EXPECT_EQ(controller->release(), 1u);
  // The processor reference still holds the object, although the creation reference is already
  // gone.
  EXPECT_EQ(TestEffect::destroyed, destroyedBefore);
  EXPECT_EQ(processor->release(), 0u);
  EXPECT_EQ(TestEffect::destroyed, destroyedBefore + 1);
}

//------------------------------------------------------------------------ host input checks

struct BusRef
{
  MediaType type;
  BusDirection dir;
  int32 index;
};

// Mostly the first value past each range: audio inputs are 0 and 1, so 2 fails; there is one audio
// output, so 1 fails; there is no event output, so even 0 fails. The INT_MIN and INT_MAX rows
// catch index arithmetic that wraps.
const BusRef kBadBuses[] = {
    {kAudio, kInput, -1},      {kAudio, kInput, 2},
    {kAudio, kOutput, 1},      {kAudio, kInput, INT_MIN},
    {kAudio, kInput, INT_MAX}, {kEvent, kInput, 1},
    {kEvent, kOutput, 0},      {kNumMediaTypes, kInput, 0},
    {-1, kInput, 0},           {kAudio, 2, 0},
    {kAudio, -1, 0},
};

TEST_F(SingleComponentEffectTest, BadBusReferencesFailAndLeaveOutputsUntouched)
{
  for (const BusRef& b : kBadBuses)
  {
    SCOPED_TRACE(testing::Message()
                 << "type " << b.type << " dir " << b.dir << " index " << b.index);
    BusInfo info;
    memset(&info, kUntouched, sizeof(info));
    BusInfo pattern = info;
    EXPECT_EQ(effect->getBusInfo(b.type, b.dir, b.index, info), kInvalidArgument);
    EXPECT_EQ(memcmp(&info, &pattern, sizeof(info)), 0);
    EXPECT_EQ(effect->activateBus(b.type, b.dir, b.index, true), kInvalidArgument);
    // getBusArrangement takes no media type and looks at audio buses. The event row with input
    // index 1, for example, would name the valid audio input "Side In" there and succeed.
    if (b.type == kAudio)
    {
      SpeakerArrangement arrangement = 0x1234;
      EXPECT_EQ(effect->getBusArrangement(b.dir, b.index, arrangement), kInvalidArgument);
      EXPECT_EQ(arrangement, 0x1234u);
    }
  }
}

// Here a bad index is answered with kResultFalse, whereas bad bus references give
// kInvalidArgument.
TEST_F(SingleComponentEffectTest, BadParameterAndUnitIndicesFailAndLeaveOutputsUntouched)
{
  for (int32 index : {-1, kParameterCount, INT_MIN, INT_MAX})
  {
    SCOPED_TRACE(index);
    ParameterInfo param;
    memset(&param, kUntouched, sizeof(param));
    const ParameterInfo paramPattern = param;
    EXPECT_EQ(effect->getParameterInfo(index, param), kResultFalse);
    EXPECT_EQ(memcmp(&param, &paramPattern, sizeof(param)), 0);

    UnitInfo unit;
    memset(&unit, kUntouched, sizeof(unit));
    const UnitInfo unitPattern = unit;
    // There is one unit, so 1 is the first bad unit index. Using 3 would miss a bound that is off
    // by one.
    EXPECT_EQ(effect->getUnitInfo(index == kParameterCount ? 1 : index, unit), kResultFalse);
    EXPECT_EQ(memcmp(&unit, &unitPattern, sizeof(unit)), 0);
  }
  // The last valid index must still work, which shows that the range check is not too strict.
  ParameterInfo last{};
  EXPECT_EQ(effect->getParameterInfo(kParameterCount - 1, last), kResultTrue);
  EXPECT_EQ(last.id, kListId);
}

struct BusInfoCase
{
  BusRef bus;
  // For the event bus this is the number of event channels passed to addEventInput, not a speaker
  // count.
  int32 channels;
  const TChar* name;
  BusType busType;
  uint32 flags;
};

const BusInfoCase kBusInfos[] = {
    {{kAudio, kInput, 0}, 2, STR16("Main In"), kMain, BusInfo::kDefaultActive},
    {{kAudio, kInput, 1}, 1, STR16("Side In"), kAux, 0},
    {{kAudio, kOutput, 0}, 2, STR16("Main Out"), kMain, BusInfo::kDefaultActive},
    {{kEvent, kInput, 0}, 1, STR16("Events"), kMain, BusInfo::kDefaultActive},
};

TEST_F(SingleComponentEffectTest, BusInfoDescribesEachBus)
{
  EXPECT_EQ(effect->getBusCount(kAudio, kInput), 2);
  EXPECT_EQ(effect->getBusCount(kAudio, kOutput), 1);
  EXPECT_EQ(effect->getBusCount(kEvent, kInput), 1);
  EXPECT_EQ(effect->getBusCount(kEvent, kOutput), 0);
  // An unknown media type counts as having no buses; the count has no way to report an error.
  EXPECT_EQ(effect->getBusCount(kNumMediaTypes, kInput), 0);
  for (const BusInfoCase& c : kBusInfos)
  {
    SCOPED_TRACE(testing::Message()
                 << "type " << c.bus.type << " dir " << c.bus.dir << " index " << c.bus.index);
    BusInfo info;
    // Fields that getBusInfo leaves out keep the pattern and fail the comparisons below.
    memset(&info, kUntouched, sizeof(info));
    ASSERT_EQ(effect->getBusInfo(c.bus.type, c.bus.dir, c.bus.index, info), kResultTrue);
    EXPECT_EQ(info.mediaType, c.bus.type);
    EXPECT_EQ(info.direction, c.bus.dir);
    EXPECT_EQ(info.channelCount, c.channels);
    // Compares up to the terminator and ignores the rest of the fixed array. The fill holds no
    // zero, so getBusInfo has to write the terminator itself.
    EXPECT_EQ(String16(info.name), String16(c.name));
    EXPECT_EQ(info.busType, c.busType);
    EXPECT_EQ(info.flags, c.flags);
  }
}

struct ArrangementCase
{
  const char* name;
  std::vector<SpeakerArrangement> inputs;
  std::vector<SpeakerArrangement> outputs;
  int32 numIns;  // may differ from inputs.size () to model host errors
  int32 numOuts;
  bool nullInputs;
  tresult result;
  // Expected for bus 0 of each direction. Refused cases list stereo, the arrangement from
  // initialize.
  SpeakerArrangement mainIn;  // arrangements afterwards
  SpeakerArrangement mainOut;
};

// The case with a valid input and too many outputs matters most: an implementation that applies
// inputs while still checking would leave the main input mono, so the whole request must be
// checked before any bus changes.
const ArrangementCase kArrangements[] = {
    {"mono in and out",
     {SpeakerArr::kMono},
     {SpeakerArr::kMono},
     1,
     1,
     false,
     kResultTrue,
     SpeakerArr::kMono,
     SpeakerArr::kMono},
    {"both inputs",
     {SpeakerArr::kMono, SpeakerArr::kStereo},
     {},
     2,
     0,
     false,
     kResultTrue,
     SpeakerArr::kMono,
     SpeakerArr::kStereo},
    {"nothing to set", {}, {}, 0, 0, false, kResultTrue, SpeakerArr::kStereo, SpeakerArr::kStereo},
    {"more outputs than buses, valid input first",
     {SpeakerArr::kMono},
     {SpeakerArr::kMono, SpeakerArr::kMono},
     1,
     2,
     false,
     kResultFalse,
     SpeakerArr::kStereo,
     SpeakerArr::kStereo},
    {"more inputs than buses",
     {SpeakerArr::kMono, SpeakerArr::kMono, SpeakerArr::kMono},
     {SpeakerArr::kMono},
     3,
     1,
     false,
     kResultFalse,
     SpeakerArr::kStereo,
     SpeakerArr::kStereo},
    {"negative input count",
     {SpeakerArr::kMono},
     {SpeakerArr::kMono},
     -1,
     1,
     false,
     kInvalidArgument,
     SpeakerArr::kStereo,
     SpeakerArr::kStereo},
    {"negative output count",
     {SpeakerArr::kMono},
     {SpeakerArr::kMono},
     1,
     -1,
     false,
     kInvalidArgument,
     SpeakerArr::kStereo,
     SpeakerArr::kStereo},
    {"null input array",
     {},
     {SpeakerArr::kMono},
     1,
     1,
     true,
     kInvalidArgument,
     SpeakerArr::kStereo,
     SpeakerArr::kStereo},
};

TEST_F(SingleComponentEffectTest, SetBusArrangementsChangesNothingUnlessAccepted)
{
  for (const ArrangementCase& c : kArrangements)
  {
    SCOPED_TRACE(c.name);
    // Accepted cases leave buses in mono, so each case starts from rebuilt stereo buses. terminate
    // has to come first because initialize refuses a second call.
    ASSERT_EQ(effect->terminate(), kResultOk);
    ASSERT_EQ(effect->initialize(nullptr), kResultOk);
    std::vector<SpeakerArrangement> ins = c.inputs, outs = c.outputs;
    // Null is passed explicitly because data() of an empty vector may or may not be null. With a
    // count of 0, as for the outputs of "both inputs", the pointer value must not matter.
    EXPECT_EQ(effect->setBusArrangements(c.nullInputs ? nullptr : ins.data(), c.numIns, outs.data(),
                                         c.numOuts),
              c.result);
    SpeakerArrangement in = 0, out = 0;
    ASSERT_EQ(effect->getBusArrangement(kInput, 0, in), kResultTrue);
    ASSERT_EQ(effect->getBusArrangement(kOutput, 0, out), kResultTrue);
    EXPECT_EQ(in, c.mainIn);
    EXPECT_EQ(out, c.mainOut);
    BusInfo info{};
    ASSERT_EQ(effect->getBusInfo(kAudio, kInput, 0, info), kResultTrue);
    // The channel count has to follow the arrangement: 1 after a change to mono, 2 where stereo
    // was kept.
    EXPECT_EQ(info.channelCount, SpeakerArr::getChannelCount(c.mainIn));
  }
}

struct TextCase
{
  const char* name;
  ParamValue value;
  tresult result;
  const TChar* text;
};

// Finite values outside 0 to 1 are limited to the nearest end, but NaN and infinity are refused,
// since they cannot be turned into a list index.
const TextCase kTexts[] = {
    {"in range", 0.5, kResultTrue, STR16("mid")},
    {"top", 1.0, kResultTrue, STR16("high")},
    {"below 0 shows the first entry", -0.5, kResultTrue, STR16("low")},
    {"above 1 shows the last entry", 7.0, kResultTrue, STR16("high")},
    {"NaN", std::numeric_limits<double>::quiet_NaN(), kInvalidArgument, STR16("untouched")},
    {"infinity", -std::numeric_limits<double>::infinity(), kInvalidArgument, STR16("untouched")},
};

TEST_F(SingleComponentEffectTest, ParameterTextsForAnyHostValue)
{
  for (const TextCase& c : kTexts)
  {
    SCOPED_TRACE(c.name);
    String128 text = STR16("untouched");
    EXPECT_EQ(effect->getParamStringByValue(kListId, c.value, text), c.result);
    EXPECT_EQ(String16(text), String16(c.text));
  }
  EXPECT_EQ(effect->getParamStringByValue(kListId, 0.5, nullptr), kInvalidArgument);
  // Starts at a recognisable value to show that the refused conversion does not write its output.
  ParamValue value = 0.25;
  EXPECT_EQ(effect->getParamValueByString(kListId, nullptr, value), kInvalidArgument);
  EXPECT_EQ(value, 0.25);
}

TEST_F(SingleComponentEffectTest, SetParamNormalizedRefusesNonFiniteValues)
{
  // Differs from the default of 0.5, so the checks below can tell a kept value from a reset one.
  ASSERT_EQ(effect->setParamNormalized(7, 0.75), kResultTrue);
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  for (double bad : {kNaN, std::numeric_limits<double>::infinity()})
  {
    EXPECT_EQ(effect->setParamNormalized(7, bad), kInvalidArgument);
    EXPECT_EQ(effect->getParamNormalized(7), 0.75);
  }
}

//------------------------------------------------------------------------ processing set-up

TEST_F(SingleComponentEffectTest, ProcessingSetupIsKeptOnlyForAnAcceptedSampleSize)
{
  // A reference to the effect's own setup, so the checks in the loop see what each setupProcessing
  // call stored. The four values below are the defaults before any such call.
  const ProcessSetup& kept = effect->getProcessSetup();
  EXPECT_EQ(kept.processMode, kRealtime);
  EXPECT_EQ(kept.symbolicSampleSize, kSample32);
  EXPECT_EQ(kept.maxSamplesPerBlock, 1024);
  EXPECT_EQ(kept.sampleRate, 44100.0);

  struct
  {
    int32 sampleSize;
    tresult result;
  } const cases[] = {
      {kSample32, kResultTrue}, {kSample64, kResultFalse}, {2, kResultFalse}, {-1, kResultFalse}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.sampleSize);
    EXPECT_EQ(effect->canProcessSampleSize(c.sampleSize), c.result);
    // Mode, block size and rate all differ from the defaults; the rate stands for the whole setup
    // in the check below.
    ProcessSetup setup{kOffline, c.sampleSize, 512, 96000.0};
    EXPECT_EQ(effect->setupProcessing(setup), c.result);
    EXPECT_EQ(kept.sampleRate, c.result == kResultTrue ? 96000.0 : 44100.0);
    // Puts the defaults back. Otherwise the 96000 from the accepted first case would remain and
    // the refused cases could not expect 44100.
    setup = {kRealtime, kSample32, 1024, 44100.0};
    ASSERT_EQ(effect->setupProcessing(setup), kResultOk);
  }
}

TEST_F(SingleComponentEffectTest, AnswersProcessContextRequirements)
{
  IProcessContextRequirements* requirements = nullptr;
  ASSERT_EQ(effect->queryInterface(IProcessContextRequirements::iid,
                                   reinterpret_cast<void**>(&requirements)),
            kResultOk);
  // Without a call to the setter the effect asks for nothing.
  EXPECT_EQ(requirements->getProcessContextRequirements(), 0u);
  const uint32 flags =
      IProcessContextRequirements::kNeedTempo | IProcessContextRequirements::kNeedTransportState;
  effect->setProcessContextRequirements(flags);
  EXPECT_EQ(requirements->getProcessContextRequirements(), flags);
  requirements->release();
}

TEST_F(SingleComponentEffectTest, HostsFallBackFromControllerClassIdToTheSameObject)
{
  TUID cid;
  EXPECT_EQ(effect->getControllerClassId(cid), kNotImplemented);
  IEditController* controller = nullptr;
  ASSERT_EQ(static_cast<IComponent*>(effect)->queryInterface(IEditController::iid,
                                                             reinterpret_cast<void**>(&controller)),
            kResultOk);
  // Comparing addresses shows that the controller is this same effect and not a separately created
  // object.
  EXPECT_EQ(controller, static_cast<IEditController*>(effect));
  controller->release();
}

TEST_F(SingleComponentEffectTest, OneSetStateOverrideServesComponentAndController)
{
  // A null stream is fine here because the override ignores its argument.
  static_cast<IComponent*>(effect)->setState(nullptr);
  static_cast<IEditController*>(effect)->setState(nullptr);
  EXPECT_EQ(effect->setStateCalls, 2);
}

//------------------------------------------------------------------------ lifecycle

TEST(SingleComponentEffectLifecycle, TerminateThenInitializeAgainRebuildsOnce)
{
  // Declared before the effect, so it is destroyed after it and outlives any reference the effect
  // still holds.
  IPtr<HostContext> host = owned(new HostContext);
  IPtr<TestEffect> effect = owned(new TestEffect);
  // Repeating the cycle exposes leftovers: if terminate kept the parameters, the second round
  // would count 6 instead of 3.
  for (int round = 0; round < 3; ++round)
  {
    SCOPED_TRACE(round);
    ASSERT_EQ(effect->initialize(host), kResultOk);
    EXPECT_EQ(host->getRefCount(), 2) << "the effect keeps one reference to its context";
    // The counts that follow show that the refused call added nothing, and the host count of 1
    // after terminate shows that it kept no extra reference.
    EXPECT_EQ(effect->initialize(host), kResultFalse) << "second initialize without terminate";
    EXPECT_EQ(effect->getParameterCount(), kParameterCount);
    EXPECT_EQ(effect->getBusCount(kAudio, kInput), 2);
    EXPECT_EQ(effect->getUnitCount(), 1);

    ASSERT_EQ(effect->terminate(), kResultOk);
    EXPECT_EQ(host->getRefCount(), 1);
    // terminate must empty the lists itself, as the object lives on and the next initialize adds
    // everything again.
    EXPECT_EQ(effect->getParameterCount(), 0);
    EXPECT_EQ(effect->getBusCount(kAudio, kInput), 0);
    EXPECT_EQ(effect->getBusCount(kAudio, kOutput), 0);
    EXPECT_EQ(effect->getBusCount(kEvent, kInput), 0);
    EXPECT_EQ(effect->getUnitCount(), 0);
  }
}

}  // namespace
