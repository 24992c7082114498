/*
 * Keeps four bus lists and one processing set-up for an object that is component, processor and
 * edit controller together, and puts argument checks between the host and the SDK's controller
 * code. A bus request goes from media type and direction to a list, then through an index check to
 * a bus; null at any step becomes an error code or an empty count. Wrapped host calls give
 * CallAtHostBoundary the value to return when an exception is stopped, and do their checks inside
 * the lambda before writing to an output or calling the base class. The add helpers fill the lists
 * and terminate empties them, so bus pointers must not be kept beyond it.
 */
#include "platform/vst3/SingleComponentEffect.h"

#include "platform/HostBoundary.h"
#include "platform/vst3/AlignedTuid.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace Steinberg {
namespace Vst {

namespace {

constexpr int32 kDefaultMaxBlockSize = 1024;
constexpr SampleRate kDefaultSampleRate = 44100.0;

// The size is cast so that the comparison stays signed. With two buses 0 and 1 pass while -1 and 2
// fail; an empty list accepts no index.
bool isValidIndex(const BusList& list, int32 index)
{
  return index >= 0 && index < static_cast<int32>(list.size());
}

// UTF-16 surrogate ranges: a high surrogate must be followed by a low one, and a low one must
// follow a high one.
constexpr char16 kHighSurrogateFirst = 0xD800;
// Also one past the last high surrogate, so this value splits the range: D800 to DBFF are high,
// DC00 to DFFF are low.
constexpr char16 kLowSurrogateFirst = 0xDC00;
constexpr char16 kLowSurrogateLast = 0xDFFF;

// True when the zero-terminated text is well-formed UTF-16 (no lone surrogate): the only texts
// the SDK's number scanning can convert (on a lone surrogate it throws std::range_error).
bool isWellFormedUtf16(const TChar* text)
{
  // Each pass consumes one character, of one or two units. For 0041 D83D DE00 the first pass skips
  // the letter and the second accepts the pair. An empty text never enters the loop and counts as
  // well-formed.
  for (; *text; ++text)
  {
    const char16 unit = static_cast<char16>(*text);
    if (unit < kHighSurrogateFirst || unit > kLowSurrogateLast) continue;
    if (unit >= kLowSurrogateFirst) return false;  // a low surrogate without a high one
    // Reading one unit ahead stays inside the text: the current unit is not the terminator, so at
    // worst the next one is. The terminator is 0 and lies below DC00, so a high surrogate at the
    // very end is refused as well.
    const char16 next = static_cast<char16>(text[1]);
    if (next < kLowSurrogateFirst || next > kLowSurrogateLast) return false;
    // The loop's own increment then steps past the low half. Without this line the next pass would
    // see that half alone and refuse a valid pair.
    ++text;  // the pair is one character
  }
  return true;
}

}  // namespace

// The media type and direction given to each list must agree with the choice getBusList makes for
// the same pair.
SingleComponentEffect::SingleComponentEffect()
  : audioInputs(kAudio, kInput), audioOutputs(kAudio, kOutput), eventInputs(kEvent, kInput),
    eventOutputs(kEvent, kOutput)
{
  // ProcessSetup has no constructor that fills it, so without these assignments getProcessSetup
  // would give out indeterminate values until the first accepted setupProcessing.
  processSetup.processMode = kRealtime;
  processSetup.symbolicSampleSize = kSample32;
  processSetup.maxSamplesPerBlock = kDefaultMaxBlockSize;
  processSetup.sampleRate = kDefaultSampleRate;
}

// Inside a destructor a derived class's override is already out of reach, which the qualified call
// makes plain. Going through this class's version also keeps an exception behind the host
// boundary; one that left the destructor would end the process.
SingleComponentEffect::~SingleComponentEffect()
{
  // A host that releases the object without terminate, or that gave it a handler after
  // terminate, still holds our references to its handler: they go with the object.
  SingleComponentEffect::setComponentHandler(nullptr);
}

//------------------------------------------------------------------------ buses

template <typename BusType_, typename... Args>
BusType_* SingleComponentEffect::addBus(BusList& list, Args... args)
{
  // The arguments reach the bus constructor in the order given, which is why the callers put the
  // arrangement or channel count last although their own parameter lists have it second.
  auto* bus = new (std::nothrow) BusType_(args...);
  if (bus == nullptr) return nullptr;
  try
  {
    // The false makes the smart pointer adopt the reference that new created instead of adding
    // one. The list then holds the only reference, and clearing it ends the bus; with an added
    // reference the bus would outlive its list. Callers get a borrowed pointer and must not
    // release it.
    list.push_back(IPtr<Vst::Bus>(bus, false));
  }
  catch (const std::bad_alloc&)
  {
    bus->release();
    return nullptr;
  }
  return bus;
}

// A new bus goes to the end of its list, so the order of the add calls fixes the index the host
// uses: the first input is 0, the second 1. The same holds for the other three add methods.
AudioBus* SingleComponentEffect::addAudioInput(const TChar* name, SpeakerArrangement arrangement,
                                               BusType busType, int32 flags)
{
  return addBus<AudioBus>(audioInputs, name, busType, flags, arrangement);
}

AudioBus* SingleComponentEffect::addAudioOutput(const TChar* name, SpeakerArrangement arrangement,
                                                BusType busType, int32 flags)
{
  return addBus<AudioBus>(audioOutputs, name, busType, flags, arrangement);
}

EventBus* SingleComponentEffect::addEventInput(const TChar* name, int32 channels, BusType busType,
                                               int32 flags)
{
  return addBus<EventBus>(eventInputs, name, busType, flags, channels);
}

EventBus* SingleComponentEffect::addEventOutput(const TChar* name, int32 channels, BusType busType,
                                                int32 flags)
{
  return addBus<EventBus>(eventOutputs, name, busType, flags, channels);
}

// Empties both directions at once, so the next bus added in either direction gets index 0 again.
tresult SingleComponentEffect::removeAudioBusses()
{
  audioInputs.clear();
  audioOutputs.clear();
  return kResultOk;
}

tresult SingleComponentEffect::removeEventBusses()
{
  eventInputs.clear();
  eventOutputs.clear();
  return kResultOk;
}

// Both helpers have kResultOk as their only result, so there is nothing to combine.
tresult SingleComponentEffect::removeAllBusses()
{
  removeAudioBusses();
  removeEventBusses();
  return kResultOk;
}

BusList* SingleComponentEffect::getBusList(MediaType type, BusDirection dir)
{
  // Has to come before the choices below, which take whatever is not kInput for an output: a
  // direction of 7 would otherwise yield an output list.
  if (dir != kInput && dir != kOutput) return nullptr;
  if (type == kAudio) return dir == kInput ? &audioInputs : &audioOutputs;
  if (type == kEvent) return dir == kInput ? &eventInputs : &eventOutputs;
  return nullptr;
}

// Hands out the list's own bus without adding a reference, so the result is good only while the
// bus stays in the list.
Bus* SingleComponentEffect::getBus(MediaType type, BusDirection dir, int32 index)
{
  BusList* list = getBusList(type, dir);
  if (list == nullptr || !isValidIndex(*list, index)) return nullptr;
  return (*list)[static_cast<size_t>(index)];
}

AudioBus* SingleComponentEffect::getAudioBus(BusDirection dir, int32 index)
{
  // FCast checks the object's class at run time. It gives null for a null bus and for a bus in an
  // audio list that is not an AudioBus, so callers need just one test.
  return FCast<AudioBus>(getBus(kAudio, dir, index));
}

//------------------------------------------------------------------------ IPluginBase

tresult PLUGIN_API SingleComponentEffect::initialize(FUnknown* context)
{
  return CallAtHostBoundary(kInternalError, [&]() -> tresult {
    // ComponentBase refuses a second initialize only when the first one brought a context.
    if (initialized) return kResultFalse;
    const tresult result = EditControllerEx1::initialize(context);
    // Anything but kResultOk from the base class leaves the flag false, so a host may try again
    // after a failed start.
    initialized = result == kResultOk;
    return result;
  });
}

tresult PLUGIN_API SingleComponentEffect::terminate()
{
  return CallAtHostBoundary(kInternalError, [&]() -> tresult {
    // Cleared before the other steps, so that an exception in one of them does not block a later
    // initialize. The flag is not tested first: a terminate without a matching initialize runs
    // through the same steps.
    initialized = false;
    parameters.removeAll();
    removeAllBusses();
    return EditControllerEx1::terminate();
  });
}

//------------------------------------------------------------------------ IComponent

tresult PLUGIN_API SingleComponentEffect::getControllerClassId(TUID /*classId*/)
{
  // No separate controller class: hosts fall back to asking this object for IEditController.
  return kNotImplemented;
}

tresult PLUGIN_API SingleComponentEffect::setIoMode(IoMode /*mode*/) { return kNotImplemented; }

// The return type has no room for an error code, so an unknown media type or direction reads as no
// buses.
int32 PLUGIN_API SingleComponentEffect::getBusCount(MediaType type, BusDirection dir)
{
  const BusList* list = getBusList(type, dir);
  return list ? static_cast<int32>(list->size()) : 0;
}

tresult PLUGIN_API SingleComponentEffect::getBusInfo(MediaType type, BusDirection dir, int32 index,
                                                     BusInfo& info)
{
  return CallAtHostBoundary(kInternalError, [&]() -> tresult {
    // Conformance checkers pass random bad indices and expect the struct untouched.
    Bus* bus = getBus(type, dir, index);
    if (bus == nullptr) return kInvalidArgument;
    // The bus writes into a copy, and the host's struct changes only once everything has
    // succeeded. Starting from the host's values means that a field the bus does not set keeps
    // what the host had there.
    BusInfo filled = info;
    // Type and direction come from the request because the bus object was never given them: they
    // belong to the list it sits in.
    filled.mediaType = type;
    filled.direction = dir;
    if (!bus->getInfo(filled)) return kResultFalse;
    info = filled;
    return kResultTrue;
  });
}

tresult PLUGIN_API SingleComponentEffect::getRoutingInfo(RoutingInfo& /*inInfo*/,
                                                         RoutingInfo& /*outInfo*/)
{
  return kNotImplemented;
}

tresult PLUGIN_API SingleComponentEffect::activateBus(MediaType type, BusDirection dir, int32 index,
                                                      TBool state)
{
  return CallAtHostBoundary(kInternalError, [&]() -> tresult {
    Bus* bus = getBus(type, dir, index);
    if (bus == nullptr) return kInvalidArgument;
    // Only the state of the bus changes; it stays in its list and keeps its index.
    bus->setActive(state);
    return kResultTrue;
  });
}

// Accepts both states without doing anything, since nothing in this class depends on being active.
tresult PLUGIN_API SingleComponentEffect::setActive(TBool /*state*/) { return kResultOk; }

tresult PLUGIN_API SingleComponentEffect::setState(IBStream* /*state*/) { return kNotImplemented; }

tresult PLUGIN_API SingleComponentEffect::getState(IBStream* /*state*/) { return kNotImplemented; }

//------------------------------------------------------------------------ IAudioProcessor

tresult PLUGIN_API SingleComponentEffect::setBusArrangements(SpeakerArrangement* inputs,
                                                             int32 numIns,
                                                             SpeakerArrangement* outputs,
                                                             int32 numOuts)
{
  return CallAtHostBoundary(kInternalError, [&]() -> tresult {
    if (numIns < 0 || numOuts < 0) return kInvalidArgument;
    // A null array is fine as long as its count is 0, so a host may set outputs alone.
    if ((numIns > 0 && inputs == nullptr) || (numOuts > 0 && outputs == nullptr))
      return kInvalidArgument;
    // Fewer arrangements than buses are allowed, more are not. With two inputs and one output,
    // counts of 1 and 1 set input 0 and output 0 and leave input 1 as it was, while 3 and 1 change
    // nothing.
    if (numIns > static_cast<int32>(audioInputs.size()) ||
        numOuts > static_cast<int32>(audioOutputs.size()))
      return kResultFalse;
    // These two passes prove that each bus to be set is an AudioBus. The loops that apply the
    // arrangements rely on it, as they use the result of getAudioBus without a null test.
    for (int32 i = 0; i < numIns; ++i)
    {
      if (getAudioBus(kInput, i) == nullptr) return kResultFalse;
    }
    for (int32 i = 0; i < numOuts; ++i)
    {
      if (getAudioBus(kOutput, i) == nullptr) return kResultFalse;
    }

    // Accepted: only now change anything.
    for (int32 i = 0; i < numIns; ++i) getAudioBus(kInput, i)->setArrangement(inputs[i]);
    for (int32 i = 0; i < numOuts; ++i) getAudioBus(kOutput, i)->setArrangement(outputs[i]);
    return kResultTrue;
  });
}

tresult PLUGIN_API SingleComponentEffect::getBusArrangement(BusDirection dir, int32 index,
                                                            SpeakerArrangement& arrangement)
{
  return CallAtHostBoundary(kInternalError, [&]() -> tresult {
    AudioBus* bus = getAudioBus(dir, index);
    if (bus == nullptr) return kInvalidArgument;
    arrangement = bus->getArrangement();
    return kResultTrue;
  });
}

tresult PLUGIN_API SingleComponentEffect::canProcessSampleSize(int32 symbolicSampleSize)
{
  return symbolicSampleSize == kSample32 ? kResultTrue : kResultFalse;
}

uint32 PLUGIN_API SingleComponentEffect::getLatencySamples() { return 0; }

tresult PLUGIN_API SingleComponentEffect::setupProcessing(ProcessSetup& setup)
{
  return CallAtHostBoundary(kInternalError, [&]() -> tresult {
    // Asks the virtual method, so a subclass that also accepts 64-bit samples in
    // canProcessSampleSize is followed here without a second override.
    if (canProcessSampleSize(setup.symbolicSampleSize) != kResultTrue) return kResultFalse;
    // The whole struct is copied, so nothing refers to the host's object afterwards. A refused
    // set-up leaves the previous one in place.
    processSetup = setup;
    return kResultOk;
  });
}

tresult PLUGIN_API SingleComponentEffect::setProcessing(TBool /*state*/) { return kNotImplemented; }

tresult PLUGIN_API SingleComponentEffect::process(ProcessData& /*data*/) { return kNotImplemented; }

uint32 PLUGIN_API SingleComponentEffect::getTailSamples() { return kNoTail; }

//------------------------------------------------------------------------ IProcessContextRequirements

uint32 PLUGIN_API SingleComponentEffect::getProcessContextRequirements()
{
  return processContextRequirements;
}

//------------------------------------------------------------------------ controller guards

tresult PLUGIN_API SingleComponentEffect::getParameterInfo(int32 paramIndex, ParameterInfo& info)
{
  return CallAtHostBoundary(kInternalError, [&]() -> tresult {
    // With three parameters 0 to 2 go on to the SDK, and -1 and 3 stop here. The result is
    // kResultFalse, where the bus methods answer a bad index with kInvalidArgument.
    if (paramIndex < 0 || paramIndex >= parameters.getParameterCount()) return kResultFalse;
    return EditControllerEx1::getParameterInfo(paramIndex, info);
  });
}

tresult PLUGIN_API SingleComponentEffect::getUnitInfo(int32 unitIndex, UnitInfo& info)
{
  return CallAtHostBoundary(kInternalError, [&]() -> tresult {
    if (unitIndex < 0 || unitIndex >= static_cast<int32>(units.size())) return kResultFalse;
    return EditControllerEx1::getUnitInfo(unitIndex, info);
  });
}

tresult PLUGIN_API SingleComponentEffect::getParamStringByValue(ParamID tag,
                                                                ParamValue valueNormalized,
                                                                String128 string)
{
  return CallAtHostBoundary(kInternalError, [&]() -> tresult {
    // The finite test cannot be left to the clamp below: both comparisons in std::clamp are false
    // for NaN, so NaN would come out unchanged.
    if (string == nullptr || !std::isfinite(valueNormalized)) return kInvalidArgument;
    // A value of 1.25 is shown as the text for 1.0, and -0.1 as the text for 0.0.
    return EditControllerEx1::getParamStringByValue(tag, std::clamp(valueNormalized, 0.0, 1.0),
                                                    string);
  });
}

tresult PLUGIN_API SingleComponentEffect::getParamValueByString(ParamID tag, TChar* string,
                                                                ParamValue& valueNormalized)
{
  return CallAtHostBoundary(kInternalError, [&]() -> tresult {
    // Must precede the surrogate check, which reads the text at once. On either refusal
    // valueNormalized keeps the host's value.
    if (string == nullptr) return kInvalidArgument;
    // Text that cannot be converted (a user typing a lone surrogate) is refused.
    if (!isWellFormedUtf16(string)) return kResultFalse;
    return EditControllerEx1::getParamValueByString(tag, string, valueNormalized);
  });
}

tresult PLUGIN_API SingleComponentEffect::setParamNormalized(ParamID tag, ParamValue value)
{
  return CallAtHostBoundary(kInternalError, [&]() -> tresult {
    // The SDK's clamp to 0..1 lets NaN through.
    if (!std::isfinite(value)) return kInvalidArgument;
    // A finite value outside the range is not refused but left to the SDK's clamp, so 1.5 ends as
    // 1.0. Infinity could be clamped too, yet is turned away together with NaN.
    return EditControllerEx1::setParamNormalized(tag, value);
  });
}

//------------------------------------------------------------------------ the SDK's, guarded

int32 PLUGIN_API SingleComponentEffect::getParameterCount()
{
  // The fallback of 0 makes the host see an empty list, so it has no index to ask about next.
  return CallAtHostBoundary(int32{0}, [&] { return EditControllerEx1::getParameterCount(); });
}

ParamValue PLUGIN_API SingleComponentEffect::normalizedParamToPlain(ParamID tag,
                                                                    ParamValue valueNormalized)
{
  // If the conversion throws, the host gets its own number back.
  return CallAtHostBoundary(valueNormalized, [&] {
    return EditControllerEx1::normalizedParamToPlain(tag, valueNormalized);
  });
}

ParamValue PLUGIN_API SingleComponentEffect::plainParamToNormalized(ParamID tag,
                                                                    ParamValue plainValue)
{
  // The input cannot serve as the fallback here: a plain value such as 440 is no normalized value,
  // while 0.0 lies within the range.
  return CallAtHostBoundary(
      0.0, [&] { return EditControllerEx1::plainParamToNormalized(tag, plainValue); });
}

ParamValue PLUGIN_API SingleComponentEffect::getParamNormalized(ParamID tag)
{
  return CallAtHostBoundary(0.0, [&] { return EditControllerEx1::getParamNormalized(tag); });
}

// The destructor also comes through here, with null, to drop the handler.
tresult PLUGIN_API SingleComponentEffect::setComponentHandler(IComponentHandler* handler)
{
  return CallAtHostBoundary(
      kInternalError, [&]() -> tresult { return EditControllerEx1::setComponentHandler(handler); });
}

int32 PLUGIN_API SingleComponentEffect::getUnitCount()
{
  return CallAtHostBoundary(int32{0}, [&] { return EditControllerEx1::getUnitCount(); });
}

int32 PLUGIN_API SingleComponentEffect::getProgramListCount()
{
  return CallAtHostBoundary(int32{0}, [&] { return EditControllerEx1::getProgramListCount(); });
}

// For this and the program methods below the arguments go on unchanged; what is added is the
// exception barrier.
tresult PLUGIN_API SingleComponentEffect::getProgramListInfo(int32 listIndex, ProgramListInfo& info)
{
  return CallAtHostBoundary(kInternalError, [&]() -> tresult {
    return EditControllerEx1::getProgramListInfo(listIndex, info);
  });
}

tresult PLUGIN_API SingleComponentEffect::getProgramName(ProgramListID listId, int32 programIndex,
                                                         String128 name)
{
  return CallAtHostBoundary(kInternalError, [&]() -> tresult {
    return EditControllerEx1::getProgramName(listId, programIndex, name);
  });
}

tresult PLUGIN_API SingleComponentEffect::getProgramInfo(ProgramListID listId, int32 programIndex,
                                                         CString attributeId,
                                                         String128 attributeValue)
{
  return CallAtHostBoundary(kInternalError, [&]() -> tresult {
    return EditControllerEx1::getProgramInfo(listId, programIndex, attributeId, attributeValue);
  });
}

tresult PLUGIN_API SingleComponentEffect::hasProgramPitchNames(ProgramListID listId,
                                                               int32 programIndex)
{
  return CallAtHostBoundary(kInternalError, [&]() -> tresult {
    return EditControllerEx1::hasProgramPitchNames(listId, programIndex);
  });
}

tresult PLUGIN_API SingleComponentEffect::getProgramPitchName(ProgramListID listId,
                                                              int32 programIndex, int16 midiPitch,
                                                              String128 name)
{
  return CallAtHostBoundary(kInternalError, [&]() -> tresult {
    return EditControllerEx1::getProgramPitchName(listId, programIndex, midiPitch, name);
  });
}

// A host that goes by queryInterface does not get to this method or the two after it, but code
// that holds the object by its C++ type still can.
tresult PLUGIN_API SingleComponentEffect::connect(IConnectionPoint* other)
{
  return CallAtHostBoundary(kInternalError,
                            [&]() -> tresult { return EditControllerEx1::connect(other); });
}

tresult PLUGIN_API SingleComponentEffect::disconnect(IConnectionPoint* other)
{
  return CallAtHostBoundary(kInternalError,
                            [&]() -> tresult { return EditControllerEx1::disconnect(other); });
}

tresult PLUGIN_API SingleComponentEffect::notify(IMessage* message)
{
  return CallAtHostBoundary(kInternalError,
                            [&]() -> tresult { return EditControllerEx1::notify(message); });
}

//------------------------------------------------------------------------ FUnknown

tresult PLUGIN_API SingleComponentEffect::queryInterface(const TUID iid, void** obj)
{
  return CallAtHostBoundary(kInternalError, [&]() -> tresult {
    // Without a place to write there is nothing to clear; the two refusals below do set the result
    // to null, so a host that ignores the error code does not use a stale pointer.
    if (obj == nullptr) return kInvalidArgument;
    if (iid == nullptr)
    {
      *obj = nullptr;
      return kInvalidArgument;
    }
    // A TUID is a plain byte array whose address promises no alignment, while the SDK's iidEqual
    // reads ids in larger words. The comparisons below and the base class therefore get id.bytes,
    // and an interface added later should use it too.
    const AlignedTuid id(iid);
    // Refused on purpose: one object needs no connection to itself (see the class comment).
    if (FUnknownPrivate::iidEqual(id.bytes, IConnectionPoint::iid))
    {
      *obj = nullptr;
      // Has to return before the base class is asked, because that call would hand out
      // ComponentBase's connection point.
      return kNoInterface;
    }
    // On a match the macro adds a reference, stores the pointer and returns from the lambda.
    // FUnknown is left to the base class on purpose: several bases here derive from it, and a
    // request for it must give the same pointer each time for hosts to compare object identity.
    QUERY_INTERFACE(id.bytes, obj, IComponent::iid, IComponent)
    QUERY_INTERFACE(id.bytes, obj, IAudioProcessor::iid, IAudioProcessor)
    QUERY_INTERFACE(id.bytes, obj, IProcessContextRequirements::iid, IProcessContextRequirements)
    return EditControllerEx1::queryInterface(id.bytes, obj);
  });
}

}  // namespace Vst
}  // namespace Steinberg
