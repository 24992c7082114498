// IFxBase (macOS build): re-sending the parameters to the host, the preset source dumps (C++
// calls of the preset makers that recreate the current values or the presets), channel labels
// and MIDI message lists.

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "IFx/Core/IBase64.h"
#include "IFx/Core/IFileBytes.h"
#include "IFx/Core/IFxBase.h"

#if !IFX_MAC_EXTRAS
#error "The dumps belong to the macOS build (IFX_MAC_EXTRAS)"
#endif

namespace {
// Longest text one formatted piece of a dump produces (a number, or the tail of a call);
// names and base64 texts are appended unformatted.
constexpr size_t kPieceLength = 512;
constexpr int32_t kDumpGranularity = 4096;

// Appends a formatted piece to the dump.
void AppendFormatted(IGrowString& dump, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

void AppendFormatted(IGrowString& dump, const char* format, ...)
{
  char piece[kPieceLength];
  va_list args;
  va_start(args, format);
  std::vsnprintf(piece, sizeof(piece), format, args);
  va_end(args);
  dump.Append(piece);
}

// The text as the body of a C++ string literal: backslash, double quote and every byte outside
// printable ASCII escaped (octal, three digits, so a following digit cannot join the escape).
void AppendEscaped(IGrowString& dump, const char* text)
{
  for (const char* p = text; *p; ++p)
  {
    const auto c = static_cast<unsigned char>(*p);
    char piece[8];
    if (c == '\\' || c == '"')
      std::snprintf(piece, sizeof(piece), "\\%c", c);
    else if (c < 0x20 || c >= 0x7f)
      std::snprintf(piece, sizeof(piece), "\\%03o", c);
    else
      std::snprintf(piece, sizeof(piece), "%c", c);
    dump.Append(piece);
  }
}

// A state as the text and length arguments of MakePresetFromBlob: `"<base64>", <length>);`.
bool AppendBlobArguments(IGrowString& dump, const IStateChunk& state)
{
  IGrowString text;
  if (!Base64Encode(state.Data(), state.Size(), text)) return false;
  dump.Append(text.Get());
  AppendFormatted(dump, "\", %i);\n", state.Size());
  return true;
}

bool WriteDump(const char* path, const IGrowString& dump)
{
  return WriteFileBytes(path, "w", dump.Get(), dump.Length());
}
}  // namespace

void IFxBase::ResendParamsToHost()
{
  // One consistent set of values, taken under the lock; the host hears of them outside it.
  const int32_t n = NParams();
  IGrowBuffer values;
  values.Resize(n * static_cast<int32_t>(sizeof(double)), false);
  auto* v = static_cast<double*>(values.Get());
  if (!v) return;
  {
    IFxMutexGuard lock(mMutex);
    for (int32_t i = 0; i < n; ++i) v[i] = GetParam(i)->ToNormalized();
  }
  for (int32_t i = 0; i < n; ++i) InformHostOfParamChange(i, v[i]);
}

bool IFxBase::WritePresetSource(const char* path, const char* const* paramNames)
{
  if (!path || !paramNames) return false;
  IGrowString dump(kDumpGranularity);
  {
    IFxMutexGuard lock(mMutex);
    const int32_t n = NParams();
    AppendFormatted(dump, "  MakePresetFromNamedParams(\"name\", %d", n);
    for (int32_t i = 0; i < n; ++i)
    {
      const IFxParameter* param = GetParam(i);
      dump.Append(",\n    ");
      dump.Append(paramNames[i] ? paramNames[i] : "");
      dump.Append(", ");
      switch (param->Kind())
      {
        case kParamEnum:
        case kParamInt: AppendFormatted(dump, "%d", param->IntValue()); break;
        case kParamBool: dump.Append(param->Value() >= 0.5 ? "true" : "false"); break;
        default: AppendFormatted(dump, "%.6f", param->Value()); break;
      }
    }
  }
  dump.Append(");\n");
  return WriteDump(path, dump);
}

bool IFxBase::WritePresetBlobSource(const char* path)
{
  if (!path) return false;
  IGrowString dump(kDumpGranularity);
  {
    IFxMutexGuard lock(mMutex);
    const IPresetSlot* slot = mPresets.Get(mCurrentPreset);
    if (!slot) return false;
    dump.Append("MakePresetFromBlob(\"name\", \"");
    if (!AppendBlobArguments(dump, slot->mChunk)) return false;
  }
  return WriteDump(path, dump);
}

bool IFxBase::WriteBankBlobSource(const char* path)
{
  if (!path) return false;
  IGrowString dump(kDumpGranularity);
  {
    IFxMutexGuard lock(mMutex);
    for (int32_t i = 0; i < NPresets(); ++i)
    {
      const IPresetSlot* slot = mPresets.Get(i);
      // Slot names come from files and hosts: escaped, so they stay one string literal.
      dump.Append("MakePresetFromBlob(\"");
      AppendEscaped(dump, slot->mName);
      dump.Append("\", \"");
      if (!AppendBlobArguments(dump, slot->mChunk)) return false;
    }
  }
  return WriteDump(path, dump);
}

void IFxBase::SetInputChannelLabel(int32_t index, const char* text)
{
  if (IInputChannel* channel = mInputChannels.Get(index)) channel->mLabel.Set(text ? text : "");
}

void IFxBase::SetOutputChannelLabel(int32_t index, const char* text)
{
  if (IOutputChannel* channel = mOutputChannels.Get(index)) channel->mLabel.Set(text ? text : "");
}

bool IFxBase::SendMidiMessageList(const IGrowBuffer& messages)
{
  const auto* bytes = static_cast<const uint8_t*>(messages.Get());
  const int32_t n = messages.Size() / static_cast<int32_t>(sizeof(IMidiMessage));
  bool sent = true;
  for (int32_t i = 0; i < n; ++i)
  {
    IMidiMessage message;
    std::memcpy(&message, bytes + i * sizeof(IMidiMessage), sizeof(IMidiMessage));
    sent = SendMidiToHost(message) && sent;
  }
  return sent;
}
