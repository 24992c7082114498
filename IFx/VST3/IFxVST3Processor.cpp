// IFxVST3: audio buses, bus arrangements, processing set-up, activation and the process call.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "IFx/VST3/IFxVST3.h"
#include "IFx/Graphics/IGraphics.h"
#include "IFx/VST3/IFxVST3Text.h"
#include "engine/Dsp/ScopedFlushDenormals.h"
#include "platform/HostBoundary.h"
#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"
#include "pluginterfaces/vst/vstspeaker.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

constexpr int32_t kMaxMainChannels = 6;  // widest bus arrangement the binding names
constexpr int32_t kMaxSidechainChannels = 2;
constexpr int32_t kBusNameUnits = 128;
#if IFX_TARGET_MACOS
constexpr int32_t kMidiControllers = 128;

// MIDI status bytes and the largest data byte.
constexpr uint8_t kMidiNoteOff = 0x80;
constexpr uint8_t kMidiNoteOn = 0x90;
constexpr uint8_t kMidiControlChange = 0xB0;
constexpr double kMidiDataMax = 127.0;

// A normalised 0..1 value as a MIDI data byte.
uint8_t MidiData(double normalized)
{
  return static_cast<uint8_t>(std::lround(std::min(std::max(normalized, 0.0), 1.0) * kMidiDataMax));
}

uint8_t MidiChannel(int32_t channel) { return static_cast<uint8_t>(channel & 0x0F); }
#endif

// The host bus's channel table of the sample type (the buffers are a union of both).
template <typename Sample>
Sample** ChannelTable(const AudioBusBuffers& bus);

template <>
float** ChannelTable<float>(const AudioBusBuffers& bus)
{
  return bus.channelBuffers32;
}

template <>
double** ChannelTable<double>(const AudioBusBuffers& bus)
{
  return bus.channelBuffers64;
}

// Channel `k` of a host bus, `offset` frames in; null when the bus, its table or the channel
// pointer is missing or k is beyond the channels the host passed.
template <typename Sample>
Sample* HostChannel(const AudioBusBuffers* bus, int32_t k, int32_t offset)
{
  if (!bus || k >= bus->numChannels) return nullptr;
  Sample** table = ChannelTable<Sample>(*bus);
  if (!table || !table[k]) return nullptr;
  return table[k] + offset;
}

// The host's bus at `index` of an array of `count`, or null.
const AudioBusBuffers* HostBus(const AudioBusBuffers* buses, int32 count, int32_t index)
{
  if (!buses || index < 0 || index >= count) return nullptr;
  return &buses[index];
}

}  // namespace

// --- Buses ---------------------------------------------------------------------------------

void IFxVST3::AddBuses()
{
  // Fresh buses have every channel: so have the records again (an arrangement made before a
  // terminate does not outlive its buses).
  SetInputChannelsConnected(0, NInChannels(), true);
  SetOutputChannelsConnected(0, NOutChannels(), true);

  char16 name[kBusNameUnits];
  const int32_t mainIn = NInChannels() - mSidechainChannels;
  if (mainIn >= 1 && mainIn <= kMaxMainChannels)
  {
    IFxVST3Widen(GetInputBusName(0), name, kBusNameUnits);
    addAudioInput(name, SpeakerArrangementForChannels(mainIn));
  }

  if (IsInstrument())
  {
    for (int32_t pair = 0; pair < NOutChannels() / 2; ++pair)
    {
      IFxVST3Widen(GetOutputBusName(pair), name, kBusNameUnits);
      addAudioOutput(name, SpeakerArr::kStereo);
    }
  }
  else
  {
    IFxVST3Widen(GetOutputBusName(0), name, kBusNameUnits);
    addAudioOutput(name, SpeakerArrangementForChannels(NOutChannels()));
  }

  if (mSidechainChannels != 0)
  {
    mSidechainChannels = std::min(mSidechainChannels, kMaxSidechainChannels);
    IFxVST3Widen(GetInputBusName(1), name, kBusNameUnits);
    addAudioInput(name, SpeakerArrangementForChannels(mSidechainChannels), kAux, 0);
  }

  if (DoesMidi()) addEventInput(STR16("MIDI Input"), 1);
}

