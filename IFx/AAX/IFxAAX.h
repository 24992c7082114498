#pragma once

// The AAX binding of the plug-in base: one object that is at once the plug-in (IFxBase) and the
// AAX effect-parameters object the host talks to (AAX_CIFxParameters, on our AAX layer in
// platform/aax). The plug-in class derives from it.
//
// The class is split by role over several files:
//   IFxAAX.cpp            creation, construction, parameter registration (InitEffect) and
//                         host updates (SetParameterFromHost)
//   IFxAAXRender.cpp      the render call and the host time queries
//   IFxAAXChunks.cpp      the state chunk
//   IFxAAXHost.cpp        edits, resize requests, latency and state changes reported to the host
//   AAX_CEffectGUI_IFX    the editor container; IFxAAX_Describe the effect description
//
// Host input is checked at this boundary: unknown identifiers, NaN or out-of-range values,
// chunk records whose size field lies, missing context fields and a render before the set-up
// get a result code or a safe no-op. No exception leaves a call the host makes
// (platform/HostBoundary.h): a failure inside the plug-in answers AAX_ERROR_PLUGIN_FAILURE (a
// render call silences its outputs instead).

#include <cstdint>
#include <vector>

#include "IFx/AAX/AAX_CIFxParameters.h"
#include "IFx/Core/IFxBase.h"
#include "IFx/Core/IGrowString.h"
#include "IFx/Core/IPointerList.h"
#include "platform/aax/AAX_CParameter.h"

class AAX_ITransport;

class IFxAAX : public IFxBase, public AAX_CIFxParameters
{
public:
  // Granularity of the identifier list and of each identifier string.
  static constexpr int32_t kIdentifierListGranularity = 4096;
  static constexpr int32_t kIdentifierGranularity = 128;
  // The block size set at construction: the scratch buffers hold this many frames, the longest
  // block an AAX host renders at once. Render calls of any frame count use them as they are
  // (a longer one is rendered in pieces of this size).
  static constexpr int32_t kInitialBlockSize = 1024;
  // The host name the binding identifies its host by.
  static constexpr const char* kHostName = "ProTools";

  // [set-up, not processing] instanceInfo is not read; the IFxBase arguments follow in its
  // constructor's order. Every channel record is connected; processing is set up for blocks of
  // kInitialBlockSize.
  IFxAAX(void* instanceInfo, int32_t nParams, const char* channelIO, int32_t nPresets,
         const char* effectName, const char* productName, const char* mfrName, int32_t version,
         int32_t uniqueId, int32_t mfrId, int32_t latency, bool doesMidi, bool stateChunks,
         bool isInstrument);
  ~IFxAAX() override;

  // [any thread] The host identifier of parameter `paramIdx` ("1" for index 0, ...); "" outside
  // the list.
  const char* ParamIdentifier(int32_t paramIdx) const;
  // [any thread] The master bypass's value; false before InitEffect.
  bool MasterBypassed() const;

  // --- IFxBase operations bound to the host -------------------------------------------------

  // [UI thread] Touch, new value and release through the host's automation; nothing for an
  // index without an identifier. The new value is the one the plug-in takes for the editor's
  // (snapped to the parameter's step).
  void BeginInformHostOfParamChange(int32_t paramIdx) override;
  void InformHostOfParamChange(int32_t paramIdx, double normalizedValue) override;
  void EndInformHostOfParamChange(int32_t paramIdx) override;
  // [UI thread] Nothing to report: the AAX build has no preset list for the host.
  void InformHostOfPresetChange() override {}
  // [audio thread] Read the transport the current render call set; before the first render call
  // they answer the defaults of IHostTimeInfo.
  int32_t GetHostSamplePos() override;
  double GetHostTempo() override;
  void GetHostTimeSignature(int32_t& numerator, int32_t& denominator) override;
  void GetHostTimeInfo(IHostTimeInfo& info) override;
  // [UI thread] The new size to the host's view container (none while the editor is not
  // attached), then GUIResized.
  void RequestGUIResize(int32_t width, int32_t height) override;
  // [set-up, not processing] The latency to the host controller, then the base's delay line.
  void ChangeLatency(int32_t samples) override;
  // [audio thread] No MIDI output: false.
  bool SendMidiToHost(const IMidiMessage&) override { return false; }
  // [any thread] One more in the host's count of state changes.
  void NoteStateChange() override;

