#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/aax/AAX.h"

// A state chunk as host and plug-in exchange it: a 56-byte header followed by the data bytes.
// The host allocates the record (header + capacity bytes), sets the chunk id and the capacity,
// and hands it to the chunk calls; the size field counts the data bytes.
//
// Layout (ours, apart from the positions of size, id and data):
//   0  int32 fSize       data bytes
//   4  int32 fVersion    0
//   8  int32 fCapacity   data bytes the host allocated behind the header
//  12  8 reserved bytes  0
//  20  uint32 fChunkID   four-character code
//  24  32-byte fName     zero-terminated, may be empty
//  56  the data bytes
struct AAX_SChunkRecord
{
  static constexpr int32_t kHeaderBytes = 56;

  int32_t fSize;
  int32_t fVersion;
  int32_t fCapacity;
  uint8_t fReserved[8];
  AAX_CTypeID fChunkID;
  char fName[32];

  // The data bytes behind the header.
  uint8_t* Data() { return reinterpret_cast<uint8_t*>(this) + kHeaderBytes; }
  const uint8_t* Data() const { return reinterpret_cast<const uint8_t*>(this) + kHeaderBytes; }
  // The size field names bytes inside the record: 0 <= fSize <= fCapacity.
  bool SizeFits() const { return fSize >= 0 && fSize <= fCapacity; }
};

static_assert(sizeof(AAX_SChunkRecord) == AAX_SChunkRecord::kHeaderBytes, "56-byte header");
static_assert(offsetof(AAX_SChunkRecord, fSize) == 0, "size field first");
static_assert(offsetof(AAX_SChunkRecord, fCapacity) == 8, "capacity at byte 8");
static_assert(offsetof(AAX_SChunkRecord, fChunkID) == 20, "chunk id at byte 20");
