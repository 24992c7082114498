/*
 * Sizes and clears one block holding a ring of doubles per input. Reset returns no result, so
 * Ready must be asked afterwards whether the block fits the current length.
 */
#include "IFx/Core/ILatencyDelay.h"

#include <cstring>

namespace {

// Doubles in length x inputs rings, or -1 when that many bytes would not fit an int32 size.
int32_t RingSamples(int32_t inputs, int32_t length)
{
  if (inputs < 1 || length < 1) return 0;
  const int64_t samples = int64_t{inputs} * length;
  if (samples > INT32_MAX / static_cast<int64_t>(sizeof(double))) return -1;
  return static_cast<int32_t>(samples);
}

}  // namespace

ILatencyDelay::ILatencyDelay(int32_t inputs, int32_t outputs, int32_t length)
  : mInputs(inputs), mOutputs(outputs)
{
  Reset(length);
}

void ILatencyDelay::Reset(int32_t length)
{
  mLength = length > 0 ? length : 0;
  mWritePos = 0;
  const int32_t samples = RingSamples(mInputs, mLength);
  // A count of -1 skips the resize and a failed allocation keeps the old block. Either way mLength
  // is already the new value, which is how Ready notices the mismatch.
  if (samples >= 0) mBuffer.Resize(samples * static_cast<int32_t>(sizeof(double)), true);
  if (mBuffer.Get()) std::memset(mBuffer.Get(), 0, static_cast<size_t>(mBuffer.Size()));
}

bool ILatencyDelay::Ready() const
{
  const int32_t samples = RingSamples(mInputs, mLength);
  return samples > 0 && mBuffer.Size() == samples * static_cast<int32_t>(sizeof(double));
}
