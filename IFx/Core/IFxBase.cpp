#include "IFx/Core/IFxBase.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "IFx/Core/IFixedText.h"
#include "IFx/Graphics/IGraphics.h"
#if IFX_CAIRO_OVERLAY
#include "IFx/Graphics/ICairoOverlay.h"
#endif
#if IFX_RESIZE_MANAGER
#include "IFx/Win/IResizeManager.h"
#endif

namespace {

// Reads a decimal int32 as "%d" does (leading white space, optional sign), saturating instead of
// overflowing. False when no digit follows.
bool ReadInt(const char*& p, int32_t* out)
{
  const char* start = p;
  while (std::isspace(static_cast<unsigned char>(*start))) ++start;
  if (!(std::isdigit(static_cast<unsigned char>(*start)) ||
        ((*start == '-' || *start == '+') && std::isdigit(static_cast<unsigned char>(start[1])))))
    return false;
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(start, &end, 10);
  *out = static_cast<int32_t>(std::min<long long>(std::max<long long>(v, INT32_MIN), INT32_MAX));
  p = end;
  return true;
}

// One piece of the channel-I/O text, read as "%d-%d": what does not parse stays 0.
IChannelIOPair ParseChannelIOPiece(const char* piece)
{
  IChannelIOPair pair;
  const char* p = piece;
  if (ReadInt(p, &pair.mIn) && *p == '-')
  {
    ++p;
    ReadInt(p, &pair.mOut);
  }
  return pair;
}

// Sizes a pointer array to `count` null pointers.
void SizePointerArray(IGrowBuffer& array, int32_t count)
{
  const int64_t bytes = int64_t{count} * static_cast<int64_t>(sizeof(double*));
  if (count <= 0 || bytes > INT32_MAX) return;
  array.Resize(static_cast<int32_t>(bytes), false);
  if (array.Get()) std::memset(array.Get(), 0, static_cast<size_t>(array.Size()));
}

// The place of channel i in a pointer array, or null when the array could not be sized.
double** PointerPlace(IGrowBuffer& array, int32_t i)
{
  auto* places = static_cast<double**>(array.Get());
  const int32_t count = array.Size() / static_cast<int32_t>(sizeof(double*));
  return (places && i < count) ? places + i : nullptr;
}

template <class T>
void DeleteOwned(IPointerList<T>& list)
{
  list.DeleteAll(true);
}

}  // namespace

IFxBase::IFxBase(int32_t nParams, const char* channelIO, int32_t nPresets, const char* effectName,
                 const char* productName, const char* mfrName, int32_t version, int32_t uniqueId,
                 int32_t mfrId, int32_t latency, bool doesMidi, bool stateChunks, bool isInstrument,
                 IFxApiKind plugApi)
  : mUniqueId(uniqueId), mMfrId(mfrId), mVersion(version), mPlugApi(plugApi),
    mStateChunks(stateChunks), mIsInstrument(isInstrument), mDoesMidi(doesMidi), mLatency(latency)
{
  CopyFixedText(mEffectName, effectName);
  CopyFixedText(mProductName, productName);
  CopyFixedText(mMfrName, mfrName);

  for (int32_t i = 0; i < nParams; ++i)
  {
    auto* param = new IFxParameter();
    if (!mParams.Add(param)) delete param;
  }
  for (int32_t i = 0; i < nPresets; ++i)
  {
    auto* slot = new IPresetSlot();
    if (!mPresets.Add(slot)) delete slot;
  }

  // Pieces are separated by single spaces; a piece that does not parse (or the empty piece
  // behind a trailing space) is the pair 0-0.
  int32_t nIn = 0, nOut = 0;
  for (const char* piece = channelIO ? channelIO : ""; piece;)
  {
    auto* pair = new IChannelIOPair(ParseChannelIOPiece(piece));
    nIn = std::max(nIn, pair->mIn);
    nOut = std::max(nOut, pair->mOut);
    if (!mChannelIO.Add(pair)) delete pair;
    piece = std::strchr(piece, ' ');
    if (piece) ++piece;
  }

  SizePointerArray(mInputPointers, nIn);
  SizePointerArray(mOutputPointers, nOut);
  for (int32_t i = 0; i < nIn; ++i)
  {
    double** place = PointerPlace(mInputPointers, i);
    if (!place) break;
    auto* channel = new IInputChannel();
    channel->mDest = place;
    if (!mInputChannels.Add(channel)) delete channel;
  }
  for (int32_t i = 0; i < nOut; ++i)
  {
    double** place = PointerPlace(mOutputPointers, i);
    if (!place) break;
    auto* channel = new IOutputChannel();
    channel->mDest = place;
    if (!mOutputChannels.Add(channel)) delete channel;
  }
}

