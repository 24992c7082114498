// IFxBase (macOS build): program and bank files in the big-endian "CcnK" formats of VST 2
// hosts.
//
// Program file (N parameters), every field big-endian:
//    0  "CcnK"          4  byte size (0; chunk programs: chunk length + 60)
//    8  "FxCk"/"FPCh"  12  format version 1     16  plug-in id     20  decimal version
//   24  N              28  name, 28 bytes (up to 28 characters, zero-padded)
//   56  "FxCk": N float32 normalised values    "FPCh": int32 chunk length, then the chunk
// Bank file (P presets):
//    0  "CcnK"          4  byte size (0; chunk banks: chunk length + 160)
//    8  "FxBk"/"FBCh"  12  format version 2     16  plug-in id     20  decimal version
//   24  P              28  current preset       32  124 reserved zero bytes
//  156  "FxBk": P parameter programs as above  "FBCh": int32 chunk length, then the chunk
// A chunk starts with "tffp" and the little-endian version 0x00010000, then holds the plug-in
// state (programs) or the preset list block (banks), little-endian as everywhere else.
// A parameter bank has no initialised flags: an empty slot as every slot starts (named "empty",
// no state) is written as that name and the values of an empty state, and such a program is
// read back as an empty slot.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "IFx/Core/IFileBytes.h"
#include "IFx/Core/IFixedText.h"
#include "IFx/Core/IFxBase.h"
#include "IFx/Core/IPresetSlot.h"

#if !IFX_MAC_EXTRAS
#error "The program and bank files belong to the macOS build (IFX_MAC_EXTRAS)"
#endif

