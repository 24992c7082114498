#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "IFx/Core/IChannelIOPair.h"
#include "IFx/Core/IFxApiKind.h"
#include "IFx/Core/IFxConfig.h"
#include "IFx/Core/IFxMutex.h"
#include "IFx/Core/IFxParameter.h"
#include "IFx/Core/IGrowBuffer.h"
#include "IFx/Core/IGrowString.h"
#include "IFx/Core/IHostKind.h"
#include "IFx/Core/IHostTimeInfo.h"
#include "IFx/Core/IInputChannel.h"
#include "IFx/Core/ILatencyDelay.h"
#include "IFx/Core/IMidiMessage.h"
#include "IFx/Core/IOutputChannel.h"
#include "IFx/Core/IParamChangeSource.h"
#include "IFx/Core/IPointerList.h"
#include "IFx/Core/IPresetSlot.h"
#include "IFx/Core/IStateChunk.h"

// The editor toolkit and the cairo overlay live elsewhere; the base only keeps and checks their
// pointers, so its editor hooks work without an editor.
class IGraphics;
class ICairoOverlay;
class IResizeManager;
struct IRECT;

// Size of the effect, product and manufacturer name fields: 127 characters and a terminator.
constexpr int32_t kPlugNameSize = 128;

// The plug-in base class. A format binding (VST3, AAX) derives from it and the plug-in class
// derives from the binding. The base owns what the plug-in shares with the bindings and the
// editor: parameters, presets and saved state, channel records and their buffers, bus names, the
// editor object and the plug-in lock.
//
// Its virtual operations are the contract between the layers: the plug-in overrides the first
// four, the bindings fill the host-facing (pure) ones, the editor calls the parameter-edit ones.
// The order of the virtual operations is fixed per build (see IFX_BASE_MAC_SLOTS).
class IFxBase
{
public:
  // [set-up, not processing] channelIO is a text of "in-out" pairs separated by
  // spaces, such as "1-1 2-2"; one input and one output channel record is created for every
  // channel of the widest pair. No channel is connected: the bindings do that.
  IFxBase(int32_t nParams, const char* channelIO, int32_t nPresets, const char* effectName,
          const char* productName, const char* mfrName, int32_t version, int32_t uniqueId,
          int32_t mfrId, int32_t latency, bool doesMidi, bool stateChunks, bool isInstrument,
          IFxApiKind plugApi);

  IFxBase(const IFxBase&) = delete;
  IFxBase& operator=(const IFxBase&) = delete;

  // --- Virtual operations, in slot order -----------------------------------------------------

  // Slot 0. Frees the cairo overlay, the editor, parameters, presets, channel records, bus names,
  // delay line.
  virtual ~IFxBase();

