#pragma once

#include "platform/aax/AAX.h"

// Result codes of the layer. Five are the ones the AAX binding relies on; the two marked "ours"
// are this layer's own.
enum AAX_EError : AAX_Result
{
  AAX_SUCCESS = 0,
  AAX_ERROR_INVALID_PARAMETER_ID = -20001,
  AAX_ERROR_NULL_OBJECT = -20004,
  // Ours: a value or record the plug-in refuses (a NaN parameter value, a chunk record whose
  // size field is negative or beyond the record).
  AAX_ERROR_INVALID_ARGUMENT = -20005,
  AAX_ERROR_INVALID_CHUNK_INDEX = -20006,
  AAX_ERROR_INVALID_CHUNK_ID = -20007,
  // Ours: the plug-in failed inside the call (an exception stopped at the host boundary); what the
  // call was to change may be partly changed.
  AAX_ERROR_PLUGIN_FAILURE = -20099,
};