tresult PLUGIN_API IFxVST3::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                               SpeakerArrangement* outputs, int32 numOuts)
{
  return CallAtHostBoundary(kInternalError,
                            [&] { return ArrangeBuses(inputs, numIns, outputs, numOuts); });
}

tresult IFxVST3::ArrangeBuses(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                              int32 numOuts)
{
  if (numIns < 0 || numOuts < 0) return kInvalidArgument;
  if ((numIns > 0 && !inputs) || (numOuts > 0 && !outputs)) return kInvalidArgument;
  // Before initialize has added the buses there is nothing to rearrange.
  if (audioInputs.empty() && audioOutputs.empty()) return kResultFalse;

  // Everything is decided before anything changes: a refused request leaves the buses and the
  // channel connections as they were (hosts keep streaming through the old layout).
  const int32_t nIn = numIns > 0 ? SpeakerArr::getChannelCount(inputs[0]) : 0;
  const int32_t nOut = numOuts > 0 ? SpeakerArr::getChannelCount(outputs[0]) : 0;
  if (!LegalIO(nIn, nOut)) return kResultFalse;
  if (mSidechainChannels ? numIns != 2 : numIns != 1) return kResultFalse;

  // Replacement buses are made first, so a failed allocation refuses without a change.
  auto replacement = [](BusList& list, int32_t index, int32_t channels, const char16* name,
                        BusType type, int32 flags) -> IPtr<Bus> {
    if (index >= static_cast<int32_t>(list.size())) return nullptr;
    auto* bus = FCast<AudioBus>(list[static_cast<size_t>(index)].get());
    if (!bus || SpeakerArr::getChannelCount(bus->getArrangement()) == channels) return nullptr;
    auto* fresh =
        new (std::nothrow) AudioBus(name, type, flags, SpeakerArrangementForChannels(channels));
    if (fresh) fresh->setActive(bus->isActive());  // the host's activation still holds
    return IPtr<Bus>(fresh, false);
  };
  const bool sidechain = mSidechainChannels != 0;
  const int32_t nSide = sidechain ? SpeakerArr::getChannelCount(inputs[1]) : 0;
  IPtr<Bus> newIn =
      replacement(audioInputs, 0, nIn, STR16("Input"), kMain, BusInfo::kDefaultActive);
  IPtr<Bus> newOut =
      replacement(audioOutputs, 0, nOut, STR16("Output"), kMain, BusInfo::kDefaultActive);
  IPtr<Bus> newSide =
      sidechain ? replacement(audioInputs, 1, nSide, STR16("Sidechain Input"), kAux, 0) : nullptr;
  auto needed = [](BusList& list, int32_t index, int32_t channels) {
    if (index >= static_cast<int32_t>(list.size())) return false;
    auto* bus = FCast<AudioBus>(list[static_cast<size_t>(index)].get());
    return bus && SpeakerArr::getChannelCount(bus->getArrangement()) != channels;
  };
  if ((needed(audioInputs, 0, nIn) && !newIn) || (needed(audioOutputs, 0, nOut) && !newOut) ||
      (sidechain && needed(audioInputs, 1, nSide) && !newSide))
    return kResultFalse;

  SetInputChannelsConnected(0, NInChannels(), false);
  SetOutputChannelsConnected(0, NOutChannels(), false);
  if (newIn) audioInputs[0] = newIn;
  SetInputChannelsConnected(0, nIn, true);
  if (newOut) audioOutputs[0] = newOut;
  SetOutputChannelsConnected(0, nOut, true);
  if (newSide) audioInputs[1] = newSide;
  return kResultOk;
}

// --- Set-up and activation -----------------------------------------------------------------

tresult PLUGIN_API IFxVST3::getControllerClassId(TUID /*classId*/) { return kNotImplemented; }

tresult PLUGIN_API IFxVST3::setIoMode(IoMode /*mode*/) { return kNotImplemented; }

tresult PLUGIN_API IFxVST3::getRoutingInfo(RoutingInfo& /*inInfo*/, RoutingInfo& /*outInfo*/)
{
  return kNotImplemented;
}

tresult PLUGIN_API IFxVST3::setActive(TBool state)
{
  return CallAtHostBoundary(kInternalError, [&] {
    if (state) ClearRunState();
    ActivationChanged(state != 0);
    return kResultOk;
  });
}