  // Slot 1. [set-up, not processing] Default: takes and releases the lock.
  virtual void PrepareForProcessing();
  // Slot 2. [any thread, under the plug-in lock] Default: takes and releases the lock.
  virtual void HandleParamChange(int32_t paramIdx, IParamChangeSource source);
  // Slot 3. [audio thread, under the plug-in lock] Default: copies each connected output's
  // input to it (zeros where there is no input), up to the first disconnected output.
  virtual void ProcessSampleBlock(double** inputs, double** outputs, int32_t nFrames);
  // Slots 4, 5. [UI thread] The host opened / closed the editor window.
  virtual void GUIOpened() {}
  virtual void GUIClosed() {}
#if !IFX_BASE_MAC_SLOTS
  // Slot 6. No caller.
  virtual void SpareHookA() {}
#endif
  // Slot 7. [UI thread] Called on the editor's idle ticks.
  virtual void GUIIdle() {}
  // Slot 8. [UI thread] Default: takes and releases the lock.
  virtual void ActivationChanged(bool active);
  // Slot 9. [audio thread] Default: passes the message on to SendMidiToHost.
  virtual void HandleMidiMessage(const IMidiMessage& message);
  // Slot 10. No caller.
  virtual void SpareHookB() {}
  // Slot 11. No caller. Default: empty text (when text is not null), false.
  virtual bool GetIndexedText(int32_t index, char* text);
  // Slot 12. [any thread] Takes the plug-in lock. Appends the saved state. Default:
  // SerializeParams.
  virtual bool SerializePluginState(IStateChunk& chunk);
  // Slot 13. [any thread] Takes the plug-in lock. Restores the saved state at startPos; the
  // position behind it or -1. Default: UnserializeParams.
  virtual int32_t UnserializePluginState(const IStateChunk& chunk, int32_t startPos);
  // Slot 14. [any thread] True when every parameter equals the value stored in the `length`
  // bytes of `data` at startPos (as 32-bit floats, within 1e-5); false for a short chunk.
  virtual bool CompareParamsWithChunk(const uint8_t* data, int32_t length, int32_t startPos);
  // Slot 15. [UI thread] The host resized the editor's view.
  virtual void GUIResized(const IRECT& /*newRect*/) {}
#if !IFX_BASE_MAC_SLOTS
  // Slot 16. [UI thread] Called by the resize manager after every relayout with the current
  // layout and the editor's size in layout units. Default: nothing.
  virtual void SpareHookC(int32_t /*layoutIndex*/, double /*width*/, double /*height*/) {}
#endif
  // Slot 17. No caller.
  virtual bool SpareQueryA() { return false; }
  // Slot 18. [UI thread] The binding has identified the host (SetHost).
  virtual void HostIdentified() {}
  // Slot 19. [UI thread] Open the host's context menu for a parameter at (x, y).
  virtual void ShowHostParamMenu(int32_t /*paramIdx*/, int32_t /*x*/, int32_t /*y*/) {}
  // Slot 20. [UI thread] An editor control changed a parameter: under the plug-in lock, sets it
  // and calls HandleParamChange(kChangeFromGUI); then, with the lock released, informs the host
  // with the editor's normalised value (the host's handler never runs under the lock).
  virtual void SetParameterFromGUI(int32_t paramIdx, double normalizedValue);
  // Slots 21-23. [UI thread] Begin, report and end a host edit of a parameter.
  virtual void BeginInformHostOfParamChange(int32_t paramIdx) = 0;
  virtual void InformHostOfParamChange(int32_t paramIdx, double normalizedValue) = 0;
  virtual void EndInformHostOfParamChange(int32_t paramIdx) = 0;
  // Slot 24.
  virtual void InformHostOfPresetChange() = 0;
  // Slot 25. [audio thread] Default: false.
  virtual bool IsOfflineRender() { return false; }
  // Slots 26-29. [audio thread] Without the lock. The host transport of the current block.
  virtual int32_t GetHostSamplePos() = 0;
  virtual double GetHostTempo() = 0;
  virtual void GetHostTimeSignature(int32_t& numerator, int32_t& denominator) = 0;
  virtual void GetHostTimeInfo(IHostTimeInfo& info) = 0;
  // Slot 30. -1 until the host is identified.
  virtual IHostKind GetHostId() { return mHostId; }
  // Slot 31.
  virtual IFxApiKind GetPluginApi() { return mPlugApi; }
  // Slot 32. [UI thread] Ask the host to resize the editor's view.
  virtual void RequestGUIResize(int32_t width, int32_t height) = 0;
  // Slot 33. No caller.
  virtual void SpareHookD() {}
  // Slot 34. [set-up, not processing] Takes the plug-in lock. Makes `editor` the plug-in's editor
  // (owned from now on) and attaches the cairo overlay to its back buffer (Windows builds).
  // Nothing for null.
  virtual void AttachGUI(IGraphics* editor);
  // Slot 35. [set-up, not processing] Sets the latency and resets the delay line to it.
  virtual void ChangeLatency(int32_t samples);
  // Slot 36. [audio thread]
  virtual bool SendMidiToHost(const IMidiMessage& message) = 0;
  // Slot 37. No caller.
  virtual bool SpareQueryB() { return false; }
#if IFX_BASE_MAC_SLOTS
  virtual bool SerializeParams(IStateChunk& chunk);
  virtual int32_t UnserializeParams(const IStateChunk& chunk, int32_t startPos);
#endif
  // Slot 38. [any thread] No lock of its own. Pushes every parameter's value to the editor's
  // controls. Nothing without an editor.
  virtual void RefreshGUIFromParams();
  // Slot 39. No caller in the base.
  virtual void NoteStateChange() {}
  // Slot 40. Called by SelectPreset after a preset became the current one.
  virtual void CurrentPresetChanged() {}
  // Slot 41. [any thread, under the plug-in lock] Resizes and zeroes every scratch buffer
  // when the block size changes.
  virtual void ChangeBlockSize(int32_t frames);

