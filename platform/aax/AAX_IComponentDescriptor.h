#pragma once

#include "platform/aax/AAX.h"

class AAX_IPropertyMap;

// The native process procedure of a component: called on the host's audio thread with a range
// [first, end) of pointers to the render contexts of the instances to render. Each context is
// an array of 8-byte field slots, one per field index the component registered; what a slot
// holds is told at the registration calls below.
using AAX_CProcessProc = void (*)(void* const* first, void* const* end);

// Describes one processing component: the fields of its render context, its property map and
// its native process procedure. Implemented by the host, which owns it.
//
// Every call returns AAX_SUCCESS or an error code. The slot of each field holds:
//   audio input / output    a pointer to the array of channel pointers (32-bit float samples),
//                           as many as the component's input / output stem has channels
//   audio buffer length     a pointer to the block length (int32 frames)
//   MIDI node               a pointer to the host's AAX_IMIDINode
//   private data block      a pointer to a block of the registered size, which the host
//                           allocates per instance and hands to InitContextField once
//   meters                  a pointer to the array of meter values (float, one per id)
//   auxiliary output stem   a pointer to the array of the stem's channel pointers
class AAX_IComponentDescriptor
{
public:
  virtual ~AAX_IComponentDescriptor() = default;

  // [set-up, not processing]
  virtual AAX_Result AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType type, const char* name,
                                 uint32_t channelMask) = 0;
  // options: 0 (the only value this layer knows).
  virtual AAX_Result AddPrivateData(AAX_CFieldIndex field, int32_t sizeBytes, int32_t options) = 0;
  virtual AAX_Result AddAudioIn(AAX_CFieldIndex field) = 0;
  virtual AAX_Result AddAudioOut(AAX_CFieldIndex field) = 0;
  virtual AAX_Result AddAudioBufferLength(AAX_CFieldIndex field) = 0;
  virtual AAX_Result AddMeters(AAX_CFieldIndex field, const uint32_t* meterIds,
                               int32_t meterCount) = 0;
  virtual AAX_Result AddAuxOutputStem(AAX_CFieldIndex field, uint32_t stemFormat,
                                      const char* name) = 0;
  // A new, empty property map owned by the host (null when none can be made).
  virtual AAX_IPropertyMap* NewPropertyMap() = 0;
  // The component's native process procedure with its properties; the three further arguments
  // are 0 (the only value this layer knows).
  virtual AAX_Result AddProcessProc_Native(AAX_CProcessProc proc, AAX_IPropertyMap* properties,
                                           int32_t reserved1, int32_t reserved2,
                                           int32_t reserved3) = 0;
};
