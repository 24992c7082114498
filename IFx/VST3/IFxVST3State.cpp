// IFxVST3: the saved state. Layout: the plug-in state chunk (IFxBase::SerializePluginState),
// then one little-endian int32 bypass flag (1 bypassed, 0 not). A state of the other build's
// layout is read too (IFxBase::FrameStateInOwnLayout).

#include <algorithm>
#include <cstdint>

#include "IFx/VST3/IFxVST3.h"
#include "platform/HostBoundary.h"
#include "pluginterfaces/base/ibstream.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

constexpr int32_t kFlagBytes = static_cast<int32_t>(sizeof(int32_t));

// Writes all `size` bytes; false on a reported failure or a write that makes no progress.
bool WriteAll(IBStream* stream, const uint8_t* data, int32_t size)
{
  while (size > 0)
  {
    int32 written = 0;
    if (stream->write(const_cast<uint8_t*>(data), size, &written) != kResultOk) return false;
    if (written <= 0 || written > size) return false;
    data += written;
    size -= written;
  }
  return true;
}

}  // namespace

tresult PLUGIN_API IFxVST3::getState(IBStream* state)
{
  return CallAtHostBoundary(kInternalError, [&]() -> tresult {
    if (!state) return kInvalidArgument;
    // The state is serialised under the plug-in lock into this call's own chunk, and the host's
    // stream is written only after the lock is released: a slow stream (a host's autosave, a
    // network drive) never holds up a processed block.
    IStateChunk chunk;
    {
      IFxMutexGuard lock(mMutex);
      if (!SerializePluginState(chunk)) return kResultFalse;
      const int32_t bypass = IsBypassed() ? 1 : 0;
      if (!chunk.Put(bypass)) return kResultFalse;
    }
    // A host stream that cannot take the state (disk full, a broken pipe) must not look saved.
    return WriteAll(state, chunk.Data(), chunk.Size()) ? kResultOk : kResultFalse;
  });
}

tresult PLUGIN_API IFxVST3::setState(IBStream* state)
{
  return CallAtHostBoundary(kInternalError, [&] { return RestoreState(state); });
}

tresult PLUGIN_API IFxVST3::setComponentState(IBStream* state)
{
  return CallAtHostBoundary(kInternalError, [&] { return RestoreState(state); });
}

tresult IFxVST3::RestoreState(IBStream* state)
{
  if (!state) return kInvalidArgument;

  // The host's stream is read whole before the plug-in lock is taken, and positioned again after
  // it is released: a slow stream never holds up a processed block.
  int64 start = 0;
  const bool knowsStart = state->tell(&start) == kResultOk && start >= 0;

  // Everything the stream delivers, in pieces, up to a bound: a host stream that never ends
  // cannot make the plug-in read (and allocate) without limit. A read that reports a failure
  // but delivers bytes still counts (hosts answer a short last read with kResultFalse, WaveLab
  // every read); the reading ends at the first read that delivers nothing.
  IStateChunk received;
  uint8_t piece[kStateReadPiece] = {};
  while (received.Size() < kMaxStateBytes)
  {
    const int32 wanted = std::min(kStateReadPiece, kMaxStateBytes - received.Size());
    int32 got = 0;
    state->read(piece, wanted, &got);
    got = std::min(std::max(got, 0), wanted);
    if (got == 0) break;
    if (!received.PutBytes(piece, got)) return kResultFalse;
  }
  // A stream that reaches the bound is no state of this plug-in, whatever it starts with.
  if (received.Size() >= kMaxStateBytes) return kResultFalse;

  // The state must be a whole parameter block, of this build's layout or the other build's
  // (FrameStateInOwnLayout decides which), and the bypass flag must follow it; what follows the
  // flag (a host's or a later version's data) is ignored. Anything less is refused whole:
  // nothing is restored, the bypass and the editor stay as they were, and the result says so. A
  // stream that ends before the flag is cut short, so its values are not trusted either. The
  // state is framed in this build's layout before the lock is taken, so its allocation never
  // holds up a block: a Windows state of fewer values than the macOS build has parameters is
  // completed with their current values.
  IStateChunk framed;
  const int32_t stateEnd = FrameStateInOwnLayout(received, framed);
  int32_t flag = 0;
  if (stateEnd < 0 || framed.Get(&flag, framed.Size() - kFlagBytes) < 0) return kResultFalse;
  {
    IFxMutexGuard lock(mMutex);
    if (UnserializePluginState(framed, 0) < 0) return kResultFalse;
    mBypassed = flag != 0;
    RefreshGUIFromParams();
  }

  // Leave the host's stream right behind the state, as a reader of exactly the state would.
  if (knowsStart) state->seek(start + stateEnd, IBStream::kIBSeekSet, nullptr);
  return kResultOk;
}