  // [set-up, not processing] How long the plug-in's output can go on after its input falls
  // silent, at any setting; kept in samples at the current sample rate (GetTailSize).
  void SetTailSeconds(double seconds);
  // [set-up, not processing] The tail in samples at mSampleRate again, after the rate changed.
  void UpdateTailSize();

  // --- State and presets ---------------------------------------------------------------------

#if !IFX_BASE_MAC_SLOTS
  // [any thread] Takes the plug-in lock. Appends the parameter block of this build's layout to
  // `chunk`, with the parameters' stored values (IFxParameter::StoredValue); false when not
  // every value could be written.
  bool SerializeParams(IStateChunk& chunk);
  // [any thread] Takes the plug-in lock. Reads a parameter block at startPos into the parameters
  // and reports every parameter with kChangeFromState. Returns the position behind the values read,
  // or -1 for a block that does not fit this build's layout (then nothing is changed).
  int32_t UnserializeParams(const IStateChunk& chunk, int32_t startPos);
#endif
  // [any thread, no lock needed: it reads the parameters' ranges and, for a shorter Windows
  // state, their values, one atomic read each] Reads a saved VST3 state at the start of `state` (a
  // parameter block of either build's layout, the int32 bypass flag, then anything) and appends
  // it to `own` in this build's layout: the parameter block, then the flag. Returns the number
  // of bytes of `state` the block and the flag take, or -1 for a state that is refused whole
  // (`own` is then not to be used). The layout whose reading holds values and a flag as the
  // plug-in saves them is taken; the whole rule is at the definition.
  int32_t FrameStateInOwnLayout(const IStateChunk& state, IStateChunk& own) const;
  // [set-up, not processing] `count` times: the first uninitialised slot receives the name ("Empty"
  // for null) and the current state.
  void FillPresetsFromState(const char* name, int32_t count);
  // [any thread, under the plug-in lock] Restores an initialised slot, or captures the
  // current values into an uninitialised one ("user preset N"). False for an index outside the
  // slots or a failed restore.
  bool SelectPreset(int32_t index);
  // The slot's name; "" for an index outside [0, NPresets()).
  const char* PresetNameAt(int32_t index) const;

  // --- Channels and buffers ------------------------------------------------------------------
  // [audio thread, under the plug-in lock] Selections are channel records first .. first +
  // count - 1, cut at the record count. Frame counts for the 32-bit operations are limited to
  // the block size, which the scratch buffers hold.

  void SetInputChannelsConnected(int32_t first, int32_t count, bool connected);
  void SetOutputChannelsConnected(int32_t first, int32_t count, bool connected);
  // Connected inputs take the host buffers in order (disconnected ones take none).
  void AttachInputDoubles(int32_t first, int32_t count, double** buffers);
  // Connected inputs convert the next host buffer into their scratch buffer and read from it.
  void AttachInputFloats(int32_t first, int32_t count, float** buffers, int32_t nFrames);
  void AttachOutputDoubles(int32_t first, int32_t count, double** buffers);
  // Connected outputs write into their scratch buffer; ProcessFloats and PassThroughFloats
  // convert it into the next host buffer.
  void AttachOutputFloats(int32_t first, int32_t count, float** buffers);
  void ProcessDoubles(int32_t nFrames);
  void ProcessFloats(int32_t nFrames);
  // The bypass road: a plain copy, or through the latency delay line when there is latency.
  void PassThroughDoubles(int32_t nFrames);
  void PassThroughFloats(int32_t nFrames);
  void ZeroScratchBuffers();

  // --- Host, editor and bus names ------------------------------------------------------------

  // [UI thread] Identifies the host from the name it reports.
  void SetHost(const char* hostName, int32_t hostVersion);
  // True when a channel-I/O pair matches both counts; a negative count matches any.
  bool LegalIO(int32_t nIn, int32_t nOut) const;
  // Index 0 (main) or 1 (auxiliary) only.
  void SetInputBusName(int32_t index, const char* text);
  void SetOutputBusName(int32_t index, const char* text);
  // The bus name at the index; "" when there is none.
  const char* GetInputBusName(int32_t index) const;
  const char* GetOutputBusName(int32_t index) const;

