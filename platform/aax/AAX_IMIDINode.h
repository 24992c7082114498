#pragma once

#include <cstddef>

#include "platform/aax/AAX.h"

class AAX_ITransport;

// One MIDI message of a MIDI node's buffer (16 bytes): frames into the block, the message's
// length and up to four bytes (status, data 1, data 2, ...).
struct AAX_SMidiPacket
{
  uint32_t fTimestamp = 0;
  uint32_t fLength = 0;
  uint8_t fData[4] = {};
  uint8_t fIsImmediate = 0;
  uint8_t fReserved[3] = {};
};
static_assert(sizeof(AAX_SMidiPacket) == 16, "16-byte packets");
static_assert(offsetof(AAX_SMidiPacket, fData) == 8, "status, data 1 and data 2 at bytes 8-10");

// A MIDI node's buffer of one render call: the packet count, then the packets.
struct AAX_SMidiStream
{
  uint32_t fBufferSize = 0;
  AAX_SMidiPacket* fBuffer = nullptr;
};
static_assert(offsetof(AAX_SMidiStream, fBuffer) == 8, "count, then the pointer to the packets");

// A MIDI node of a render context (input, global or transport node). Implemented by the host.
class AAX_IMIDINode
{
public:
  virtual ~AAX_IMIDINode() = default;

  // [audio thread] The packets of this render call (input and global nodes); null for a
  // transport node.
  virtual AAX_SMidiStream* GetNodeBuffer() = 0;
  // [audio thread] The transport (transport node); null for the other nodes.
  virtual AAX_ITransport* GetTransport() = 0;
};