tresult PLUGIN_API IFxVST3::canProcessSampleSize(int32 symbolicSampleSize)
{
  return symbolicSampleSize == kSample32 || symbolicSampleSize == kSample64 ? kResultOk
                                                                            : kResultFalse;
}

tresult PLUGIN_API IFxVST3::setProcessing(TBool /*state*/) { return kNotImplemented; }

void IFxVST3::SizeStandInBuffers(int32_t frames)
{
  const int32_t bytes = std::max(frames, 0) * static_cast<int32_t>(sizeof(double));
  for (IGrowBuffer* buffer : {&mSilence, &mDiscard})
  {
    buffer->Resize(bytes, true);
    if (buffer->Get()) std::memset(buffer->Get(), 0, static_cast<size_t>(buffer->Size()));
  }
  mSilenceWritable = false;
}

tresult PLUGIN_API IFxVST3::setupProcessing(ProcessSetup& setup)
{
  return CallAtHostBoundary(kInternalError, [&] { return SetUpProcessing(setup); });
}

tresult IFxVST3::SetUpProcessing(const ProcessSetup& setup)
{
  if (setup.symbolicSampleSize != kSample32 && setup.symbolicSampleSize != kSample64)
    return kResultFalse;
  // A set-up the plug-in cannot run at is refused before anything changes.
  if (!std::isfinite(setup.sampleRate) || setup.sampleRate <= 0.0 || setup.maxSamplesPerBlock <= 0)
    return kInvalidArgument;

  mSampleRate = setup.sampleRate;
  UpdateTailSize();
  // The bypass stays as the host set it: hosts do not send it again after a new set-up, and
  // would go on showing it while the plug-in processed.
  // The plug-in's own buffers hold at most kMaxBlockFrames frames, whatever the host announces
  // (up to 2^31 - 1); longer blocks are processed in pieces, as blocks larger than announced are.
  ChangeBlockSize(std::min<int32_t>(setup.maxSamplesPerBlock, kMaxBlockFrames));
  SizeStandInBuffers(GetBlockSize());
  PrepareForProcessing();
  processSetup = setup;
  return kResultOk;
}

// --- Process -------------------------------------------------------------------------------

void IFxVST3::CopyProcessContext(const ProcessContext& context)
{
  // A field whose validity bit is clear keeps its previous value (or the default), as do
  // values no transport can have (non-finite positions, a tempo or signature of 0 or less).
  ProcessContext& kept = mProcessContext;
  const uint32 flags = context.state;
  auto valid = [flags](uint32 bit) { return (flags & bit) != 0; };
  auto finite = [](double v) { return std::isfinite(v); };

  constexpr uint32 kTransportBits =
      ProcessContext::kPlaying | ProcessContext::kCycleActive | ProcessContext::kRecording;
  constexpr uint32 kValidityBits =
      ProcessContext::kSystemTimeValid | ProcessContext::kContTimeValid |
      ProcessContext::kProjectTimeMusicValid | ProcessContext::kBarPositionValid |
      ProcessContext::kCycleValid | ProcessContext::kTempoValid | ProcessContext::kTimeSigValid |
      ProcessContext::kChordValid | ProcessContext::kSmpteValid | ProcessContext::kClockValid;
  kept.state = (flags & kTransportBits) | ((kept.state | flags) & kValidityBits);

  if (finite(context.sampleRate)) kept.sampleRate = context.sampleRate;
  kept.projectTimeSamples = context.projectTimeSamples;
  if (valid(ProcessContext::kSystemTimeValid)) kept.systemTime = context.systemTime;
  if (valid(ProcessContext::kContTimeValid))
    kept.continousTimeSamples = context.continousTimeSamples;
  if (valid(ProcessContext::kProjectTimeMusicValid) && finite(context.projectTimeMusic))
    kept.projectTimeMusic = context.projectTimeMusic;
  if (valid(ProcessContext::kBarPositionValid) && finite(context.barPositionMusic))
    kept.barPositionMusic = context.barPositionMusic;
  if (valid(ProcessContext::kCycleValid) && finite(context.cycleStartMusic) &&
      finite(context.cycleEndMusic))
  {
    kept.cycleStartMusic = context.cycleStartMusic;
    kept.cycleEndMusic = context.cycleEndMusic;
  }
  if (valid(ProcessContext::kTempoValid) && finite(context.tempo) && context.tempo > 0.0)
    kept.tempo = context.tempo;
  if (valid(ProcessContext::kTimeSigValid) && context.timeSigNumerator > 0 &&
      context.timeSigDenominator > 0)
  {
    kept.timeSigNumerator = context.timeSigNumerator;
    kept.timeSigDenominator = context.timeSigDenominator;
  }
  if (valid(ProcessContext::kChordValid)) kept.chord = context.chord;
  if (valid(ProcessContext::kSmpteValid))
  {
    kept.smpteOffsetSubframes = context.smpteOffsetSubframes;
    kept.frameRate = context.frameRate;
  }
  if (valid(ProcessContext::kClockValid)) kept.samplesToNextClock = context.samplesToNextClock;
}

