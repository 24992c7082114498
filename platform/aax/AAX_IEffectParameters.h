#pragma once

#include "platform/aax/AAX.h"
#include "platform/aax/AAX_IACFUnknown.h"

class AAX_IAutomationDelegate;
class AAX_IController;
class AAX_IParameter;
class AAX_ITransport;
struct AAX_SChunkRecord;

// An instance's effect-parameters object as the host talks to it: set-up, parameters, the
// private data of its render context, and its state chunks. Created by the effect's creation
// procedure AAX_eProcPtrID_Create_EffectParameters; the host renders it through the component's
// native process procedure.
//
// Order of use: Initialize (once the host has its controller, automation and transport) ->
// InitContextField for every private data block of the component -> updates, chunks and render
// calls -> Uninitialize -> the last Release.
class AAX_IEffectParameters : public AAX_IACFUnknown
{
public:
  // [set-up, not processing] Keeps the host's objects (not owned) until Uninitialize; the first
  // Initialize also sets the effect up. AAX_ERROR_NULL_OBJECT (and nothing kept) without a
  // controller.
  virtual AAX_Result Initialize(AAX_IController* controller, AAX_IAutomationDelegate* automation,
                                AAX_ITransport* transport) = 0;
  // [set-up, not processing] Forgets the host's objects.
  virtual AAX_Result Uninitialize() = 0;

  // [any thread] The instance's parameters (owned by the instance), by position or identifier;
  // null when there is none.
  virtual int32_t NumberOfParameters() const = 0;
  virtual AAX_IParameter* ParameterAt(int32_t index) const = 0;
  virtual AAX_IParameter* ParameterWithIdentifier(const char* identifier) const = 0;
  // [any thread] The identifier of the master bypass parameter into `identifier` (`size` bytes).
  virtual AAX_Result MasterBypassIdentifier(char* identifier, int32_t size) const = 0;
  // [any thread] The host sets a parameter to a normalised value (automation, its own controls).
  virtual AAX_Result SetParameterFromHost(const char* identifier, double normalized) = 0;
  // [any thread] How often the instance's state changed (parameter updates, restored chunks).
  virtual AAX_Result GetNumberOfChanges(int32_t* changes) const = 0;

  // [set-up, not processing] Fills a private data block of the render context (`size` bytes).
  virtual AAX_Result InitContextField(AAX_CFieldIndex field, void* iData, int32_t iDataSize) = 0;

  // [UI thread] State chunks: their count, identifiers, sizes, and filling, applying and
  // comparing a host record.
  virtual AAX_Result GetNumberOfChunks(int32_t* count) const = 0;
  virtual AAX_Result ChunkIdentifierAt(int32_t index, AAX_CTypeID* chunkId) = 0;
  virtual AAX_Result ChunkSize(AAX_CTypeID chunkId, int32_t* size) = 0;
  virtual AAX_Result FillChunk(AAX_CTypeID chunkId, AAX_SChunkRecord* record) = 0;
  virtual AAX_Result ApplyChunk(AAX_CTypeID chunkId, const AAX_SChunkRecord* record) = 0;
  virtual AAX_Result CompareChunk(const AAX_SChunkRecord* record, bool* equal) = 0;
};