  // --- AAX_CEffectParameters operations ------------------------------------------------------

  // [any thread] The host sets a parameter to a normalised value: the AAX parameter takes it
  // (limited to 0..1), and a plug-in parameter with that number is set, shown and handled under
  // the plug-in lock; the AAX parameter and the editor then hold the value the plug-in took
  // (snapped to its step). AAX_ERROR_INVALID_PARAMETER_ID for an identifier not registered,
  // AAX_ERROR_INVALID_ARGUMENT for NaN; nothing changes then.
  AAX_Result SetParameterFromHost(const char* identifier, double normalized) override;
  // [UI thread] The one chunk, identified by the plug-in's unique id, holds the parameter block.
  // ApplyChunk takes a whole, plausible parameter block only: a short or damaged body is
  // refused with AAX_ERROR_INVALID_ARGUMENT and nothing is applied.
  AAX_Result ChunkIdentifierAt(int32_t index, AAX_CTypeID* chunkId) override;
  AAX_Result ChunkSize(AAX_CTypeID chunkId, int32_t* size) override;
  AAX_Result FillChunk(AAX_CTypeID chunkId, AAX_SChunkRecord* record) override;
  AAX_Result ApplyChunk(AAX_CTypeID chunkId, const AAX_SChunkRecord* record) override;
  AAX_Result CompareChunk(const AAX_SChunkRecord* record, bool* equal) override;
  // [audio thread] One block of the host's buffers, under the plug-in lock for the whole call; it
  // prints nothing, allocates nothing and takes no other lock. The frame count changes nothing
  // but how many frames are rendered. Before InitEffect, or when the last private data block was
  // refused (InitContextField), the outputs are silenced and nothing else happens; so they are
  // when the plug-in fails inside the call (an exception), and nothing leaves it.
  void RenderAudioBlock(IFxAAXRenderContext* context) override;

protected:
  // [set-up, not processing] The master bypass and one AAX parameter per plug-in parameter
  // ("1", "2", ...), the defaults applied as preset 0 does, the host's sample rate, then
  // PrepareForProcessing. Always AAX_SUCCESS.
  AAX_Result InitEffect() override;

  // The host parameter of a plug-in parameter, made by its kind; null for a kind without one.
  AAX_IParameter* NewHostParameter(int32_t paramIdx, const char* identifier) const;
  // [audio thread] The render call's block: takes the plug-in lock for the whole block.
  void RenderBlock(IFxAAXRenderContext& context);
  // Block of a render call that cannot be rendered: silence on the outputs, nothing else touched.
  void SilenceOutputs(IFxAAXRenderContext& context, int32_t frames);
  // [audio thread] The host's channel pointers `offset` frames on, in `pointers` (at most its
  // size, at most `channels`); null for null.
  static float** OffsetChannels(std::vector<float*>& pointers, float** host, int32_t channels,
                                int32_t offset);
  // Host MIDI of the block's input node to HandleMidiMessage (plug-ins that take MIDI).
  void HandleInputMidi(IFxAAXRenderContext& context);

  AAX_CParameter<bool>* mMasterBypass = nullptr;  // owned by the parameter manager
  // The current render call's transport; null outside a render call. Not owned.
  AAX_ITransport* mHostTransport = nullptr;
  IPointerList<IGrowString> mParamIdentifiers{kIdentifierListGranularity};
  // The host's channel pointers moved on to the current piece of a render call longer than the
  // scratch buffers: one per channel record, sized at construction.
  std::vector<float*> mPieceInputs;
  std::vector<float*> mPieceOutputs;
  bool mEffectReady = false;  // InitEffect has run
};

// Defined by the plug-in: a new instance of the plug-in class (holding the reference for its
// creator), or null. Creations are serialised by a lock of this function.
IFxAAX* CreatePluginInstance();

// The creation procedure of the effect-parameters object (procedure id 0): the new instance's
// AAX_CIFxParameters part, or null.
AAX_IEffectParameters* NewEffectParameters();
