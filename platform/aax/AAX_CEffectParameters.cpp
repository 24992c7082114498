/*
 * Keeps the host's three objects and routes parameter edits between host and plug-in through one
 * parameter manager. Edits take two paths: SetParameterFromHost flags the packet and counts a
 * change but posts nothing to the automation, while SetAAXParameterNormalized and the gesture
 * calls post to the automation and neither flag nor count. The chunk operations here only refuse,
 * so a plug-in with state to save overrides them as a set.
 */
#include "platform/aax/AAX_CEffectParameters.h"

#include <cstring>

#include "platform/HostBoundary.h"
#include "platform/aax/AAX_Errors.h"
#include "platform/aax/AAX_IAutomationDelegate.h"
#include "platform/aax/AAX_IDisplayDelegate.h"
#include "platform/aax/AAX_IParameter.h"

AAX_Result AAX_CEffectParameters::Initialize(AAX_IController* controller,
                                             AAX_IAutomationDelegate* automation,
                                             AAX_ITransport* transport)
{
  // Checked before any member is written, so a refused call leaves the earlier host objects in
  // place.
  if (!controller) return AAX_ERROR_NULL_OBJECT;
  mController = controller;
  mAutomation = automation;
  mTransport = transport;
  if (mEffectInitialized) return AAX_SUCCESS;
  // Set before InitEffect runs, so a later Initialize only takes over the new host pointers and
  // does not register the parameters twice.
  mEffectInitialized = true;
  // The plug-in's set-up: nothing it throws reaches the host.
  return CallAtHostBoundary(AAX_ERROR_PLUGIN_FAILURE, [this] { return InitEffect(); });
}

// The parameters and mEffectInitialized stay, so values survive until a following Initialize.
AAX_Result AAX_CEffectParameters::Uninitialize()
{
  mController = nullptr;
  mAutomation = nullptr;
  mTransport = nullptr;
  return AAX_SUCCESS;
}

AAX_IParameter* AAX_CEffectParameters::ParameterAt(int32_t index) const
{
  return mParameterManager.GetParameter(index);
}

AAX_IParameter* AAX_CEffectParameters::ParameterWithIdentifier(const char* identifier) const
{
  return mParameterManager.GetParameterByID(identifier);
}

AAX_Result AAX_CEffectParameters::MasterBypassIdentifier(char* identifier, int32_t size) const
{
  if (!identifier || size <= 0) return AAX_ERROR_NULL_OBJECT;
  AAX_WriteText(kMasterBypassIdentifier, identifier, size);
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::SetParameterFromHost(const char* identifier, double normalized)
{
  AAX_IParameter* parameter = mParameterManager.GetParameterByID(identifier);
  if (!parameter) return AAX_ERROR_INVALID_PARAMETER_ID;
  // A refused value returns here, before the packet is flagged or the change counted.
  if (!parameter->SetNormalizedValue(normalized)) return AAX_ERROR_INVALID_ARGUMENT;
  mParameterManager.SetPacketDirty(identifier);
  CountStateChange();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetNumberOfChanges(int32_t* changes) const
{
  if (!changes) return AAX_ERROR_NULL_OBJECT;
  *changes = mNumPlugInChanges;
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::InitContextField(AAX_CFieldIndex /*field*/, void* iData,
                                                   int32_t iDataSize)
{
  // The size is tested before the cast because a negative int32_t would turn into a huge size_t. A
  // null block or a size of 0 is a success that writes nothing.
  if (iData && iDataSize > 0) std::memset(iData, 0, static_cast<size_t>(iDataSize));
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetNumberOfChunks(int32_t* count) const
{
  if (!count) return AAX_ERROR_NULL_OBJECT;
  *count = 1;
  return AAX_SUCCESS;
}

// Refuses index 0 too, although GetNumberOfChunks answers 1: an override has to supply the
// identifier of that chunk.
AAX_Result AAX_CEffectParameters::ChunkIdentifierAt(int32_t /*index*/, AAX_CTypeID* chunkId)
{
  if (chunkId) *chunkId = 0;
  return AAX_ERROR_INVALID_CHUNK_INDEX;
}

AAX_Result AAX_CEffectParameters::ChunkSize(AAX_CTypeID /*chunkId*/, int32_t* size)
{
  // Zeroed despite the error, so the caller's variable never stays unset.
  if (size) *size = 0;
  return AAX_ERROR_INVALID_CHUNK_ID;
}

AAX_Result AAX_CEffectParameters::FillChunk(AAX_CTypeID, AAX_SChunkRecord*)
{
  return AAX_ERROR_INVALID_CHUNK_ID;
}

AAX_Result AAX_CEffectParameters::ApplyChunk(AAX_CTypeID, const AAX_SChunkRecord*)
{
  return AAX_ERROR_INVALID_CHUNK_ID;
}

AAX_Result AAX_CEffectParameters::CompareChunk(const AAX_SChunkRecord*, bool* equal)
{
  if (equal) *equal = false;
  return AAX_ERROR_INVALID_CHUNK_ID;
}

AAX_Result AAX_CEffectParameters::SetAAXParameterNormalized(const char* identifier,
                                                            double normalized)
{
  AAX_IParameter* parameter = mParameterManager.GetParameterByID(identifier);
  if (!parameter) return AAX_ERROR_INVALID_PARAMETER_ID;
  if (!parameter->SetNormalizedValue(normalized)) return AAX_ERROR_INVALID_ARGUMENT;
  // Posts the value read back from the parameter, which can differ from the argument: under
  // AAX_CBinaryTaperDelegate 0.7 means true, and true maps back to 1.0.
  if (mAutomation) mAutomation->PostSetValueRequest(identifier, parameter->GetNormalizedValue());
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::BeginParameterGesture(const char* identifier)
{
  // An unknown identifier is refused before the automation hears of it, so no touch is posted for
  // it.
  if (!mParameterManager.GetParameterByID(identifier)) return AAX_ERROR_INVALID_PARAMETER_ID;
  if (mAutomation) mAutomation->PostTouchRequest(identifier);
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::EndParameterGesture(const char* identifier)
{
  if (!mParameterManager.GetParameterByID(identifier)) return AAX_ERROR_INVALID_PARAMETER_ID;
  if (mAutomation) mAutomation->PostReleaseRequest(identifier);
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::SetPacketDirty(const char* identifier)
{
  mParameterManager.SetPacketDirty(identifier);
  return AAX_SUCCESS;
}

bool AAX_CEffectParameters::IsPacketDirty(const char* identifier) const
{
  return mParameterManager.IsPacketDirty(identifier);
}