IFxBase::~IFxBase()
{
#if IFX_CAIRO_OVERLAY
  // The overlay's cairo objects go before the editor whose back buffer they draw into.
  delete mCairoOverlay;
  mCairoOverlay = nullptr;
#endif
  // Then the editor, with its controls.
  delete mEditor;
  mEditor = nullptr;
  mResizeManager = nullptr;  // an attached manager went with the editor's controls
  DeleteOwned(mParams);
  DeleteOwned(mPresets);
  DeleteOwned(mInputChannels);
  DeleteOwned(mOutputChannels);
  DeleteOwned(mChannelIO);
  DeleteOwned(mInputBusNames);
  DeleteOwned(mOutputBusNames);
  delete mLatencyDelay;
  mLatencyDelay = nullptr;
  mParamGroups.DeleteAll(false);
}

// --- Default virtual operations ----------------------------------------------------------------

void IFxBase::PrepareForProcessing() { IFxMutexGuard lock(mMutex); }

void IFxBase::HandleParamChange(int32_t, IParamChangeSource) { IFxMutexGuard lock(mMutex); }

void IFxBase::ProcessSampleBlock(double** inputs, double** outputs, int32_t nFrames)
{
  CopyInputsToOutputs(inputs, outputs, nFrames);
}

void IFxBase::ActivationChanged(bool) { IFxMutexGuard lock(mMutex); }

void IFxBase::HandleMidiMessage(const IMidiMessage& message) { SendMidiToHost(message); }

bool IFxBase::GetIndexedText(int32_t, char* text)
{
  if (text) text[0] = '\0';
  return false;
}

bool IFxBase::SerializePluginState(IStateChunk& chunk) { return SerializeParams(chunk); }

int32_t IFxBase::UnserializePluginState(const IStateChunk& chunk, int32_t startPos)
{
  return UnserializeParams(chunk, startPos);
}

// --- Editor hooks ------------------------------------------------------------------------------

void IFxBase::SetParameterFromGUI(int32_t paramIdx, double normalizedValue)
{
  {
    IFxMutexGuard lock(mMutex);
    IFxParameter* param = GetParam(paramIdx);
    // A NaN from a control is refused by the parameter and reported nowhere.
    if (!param || !param->SetFromNormalized(normalizedValue)) return;
    HandleParamChange(paramIdx, kChangeFromGUI);
  }
  // The host hears of the edit only once the lock is released: its performEdit (automation
  // recording, undo, a project save) may take as long as it likes without holding up a block.
  // It gets the editor's value, not the snapped one (controls keep it within [0, 1]).
  InformHostOfParamChange(paramIdx, std::min(std::max(normalizedValue, 0.0), 1.0));
}