  // --- Plain accessors -----------------------------------------------------------------------

  IFxParameter* GetParam(int32_t index) const { return mParams.Get(index); }
  int32_t NParams() const { return mParams.Count(); }
  int32_t NPresets() const { return mPresets.Count(); }
  IPresetSlot* GetPreset(int32_t index) const { return mPresets.Get(index); }
  int32_t GetCurrentPresetIdx() const { return mCurrentPreset; }
  int32_t NChannelIO() const { return mChannelIO.Count(); }
  const IChannelIOPair* GetChannelIO(int32_t index) const { return mChannelIO.Get(index); }
  int32_t NInChannels() const { return mInputChannels.Count(); }
  int32_t NOutChannels() const { return mOutputChannels.Count(); }
  const IInputChannel* GetInputChannel(int32_t index) const { return mInputChannels.Get(index); }
  const IOutputChannel* GetOutputChannel(int32_t index) const { return mOutputChannels.Get(index); }
  double GetSampleRate() const { return mSampleRate; }
  int32_t GetBlockSize() const { return mBlockSize; }
  int32_t GetLatency() const { return mLatency; }
  // How many samples the plug-in's output can go on after its input falls silent (0 until the
  // plug-in sets a tail).
  int32_t GetTailSize() const { return mTailSize; }
  int32_t GetUniqueId() const { return mUniqueId; }
  int32_t GetMfrId() const { return mMfrId; }
  int32_t GetVersion() const { return mVersion; }
  int32_t GetHostVersion() const { return mHostVersion; }
  const char* GetEffectName() const { return mEffectName; }
  const char* GetProductName() const { return mProductName; }
  const char* GetMfrName() const { return mMfrName; }
  bool DoesStateChunks() const { return mStateChunks; }
  bool IsInstrument() const { return mIsInstrument; }
  bool DoesMidi() const { return mDoesMidi; }
  // [any thread]
  bool IsBypassed() const { return mBypassed.load(std::memory_order_relaxed); }
  IGraphics* GetGUI() const { return mEditor; }
  // The cairo overlay over the editor's back buffer (Windows builds); null when none.
  ICairoOverlay* GetCairoOverlay() const { return mCairoOverlay; }
#if IFX_RESIZE_MANAGER
  // The editor's resize manager, null when the plug-in installs none.
  IResizeManager* GetResizeManager() const { return mResizeManager; }
#endif
  IFxMutex& GetMutex() { return mMutex; }

#if IFX_MAC_EXTRAS
  // Version helpers; nothing in this plug-in calls them.
  static void GetVersionParts(int32_t version, int32_t* major, int32_t* minor, int32_t* patch);
  // major x 10000 + minor x 100 + patch (10201 for 1.2.1).
  static int32_t GetDecimalVersion(int32_t version);
  // "v1.2.1"; `out` holds at least kVersionTextSize bytes.
  static constexpr int32_t kVersionTextSize = 64;
  void GetVersionText(char* out) const;
  void GetHostVersionText(char* out) const;
  // "VST2", "VST3", "AU", "RTAS", "AAX", "Standalone"; "" for another code.
  const char* GetPluginApiName() const;

  // --- Preset makers and preset lists (IFxBasePresets.cpp) ------------------------------------
  // Nothing in this plug-in calls the makers. The chunk program and bank files carry the list
  // block; a plug-in without state chunks (this one) writes parameter programs and banks, which
  // do not. Every state written here has the macOS layout: one float64 per parameter, no count.

