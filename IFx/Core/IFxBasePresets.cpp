// IFxBase (macOS build): the preset makers, the preset list operations and the preset list
// block that bank files carry.
//
// Preset list block, little-endian, per slot in list order:
//   int32 name length L, L name bytes (no terminator), uint8 initialised (1/0),
//   and for an initialised slot its state (N float64 for a plug-in without own state).

#include <cstdarg>
#include <cstring>

#include "IFx/Core/IBase64.h"
#include "IFx/Core/IFixedText.h"
#include "IFx/Core/IFxBase.h"

#if !IFX_MAC_EXTRAS
#error "The preset makers and lists belong to the macOS build (IFX_MAC_EXTRAS)"
#endif

namespace {
// MakePresetFromNamedParams: marks a value no pair gave (also one given as exactly this).
constexpr double kValueNotGiven = 9.999e-08;

// A variable argument of parameter `param`'s kind: an int for switches, integers and choices,
// a double for every other kind and for no parameter.
double TakeValueArgument(const IFxParameter* param, va_list& args)
{
  const IParamKind kind = param ? param->Kind() : kParamUndefined;
  if (kind == kParamBool || kind == kParamInt || kind == kParamEnum) return va_arg(args, int);
  return va_arg(args, double);
}

// Reads a slot record's name at `pos` into `name` (cut to the slot's field). Returns the
// position behind the name, or -1 when the length cannot be read, is negative or the name runs
// past the chunk. Nothing is allocated from the stored length.
int32_t ReadSlotName(const IStateChunk& chunk, int32_t pos, char (&name)[kPresetNameSize])
{
  int32_t length = 0;
  const int32_t start = chunk.Get(&length, pos);
  if (start < 0 || length < 0 || int64_t{start} + length > chunk.Size()) return -1;
  const auto* bytes = reinterpret_cast<const char*>(chunk.Data() + start);
  // The stored text ends at its length or at a zero byte among its bytes.
  size_t n = 0;
  while (n < static_cast<size_t>(length) && n + 1 < sizeof(name) && bytes[n]) ++n;
  std::memcpy(name, bytes, n);
  name[n] = '\0';
  return start + length;
}
}  // namespace

// --- Makers --------------------------------------------------------------------------------------

namespace {
// The first uninitialised slot, or null.
IPresetSlot* FreeSlot(const IFxBase& plug)
{
  for (int32_t i = 0; i < plug.NPresets(); ++i)
  {
    IPresetSlot* slot = plug.GetPreset(i);
    if (!slot->mInitialized) return slot;
  }
  return nullptr;
}

// The slot becomes initialised with the name and the `count` bytes. A slot that a bank load
// left uninitialised may still hold its old state: it is replaced, never appended to.
void FillSlot(IPresetSlot* slot, const char* name, const void* bytes, int32_t count)
{
  slot->mInitialized = true;
  CopyFixedText(slot->mName, name);
  slot->mChunk.Clear();
  slot->mChunk.PutBytes(bytes, count);
}

// The N values as the slot's state.
void FillSlotWithValues(IPresetSlot* slot, const char* name, const IGrowBuffer& values)
{
  FillSlot(slot, name, values.Get(), values.Size());
}
}  // namespace

void IFxBase::MakePresetFromValues(const char* name, ...)
{
  IPresetSlot* slot = FreeSlot(*this);
  if (!slot) return;
  const int32_t n = NParams();
  IGrowBuffer values;
  values.Resize(n * static_cast<int32_t>(sizeof(double)), false);
  auto* v = static_cast<double*>(values.Get());
  if (n > 0 && !v) return;
  va_list args;
  va_start(args, name);
  for (int32_t i = 0; i < n; ++i) v[i] = TakeValueArgument(GetParam(i), args);
  va_end(args);
  FillSlotWithValues(slot, name, values);
}

void IFxBase::MakePresetFromNamedParams(const char* name, int32_t nPairs, ...)
{
  IPresetSlot* slot = FreeSlot(*this);
  if (!slot) return;
  const int32_t n = NParams();
  IGrowBuffer values;
  values.Resize(n * static_cast<int32_t>(sizeof(double)), false);
  auto* v = static_cast<double*>(values.Get());
  if (n > 0 && !v) return;
  for (int32_t i = 0; i < n; ++i) v[i] = kValueNotGiven;
  va_list args;
  va_start(args, nPairs);
  for (int32_t pair = 0; pair < nPairs; ++pair)
  {
    const int32_t index = va_arg(args, int);
    // The value's type follows the parameter it is for; it is taken even when ignored.
    const double value = TakeValueArgument(GetParam(index), args);
    if (index >= 0 && index < n) v[index] = value;
  }
  va_end(args);
  for (int32_t i = 0; i < n; ++i)
    if (v[i] == kValueNotGiven) v[i] = GetParam(i)->Value();
  FillSlotWithValues(slot, name, values);
}

void IFxBase::MakePresetFromStateChunk(const char* name, const IStateChunk& chunk)
{
  if (IPresetSlot* slot = FreeSlot(*this)) FillSlot(slot, name, chunk.Data(), chunk.Size());
}

