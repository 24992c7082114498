// IFxBase: the saved parameter block, its comparison with a chunk, and the presets.
//
// Parameter block layouts (little-endian, no padding, no header):
//   Windows builds: int32 N, then K float64 size entries of the resize manager (none without
//                   one), then N float64 values in parameter order     (4 + 8K + 8N bytes)
//   macOS build:    N float64 values                                    (8N bytes)
// The VST3 bindings append an int32 bypass flag behind the block; the AAX chunk is the block.

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "IFx/Core/IFixedText.h"
#include "IFx/Core/IFxBase.h"
#include "IFx/Core/IFxTrace.h"
#if IFX_RESIZE_MANAGER
#include "IFx/Win/IResizeManager.h"
#endif

namespace {

constexpr int32_t kCountBytesWindows = static_cast<int32_t>(sizeof(int32_t));
constexpr int32_t kCountBytes = IFX_STATE_WRITES_COUNT ? kCountBytesWindows : 0;
constexpr int32_t kValueBytes = static_cast<int32_t>(sizeof(double));

// The most UnserializeParams and CompareParamsWithChunk accept behind the stored values: the
// VST3 bypass flag (int32). A longer tail means the bytes are not a block of this layout (the
// other build's state, or damage).
constexpr int32_t kFlagBytes = static_cast<int32_t>(sizeof(int32_t));
constexpr int64_t kMaxTrailingBytes = kFlagBytes;
// ParamBlockEnd takes the block whatever follows it.
constexpr int64_t kAnyTrailingBytes = -1;

// Two values count as equal when their 32-bit float images differ by less than this.
constexpr double kCompareTolerance = 1e-5;

// A stored value as a 32-bit float; finite values beyond the float range become infinities
// (the plain conversion of those is undefined).
float ToFloat(double v)
{
  if (v > FLT_MAX) return INFINITY;
  if (v < -FLT_MAX) return -INFINITY;
  return static_cast<float>(v);
}

// Where the values of a parameter block at `start` in `length` bytes begin, and how many there
// are, when the block fits this build's layout for `nParams` parameters and `nSizeEntries` size
// entries of a resize manager (which stand between the count and the values); false otherwise.
// Windows: the stored count must be 0..nParams; macOS: every parameter's value must be there.
// Either way the values must lie inside the bytes, and at most `maxTrailing` bytes may follow
// them (kAnyTrailingBytes: any number).
bool LocateValues(const uint8_t* data, int32_t length, int32_t start, int32_t nParams,
                  int32_t nSizeEntries, int64_t maxTrailing, int32_t* valuesPos, int32_t* nStored)
{
  if (!data || length < 0 || start < 0 || start > length) return false;
  const int64_t available = int64_t{length} - start;
  int32_t count = nParams;
#if IFX_STATE_WRITES_COUNT
  if (available < kCountBytes) return false;
  std::memcpy(&count, data + start, sizeof(count));
  if (count < 0 || count > nParams) return false;
#endif
  const int64_t needed = kCountBytes + (int64_t{nSizeEntries} + count) * kValueBytes;
  if (available < needed) return false;
  if (maxTrailing != kAnyTrailingBytes && available - needed > maxTrailing) return false;
  *valuesPos = start + kCountBytes + nSizeEntries * kValueBytes;
  *nStored = count;
  return true;
}

}  // namespace

int32_t IFxBase::NSizeEntries() const
{
#if IFX_RESIZE_MANAGER
  return mResizeManager ? mResizeManager->NSizeEntries() : 0;
#else
  return 0;
#endif
}

IFxParameter* IFxBase::GetSizeEntry(int32_t index) const
{
#if IFX_RESIZE_MANAGER
  return mResizeManager ? mResizeManager->GetSizeEntry(index) : nullptr;
#else
  (void)index;
  return nullptr;
#endif
}

bool IFxBase::SerializeParams(IStateChunk& chunk)
{
  IFxMutexGuard lock(mMutex);
  const int32_t n = NParams();
  const int64_t before = chunk.Size();
  const int32_t k = NSizeEntries();
#if IFX_STATE_WRITES_COUNT
  chunk.Put<int32_t>(n);
#endif
  // The resize manager's size entries (layout, width, height) stand before the values.
  for (int32_t i = 0; i < k; ++i) chunk.Put(GetSizeEntry(i)->Value());
  for (int32_t i = 0; i < n; ++i)
  {
    const double v = GetParam(i)->Value();
    TraceCall(__FUNCTION__, __LINE__, "%d %s %f", i, GetParam(i)->Name(), v);
    if (!chunk.Put(v)) break;  // the chunk could not grow
  }
  // Success only when every byte of the block went in.
  return chunk.Size() - before == kCountBytes + (int64_t{k} + n) * kValueBytes;
}

