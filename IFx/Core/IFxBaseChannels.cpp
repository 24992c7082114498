// IFxBase: channel records, host buffer connection, the bypass road, block size, latency and tail.

#include <emmintrin.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "IFx/Core/CopyDoublesToFloats.h"
#include "IFx/Core/IFxBase.h"

namespace {

// The selected records first .. first + count - 1, cut at the record count.
struct Selection
{
  int32_t begin;
  int32_t end;
};

Selection Select(int32_t first, int32_t count, int32_t records)
{
  const int32_t begin = std::min(std::max(first, 0), records);
  const int64_t end = std::min<int64_t>(int64_t{begin} + std::max(count, 0), records);
  return {begin, static_cast<int32_t>(end)};
}

// 32-bit samples to 64-bit (exact), four and then two at a time in SSE2.
void WidenFloats(double* dst, const float* src, int32_t n)
{
  int32_t f = 0;
  for (; f + 4 <= n; f += 4)
  {
    const __m128 four = _mm_loadu_ps(src + f);
    _mm_storeu_pd(dst + f, _mm_cvtps_pd(four));
    _mm_storeu_pd(dst + f + 2, _mm_cvtps_pd(_mm_movehl_ps(four, four)));
  }
  for (; f + 2 <= n; f += 2)
  {
    const __m128 pair =
        _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + f)));
    _mm_storeu_pd(dst + f, _mm_cvtps_pd(pair));
  }
  for (; f < n; ++f) dst[f] = src[f];
}

// Copies n samples; in-place (the same buffer) is left as it is, and overlapping buffers are
// moved, never memcpy'd. A missing source reads as silence.
void CopySamples(double* dst, const double* src, int32_t n)
{
  if (!dst || n <= 0 || dst == src) return;
  if (src)
    std::memmove(dst, src, static_cast<size_t>(n) * sizeof(double));
  else
    std::memset(dst, 0, static_cast<size_t>(n) * sizeof(double));
}

void ZeroSamples(double* dst, int32_t n)
{
  if (dst && n > 0) std::memset(dst, 0, static_cast<size_t>(n) * sizeof(double));
}

// Resizes a scratch buffer to `frames` doubles (may shrink) and zeroes it. False when it could
// not be sized.
bool SizeScratch(IGrowBuffer& scratch, int32_t frames)
{
  const int32_t bytes = frames * static_cast<int32_t>(sizeof(double));
  scratch.Resize(bytes, true);
  if (scratch.Get()) std::memset(scratch.Get(), 0, static_cast<size_t>(scratch.Size()));
  return scratch.Size() == bytes;
}

// Marks the selected input or output records connected or not; a disconnected record's place
// points at its scratch block, so the plug-in always has a buffer to read or write.
template <class Channel>
void SetConnected(const IPointerList<Channel>& channels, Selection s, bool connected)
{
  for (int32_t i = s.begin; i < s.end; ++i)
  {
    Channel* channel = channels.Get(i);
    channel->mConnected = connected;
    if (!connected) *channel->mDest = channel->Scratch();
  }
}

// Points the connected records of the selection, in order, at the host's 64-bit buffers
// (one buffer per connected record; the disconnected ones keep their scratch block).
template <class Channel>
void AttachDoubles(const IPointerList<Channel>& channels, Selection s, double** buffers)
{
  int32_t next = 0;
  for (int32_t i = s.begin; i < s.end; ++i)
  {
    Channel* channel = channels.Get(i);
    if (channel->mConnected) *channel->mDest = buffers[next++];
  }
}

}  // namespace

inline int32_t IFxBase::ScratchFrames(int32_t nFrames) const
{
  return std::min(std::max(nFrames, 0), mBlockSize);
}

void IFxBase::SetInputChannelsConnected(int32_t first, int32_t count, bool connected)
{
  SetConnected(mInputChannels, Select(first, count, NInChannels()), connected);
}

void IFxBase::SetOutputChannelsConnected(int32_t first, int32_t count, bool connected)
{
  SetConnected(mOutputChannels, Select(first, count, NOutChannels()), connected);
}

void IFxBase::AttachInputDoubles(int32_t first, int32_t count, double** buffers)
{
  if (!buffers) return;
  AttachDoubles(mInputChannels, Select(first, count, NInChannels()), buffers);
}

void IFxBase::AttachInputFloats(int32_t first, int32_t count, float** buffers, int32_t nFrames)
{
  if (!buffers) return;
  const int32_t n = ScratchFrames(nFrames);
  const Selection s = Select(first, count, NInChannels());
  IInputChannel* const* records = mInputChannels.Items();
  int32_t next = 0;
  for (int32_t i = s.begin; i < s.end; ++i)
  {
    IInputChannel* channel = records[i];
    if (!channel->mConnected) continue;
    const float* src = buffers[next++];
    double* scratch = channel->Scratch();
    if (scratch && src) WidenFloats(scratch, src, n);
    *channel->mDest = scratch;
  }
}

void IFxBase::AttachOutputDoubles(int32_t first, int32_t count, double** buffers)
{
  if (!buffers) return;
  AttachDoubles(mOutputChannels, Select(first, count, NOutChannels()), buffers);
}

void IFxBase::AttachOutputFloats(int32_t first, int32_t count, float** buffers)
{
  if (!buffers) return;
  const Selection s = Select(first, count, NOutChannels());
  IOutputChannel* const* records = mOutputChannels.Items();
  int32_t next = 0;
  for (int32_t i = s.begin; i < s.end; ++i)
  {
    IOutputChannel* channel = records[i];
    if (!channel->mConnected) continue;
    *channel->mDest = channel->Scratch();
    channel->mFDest = buffers[next++];
  }
}