void IFxVST3::ApplyParameterChanges(IParameterChanges* changes)
{
  if (!changes) return;
  const int32 nQueues = changes->getParameterCount();
  for (int32 i = 0; i < nQueues; ++i)
  {
    IParamValueQueue* queue = changes->getParameterData(i);
    if (!queue) continue;
    // Only the last point counts: every change applies for the whole block.
    const int32 nPoints = queue->getPointCount();
    if (nPoints <= 0) continue;
    int32 offset = 0;
    ParamValue value = 0.0;
    if (queue->getPoint(nPoints - 1, offset, value) != kResultOk) continue;
    // A non-finite value is refused; anything else is taken within 0..1.
    if (!std::isfinite(value)) continue;
    value = std::min(std::max(value, 0.0), 1.0);

    const ParamID id = queue->getParameterId();
    if (id == kBypassParamId)
    {
      mBypassed = value > kBypassThreshold;
    }
    else if (id == kPresetParamId)
    {
      // The top value 1.0 names no preset and changes nothing. Nor does the preset that is
      // already current: hosts send the current program at load and after a restore, which
      // would otherwise throw the restored (or edited) settings away for the preset's own.
      const int32_t preset = TruncateToInt32(value * NPresets());
      if (preset != GetCurrentPresetIdx()) SelectPreset(preset);
    }
#if IFX_TARGET_MACOS
    else if (DoesMidi() && id >= static_cast<ParamID>(NParams()) &&
             id < static_cast<ParamID>(NParams()) + kMidiControllers)
    {
      // The "MIDI CC" parameters come back to the plug-in as controller messages.
      IMidiMessage message;
      message.mOffset = offset;
      message.mStatus = kMidiControlChange;
      message.mData1 = static_cast<uint8_t>(id - static_cast<ParamID>(NParams()));
      message.mData2 = MidiData(value);
      HandleMidiMessage(message);
    }
#endif
    else if (id < static_cast<ParamID>(NParams()))
    {
      const auto index = static_cast<int32_t>(id);
      GetParam(index)->SetFromNormalized(value);
      if (IGraphics* editor = GetGUI()) editor->PushParamToControls(index, value, true);
      HandleParamChange(index, kChangeFromHost);
    }
  }
}

void IFxVST3::HandleInputEvents(IEventList* events)
{
#if IFX_TARGET_MACOS
  if (!events || !DoesMidi()) return;
  const int32 count = events->getEventCount();
  for (int32 i = 0; i < count; ++i)
  {
    Event event{};
    if (events->getEvent(i, event) != kResultOk) continue;
    IMidiMessage message;
    message.mOffset = event.sampleOffset;
    if (event.type == Event::kNoteOnEvent)
    {
      message.mStatus = kMidiNoteOn | MidiChannel(event.noteOn.channel);
      message.mData1 = static_cast<uint8_t>(event.noteOn.pitch & 0x7F);
      message.mData2 = MidiData(event.noteOn.velocity);
    }
    else if (event.type == Event::kNoteOffEvent)
    {
      message.mStatus = kMidiNoteOff | MidiChannel(event.noteOff.channel);
      message.mData1 = static_cast<uint8_t>(event.noteOff.pitch & 0x7F);
      message.mData2 = MidiData(event.noteOff.velocity);
    }
    else
    {
      continue;
    }
    HandleMidiMessage(message);
  }
#else
  (void)events;  // the Windows builds do not read input events
#endif
}

