#pragma once

#include <cstdint>

#include "IFx/Core/IGrowBuffer.h"

// The delay line of the bypass road: delays every input by the plug-in's latency so that a
// bypassed signal stays aligned with a processed one. Channel j's ring of mLength samples sits at
// j * mLength in mBuffer.
struct ILatencyDelay
{
  // Sizes the block to length x inputs zeros (nothing for a length or input count below 1).
  ILatencyDelay(int32_t inputs, int32_t outputs, int32_t length);

  ILatencyDelay(const ILatencyDelay&) = delete;
  ILatencyDelay& operator=(const ILatencyDelay&) = delete;

  // Sets the length, resizes the block to length x inputs doubles (may shrink), zeroes it and
  // restarts at position 0. [set-up, not processing] Under the plug-in lock.
  void Reset(int32_t length);

  // True when the block holds every ring (false after a failed allocation or for length 0).
  bool Ready() const;

  IGrowBuffer mBuffer{IGrowBuffer::kDefaultGranularity};
  int32_t mWritePos = 0;
  int32_t mInputs = 0;
  int32_t mOutputs = 0;
  int32_t mLength = 0;
};
