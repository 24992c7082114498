// IFxBase: the saved parameter block, its comparison with a chunk, the reading of a saved VST3
// state in either build's layout, and the presets.
//
// Parameter block layouts (little-endian, no padding, no header):
//   Windows builds: int32 N, then K float64 size entries of the resize manager (none without
//                   one), then N float64 values in parameter order     (4 + 8K + 8N bytes)
//   macOS build:    N float64 values                                    (8N bytes)
// The VST3 bindings append an int32 bypass flag behind the block; the AAX chunk is the block.
//
// Each build writes its own layout, but a host hands a project's VST3 state to whichever build
// opens it (the class id is the same everywhere), so every VST3 build reads both layouts
// (FrameStateInOwnLayout); the AAX chunk is read in the own layout only.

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
// Either way the values must lie inside the bytes, and at most kMaxTrailingBytes may follow them.
bool LocateValues(const uint8_t* data, int32_t length, int32_t start, int32_t nParams,
                  int32_t nSizeEntries, int32_t* valuesPos, int32_t* nStored)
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
  if (available - needed > kMaxTrailingBytes) return false;
  *valuesPos = start + kCountBytes + nSizeEntries * kValueBytes;
  *nStored = count;
  return true;
}

// One reading of a saved VST3 state (parameter block, then the int32 bypass flag) in one layout.
struct StateReading
{
  int32_t valuesPos = -1;  // the first stored value
  int32_t nStored = 0;     // stored values, in parameter order from parameter 0
  int32_t flagPos = -1;    // the bypass flag; -1 when the block or the flag runs past the bytes
  bool plausible = false;  // whole, and every stored entry and the flag as this plug-in saves them

  bool Whole() const { return flagPos >= 0; }
  int32_t End() const { return flagPos + kFlagBytes; }
};

// The Windows layout: an int32 count of 1..nParams (0 only for a plug-in without parameters),
// nSizeEntries size entries, the stored values, the flag.
StateReading ReadWindowsLayout(const IStateChunk& state, int32_t nParams, int32_t nSizeEntries)
{
  StateReading r;
  int32_t count = 0;
  if (state.Get(&count, 0) < 0 || count < (nParams > 0 ? 1 : 0) || count > nParams) return r;
  const int64_t flagPos = kCountBytesWindows + (int64_t{nSizeEntries} + count) * kValueBytes;
  if (flagPos + kFlagBytes > state.Size()) return r;
  r.valuesPos = kCountBytesWindows + nSizeEntries * kValueBytes;
  r.nStored = count;
  r.flagPos = static_cast<int32_t>(flagPos);
  return r;
}

// The macOS layout: every parameter's value, then the flag.
StateReading ReadMacLayout(const IStateChunk& state, int32_t nParams)
{
  StateReading r;
  const int64_t flagPos = int64_t{nParams} * kValueBytes;
  if (flagPos + kFlagBytes > state.Size()) return r;
  r.valuesPos = 0;
  r.nStored = nParams;
  r.flagPos = static_cast<int32_t>(flagPos);
  return r;
}

// What a saved value must be to count as plausible: finite and inside its entry's range, as
// every build saves it (the setters keep values finite and in range).
bool PlausibleValue(const IFxParameter* p, const uint8_t* at)
{
  double v;
  std::memcpy(&v, at, sizeof(v));
  return p && std::isfinite(v) && v >= p->Min() && v <= p->Max();
}