  // The makers fill the first uninitialised slot (nothing when there is none): it becomes
  // initialised and takes the name (cut to the slot) and the state. They touch no parameter,
  // call no HandleParamChange and leave the current preset as it is.
  //
  // [set-up, not processing] One value per parameter in index order: an int for switches,
  // integers and choices, a double for every other parameter; stored as given (not limited to
  // the range).
  void MakePresetFromValues(const char* name, ...);
  // [set-up, not processing] `nPairs` pairs of parameter index (int) and value (typed as
  // above; a double for an index that names no parameter); pairs outside the parameters are
  // ignored, parameters without a pair take their current value.
  void MakePresetFromNamedParams(const char* name, int32_t nPairs, ...);
  // [set-up, not processing] The chunk's bytes as they are.
  void MakePresetFromStateChunk(const char* name, const IStateChunk& chunk);
  // [set-up, not processing] `size` bytes decoded from the base64 text (IBase64.h): a longer
  // text is cut, a shorter one leaves zeros. Nothing for a negative size.
  void MakePresetFromBlob(const char* name, const char* base64, int32_t size);
  // [any thread] The name SelectPreset gives an uninitialised slot: "user preset N".
  void MakeDefaultUserPresetName(IGrowString& out) const;
  // [set-up, not processing] Takes the plug-in lock. Removes every uninitialised slot, keeping
  // the order of the others; the current preset index follows its slot (moved down by the
  // slots removed before it, then limited to the slots left).
  void PruneUninitializedPresets();
  // [any thread, under the plug-in lock] SelectPreset of the first slot named exactly `name`;
  // false for a null or empty name or no match.
  bool RestorePreset(const char* name);
  // [any thread, under the plug-in lock] The current slot's state becomes the current values;
  // renamed when `name` is not null or empty. Nothing when the current index names no slot.
  void ModifyCurrentPreset(const char* name = nullptr);
  // [any thread] Takes the plug-in lock. Appends the preset list block: per slot, int32 name
  // length, the name's bytes, a byte 1 or 0 for initialised, and an initialised slot's state.
  // False when the chunk could not take all of it.
  bool SerializePresets(IStateChunk& chunk);
  // [any thread] Takes the plug-in lock. Reads a preset list block at startPos into the slots in
  // order, then restores the current preset when the block leaves it initialised; an empty
  // current slot stays empty and the parameters keep the values they had before the block
  // (its slots' states went through them). A slot takes its name, flag and state only
  // once its whole record was read; a state is as long as one this plug-in writes (the block
  // carries no length) and is read back through UnserializePluginState, so it is limited to the
  // parameters' ranges. Returns the position behind the last complete record, or -1 when the
  // block ended (or was damaged) inside a slot's record; the slots behind the last complete
  // record stay as they were.
  int32_t UnserializePresets(const IStateChunk& chunk, int32_t startPos);

  // --- Program and bank files (IFxBaseProgramFiles.cpp) ---------------------------------------
  // The big-endian "CcnK" program ("FxCk"/"FPCh") and bank ("FxBk"/"FBCh") files of VST 2
  // hosts; nothing in this plug-in calls these. Files are outside input: every field is checked
  // before use and every read is bounded; nothing is allocated from a count in the file.

  // [any thread] The chunk header of chunk programs and banks: "tffp", then version 0x00010000
  // (little-endian).
  static void StartChunkWithVersion(IStateChunk& chunk);
  // [any thread] When the 4 bytes at *pos are "tffp": returns the int32 behind them and moves
  // *pos past the header (to -1 when the version is missing). Otherwise 0, *pos unchanged.
  static int32_t ReadChunkVersion(const IStateChunk& chunk, int32_t* pos);
  // [UI thread] Write the current preset (program) or every preset (bank) to `path`. False for
  // an empty path, a file that cannot be opened, or a write or close that failed; a file that
  // could not be written completely is removed.
  bool SaveProgramFile(const IGrowString& path);
  bool SaveBankFile(const IGrowString& path);
  // [UI thread] Takes the plug-in lock while the file's values are applied (the file is read
  // before). False, with nothing changed, for a file that cannot be read or whose header or
  // values do not fit this plug-in; normalised values from the file are limited to [0, 1]
  // (NaN taken as 0). A parameter bank applies at most one program per preset slot; one that
  // fails at a later program keeps the programs before it.
  bool LoadProgramFile(const IGrowString& path);
  bool LoadBankFile(const IGrowString& path);

  // --- Dumps, labels and MIDI lists (IFxBaseDumps.cpp) ----------------------------------------