void IFxBase::ProcessDoubles(int32_t nFrames)
{
  auto* inputs = static_cast<double**>(mInputPointers.Get());
  auto* outputs = static_cast<double**>(mOutputPointers.Get());
  ProcessSampleBlock(NInChannels() > 0 ? inputs : nullptr, outputs, std::max(nFrames, 0));
}

void IFxBase::ProcessFloats(int32_t nFrames)
{
  const int32_t n = ScratchFrames(nFrames);
  ProcessDoubles(n);
  CopyOutputsToFloats(n);
}

void IFxBase::PassThroughDoubles(int32_t nFrames)
{
  const int32_t n = std::max(nFrames, 0);
  if (mLatency == 0 || !mLatencyDelay)
    CopyInputsToOutputs(static_cast<double**>(mInputPointers.Get()),
                        static_cast<double**>(mOutputPointers.Get()), n);
  else
    DelayInputsToOutputs(n);
}

void IFxBase::PassThroughFloats(int32_t nFrames)
{
  const int32_t n = ScratchFrames(nFrames);
  PassThroughDoubles(n);
  CopyOutputsToFloats(n);
}

void IFxBase::ZeroScratchBuffers()
{
  for (int32_t i = 0; i < NInChannels(); ++i)
    ZeroSamples(mInputChannels.Get(i)->Scratch(), mBlockSize);
  for (int32_t i = 0; i < NOutChannels(); ++i)
    ZeroSamples(mOutputChannels.Get(i)->Scratch(), mBlockSize);
}

void IFxBase::CopyInputsToOutputs(double** inputs, double** outputs, int32_t nFrames)
{
  if (!outputs) return;
  const int32_t nIn = NInChannels();
  const int32_t nOut = NOutChannels();
  int32_t i = 0;
  for (; i < nOut && mOutputChannels.Get(i)->mConnected && i < nIn; ++i)
    CopySamples(outputs[i], inputs ? inputs[i] : nullptr, nFrames);
  // Connected outputs without an input of their own get silence, up to the first disconnected.
  for (; i < nOut && mOutputChannels.Get(i)->mConnected; ++i) ZeroSamples(outputs[i], nFrames);
}

void IFxBase::DelayInputsToOutputs(int32_t nFrames)
{
  ILatencyDelay& delay = *mLatencyDelay;
  auto* inputs = static_cast<double**>(mInputPointers.Get());
  auto* outputs = static_cast<double**>(mOutputPointers.Get());
  if (!delay.Ready() || !inputs || !outputs)
  {
    CopyInputsToOutputs(inputs, outputs, nFrames);
    return;
  }
  const int32_t channels =
      std::min(std::min(delay.mInputs, delay.mOutputs), std::min(NInChannels(), NOutChannels()));
  auto* rings = static_cast<double*>(delay.mBuffer.Get());
  for (int32_t f = 0; f < nFrames; ++f)
  {
    for (int32_t j = 0; j < channels; ++j)
    {
      double* slot = rings + int64_t{j} * delay.mLength + delay.mWritePos;
      // The input is read before the output is written, so an in-place buffer works too.
      const double x = inputs[j] ? inputs[j][f] : 0.0;
      if (outputs[j]) outputs[j][f] = *slot;
      *slot = x;
    }
    delay.mWritePos = (delay.mWritePos + 1) % delay.mLength;
  }
}

void IFxBase::CopyOutputsToFloats(int32_t nFrames)
{
  const int32_t nOut = NOutChannels();
  IOutputChannel* const* records = mOutputChannels.Items();
  for (int32_t i = 0; i < nOut; ++i)
  {
    const IOutputChannel* channel = records[i];
    if (channel->mConnected && channel->mFDest && *channel->mDest)
      CopyDoublesToFloats(channel->mFDest, *channel->mDest, nFrames);
  }
}

void IFxBase::ChangeBlockSize(int32_t frames)
{
  frames = std::max(frames, 0);
  if (frames == mBlockSize) return;
  if (frames > INT32_MAX / static_cast<int32_t>(sizeof(double))) return;  // beyond int32 bytes

  // The block size is what every scratch buffer holds, so a failed resize keeps it smaller.
  int32_t held = frames;
  auto resize = [&](auto* channel) {
    double* old = channel->Scratch();
    if (!SizeScratch(channel->mScratchBuf, frames))
      held = std::min(held, channel->mScratchBuf.Size() / static_cast<int32_t>(sizeof(double)));
    // A place that read the old scratch block (or any disconnected channel's) follows it.
    if (!channel->mConnected || *channel->mDest == old) *channel->mDest = channel->Scratch();
  };
  for (int32_t i = 0; i < NInChannels(); ++i) resize(mInputChannels.Get(i));
  for (int32_t i = 0; i < NOutChannels(); ++i) resize(mOutputChannels.Get(i));
  mBlockSize = held;
}

void IFxBase::ChangeLatency(int32_t samples)
{
  mLatency = samples;
  if (mLatencyDelay) mLatencyDelay->Reset(samples);
}

void IFxBase::SetTailSeconds(double seconds)
{
  mTailSeconds = std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0;
  UpdateTailSize();
}

void IFxBase::UpdateTailSize()
{
  // Rounded up, so that the tail is never cut short; at most what an int32 holds.
  const double samples = std::ceil(mTailSeconds * mSampleRate);
  if (!(samples > 0.0))
    mTailSize = 0;
  else if (samples >= static_cast<double>(INT32_MAX))
    mTailSize = INT32_MAX;
  else
    mTailSize = static_cast<int32_t>(samples);
}