bool PlausibleFlag(const IStateChunk& state, int32_t flagPos)
{
  int32_t flag = -1;
  return state.Get(&flag, flagPos) >= 0 && (flag == 0 || flag == 1);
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
  // The stored values: a value the host handed the controller is saved too (and read back by
  // getParamNormalized), though it was never played.
  for (int32_t i = 0; i < n; ++i)
  {
    const double v = GetParam(i)->StoredValue();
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
  if (!LocateValues(chunk.Data(), chunk.Size(), startPos, n, k, &pos, &stored)) return -1;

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

// A saved VST3 state is read in the layout this rule picks:
//  1. Two readings are made: the Windows layout (int32 count c of 1..N, the K size entries, c
//     values, the flag) and the macOS layout (N values, the flag). A reading is plausible when
//     its bytes and flag are there, every stored entry is finite and inside its range, and the
//     flag is 0 or 1: what every build saves. The macOS reading is made only without size
//     entries (K = 0, always so in the macOS build and in this plug-in): the macOS layout has
//     no room for them. The macOS build, which has none, reads the Windows layout with K = 0.
//  2. When one reading is plausible, it is the state. When both are, the macOS reading wins
//     when its flag ends the stream, the Windows reading otherwise, so that every build takes a
//     stream the same way. (Not so for this plug-in's states whose first value, the cutoff, is a
//     whole number, as hosts and the editor set it: its low half is zero, so a macOS state read
//     as a Windows one has the count 0, and a Windows state read as a macOS one begins with a
//     cutoff near 1e-322 Hz.)
//  3. When neither is, the own layout is read as far as it is whole (stored values are then
//     limited to their ranges, and any flag but 0 bypasses), as each build always took its own
//     states: the Windows builds need the count of 1..N; the macOS build refuses a stream that
//     begins with the int32 N, as a Windows state of this plug-in does, whole or cut short
//     (read as macOS values, every one of them would be 4 bytes off).
//  4. Otherwise the state is refused whole.
// What follows the flag is ignored. A reading of the other layout is copied in the own layout:
// the Windows builds put the count N in front of the values; the macOS build stores the current
// value of every parameter that a Windows state of fewer values lacks, so it keeps its value as
// in the Windows builds.
int32_t IFxBase::FrameStateInOwnLayout(const IStateChunk& state, IStateChunk& own) const
{
  const int32_t n = NParams();
  const int32_t k = NSizeEntries();
  const uint8_t* bytes = state.Data();

  StateReading windows = ReadWindowsLayout(state, n, k);
  StateReading mac = k == 0 ? ReadMacLayout(state, n) : StateReading{};
  if (windows.Whole())
  {
    bool plausible = PlausibleFlag(state, windows.flagPos);
    for (int32_t i = 0; i < k && plausible; ++i)
      plausible = PlausibleValue(GetSizeEntry(i), bytes + kCountBytesWindows + i * kValueBytes);
    for (int32_t i = 0; i < windows.nStored && plausible; ++i)
      plausible = PlausibleValue(GetParam(i), bytes + windows.valuesPos + i * kValueBytes);
    windows.plausible = plausible;
  }
  if (mac.Whole())
  {
    bool plausible = PlausibleFlag(state, mac.flagPos);
    for (int32_t i = 0; i < n && plausible; ++i)
      plausible = PlausibleValue(GetParam(i), bytes + i * kValueBytes);
    mac.plausible = plausible;
  }

  const StateReading* read = nullptr;
  if (windows.plausible && mac.plausible)
    read = mac.End() == state.Size() ? &mac : &windows;
  else if (windows.plausible)
    read = &windows;
  else if (mac.plausible)
    read = &mac;
#if IFX_STATE_WRITES_COUNT
  else if (windows.Whole())
    read = &windows;
#else
  else if (mac.Whole())
  {
    int32_t first = 0;
    state.Get(&first, 0);
    if (n == 0 || first != n) read = &mac;
  }
#endif
  if (!read) return -1;

  const bool ownLayout = (read == &windows) == (IFX_STATE_WRITES_COUNT != 0);
  bool ok = true;
  if (ownLayout)
  {
    ok = own.PutBytes(bytes, read->End());
  }
  else
  {
#if IFX_STATE_WRITES_COUNT
    ok = own.Put<int32_t>(n);  // no size entries: the macOS reading is made only without them
#endif
    ok = ok && own.PutBytes(bytes + read->valuesPos, read->nStored * kValueBytes);
    for (int32_t i = read->nStored; i < n && ok; ++i) ok = own.Put(GetParam(i)->Value());
    ok = ok && own.PutBytes(bytes + read->flagPos, kFlagBytes);
  }
  return ok ? read->End() : -1;
}

bool IFxBase::CompareParamsWithChunk(const uint8_t* data, int32_t length, int32_t startPos)
{
  const int32_t n = NParams();
  int32_t pos = -1, stored = 0;
  // A block that holds another number of values than there are parameters never matches.
  if (!LocateValues(data, length, startPos, n, NSizeEntries(), &pos, &stored) || stored != n)
    return false;
  bool equal = true;
  for (int32_t i = 0; i < n; ++i)
  {
    double s;
    std::memcpy(&s, data + pos + int64_t{i} * kValueBytes, sizeof(s));
    const float difference = ToFloat(GetParam(i)->StoredValue()) - ToFloat(s);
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