namespace {
constexpr uint32_t FourCC(const char (&c)[5])
{
  return (static_cast<uint32_t>(static_cast<uint8_t>(c[0])) << 24) |
         (static_cast<uint32_t>(static_cast<uint8_t>(c[1])) << 16) |
         (static_cast<uint32_t>(static_cast<uint8_t>(c[2])) << 8) |
         static_cast<uint32_t>(static_cast<uint8_t>(c[3]));
}

constexpr uint32_t kMagic = FourCC("CcnK");
constexpr uint32_t kParamProgram = FourCC("FxCk");
constexpr uint32_t kChunkProgram = FourCC("FPCh");
constexpr uint32_t kParamBank = FourCC("FxBk");
constexpr uint32_t kChunkBank = FourCC("FBCh");
constexpr uint32_t kProgramFormatVersion = 1;
constexpr uint32_t kBankFormatVersion = 2;

constexpr int32_t kKindOffset = 8;
constexpr int32_t kFormatVersionOffset = 12;
constexpr int32_t kIdOffset = 16;
constexpr int32_t kCountOffset = 24;
constexpr int32_t kNameOffset = 28;          // programs
constexpr int32_t kCurrentOffset = 28;       // banks
constexpr int32_t kNameField = 28;           // bytes: up to 28 characters, zero-padded
constexpr int32_t kProgramHeaderBytes = 56;  // up to the values or the chunk length
constexpr int32_t kBankHeaderBytes = 156;    // up to the programs or the chunk length
constexpr int32_t kBankReservedBytes = 124;  // zeros behind the current preset
constexpr int32_t kBankShortestBytes = 32;   // up to and including the current preset
constexpr int32_t kChunkLengthBytes = 4;
constexpr int32_t kValueBytes = 4;  // float32

constexpr char kChunkMagic[] = "tffp";
constexpr int32_t kChunkFormatVersion = 0x00010000;
constexpr int32_t kChunkMagicBytes = 4;

// Larger files are refused unread: far beyond any state this framework writes, small enough
// that an outsize file cannot take the editor's memory.
constexpr int32_t kMaxPresetFileBytes = 16 * 1024 * 1024;

// --- Big-endian fields ---------------------------------------------------------------------------

bool PutBE32(IStateChunk& out, uint32_t v)
{
  const uint8_t bytes[4] = {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
                            static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
  return out.PutBytes(bytes, 4);
}

bool PutFloatBE(IStateChunk& out, float v)
{
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof(bits));
  return PutBE32(out, bits);
}

// The name in its 28-byte field: up to 28 characters, zero-padded when shorter. The readers
// take a field without a zero byte as a 28-character name, so a name read from a file is
// written back whole; longer names are cut to 28 characters.
bool PutName(IStateChunk& out, const char* name)
{
  char field[kNameField] = {};
  size_t n = 0;
  if (name)
    while (n < sizeof(field) && name[n]) ++n;
  std::memcpy(field, name ? name : "", n);
  return out.PutBytes(field, kNameField);
}

bool PutZeros(IStateChunk& out, int32_t count)
{
  const uint8_t zero = 0;
  for (int32_t i = 0; i < count; ++i)
    if (!out.Put(zero)) return false;
  return true;
}

// The big-endian 32-bit field at `pos`; false when it does not lie within the chunk.
bool GetBE32(const IStateChunk& in, int64_t pos, uint32_t* v)
{
  if (pos < 0 || pos + 4 > in.Size()) return false;
  const uint8_t* b = in.Data() + pos;
  *v = (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
  return true;
}

// The 28-byte name field at `pos` (which the caller checked lies in the chunk), up to its
// first zero byte.
void GetName(const IStateChunk& in, int64_t pos, char (&name)[kPresetNameSize])
{
  const auto* field = reinterpret_cast<const char*>(in.Data() + pos);
  size_t n = 0;
  while (n < static_cast<size_t>(kNameField) && field[n]) ++n;
  std::memcpy(name, field, n);
  name[n] = '\0';
}

// A normalised value from a file, made safe for SetFromNormalized: limited to [0, 1], NaN
// taken as 0.
double NormalizedFromFile(uint32_t bits)
{
  float v;
  std::memcpy(&v, &bits, sizeof(v));
  if (std::isnan(v)) return 0.0;
  return std::min(std::max(static_cast<double>(v), 0.0), 1.0);
}

// --- Program records -----------------------------------------------------------------------------

// True for the program a parameter bank holds for an empty slot as every slot starts out: the
// name a new slot has and, for each parameter, the normalised 0.0 that a value missing from the
// (empty) state is saved as. The caller checked that the values lie within the file.
bool IsEmptySlotProgram(const IFxBase& plug, const IStateChunk& in, int64_t at, const char* name)
{
  const IPresetSlot fresh;
  if (std::strcmp(name, fresh.mName) != 0) return false;
  for (int32_t i = 0; i < plug.NParams(); ++i)
  {
    const float empty = static_cast<float>(plug.GetParam(i)->ToNormalized(0.0));
    uint32_t emptyBits = 0, bits = 0;
    std::memcpy(&emptyBits, &empty, sizeof(emptyBits));
    if (!GetBE32(in, at + kProgramHeaderBytes + int64_t{kValueBytes} * i, &bits) ||
        bits != emptyBits)
      return false;
  }
  return true;
}

// The fields from the magic to the name of a program (also one inside a parameter bank).
bool PutProgramHeader(IStateChunk& out, uint32_t byteSize, uint32_t kind, const IFxBase& plug,
                      const char* name)
{
  return PutBE32(out, kMagic) && PutBE32(out, byteSize) && PutBE32(out, kind) &&
         PutBE32(out, kProgramFormatVersion) &&
         PutBE32(out, static_cast<uint32_t>(plug.GetUniqueId())) &&
         PutBE32(out, static_cast<uint32_t>(IFxBase::GetDecimalVersion(plug.GetVersion()))) &&
         PutBE32(out, static_cast<uint32_t>(plug.NParams())) && PutName(out, name);
}

// A parameter program whose values are normalized(i) for each parameter.
template <class Normalized>
bool PutParamProgram(IStateChunk& out, const IFxBase& plug, const char* name, Normalized normalized)
{
  if (!PutProgramHeader(out, 0, kParamProgram, plug, name)) return false;
  for (int32_t i = 0; i < plug.NParams(); ++i)
    if (!PutFloatBE(out, static_cast<float>(normalized(i)))) return false;
  return true;
}

// The header checks shared by program files and the programs of a parameter bank: a program
// of `kind` with format version 1 for `nParams` parameters.
bool IsProgramOf(const IStateChunk& in, int64_t at, uint32_t kind, int32_t nParams)
{
  uint32_t magic, fileKind, version, count;
  return GetBE32(in, at, &magic) && GetBE32(in, at + kKindOffset, &fileKind) &&
         GetBE32(in, at + kFormatVersionOffset, &version) &&
         GetBE32(in, at + kCountOffset, &count) && magic == kMagic && fileKind == kind &&
         version == kProgramFormatVersion && count == static_cast<uint32_t>(nParams);
}

// True when the N values of a parameter program at `at` lie within the file.
bool ValuesFit(const IStateChunk& in, int64_t at, int32_t nParams)
{
  return at + kProgramHeaderBytes + int64_t{kValueBytes} * nParams <= in.Size();
}

// The chunk of a chunk program or bank with its length and the byte size field's extra.
bool PutChunkAfterHeader(IStateChunk& out, const IStateChunk& chunk)
{
  return PutBE32(out, static_cast<uint32_t>(chunk.Size())) && out.PutChunk(chunk);
}

// Byte size field of a chunk file: chunk length + the extra, refused when it does not fit.
bool ChunkFileByteSize(const IStateChunk& chunk, int32_t extra, uint32_t* byteSize)
{
  const int64_t size = int64_t{chunk.Size()} + extra;
  if (size > INT32_MAX) return false;
  *byteSize = static_cast<uint32_t>(size);
  return true;
}

// After a refused state: when the plug-in's state is no longer `before`, `before` is restored
// and the editor shown it. A state that is unchanged is left alone (no change is reported).
void PutBackState(IFxBase& plug, const IStateChunk& before)
{
  IStateChunk now;
  const bool same = plug.SerializePluginState(now) && now.Size() == before.Size() &&
                    (now.Size() == 0 ||
                     std::memcmp(now.Data(), before.Data(), static_cast<size_t>(now.Size())) == 0);
  if (same) return;
  plug.UnserializePluginState(before, 0);
  plug.RefreshGUIFromParams();
}
}  // namespace

// --- Chunk header --------------------------------------------------------------------------------

void IFxBase::StartChunkWithVersion(IStateChunk& chunk)
{
  chunk.Clear();
  chunk.PutBytes(kChunkMagic, kChunkMagicBytes);
  chunk.Put(kChunkFormatVersion);
}

int32_t IFxBase::ReadChunkVersion(const IStateChunk& chunk, int32_t* pos)
{
  if (!pos || *pos < 0 || int64_t{*pos} + kChunkMagicBytes > chunk.Size() ||
      std::memcmp(chunk.Data() + *pos, kChunkMagic, kChunkMagicBytes) != 0)
    return 0;
  int32_t version = 0;
  *pos = chunk.Get(&version, *pos + kChunkMagicBytes);
  return *pos < 0 ? 0 : version;
}

// --- Saving --------------------------------------------------------------------------------------

bool IFxBase::SaveProgramFile(const IGrowString& path)
{
  if (path.Length() == 0) return false;
  IStateChunk file;
  {
    // One consistent set of values; the lock is released before the file is written.
    IFxMutexGuard lock(mMutex);
    const char* name = PresetNameAt(mCurrentPreset);
    bool built;
    if (mStateChunks)
    {
      IStateChunk chunk;
      StartChunkWithVersion(chunk);
      uint32_t byteSize = 0;
      built = SerializePluginState(chunk) &&
              ChunkFileByteSize(chunk, kProgramHeaderBytes + kChunkLengthBytes, &byteSize) &&
              PutProgramHeader(file, byteSize, kChunkProgram, *this, name) &&
              PutChunkAfterHeader(file, chunk);
    }
    else
    {
      built = PutParamProgram(file, *this, name,
                              [this](int32_t i) { return GetParam(i)->StoredNormalized(); });
    }
    if (!built) return false;
  }
  return WriteFileBytes(path.Get(), "wb", file.Data(), file.Size());
}

bool IFxBase::SaveBankFile(const IGrowString& path)
{
  if (path.Length() == 0) return false;
  IStateChunk file;
  {
    IFxMutexGuard lock(mMutex);
    IStateChunk chunk;
    uint32_t byteSize = 0;
    if (mStateChunks)
    {
      StartChunkWithVersion(chunk);
      if (!SerializePresets(chunk) ||
          !ChunkFileByteSize(chunk, kBankHeaderBytes + kChunkLengthBytes, &byteSize))
        return false;
    }
    const bool header =
        PutBE32(file, kMagic) && PutBE32(file, byteSize) &&
        PutBE32(file, mStateChunks ? kChunkBank : kParamBank) &&
        PutBE32(file, kBankFormatVersion) && PutBE32(file, static_cast<uint32_t>(mUniqueId)) &&
        PutBE32(file, static_cast<uint32_t>(GetDecimalVersion(mVersion))) &&
        PutBE32(file, static_cast<uint32_t>(NPresets())) &&
        PutBE32(file, static_cast<uint32_t>(mCurrentPreset)) && PutZeros(file, kBankReservedBytes);
    if (!header) return false;
    if (mStateChunks)
    {
      if (!PutChunkAfterHeader(file, chunk)) return false;
    }
    else
    {
      for (int32_t p = 0; p < NPresets(); ++p)
      {
        // The stored plain values (N float64 from the start of the state; 0.0 for any the
        // state lacks), each normalised by its parameter.
        const IPresetSlot* slot = mPresets.Get(p);
        const auto normalized = [&](int32_t i) {
          double stored = 0.0;
          slot->mChunk.Get(&stored, i * static_cast<int32_t>(sizeof(double)));
          return GetParam(i)->ToNormalized(stored);
        };
        if (!PutParamProgram(file, *this, slot->mName, normalized)) return false;
      }
    }
  }
  return WriteFileBytes(path.Get(), "wb", file.Data(), file.Size());
}

// --- Loading -------------------------------------------------------------------------------------

bool IFxBase::LoadProgramFile(const IGrowString& path)
{
  if (path.Length() == 0) return false;
  IStateChunk file;
  if (!ReadFileBytes(path.Get(), kMaxPresetFileBytes, file)) return false;
  uint32_t kind = 0, id = 0;
  if (file.Size() < kProgramHeaderBytes || !GetBE32(file, kKindOffset, &kind) ||
      !GetBE32(file, kIdOffset, &id) || id != static_cast<uint32_t>(mUniqueId))
    return false;
  const bool chunkProgram = kind == kChunkProgram && mStateChunks;
  if (!chunkProgram &&
      (!IsProgramOf(file, 0, kParamProgram, NParams()) || !ValuesFit(file, 0, NParams())))
    return false;
  if (chunkProgram && !IsProgramOf(file, 0, kChunkProgram, NParams())) return false;
  char name[kPresetNameSize];
  GetName(file, kNameOffset, name);

  {
    // The audio thread reads the parameters: they change only under the lock.
    IFxMutexGuard lock(mMutex);
    if (chunkProgram)
    {
      int32_t pos = kProgramHeaderBytes + kChunkLengthBytes;
      ReadChunkVersion(file, &pos);
      // A refused state leaves the parameters as they are, not as the current preset holds
      // them. The framework's reader refuses a state that does not fit before it sets anything;
      // a plug-in's own reader may have set part of it, so that is put back.
      IStateChunk before;
      const bool saved = SerializePluginState(before);
      if (UnserializePluginState(file, pos) < 0)
      {
        if (saved) PutBackState(*this, before);
        return false;
      }
    }
    else
    {
      for (int32_t i = 0; i < NParams(); ++i)
      {
        uint32_t bits = 0;
        GetBE32(file, kProgramHeaderBytes + int64_t{kValueBytes} * i, &bits);
        GetParam(i)->SetFromNormalized(NormalizedFromFile(bits));
      }
    }
    // A program loaded into an empty slot makes it a preset of its own, which the SelectPreset
    // below restores through the plug-in under the program's name (a program without a name is
    // named as SelectPreset names a captured one). Left empty, the slot would capture the values
    // as a new user preset instead, under that name.
    IPresetSlot* slot = mPresets.Get(mCurrentPreset);
    if (slot && !slot->mInitialized)
    {
      if (!name[0]) FormatUserPresetName(slot->mName, sizeof(slot->mName));
      slot->mInitialized = true;
    }
    ModifyCurrentPreset(name);
    if (!SelectPreset(mCurrentPreset))
    {
      // No preset to restore through (a plug-in without slots): report the values directly.
      for (int32_t i = 0; i < NParams(); ++i) HandleParamChange(i, kChangeFromState);
      RefreshGUIFromParams();
    }
  }
  InformHostOfPresetChange();
  return true;
}

bool IFxBase::LoadBankFile(const IGrowString& path)
{
  if (path.Length() == 0) return false;
  IStateChunk file;
  if (!ReadFileBytes(path.Get(), kMaxPresetFileBytes, file)) return false;
  uint32_t magic = 0, kind = 0, id = 0, count = 0, current = 0;
  if (file.Size() < kBankShortestBytes || !GetBE32(file, 0, &magic) ||
      !GetBE32(file, kKindOffset, &kind) || !GetBE32(file, kIdOffset, &id) ||
      !GetBE32(file, kCountOffset, &count) || !GetBE32(file, kCurrentOffset, &current) ||
      magic != kMagic || id != static_cast<uint32_t>(mUniqueId))
    return false;

  bool ok = true;
  if (kind == kChunkBank && mStateChunks)
  {
    // A chunk bank cut inside its header holds no list at all.
    if (file.Size() < kBankHeaderBytes + kChunkLengthBytes) return false;
    IFxMutexGuard lock(mMutex);
    int32_t pos = kBankHeaderBytes + kChunkLengthBytes;
    ReadChunkVersion(file, &pos);
    UnserializePresets(file, pos);
  }
  else if (kind == kParamBank)
  {
    IFxMutexGuard lock(mMutex);
    // The values from before the load, for a current preset that the bank leaves empty.
    IStateChunk before;
    const bool saved = SerializePluginState(before);
    // One program per preset slot at most: the programs beyond the slots are not applied (they
    // would land in whichever slot is current).
    const auto programs = static_cast<int32_t>(
        std::min<int64_t>(std::max<int64_t>(static_cast<int32_t>(count), 0), NPresets()));
    const int64_t programBytes = kProgramHeaderBytes + int64_t{kValueBytes} * NParams();
    int32_t loaded = 0;
    bool applied = false;  // the parameters took a program's values
    for (int64_t at = kBankHeaderBytes; loaded < programs; at += programBytes, ++loaded)
    {
      if (!IsProgramOf(file, at, kParamProgram, NParams()) || !ValuesFit(file, at, NParams()))
      {
        ok = false;
        break;
      }
      char name[kPresetNameSize];
      GetName(file, at + kNameOffset, name);
      if (IsEmptySlotProgram(*this, file, at, name))
      {
        // An empty slot comes back empty, under its name and with no state (it saves the same
        // program again); its values reach no parameter.
        IPresetSlot* slot = mPresets.Get(loaded);
        slot->mInitialized = false;
        CopyFixedText(slot->mName, name);
        slot->mChunk.Clear();
        continue;
      }
      // Into slot `loaded`, also when its own state could not be restored.
      SelectPreset(loaded);
      mCurrentPreset = loaded;
      for (int32_t i = 0; i < NParams(); ++i)
      {
        uint32_t bits = 0;
        GetBE32(file, at + kProgramHeaderBytes + int64_t{kValueBytes} * i, &bits);
        GetParam(i)->SetFromNormalized(NormalizedFromFile(bits));
      }
      ModifyCurrentPreset(name);
      applied = true;
    }
    // Slot `index` becomes the current preset: restored through the plug-in when it holds one.
    // An empty slot stays empty (selecting it would capture the values as a new user preset);
    // the parameters, which the programs went through, get their values from before the load.
    const auto makeCurrent = [&](int32_t index) {
      const IPresetSlot* slot = mPresets.Get(index);
      if (!slot) return false;
      if (slot->mInitialized) return SelectPreset(index);
      mCurrentPreset = index;
      if (applied && saved) UnserializePluginState(before, 0);
      RefreshGUIFromParams();
      return true;
    };
    // The programs applied so far stay; the file's current preset (or, when it names no slot
    // or the bank failed, the one now current) becomes current.
    const bool selected = ok && makeCurrent(static_cast<int32_t>(current));
    if (!selected && loaded > 0) makeCurrent(mCurrentPreset);
    if (!ok) return false;
  }
  else
  {
    return false;
  }
  InformHostOfPresetChange();
  return true;
}