template <typename Sample>
void IFxVST3::SilenceOutputs(ProcessData& data, int32_t numSamples)
{
  for (int32 b = 0; b < data.numOutputs; ++b)
  {
    const AudioBusBuffers* bus = HostBus(data.outputs, data.numOutputs, b);
    for (int32_t k = 0; bus && k < bus->numChannels; ++k)
      if (Sample* out = HostChannel<Sample>(bus, k, 0)) std::fill(out, out + numSamples, Sample(0));
  }
}

template <typename Sample>
void IFxVST3::ProcessAudio(ProcessData& data, int32_t numSamples)
{
  constexpr bool kFloats = sizeof(Sample) == sizeof(float);
  const int32_t block = GetBlockSize();
  const int32_t standInBytes = block * static_cast<int32_t>(sizeof(double));
  const auto pointerBytes = static_cast<int32_t>(sizeof(Sample*));
  const int32_t nIn = NInChannels();
  const int32_t nOut = NOutChannels();
  if (block <= 0 || mSilence.Size() < standInBytes || mDiscard.Size() < standInBytes ||
      mInPointerTable.Size() < nIn * pointerBytes || mOutPointerTable.Size() < nOut * pointerBytes)
  {
    // Not set up (process before setupProcessing, or its buffers could not be made): nothing
    // can run, so the outputs the host passed are silenced.
    SilenceOutputs<Sample>(data, numSamples);
    return;
  }

  auto** inTable = static_cast<Sample**>(mInPointerTable.Get());
  auto** outTable = static_cast<Sample**>(mOutPointerTable.Get());
  auto* silence = static_cast<Sample*>(mSilence.Get());
  // Float outputs without a host buffer write their scratch block and are not converted back;
  // double outputs without one write the discard block.
  Sample* missingOut = kFloats ? nullptr : static_cast<Sample*>(mDiscard.Get());

  // Fills `count` entries of `table` with the host channels of `bus`, `offset` frames in, and
  // `missing` where the bus, its table or a channel pointer is missing. True when a stand-in
  // was used.
  auto fillFromBus = [](Sample** table, const AudioBusBuffers* bus, int32_t count, int32_t offset,
                        Sample* missing) {
    Sample** host = bus ? ChannelTable<Sample>(*bus) : nullptr;
    const int32_t available = host ? std::min(bus->numChannels, count) : 0;
    bool standIn = available < count;
    int32_t k = 0;
    for (; k < available; ++k)
    {
      Sample* channel = host[k];
      standIn = standIn || !channel;
      table[k] = channel ? channel + offset : missing;
    }
    for (; k < count; ++k) table[k] = missing;
    return standIn;
  };

  const AudioBusBuffers* mainIn = HostBus(data.inputs, data.numInputs, 0);
  const AudioBusBuffers* sideIn = HostBus(data.inputs, data.numInputs, 1);

  // With a sidechain (32-bit only) the sidechain records follow the main bus's channels.
  int32_t mainRecords = nIn;
  if (kFloats && mSidechainChannels > 0)
  {
    AudioBus* mainBus = getAudioBus(kInput, 0);
    AudioBus* sideBus = getAudioBus(kInput, 1);
    mainRecords = mainBus ? SpeakerArr::getChannelCount(mainBus->getArrangement()) : 0;
    mainRecords = std::min(std::max(mainRecords, 0), nIn);
    if (sideBus && sideBus->isActive())
    {
      SetInputChannelsConnected(0, nIn, true);
      mSidechainActive = true;
    }
    else
    {
      if (mSidechainActive) ZeroScratchBuffers();
      mSidechainActive = false;
      SetInputChannelsConnected(mainRecords, nIn - mainRecords, false);
    }
  }

  // The list holds audio buses only (initialize and setBusArrangements put them there).
  const auto nBuses = static_cast<int32_t>(audioOutputs.size());

  // The bypass passes every sample through with its bits, subnormal ones included (null tests
  // rely on it): the call's flush-to-zero mode, which the 32-bit widening and narrowing would
  // apply, is lifted for it.
  const bool bypassed = IsBypassed();
  const Dsp::ScopedKeepDenormals keepDenormals(bypassed);

  for (int32_t done = 0; done < numSamples;)
  {
    const int32_t frames = std::min(block, numSamples - done);
    // The stand-in silence may have been written through a 64-bit input by a plug-in that
    // processes in place; then it is cleared, whole, before it is read again.
    if (mSilenceWritable)
    {
      std::memset(silence, 0, static_cast<size_t>(standInBytes));
      mSilenceWritable = false;
    }

    // Every record is attached anew in every call, so nothing points at an earlier call's
    // buffers; a bus or channel missing from this call reads silence and writes nowhere.
    bool silenceUsed = fillFromBus(inTable, mainIn, mainRecords, done, silence);
    if (mainRecords < nIn)
    {
      silenceUsed = fillFromBus(inTable + mainRecords, sideIn, nIn - mainRecords, done, silence) ||
                    silenceUsed;
    }
    if constexpr (kFloats)
    {
      // 32-bit inputs only read the silence (into their scratch block); it stays clean.
      AttachInputFloats(0, mainRecords, inTable, frames);
      if (mainRecords < nIn)
        AttachInputFloats(mainRecords, nIn - mainRecords, inTable + mainRecords, frames);
    }
    else
    {
      mSilenceWritable = silenceUsed;
      AttachInputDoubles(0, nIn, inTable);
    }

    // Output records by bus, in order, each bus's records taking that bus's channels; those
    // beyond the buses' channels write nowhere.
    auto attachOutputs = [&](const AudioBusBuffers* bus, int32_t first, int32_t count) {
      Sample** table = outTable + first;
      fillFromBus(table, bus, count, done, missingOut);
      if constexpr (kFloats)
        AttachOutputFloats(first, count, table);
      else
        AttachOutputDoubles(first, count, table);
    };
    int32_t offset = 0;
    for (int32_t b = 0; b < nBuses && offset < nOut; ++b)
    {
      auto* bus = static_cast<AudioBus*>(audioOutputs[static_cast<size_t>(b)].get());
      const int32_t channels =
          std::min(bus ? SpeakerArr::getChannelCount(bus->getArrangement()) : 0, nOut - offset);
#if IFX_TARGET_MACOS
      // The macOS build follows the host's bus activation at every call.
      SetOutputChannelsConnected(offset, channels, bus && bus->isActive());
#endif
      attachOutputs(HostBus(data.outputs, data.numOutputs, b), offset, channels);
      offset += channels;
    }
    if (offset < nOut) attachOutputs(nullptr, offset, nOut - offset);

    if constexpr (kFloats)
    {
      if (bypassed)
        PassThroughFloats(frames);
      else
        ProcessFloats(frames);
    }
    else
    {
      if (bypassed)
        PassThroughDoubles(frames);
      else
        ProcessDoubles(frames);
    }
    done += frames;
  }
}