void IFxBase::AttachGUI(IGraphics* editor)
{
  if (!editor) return;
  IFxMutexGuard lock(mMutex);
  editor->CreateBackBuffer();
#if IFX_RESIZE_MANAGER
  // The manager's two handles and then the manager itself become the editor's last three
  // controls; from now on the editor owns them. Once per editor: a manager made for another
  // editor, or already attached, is left as it is.
  if (mResizeManager && mResizeManager->GetGraphics() == editor &&
      !mResizeManager->HandlesAttached())
  {
    if (editor->AddControl(mResizeManager->AttachHandles()) < 0)
      mResizeManager = nullptr;  // the editor could not take it and deleted it
  }
#endif
  // Every parameter's normalised value reaches the controls bound to it (their first value is
  // also their default) before the editor becomes the plug-in's.
  for (int32_t i = 0; i < NParams(); ++i)
    editor->PushParamToControls(i, GetParam(i)->ToNormalized(), true);
  mEditor = editor;
#if IFX_CAIRO_OVERLAY
  if (mCairoOverlay) mCairoOverlay->Attach(editor);
#endif
}

void IFxBase::RefreshGUIFromParams()
{
  if (!mEditor) return;
  for (int32_t i = 0; i < NParams(); ++i)
    mEditor->PushParamToControls(i, GetParam(i)->Value(), false);
}

// --- Host and bus names ------------------------------------------------------------------------

void IFxBase::SetHost(const char* hostName, int32_t hostVersion)
{
  mHostId = HostIdFromName(hostName);
  mHostVersion = hostVersion;
}

bool IFxBase::LegalIO(int32_t nIn, int32_t nOut) const
{
  for (int32_t i = 0; i < mChannelIO.Count(); ++i)
  {
    const IChannelIOPair* pair = mChannelIO.Get(i);
    if ((nIn < 0 || pair->mIn == nIn) && (nOut < 0 || pair->mOut == nOut)) return true;
  }
  return false;
}

namespace {

void SetBusName(IPointerList<IGrowString>& names, int32_t index, const char* text)
{
  auto* name = new IGrowString(IGrowString::kDefaultGranularity);
  name->Set(text);
  names.DeleteAt(index, true);
  if (!names.InsertAt(index, name)) delete name;
}

const char* BusName(const IPointerList<IGrowString>& names, int32_t index)
{
  const IGrowString* name = names.Get(index);
  return name ? name->Get() : "";
}

}  // namespace

void IFxBase::SetInputBusName(int32_t index, const char* text)
{
  if (index == 0 || index == 1) SetBusName(mInputBusNames, index, text);
}

void IFxBase::SetOutputBusName(int32_t index, const char* text)
{
  if (index >= 0) SetBusName(mOutputBusNames, index, text);
}

const char* IFxBase::GetInputBusName(int32_t index) const { return BusName(mInputBusNames, index); }

const char* IFxBase::GetOutputBusName(int32_t index) const
{
  return BusName(mOutputBusNames, index);
}

#if IFX_MAC_EXTRAS

void IFxBase::GetVersionParts(int32_t version, int32_t* major, int32_t* minor, int32_t* patch)
{
  if (major) *major = version >> 16;
  if (minor) *minor = (version >> 8) & 0xff;
  if (patch) *patch = version & 0xff;
}

int32_t IFxBase::GetDecimalVersion(int32_t version)
{
  int32_t major, minor, patch;
  GetVersionParts(version, &major, &minor, &patch);
  return major * 10000 + minor * 100 + patch;
}

namespace {

void FormatVersion(int32_t version, char* out)
{
  int32_t major, minor, patch;
  IFxBase::GetVersionParts(version, &major, &minor, &patch);
  std::snprintf(out, IFxBase::kVersionTextSize, "v%d.%d.%d", major, minor, patch);
}

}  // namespace

void IFxBase::GetVersionText(char* out) const
{
  if (out) FormatVersion(mVersion, out);
}

void IFxBase::GetHostVersionText(char* out) const
{
  if (out) FormatVersion(mHostVersion, out);
}

const char* IFxBase::GetPluginApiName() const
{
  switch (mPlugApi)
  {
    case kApiVST2: return "VST2";
    case kApiVST3: return "VST3";
    case kApiAU: return "AU";
    case kApiRTAS: return "RTAS";
    case kApiAAX: return "AAX";
    case kApiStandalone: return "Standalone";
  }
  return "";
}

#endif