void IFxBase::MakePresetFromBlob(const char* name, const char* base64, int32_t size)
{
  if (size < 0) return;
  IGrowBuffer block;
  block.Resize(size, false);
  if (block.Size() != size) return;
  auto* bytes = static_cast<uint8_t*>(block.Get());
  if (size > 0) std::memset(bytes, 0, static_cast<size_t>(size));
  Base64Decode(base64, bytes, size);
  if (IPresetSlot* slot = FreeSlot(*this)) FillSlot(slot, name, bytes, size);
}

// --- List operations -----------------------------------------------------------------------------

void IFxBase::MakeDefaultUserPresetName(IGrowString& out) const
{
  char name[kPresetNameSize];
  FormatUserPresetName(name, sizeof(name));
  out.Set(name);
}

void IFxBase::PruneUninitializedPresets()
{
  IFxMutexGuard lock(mMutex);
  int32_t removedBefore = 0;
  for (int32_t i = 0, original = 0; i < NPresets(); ++original)
  {
    if (mPresets.Get(i)->mInitialized)
    {
      ++i;
      continue;
    }
    mPresets.DeleteAt(i, true);
    if (original < mCurrentPreset) ++removedBefore;
  }
  // The current index follows its slot (or the one that took its place) and stays on the list.
  mCurrentPreset -= removedBefore;
  if (mCurrentPreset >= NPresets()) mCurrentPreset = NPresets() - 1;
  if (mCurrentPreset < 0) mCurrentPreset = 0;
}

bool IFxBase::RestorePreset(const char* name)
{
  if (!name || !name[0]) return false;
  for (int32_t i = 0; i < NPresets(); ++i)
    if (std::strcmp(mPresets.Get(i)->mName, name) == 0) return SelectPreset(i);
  return false;
}

void IFxBase::ModifyCurrentPreset(const char* name)
{
  IFxMutexGuard lock(mMutex);
  IPresetSlot* slot = mPresets.Get(mCurrentPreset);
  if (!slot) return;
  slot->mChunk.Clear();
  SerializePluginState(slot->mChunk);
  if (name && name[0]) CopyFixedText(slot->mName, name);
}

// --- The list block ------------------------------------------------------------------------------

bool IFxBase::SerializePresets(IStateChunk& chunk)
{
  IFxMutexGuard lock(mMutex);
  for (int32_t i = 0; i < NPresets(); ++i)
  {
    const IPresetSlot* slot = mPresets.Get(i);
    const uint8_t initialized = slot->mInitialized ? 1 : 0;
    if (!chunk.PutStr(slot->mName) || !chunk.Put(initialized)) return false;
    if (initialized && !chunk.PutChunk(slot->mChunk)) return false;
  }
  return true;
}

int32_t IFxBase::UnserializePresets(const IStateChunk& chunk, int32_t startPos)
{
  IFxMutexGuard lock(mMutex);
  // The block stores no state lengths: a state is as long as the one this plug-in writes.
  IStateChunk probe;
  const bool measured = SerializePluginState(probe);
  const int32_t stateBytes = probe.Size();

  int32_t pos = measured && startPos >= 0 ? startPos : -1;
  bool readState = false;  // the parameters went through a slot's state
  for (int32_t i = 0; i < NPresets() && pos >= 0; ++i)
  {
    // A block that ends between two records holds fewer slots than the plug-in has.
    if (pos == chunk.Size()) break;
    char name[kPresetNameSize] = {};
    uint8_t flag = 0;
    int32_t next = ReadSlotName(chunk, pos, name);
    next = chunk.Get(&flag, next);
    if (next < 0)
    {
      pos = -1;
      break;
    }

    IPresetSlot* slot = mPresets.Get(i);
    if (flag)
    {
      // The state first: a slot is only committed with a state that was read completely.
      if (int64_t{next} + stateBytes > chunk.Size())
      {
        pos = -1;
        break;
      }
      IStateChunk state;
      state.PutBytes(chunk.Data() + next, stateBytes);
      if (state.Size() != stateBytes)
      {
        pos = -1;
        break;
      }
      readState = true;
      if (UnserializePluginState(state, 0) < 0)
      {
        pos = -1;
        break;
      }
      next += stateBytes;
      // Stored as the parameters now hold it: limited to their ranges.
      slot->mChunk.Clear();
      SerializePluginState(slot->mChunk);
    }
    // A slot stored as not initialised keeps its old state.
    slot->mInitialized = flag != 0;
    CopyFixedText(slot->mName, name);
    pos = next;
  }
  // The current preset is restored through the plug-in. One that the block leaves empty stays
  // empty (selecting it would capture the values as a new user preset): the parameters, which
  // the slots' states went through, get their values from before the block.
  const IPresetSlot* current = mPresets.Get(mCurrentPreset);
  if (current && !current->mInitialized)
  {
    if (readState) UnserializePluginState(probe, 0);
    RefreshGUIFromParams();
  }
  else
  {
    SelectPreset(mCurrentPreset);
  }
  return pos;
}
