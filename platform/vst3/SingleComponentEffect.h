// Base of a plug-in that is component, audio processor and edit controller in one object.
#pragma once

#include "public.sdk/source/vst/vstbus.h"
#include "public.sdk/source/vst/vsteditcontroller.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"

namespace Steinberg {
namespace Vst {

// One object answers IComponent, IAudioProcessor, IProcessContextRequirements and the
// controller interfaces of EditControllerEx1; FObject's reference count serves all of them.
// Hosts recognise the single-component case by asking the component for IEditController and
// then use the same object, without getControllerClassId (kNotImplemented here) and without
// connecting IConnectionPoints, which queryInterface refuses although ComponentBase implements
// it (a host that connected the object to itself would only confuse it).
//
// A plug-in derives from it, adds its buses and parameters in initialize (after calling this
// class's initialize) and overrides process, setState/getState (one override serves the
// component and the controller), and whatever else differs from the defaults below.
//
// Host input is checked here: bad indices, media types, directions and counts get an error code
// and leave every output struct untouched. Every host-facing method that runs code does so behind
// the host boundary: no exception leaves it (platform/HostBoundary.h); a derived class's
// overrides take the same care.
class SingleComponentEffect : public EditControllerEx1,
                              public IComponent,
                              public IAudioProcessor,
                              public IProcessContextRequirements
{
public:
  SingleComponentEffect();
  ~SingleComponentEffect() override;

  //--- Bus set-up helpers [UI thread] Usually from initialize.. The new bus is owned by its
  // list; the pointer stays valid until the buses are removed.
  AudioBus* addAudioInput(const TChar* name, SpeakerArrangement arrangement,
                          BusType busType = kMain, int32 flags = BusInfo::kDefaultActive);
  AudioBus* addAudioOutput(const TChar* name, SpeakerArrangement arrangement,
                           BusType busType = kMain, int32 flags = BusInfo::kDefaultActive);
  EventBus* addEventInput(const TChar* name, int32 channels = 16, BusType busType = kMain,
                          int32 flags = BusInfo::kDefaultActive);
  EventBus* addEventOutput(const TChar* name, int32 channels = 16, BusType busType = kMain,
                           int32 flags = BusInfo::kDefaultActive);
  tresult removeAudioBusses();
  tresult removeEventBusses();
  tresult removeAllBusses();

  // The list for a media type and direction; null for values outside the enums.
  BusList* getBusList(MediaType type, BusDirection dir);
  // The bus at index of that list, or null when type, direction or index is out of range.
  Bus* getBus(MediaType type, BusDirection dir, int32 index);
  // The audio bus at index, or null.
  AudioBus* getAudioBus(BusDirection dir, int32 index);

  // The processing set-up of the last accepted setupProcessing (initially realtime, 32-bit,
  // 1024 samples, 44100 Hz).
  const ProcessSetup& getProcessSetup() const { return processSetup; }

  //--- IPluginBase [UI thread]
  // The first call keeps the host context; a second one without terminate (with a context or
  // without): kResultFalse.
  tresult PLUGIN_API initialize(FUnknown* context) override;
  // Removes every parameter, bus, unit and program list and drops the host's references,
  // so initialize can run again on the same instance.
  tresult PLUGIN_API terminate() override;
  // Between a successful initialize and terminate.
  bool isInitialized() const { return initialized; }

  //--- IComponent [UI thread]
  tresult PLUGIN_API getControllerClassId(TUID classId) override;
  tresult PLUGIN_API setIoMode(IoMode mode) override;
  int32 PLUGIN_API getBusCount(MediaType type, BusDirection dir) override;
  tresult PLUGIN_API getBusInfo(MediaType type, BusDirection dir, int32 index,
                                BusInfo& info) override;
  tresult PLUGIN_API getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) override;
  tresult PLUGIN_API activateBus(MediaType type, BusDirection dir, int32 index,
                                 TBool state) override;
  tresult PLUGIN_API setActive(TBool state) override;
  // Serve IComponent and IEditController alike (same signature in both).
  tresult PLUGIN_API setState(IBStream* state) override;
  tresult PLUGIN_API getState(IBStream* state) override;