int32_t IFxBase::UnserializeParams(const IStateChunk& chunk, int32_t startPos)
{
  IFxMutexGuard lock(mMutex);
  const int32_t n = NParams();
  const int32_t k = NSizeEntries();
  int32_t pos = -1, stored = 0;
  // An implausible block is refused before any parameter is touched.
  if (!LocateValues(chunk.Data(), chunk.Size(), startPos, n, k, kMaxTrailingBytes, &pos, &stored))
    return -1;

  // The size entries, each limited to its range.
  for (int32_t i = 0; i < k; ++i)
  {
    double v = 0.0;
    chunk.Get(&v, pos - (k - i) * kValueBytes);
    GetSizeEntry(i)->SetFromState(v);
  }

  for (int32_t i = 0; i < stored && pos >= 0; ++i)
  {
    double v = 0.0;
    pos = chunk.Get(&v, pos);
    // Range-limited, no snapping; -inf and NaN give the minimum, +inf the maximum.
    GetParam(i)->SetFromState(v);
    TraceCall(__FUNCTION__, __LINE__, "%d %s %f", i, GetParam(i)->Name(), GetParam(i)->Value());
  }
  // Every parameter is reported, also those the block held no value for.
  for (int32_t i = 0; i < n; ++i) HandleParamChange(i, kChangeFromState);
  return pos;
}

int32_t IFxBase::ParamBlockEnd(const IStateChunk& chunk, int32_t startPos) const
{
  const int32_t n = NParams();
  int32_t pos = -1, stored = 0;
  if (!LocateValues(chunk.Data(), chunk.Size(), startPos, n, NSizeEntries(), kAnyTrailingBytes,
                    &pos, &stored))
    return -1;
#if IFX_STATE_WRITES_COUNT
  // A block that stores no value restores nothing: not a state of a plug-in with parameters.
  // (The macOS state read this way begins with the low half of a double, often 0.)
  if (n > 0 && stored == 0) return -1;
#else
  // This plug-in's Windows state, read this way, would put every value 4 bytes off.
  int32_t count = 0;
  const int64_t windowsState = kCountBytesWindows + int64_t{n} * kValueBytes + kFlagBytes;
  if (n > 0 && chunk.Get(&count, startPos) >= 0 && count == n &&
      int64_t{chunk.Size()} - startPos >= windowsState)
    return -1;
#endif
  return pos + stored * kValueBytes;
}

bool IFxBase::CompareParamsWithChunk(const uint8_t* data, int32_t length, int32_t startPos)
{
  const int32_t n = NParams();
  int32_t pos = -1, stored = 0;
  // A block that holds another number of values than there are parameters never matches.
  if (!LocateValues(data, length, startPos, n, NSizeEntries(), kMaxTrailingBytes, &pos, &stored) ||
      stored != n)
    return false;
  bool equal = true;
  for (int32_t i = 0; i < n; ++i)
  {
    double s;
    std::memcpy(&s, data + pos + int64_t{i} * kValueBytes, sizeof(s));
    const float difference = ToFloat(GetParam(i)->Value()) - ToFloat(s);
    equal = (std::fabs(static_cast<double>(difference)) < kCompareTolerance) && equal;
  }
  return equal;
}

void IFxBase::FillPresetsFromState(const char* name, int32_t count)
{
  for (int32_t round = 0; round < count; ++round)
  {
    for (int32_t i = 0; i < NPresets(); ++i)
    {
      IPresetSlot* slot = mPresets.Get(i);
      if (slot->mInitialized) continue;
      slot->mInitialized = true;
      CopyFixedText(slot->mName, name ? name : "Empty");
      // The state replaces whatever the slot held (a bank load can leave an old state behind an
      // uninitialised flag).
      slot->mChunk.Clear();
      SerializePluginState(slot->mChunk);
      break;
    }
  }
}

bool IFxBase::SelectPreset(int32_t index)
{
  IPresetSlot* slot = mPresets.Get(index);
  if (!slot) return false;

  bool ok;
  if (slot->mInitialized)
  {
    ok = UnserializePluginState(slot->mChunk, 0) > 0;
    // A restore that failed may still have set some values: show what the parameters hold.
    if (!ok) RefreshGUIFromParams();
  }
  else
  {
    // An empty slot chosen by the host captures the current settings as the next user preset.
    FormatUserPresetName(slot->mName, sizeof(slot->mName));
    slot->mInitialized = true;
    // Replaced, never appended to: a slot stored as not initialised in a bank keeps its old
    // state until now.
    slot->mChunk.Clear();
    ok = SerializePluginState(slot->mChunk);
  }

  if (ok)
  {
    mCurrentPreset = index;
    CurrentPresetChanged();
    RefreshGUIFromParams();
  }
  return ok;
}

void IFxBase::FormatUserPresetName(char* out, size_t size) const
{
  int32_t userPresets = 0;
  for (int32_t i = 0; i < NPresets(); ++i)
    if (std::strstr(mPresets.Get(i)->mName, "user preset")) ++userPresets;
  std::snprintf(out, size, "%s %d", "user preset", userPresets + 1);
}

const char* IFxBase::PresetNameAt(int32_t index) const
{
  const IPresetSlot* slot = mPresets.Get(index);
  return slot ? slot->mName : "";
}
