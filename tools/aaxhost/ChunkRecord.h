#pragma once
// A chunk record as the host allocates it: the 56-byte header and room for `capacity` data
// bytes, 8-byte aligned.

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/aax/AAX_SChunkRecord.h"

namespace aaxhost {

class ChunkRecord
{
public:
  ChunkRecord(AAX_CTypeID chunkId, int32_t capacity)
    : storage_((static_cast<size_t>(AAX_SChunkRecord::kHeaderBytes) +
                static_cast<size_t>(capacity > 0 ? capacity : 0) + 7) /
               8)
  {
    AAX_SChunkRecord* r = get();
    r->fCapacity = capacity > 0 ? capacity : 0;
    r->fChunkID = chunkId;
  }
  // A record holding `data` (size and capacity its length).
  ChunkRecord(AAX_CTypeID chunkId, const std::vector<uint8_t>& data)
    : ChunkRecord(chunkId, static_cast<int32_t>(data.size()))
  {
    get()->fSize = static_cast<int32_t>(data.size());
    if (!data.empty()) std::memcpy(get()->Data(), data.data(), data.size());
  }

  AAX_SChunkRecord* get() { return reinterpret_cast<AAX_SChunkRecord*>(storage_.data()); }
  // The data bytes the size field names (none when it lies about the record).
  std::vector<uint8_t> data()
  {
    AAX_SChunkRecord* r = get();
    if (!r->SizeFits()) return {};
    return std::vector<uint8_t>(r->Data(), r->Data() + r->fSize);
  }

private:
  std::vector<uint64_t> storage_;
};

}  // namespace aaxhost
