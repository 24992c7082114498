#pragma once

// The VST3 binding of the plug-in base: one object that is at once the VST3 component, audio
// processor and edit controller (a single-component effect). The plug-in class derives from it.
//
// The class is split by role over several files:
//   IFxVST3.cpp            construction, destruction, interface queries, host time queries
//   IFxVST3Processor.cpp   buses, bus arrangements, processing set-up and the process call
//   IFxVST3Controller.cpp  initialize, parameter objects, values, units, programs, host edits
//   IFxVST3State.cpp       the saved state with its bypass flag
//   IFxVST3Text.cpp        8-bit / UTF-16 text conversions
//   IFxVST3View.cpp        the editor view (its own class, IFxVST3View)
//
// Host input is checked at this boundary: non-finite values, missing buses, channels and
// pointers, blocks beyond the announced size and short or endless state streams get a result
// code or a safe no-op.

#include <cstdint>

#include "IFx/Core/IFxBase.h"
#include "IFx/Core/IGrowBuffer.h"
#include "IFx/Core/IPointerList.h"
#include "platform/vst3/SingleComponentEffect.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"
#include "public.sdk/source/common/pluginview.h"

class IFxVST3View;

class IFxVST3 : public IFxBase,
                public Steinberg::Vst::SingleComponentEffect,
                public Steinberg::Vst::IMidiMapping
{
public:
  // Parameter ids of the binding's own host parameters.
  static constexpr Steinberg::Vst::ParamID kPresetParamId = 0x70727374;  // 'prst'
  static constexpr Steinberg::Vst::ParamID kBypassParamId = 0x62706173;  // 'bpas'
  // A bypass value above this switches the bypass on.
  static constexpr double kBypassThreshold = 0.5;
  // The most bytes setState reads from a host stream; far above any state of this framework
  // with whatever a host adds behind it. A stream that reaches it is refused.
  static constexpr int32_t kMaxStateBytes = 1 << 20;
  // Size of the pieces setState reads the host stream in.
  static constexpr int32_t kStateReadPiece = 128;
  // The most frames the plug-in's buffers are sized for, whatever block size the host announces
  // (hosts announce up to hundreds of millions, which would take gigabytes); longer blocks are
  // processed in pieces of this many frames.
  static constexpr int32_t kMaxBlockFrames = 8192;

  // [set-up, not processing] instanceInfo is the factory's creation context (not
  // read); the IFxBase arguments follow in its constructor's order; the sidechain input
  // channel count comes last (0: no sidechain bus).
  IFxVST3(void* instanceInfo, int32_t nParams, const char* channelIO, int32_t nPresets,
          const char* effectName, const char* productName, const char* mfrName, int32_t version,
          int32_t uniqueId, int32_t mfrId, int32_t latency, bool doesMidi, bool stateChunks,
          bool isInstrument, int32_t nSidechainChannels = 0);
  ~IFxVST3() override;

  // The speaker arrangement the binding uses for a bus of `channels` channels; 0 (empty) for a
  // count it has none for.
  static Steinberg::Vst::SpeakerArrangement SpeakerArrangementForChannels(int32_t channels);

  // --- IFxBase operations bound to the host ----------------------------------------------------

  // [UI thread] Opens the host's context menu for the parameter at (x, y) over the first view.
  void ShowHostParamMenu(int32_t paramIdx, int32_t x, int32_t y) override;
  // [UI thread] beginEdit / performEdit / endEdit through the host's component handler.
  void BeginInformHostOfParamChange(int32_t paramIdx) override;
  void InformHostOfParamChange(int32_t paramIdx, double normalizedValue) override;
  void EndInformHostOfParamChange(int32_t paramIdx) override;
  // Nothing to report in VST3: the preset parameter is not written back.
  void InformHostOfPresetChange() override {}
  // [audio thread] The kept processing set-up is an offline render.
  bool IsOfflineRender() override;
  // [audio thread] Read the copy of the last process context (defaults before the first one).
  int32_t GetHostSamplePos() override;
  double GetHostTempo() override;
  void GetHostTimeSignature(int32_t& numerator, int32_t& denominator) override;
  void GetHostTimeInfo(IHostTimeInfo& info) override;
  // [UI thread] Asks the first view's frame to resize it (nothing without an editor, a view or
  // a frame).
  void RequestGUIResize(int32_t width, int32_t height) override;
  // [set-up, not processing] Changes the latency and tells the host to read it again.
  void ChangeLatency(int32_t samples) override;
  // VST3 output events are never written.
  bool SendMidiToHost(const IMidiMessage&) override { return false; }

  // --- IPluginBase [UI thread] -------------------------------------------------------------------
  Steinberg::tresult PLUGIN_API initialize(Steinberg::FUnknown* context) override;
  Steinberg::tresult PLUGIN_API terminate() override;

  // --- IComponent [UI thread] --------------------------------------------------------------------
  Steinberg::tresult PLUGIN_API getControllerClassId(Steinberg::TUID classId) override;
  Steinberg::tresult PLUGIN_API setIoMode(Steinberg::Vst::IoMode mode) override;
  Steinberg::tresult PLUGIN_API getRoutingInfo(Steinberg::Vst::RoutingInfo& inInfo,
                                               Steinberg::Vst::RoutingInfo& outInfo) override;
  Steinberg::tresult PLUGIN_API setActive(Steinberg::TBool state) override;
  // [UI thread] One override serves the component and the controller. The plug-in lock is held
  // only between reading or writing the host's stream, never while the stream works.
  Steinberg::tresult PLUGIN_API setState(Steinberg::IBStream* state) override;
  Steinberg::tresult PLUGIN_API getState(Steinberg::IBStream* state) override;

  // --- IAudioProcessor -----------------------------------------------------------------------
  // [set-up, not processing] Accepted pairs of the channel-I/O list only; a refused request changes
  // nothing.
  Steinberg::tresult PLUGIN_API setBusArrangements(Steinberg::Vst::SpeakerArrangement* inputs,
                                                   Steinberg::int32 numIns,
                                                   Steinberg::Vst::SpeakerArrangement* outputs,
                                                   Steinberg::int32 numOuts) override;
  // [set-up, not processing]
  Steinberg::tresult PLUGIN_API canProcessSampleSize(Steinberg::int32 symbolicSampleSize) override;
  // [any thread] The plug-in's current latency.
  Steinberg::uint32 PLUGIN_API getLatencySamples() override;
  // [set-up, not processing] Sample rate and block size (at most kMaxBlockFrames) to the plug-in,
  // then PrepareForProcessing.
  Steinberg::tresult PLUGIN_API setupProcessing(Steinberg::Vst::ProcessSetup& setup) override;
  // [audio thread] kNotImplemented: processing starts and stops with the process calls.
  Steinberg::tresult PLUGIN_API setProcessing(Steinberg::TBool state) override;
  // [audio thread, under the plug-in lock] For the whole call. Always kResultOk.
  Steinberg::tresult PLUGIN_API process(Steinberg::Vst::ProcessData& data) override;
  // [any thread] The plug-in's tail.
  Steinberg::uint32 PLUGIN_API getTailSamples() override;

  // --- IEditController [UI thread] (without the plug-in lock) ---------------------------------
  Steinberg::tresult PLUGIN_API setComponentState(Steinberg::IBStream* state) override;
  Steinberg::Vst::ParamValue PLUGIN_API getParamNormalized(Steinberg::Vst::ParamID tag) override;
  // Stores the value (what getParamNormalized and the saved state show) without the plug-in
  // lock; it reaches neither the plug-in's HandleParamChange nor the editor: host automation
  // reaches the sound through process.
  Steinberg::tresult PLUGIN_API setParamNormalized(Steinberg::Vst::ParamID tag,
                                                   Steinberg::Vst::ParamValue value) override;
  // Texts of the plug-in's parameters, of the bypass ("off", "on") and of the preset (the name
  // of the preset the value selects, as process selects it; "" for the top value, which selects
  // none); getParamValueByString reads each of them back.
  Steinberg::tresult PLUGIN_API getParamStringByValue(Steinberg::Vst::ParamID tag,
                                                      Steinberg::Vst::ParamValue valueNormalized,
                                                      Steinberg::Vst::String128 string) override;
  // A new editor view for the name "editor" (listed in mViews; it holds a reference to the
  // plug-in), else null. Null too without an editor object (the native Linux bundle).
  Steinberg::IPlugView* PLUGIN_API createView(Steinberg::FIDString name) override;
  Steinberg::tresult PLUGIN_API openHelp(Steinberg::TBool onlyCheck) override;
  Steinberg::tresult PLUGIN_API openAboutBox(Steinberg::TBool onlyCheck) override;

  // --- IUnitInfo [UI thread] -------------------------------------------------------------------
  Steinberg::int32 PLUGIN_API getProgramListCount() override;
  Steinberg::tresult PLUGIN_API getProgramListInfo(Steinberg::int32 listIndex,
                                                   Steinberg::Vst::ProgramListInfo& info) override;
  Steinberg::tresult PLUGIN_API getProgramName(Steinberg::Vst::ProgramListID listId,
                                               Steinberg::int32 programIndex,
                                               Steinberg::Vst::String128 name) override;
  Steinberg::tresult PLUGIN_API getProgramInfo(Steinberg::Vst::ProgramListID listId,
                                               Steinberg::int32 programIndex,
                                               Steinberg::Vst::CString attributeId,
                                               Steinberg::Vst::String128 attributeValue) override;
  Steinberg::tresult PLUGIN_API hasProgramPitchNames(Steinberg::Vst::ProgramListID listId,
                                                     Steinberg::int32 programIndex) override;
  Steinberg::tresult PLUGIN_API getProgramPitchName(Steinberg::Vst::ProgramListID listId,
                                                    Steinberg::int32 programIndex,
                                                    Steinberg::int16 midiPitch,
                                                    Steinberg::Vst::String128 name) override;
  Steinberg::Vst::UnitID PLUGIN_API getSelectedUnit() override;
  Steinberg::tresult PLUGIN_API selectUnit(Steinberg::Vst::UnitID unitId) override;
  Steinberg::tresult PLUGIN_API getUnitByBus(Steinberg::Vst::MediaType type,
                                             Steinberg::Vst::BusDirection dir,
                                             Steinberg::int32 busIndex, Steinberg::int32 channel,
                                             Steinberg::Vst::UnitID& unitId) override;
  Steinberg::tresult PLUGIN_API setUnitProgramData(Steinberg::int32 listOrUnitId,
                                                   Steinberg::int32 programIndex,
                                                   Steinberg::IBStream* data) override;

  // --- IMidiMapping [UI thread] ----------------------------------------------------------------
  Steinberg::tresult PLUGIN_API getMidiControllerAssignment(Steinberg::int32 busIndex,
                                                            Steinberg::int16 channel,
                                                            Steinberg::Vst::CtrlNumber midiCC,
                                                            Steinberg::Vst::ParamID& id) override;

  // --- IProcessContextRequirements -------------------------------------------------------------
  // [set-up, not processing] The flags of what the time queries read (tempo, signature, musical
  // positions, transport).
  Steinberg::uint32 PLUGIN_API getProcessContextRequirements() override;

  // --- FObject / FUnknown [any thread] ---------------------------------------------------------
  // [UI thread] A view being destroyed leaves the list of open views.
  void RemoveView(IFxVST3View* view);
  int32_t NViews() const { return mViews.Count(); }
  IFxVST3View* GetView(int32_t index) const { return mViews.Get(index); }

  OBJ_METHODS(IFxVST3, SingleComponentEffect)
  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
  REFCOUNT_METHODS(SingleComponentEffect)

protected:
  int32_t mSidechainChannels = 0;
  bool mSidechainActive = false;
  // The last process context the host passed, field by field: a field keeps its previous value
  // (or the default of IHostTimeInfo) while its validity bit is clear.
  Steinberg::Vst::ProcessContext mProcessContext{};
  // The open editor views, in creation order; the first receives resize requests and context
  // menus. Not owned: each view removes itself when it is destroyed.
  IPointerList<IFxVST3View> mViews;

private:
  // --- Processor helpers (IFxVST3Processor.cpp) ---
  void AddBuses();
  // An activation starts from a clean state: of the last run's process context only the tempo is
  // kept (the other time queries answer the defaults until the next one), scratch buffers and the
  // latency delay line silent, no sidechain activity remembered.
  void ClearRunState();
  // The bodies of setBusArrangements, setupProcessing and process, which run them behind the
  // host boundary.
  Steinberg::tresult ArrangeBuses(Steinberg::Vst::SpeakerArrangement* inputs,
                                  Steinberg::int32 numIns,
                                  Steinberg::Vst::SpeakerArrangement* outputs,
                                  Steinberg::int32 numOuts);
  Steinberg::tresult SetUpProcessing(const Steinberg::Vst::ProcessSetup& setup);
  Steinberg::tresult ProcessCall(Steinberg::Vst::ProcessData& data);
  void ApplyParameterChanges(Steinberg::Vst::IParameterChanges* changes);
  void CopyProcessContext(const Steinberg::Vst::ProcessContext& context);
  // Note on and off events as MIDI messages for HandleMidiMessage (macOS build, MIDI plug-ins).
  void HandleInputEvents(Steinberg::Vst::IEventList* events);
  // Processes numSamples frames of the host's buses in pieces of at most the block size.
  template <typename Sample>
  void ProcessAudio(Steinberg::Vst::ProcessData& data, int32_t numSamples);
  // Writes silence to every output channel the host passed in this call.
  template <typename Sample>
  void SilenceOutputs(Steinberg::Vst::ProcessData& data, int32_t numSamples);
  // Sizes the stand-in buffers for missing host channels to the block size.
  void SizeStandInBuffers(int32_t frames);

  // --- Controller helpers (IFxVST3Controller.cpp) ---
  // The body of initialize, which runs it behind the host boundary.
  Steinberg::tresult Initialize(Steinberg::FUnknown* context);
  void AddParameters();
  // The unit of a group text (registering it on first use); 0 for an empty group.
  Steinberg::Vst::UnitID UnitForGroup(const char* group);

  // --- State helper (IFxVST3State.cpp) ---
  Steinberg::tresult RestoreState(Steinberg::IBStream* state);

  // The binding's own buffers are sized once for their use (a block, a few pointers), so they
  // grow by small steps: a coarse granularity would hold kilobytes per instance that nothing uses.
  static constexpr int32_t kStandInGranularity = static_cast<int32_t>(sizeof(double));
  static constexpr int32_t kPointerTableGranularity = static_cast<int32_t>(sizeof(void*));
  // Stand-ins for host channels missing from a call: silence read for a missing input,
  // a discard buffer written for a missing output (block size samples of the widest type).
  IGrowBuffer mSilence;
  IGrowBuffer mDiscard;
  // The silence was handed to a 64-bit input record, which a plug-in processing in place may
  // write: it is cleared before it is read again. 32-bit inputs only read it.
  bool mSilenceWritable = true;
  // Per-call channel pointer tables handed to the base, one entry per channel record
  // (sized at construction; the audio thread never allocates).
  IGrowBuffer mInPointerTable;
  IGrowBuffer mOutPointerTable;
};