  //--- IAudioProcessor
  // [set-up, not processing] Sets the arrangements of the first numIns input and numOuts output
  // audio buses; checked completely before anything changes.
  tresult PLUGIN_API setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                        SpeakerArrangement* outputs, int32 numOuts) override;
  tresult PLUGIN_API getBusArrangement(BusDirection dir, int32 index,
                                       SpeakerArrangement& arrangement) override;
  // [set-up, not processing] Only 32-bit by default.
  tresult PLUGIN_API canProcessSampleSize(int32 symbolicSampleSize) override;
  // [any thread]
  uint32 PLUGIN_API getLatencySamples() override;
  // [set-up, not processing] Kept when canProcessSampleSize accepts its sample size.
  tresult PLUGIN_API setupProcessing(ProcessSetup& setup) override;
  // [audio thread]
  tresult PLUGIN_API setProcessing(TBool state) override;
  // [audio thread]
  tresult PLUGIN_API process(ProcessData& data) override;
  // [any thread]
  uint32 PLUGIN_API getTailSamples() override;

  //--- IProcessContextRequirements [UI thread]
  // The flags set with setProcessContextRequirements (none by default).
  uint32 PLUGIN_API getProcessContextRequirements() override;

  //--- IEditController / IUnitInfo [UI thread]; guarded: an index outside the list (negative
  // included)
  // fails without touching the struct (the SDK's versions would throw std::out_of_range).
  tresult PLUGIN_API getParameterInfo(int32 paramIndex, ParameterInfo& info) override;
  tresult PLUGIN_API getUnitInfo(int32 unitIndex, UnitInfo& info) override;
  // A value outside 0..1 is shown as the nearest end (the SDK's list parameter would index
  // outside its strings); a non-finite value or a null text: kInvalidArgument.
  tresult PLUGIN_API getParamStringByValue(ParamID tag, ParamValue valueNormalized,
                                           String128 string) override;
  // A null text: kInvalidArgument; a text that is not well-formed UTF-16: kResultFalse.
  tresult PLUGIN_API getParamValueByString(ParamID tag, TChar* string,
                                           ParamValue& valueNormalized) override;
  // A non-finite value is refused (kInvalidArgument) instead of being stored.
  tresult PLUGIN_API setParamNormalized(ParamID tag, ParamValue value) override;

  //--- The SDK's other host-facing methods that run code, behind the host boundary (see
  // platform/HostBoundary.h): a failure code, 0 or the host's value instead of an exception.
  int32 PLUGIN_API getParameterCount() override;
  ParamValue PLUGIN_API normalizedParamToPlain(ParamID tag, ParamValue valueNormalized) override;
  ParamValue PLUGIN_API plainParamToNormalized(ParamID tag, ParamValue plainValue) override;
  ParamValue PLUGIN_API getParamNormalized(ParamID tag) override;
  tresult PLUGIN_API setComponentHandler(IComponentHandler* handler) override;
  int32 PLUGIN_API getUnitCount() override;
  int32 PLUGIN_API getProgramListCount() override;
  tresult PLUGIN_API getProgramListInfo(int32 listIndex, ProgramListInfo& info) override;
  tresult PLUGIN_API getProgramName(ProgramListID listId, int32 programIndex,
                                    String128 name) override;
  tresult PLUGIN_API getProgramInfo(ProgramListID listId, int32 programIndex, CString attributeId,
                                    String128 attributeValue) override;
  tresult PLUGIN_API hasProgramPitchNames(ProgramListID listId, int32 programIndex) override;
  tresult PLUGIN_API getProgramPitchName(ProgramListID listId, int32 programIndex, int16 midiPitch,
                                         String128 name) override;
  //--- IConnectionPoint (refused by queryInterface, guarded all the same)
  tresult PLUGIN_API connect(IConnectionPoint* other) override;
  tresult PLUGIN_API disconnect(IConnectionPoint* other) override;
  tresult PLUGIN_API notify(IMessage* message) override;

  //--- FObject / FUnknown [any thread]
  OBJ_METHODS(SingleComponentEffect, EditControllerEx1)
  tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override;
  REFCOUNT_METHODS(EditControllerEx1)

protected:
  // The IProcessContextRequirements flags the processor reads (kNeedTempo, ...).
  void setProcessContextRequirements(uint32 flags) { processContextRequirements = flags; }

  ProcessSetup processSetup;
  BusList audioInputs;
  BusList audioOutputs;
  BusList eventInputs;
  BusList eventOutputs;

private:
  template <typename BusType_, typename... Args>
  BusType_* addBus(BusList& list, Args... args);

  uint32 processContextRequirements = 0;
  bool initialized = false;
};

}  // namespace Vst
}  // namespace Steinberg