tresult PLUGIN_API IFxVST3::process(ProcessData& data)
{
  const Dsp::ScopedFlushDenormals flushDenormals;  // the host's own mode is back on return
  const tresult result = CallAtHostBoundary(kInternalError, [&] { return ProcessCall(data); });
  // A block cut short leaves the host's outputs half written: they are silenced instead.
  if (result != kResultOk)
  {
    CallAtHostBoundary(0, [&] {
      if (data.numSamples > 0 && data.symbolicSampleSize == kSample32)
        SilenceOutputs<float>(data, data.numSamples);
      else if (data.numSamples > 0 && data.symbolicSampleSize == kSample64)
        SilenceOutputs<double>(data, data.numSamples);
      return 0;
    });
  }
  return result;
}

tresult IFxVST3::ProcessCall(ProcessData& data)
{
  IFxMutexGuard lock(mMutex);
  if (data.processContext) CopyProcessContext(*data.processContext);
  ApplyParameterChanges(data.inputParameterChanges);
  HandleInputEvents(data.inputEvents);

  // numSamples 0 only applies parameters ("flush"); no buffer is touched.
  if (data.numSamples <= 0) return kResultOk;
  // The data's own sample size tells how its buffers are typed; a host that passes buffers of
  // another size than it set up would otherwise be read and written at the wrong width.
  if (data.symbolicSampleSize == kSample32)
    ProcessAudio<float>(data, data.numSamples);
  else if (data.symbolicSampleSize == kSample64)
    ProcessAudio<double>(data, data.numSamples);
  return kResultOk;
}
