#pragma once

#include <atomic>

#include "platform/aax/AAX_CParameterManager.h"
#include "platform/aax/AAX_Errors.h"
#include "platform/aax/AAX_IEffectParameters.h"
#include "platform/aax/CACFUnknown.h"

// The layer's effect-parameters base class. It keeps the host's controller, automation and
// transport, owns the parameter manager, counts state changes, and gives every operation of
// AAX_IEffectParameters a default: a plug-in overrides InitEffect to register its parameters,
// and the chunk and update operations it supports.
//
// Defaults of this layer: one chunk, which the base knows nothing of (-20006 / -20007);
// SetParameterFromHost sets the parameter, flags its packet and counts a change;
// InitContextField fills the block with zero bytes. The master bypass is "MasterBypass".
class AAX_CEffectParameters : public AAX_IEffectParameters, public CACFUnknown
{
public:
  static constexpr const char* kMasterBypassIdentifier = "MasterBypass";

  AAX_CEffectParameters() = default;
  ~AAX_CEffectParameters() override = default;

  // --- AAX_IACFUnknown ------------------------------------------------------------------------
  uint32_t AddRef() override { return InternalAddRef(); }
  uint32_t Release() override { return InternalRelease(); }

  // --- AAX_IEffectParameters ------------------------------------------------------------------
  // [set-up, not processing] InitEffect runs at the first Initialize only.
  AAX_Result Initialize(AAX_IController* controller, AAX_IAutomationDelegate* automation,
                        AAX_ITransport* transport) override;
  AAX_Result Uninitialize() override;
  int32_t NumberOfParameters() const override { return mParameterManager.NumParameters(); }
  AAX_IParameter* ParameterAt(int32_t index) const override;
  AAX_IParameter* ParameterWithIdentifier(const char* identifier) const override;
  AAX_Result MasterBypassIdentifier(char* identifier, int32_t size) const override;
  AAX_Result SetParameterFromHost(const char* identifier, double normalized) override;
  AAX_Result GetNumberOfChanges(int32_t* changes) const override;
  AAX_Result InitContextField(AAX_CFieldIndex field, void* iData, int32_t iDataSize) override;
  AAX_Result GetNumberOfChunks(int32_t* count) const override;
  AAX_Result ChunkIdentifierAt(int32_t index, AAX_CTypeID* chunkId) override;
  AAX_Result ChunkSize(AAX_CTypeID chunkId, int32_t* size) override;
  AAX_Result FillChunk(AAX_CTypeID chunkId, AAX_SChunkRecord* record) override;
  AAX_Result ApplyChunk(AAX_CTypeID chunkId, const AAX_SChunkRecord* record) override;
  AAX_Result CompareChunk(const AAX_SChunkRecord* record, bool* equal) override;

  // --- For the plug-in ------------------------------------------------------------------------
  // [UI thread] New value, touch and release of a parameter to the host's automation. The new
  // value also becomes the parameter's. AAX_ERROR_INVALID_PARAMETER_ID for an identifier not
  // registered, else AAX_SUCCESS (also without automation).
  AAX_Result SetAAXParameterNormalized(const char* identifier, double normalized);
  AAX_Result BeginParameterGesture(const char* identifier);
  AAX_Result EndParameterGesture(const char* identifier);

  // [any thread] One more state change, read by the host.
  void CountStateChange() { ++mNumPlugInChanges; }
  // [any thread] The packet flag of a parameter (AAX_SUCCESS, also for an unknown identifier).
  AAX_Result SetPacketDirty(const char* identifier);
  bool IsPacketDirty(const char* identifier) const;

  // The host's objects; null before Initialize and after Uninitialize.
  AAX_IController* HostController() const { return mController; }
  AAX_IAutomationDelegate* AutomationDelegate() const { return mAutomation; }
  AAX_ITransport* Transport() const { return mTransport; }
  AAX_CParameterManager& ParameterManager() { return mParameterManager; }
  const AAX_CParameterManager& ParameterManager() const { return mParameterManager; }

protected:
  // [set-up, not processing] Registers the parameters; runs once, when the host objects are
  // known.
  virtual AAX_Result InitEffect() { return AAX_SUCCESS; }

private:
  AAX_IController* mController = nullptr;
  AAX_IAutomationDelegate* mAutomation = nullptr;
  AAX_ITransport* mTransport = nullptr;
  bool mEffectInitialized = false;
  AAX_CParameterManager mParameterManager;
  std::atomic<int32_t> mNumPlugInChanges{0};
};
