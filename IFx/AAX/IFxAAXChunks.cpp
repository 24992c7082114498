// IFxAAX: the state chunk. One chunk, identified by the plug-in's unique id, holding the
// parameter block of IFxBase (no bypass flag: the master bypass is a host parameter).
//
// The host's record is checked before it is read or written: its size field must lie within the
// data bytes the record holds (AAX_SChunkRecord::SizeFits), a state larger than the record is
// not written into it, and a body that is not a whole parameter block is not applied.

#include <cstring>

#include "IFx/AAX/IFxAAX.h"
#include "IFx/Core/IStateChunk.h"
#include "platform/HostBoundary.h"
#include "platform/aax/AAX_SChunkRecord.h"

AAX_Result IFxAAX::ChunkIdentifierAt(int32_t index, AAX_CTypeID* chunkId)
{
  if (!chunkId) return AAX_ERROR_NULL_OBJECT;
  if (index != 0)
  {
    *chunkId = 0;
    return AAX_ERROR_INVALID_CHUNK_INDEX;
  }
  *chunkId = static_cast<AAX_CTypeID>(mUniqueId);
  return AAX_SUCCESS;
}

AAX_Result IFxAAX::ChunkSize(AAX_CTypeID chunkId, int32_t* size)
{
  return CallAtHostBoundary(AAX_ERROR_PLUGIN_FAILURE, [&]() -> AAX_Result {
    if (!size) return AAX_ERROR_NULL_OBJECT;
    *size = 0;
    if (chunkId != static_cast<AAX_CTypeID>(mUniqueId)) return AAX_ERROR_INVALID_CHUNK_ID;
    IStateChunk chunk;
    // A state that could not be written has no size: the host must not reserve or expect one.
    if (!SerializePluginState(chunk)) return AAX_ERROR_INVALID_CHUNK_ID;
    *size = chunk.Size();
    return AAX_SUCCESS;
  });
}

AAX_Result IFxAAX::FillChunk(AAX_CTypeID chunkId, AAX_SChunkRecord* record)
{
  return CallAtHostBoundary(AAX_ERROR_PLUGIN_FAILURE, [&]() -> AAX_Result {
    if (!record) return AAX_ERROR_NULL_OBJECT;
    if (chunkId != static_cast<AAX_CTypeID>(mUniqueId)) return AAX_ERROR_INVALID_CHUNK_ID;
    IStateChunk chunk;
    if (!SerializePluginState(chunk)) return AAX_ERROR_INVALID_CHUNK_ID;
    // A record too small for the state is refused rather than written past.
    if (chunk.Size() > record->fCapacity) return AAX_ERROR_INVALID_ARGUMENT;
    record->fSize = chunk.Size();
    if (chunk.Size() > 0)
      std::memcpy(record->Data(), chunk.Data(), static_cast<size_t>(chunk.Size()));
    return AAX_SUCCESS;
  });
}

AAX_Result IFxAAX::ApplyChunk(AAX_CTypeID chunkId, const AAX_SChunkRecord* record)
{
  return CallAtHostBoundary(AAX_ERROR_PLUGIN_FAILURE, [&]() -> AAX_Result {
    if (!record) return AAX_ERROR_NULL_OBJECT;
    if (chunkId != static_cast<AAX_CTypeID>(mUniqueId)) return AAX_ERROR_INVALID_CHUNK_ID;
    if (!record->SizeFits()) return AAX_ERROR_INVALID_ARGUMENT;

    IStateChunk chunk;
    if (record->fSize > 0 && !chunk.PutBytes(record->Data(), record->fSize))
      return AAX_ERROR_INVALID_ARGUMENT;  // no memory for a copy
    // A body that is short, damaged or of another layout is refused whole: the parameter block
    // is checked before any value is set, and then nothing is restored, pushed to the host or
    // counted (as a VST3 state is refused).
    if (UnserializePluginState(chunk, 0) < 0) return AAX_ERROR_INVALID_ARGUMENT;
    // The host's parameters show the restored values.
    for (int32_t i = 0; i < NParams(); ++i)
      SetAAXParameterNormalized(ParamIdentifier(i), GetParam(i)->ToNormalized());
    RefreshGUIFromParams();
    CountStateChange();
    return AAX_SUCCESS;
  });
}

AAX_Result IFxAAX::CompareChunk(const AAX_SChunkRecord* record, bool* equal)
{
  return CallAtHostBoundary(AAX_ERROR_PLUGIN_FAILURE, [&]() -> AAX_Result {
    if (!record || !equal) return AAX_ERROR_NULL_OBJECT;
    *equal = false;  // also the answer when the comparison fails
    // Another plug-in's chunk says nothing about this one's state.
    if (record->fChunkID != static_cast<AAX_CTypeID>(mUniqueId))
    {
      *equal = true;
      return AAX_SUCCESS;
    }
    if (!record->SizeFits())
    {
      *equal = false;
      return AAX_ERROR_INVALID_ARGUMENT;
    }
    // Only the record's own bytes are read; values missing from them count as different.
    *equal = CompareParamsWithChunk(record->Data(), record->fSize, 0);
    return AAX_SUCCESS;
  });
}
