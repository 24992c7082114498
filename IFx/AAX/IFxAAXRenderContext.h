#pragma once

#include <cstdint>

#include "platform/aax/AAX.h"

class AAX_IMIDINode;
struct AAX_SIFxPrivateData;

// The field indices of a component's render context, as the description registers them
// (IFxAAX_Describe). Fields 2 and 4 are never registered.
enum IFxAAXField : AAX_CFieldIndex
{
  kIFxAAXFieldAudioIn = 0,       // array of input channel pointers (32-bit float samples)
  kIFxAAXFieldAudioOut = 1,      // array of output channel pointers
  kIFxAAXFieldBufferLength = 3,  // pointer to the block length (int32 frames)
  kIFxAAXFieldInputMidi = 5,     // input MIDI node, or a 4-byte private block
  kIFxAAXFieldGlobalMidi = 6,    // global MIDI node, or a 4-byte private block (not read)
  kIFxAAXFieldTransport = 7,     // transport node, or a 4-byte private block
  kIFxAAXFieldPrivateData = 8,   // the 8-byte AAX_SIFxPrivateData
  kIFxAAXFieldMeters = 9,        // meters, or a 4-byte private block (not read)
  kIFxAAXFieldCount = 10,
};

// The per-instance context record the host passes to the render callback: one 8-byte slot per
// field index, each holding the pointer the host put there (see AAX_IComponentDescriptor).
struct IFxAAXRenderContext
{
  void* mFields[kIFxAAXFieldCount];

  float** Inputs() const { return static_cast<float**>(mFields[kIFxAAXFieldAudioIn]); }
  float** Outputs() const { return static_cast<float**>(mFields[kIFxAAXFieldAudioOut]); }
  const int32_t* BufferLength() const
  {
    return static_cast<const int32_t*>(mFields[kIFxAAXFieldBufferLength]);
  }
  AAX_IMIDINode* InputMidiNode() const
  {
    return static_cast<AAX_IMIDINode*>(mFields[kIFxAAXFieldInputMidi]);
  }
  AAX_IMIDINode* TransportNode() const
  {
    return static_cast<AAX_IMIDINode*>(mFields[kIFxAAXFieldTransport]);
  }
  AAX_SIFxPrivateData* PrivateData() const
  {
    return static_cast<AAX_SIFxPrivateData*>(mFields[kIFxAAXFieldPrivateData]);
  }
};
static_assert(sizeof(IFxAAXRenderContext) == 8 * kIFxAAXFieldCount, "8-byte slots by field index");