  // [UI thread] Takes the plug-in lock to read every parameter's normalised value, then
  // InformHostOfParamChange for each in index order, outside the lock.
  void ResendParamsToHost();
  // [UI thread] The current values as a MakePresetFromNamedParams call, the current preset's
  // state as a MakePresetFromBlob call, or every slot's, written to the file at `path` (text
  // mode). `paramNames` holds one text per parameter (the index names to print). False when
  // the file could not be opened or written (a partial file is removed) or an argument is
  // missing.
  bool WritePresetSource(const char* path, const char* const* paramNames);
  bool WritePresetBlobSource(const char* path);
  bool WriteBankBlobSource(const char* path);
  // [set-up, not processing] The label of channel record `index` ("" for null); other indices
  // change nothing.
  void SetInputChannelLabel(int32_t index, const char* text);
  void SetOutputChannelLabel(int32_t index, const char* text);
  // [audio thread] SendMidiToHost for each 8-byte IMidiMessage record of `messages` in order
  // (a trailing partial record is ignored); true when every one was sent (true for none).
  bool SendMidiMessageList(const IGrowBuffer& messages);
#endif

protected:
  // The resize manager's size entries that the parameter block stores (Windows builds): their
  // count (0 without a manager) and each entry.
  int32_t NSizeEntries() const;
  IFxParameter* GetSizeEntry(int32_t index) const;

  // Copies each connected output's input (the base's ProcessSampleBlock body); the bypass road
  // calls it directly.
  void CopyInputsToOutputs(double** inputs, double** outputs, int32_t nFrames);
  // Outputs converted back to the hosts' 32-bit buffers after a 32-bit block.
  void CopyOutputsToFloats(int32_t nFrames);
  // The delay line's road of PassThroughDoubles.
  void DelayInputsToOutputs(int32_t nFrames);
  // nFrames limited to [0, mBlockSize]: what the scratch buffers hold.
  int32_t ScratchFrames(int32_t nFrames) const;
  // The name of the next user preset, "user preset N" with N one more than the number of slots
  // whose name contains "user preset", into `out` (`size` bytes).
  void FormatUserPresetName(char* out, size_t size) const;

  IPointerList<IChannelIOPair> mChannelIO;
  IFxMutex mMutex;
  char mEffectName[kPlugNameSize] = {};
  char mProductName[kPlugNameSize] = {};
  char mMfrName[kPlugNameSize] = {};
  int32_t mUniqueId = 0;
  int32_t mMfrId = 0;
  int32_t mVersion = 0;
  IFxApiKind mPlugApi = kApiVST3;
  IHostKind mHostId = kHostUninit;
  int32_t mHostVersion = 0;
  bool mStateChunks = false;
  bool mIsInstrument = false;
  bool mDoesMidi = false;
  // The VST3 binding's bypass: written by the audio thread (host automation) and by state
  // restores, read by the controller without the plug-in lock.
  std::atomic<bool> mBypassed{false};
  int32_t mCurrentPreset = 0;
  double mSampleRate = 44100.0;
  int32_t mBlockSize = 0;
  int32_t mLatency = 0;
  int32_t mTailSize = 0;
  double mTailSeconds = 0.0;  // what SetTailSeconds was given
  ILatencyDelay* mLatencyDelay = nullptr;
  IPointerList<const char> mParamGroups;  // distinct group texts; not owned
  ICairoOverlay* mCairoOverlay = nullptr;
  IGraphics* mEditor = nullptr;
  // Never owned by the base: the plug-in owns it until AttachGUI adds it to the editor, which
  // deletes it with its controls. A plug-in that wants one sets it before AttachGUI.
  IResizeManager* mResizeManager = nullptr;
  IPointerList<IFxParameter> mParams;
  IPointerList<IPresetSlot> mPresets;
  // double* per input and per output channel: what ProcessSampleBlock receives. Sized once at
  // construction, so they grow by a pointer at a time (a coarse step would hold kilobytes per
  // instance for two or three pointers).
  IGrowBuffer mInputPointers{static_cast<int32_t>(sizeof(double*))};
  IGrowBuffer mOutputPointers{static_cast<int32_t>(sizeof(double*))};
  IPointerList<IInputChannel> mInputChannels;
  IPointerList<IOutputChannel> mOutputChannels;
  IPointerList<IGrowString> mInputBusNames;
  IPointerList<IGrowString> mOutputBusNames;
};
