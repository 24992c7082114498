#pragma once

#include <cstddef>
#include <cstdint>

// One short MIDI message inside a block. This plug-in takes and sends no MIDI; the type exists
// for the base's two MIDI operations.
struct IMidiMessage
{
  int32_t mOffset = 0;  // sample offset within the block
  uint8_t mStatus = 0;
  uint8_t mData1 = 0;
  uint8_t mData2 = 0;
};

static_assert(sizeof(IMidiMessage) == 8, "IMidiMessage is an 8-byte record");
static_assert(offsetof(IMidiMessage, mStatus) == 4, "status byte follows the offset");
