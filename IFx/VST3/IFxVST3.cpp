// IFxVST3: construction, destruction, interface queries, the host time queries and latency.

#include "IFx/VST3/IFxVST3.h"
#include "IFx/VST3/IFxVST3View.h"

#include <cstdio>
#include <new>

#include "platform/HostBoundary.h"
#include "platform/vst3/AlignedTuid.h"
#include "pluginterfaces/vst/vstspeaker.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// What the time queries read of the process context; the host fills these fields only when
// asked. The project time in samples is always valid and needs no flag.
constexpr uint32 kContextRequirements =
    IProcessContextRequirements::kNeedTempo | IProcessContextRequirements::kNeedTimeSignature |
    IProcessContextRequirements::kNeedProjectTimeMusic |
    IProcessContextRequirements::kNeedBarPositionMusic |
    IProcessContextRequirements::kNeedCycleMusic | IProcessContextRequirements::kNeedTransportState;

// The context the time queries answer from before the host has passed one: the defaults of
// IHostTimeInfo (tempo 120, positions -1, 4/4, transport stopped).
ProcessContext DefaultProcessContext()
{
  const IHostTimeInfo defaults;
  ProcessContext context{};
  context.state = 0;
  context.tempo = defaults.mTempo;
  context.projectTimeSamples = static_cast<TSamples>(defaults.mSamplePos);
  context.continousTimeSamples = static_cast<TSamples>(defaults.mSamplePos);
  context.projectTimeMusic = defaults.mPPQPos;
  context.barPositionMusic = defaults.mLastBar;
  context.cycleStartMusic = defaults.mCycleStart;
  context.cycleEndMusic = defaults.mCycleEnd;
  context.timeSigNumerator = defaults.mNumerator;
  context.timeSigDenominator = defaults.mDenominator;
  return context;
}

// Room for "Output %i" with any int32.
constexpr int32_t kBusNameSize = 32;

}  // namespace

IFxVST3::IFxVST3(void* /*instanceInfo*/, int32_t nParams, const char* channelIO, int32_t nPresets,
                 const char* effectName, const char* productName, const char* mfrName,
                 int32_t version, int32_t uniqueId, int32_t mfrId, int32_t latency, bool doesMidi,
                 bool stateChunks, bool isInstrument, int32_t nSidechainChannels)
  : IFxBase(nParams, channelIO, nPresets, effectName, productName, mfrName, version, uniqueId,
            mfrId, latency, doesMidi, stateChunks, isInstrument, kApiVST3),
    SingleComponentEffect(), mSidechainChannels(nSidechainChannels), mSidechainActive(false),
    mProcessContext(DefaultProcessContext()), mSilence(kStandInGranularity),
    mDiscard(kStandInGranularity), mInPointerTable(kPointerTableGranularity),
    mOutPointerTable(kPointerTableGranularity)
{
  SetInputChannelsConnected(0, NInChannels(), true);
  SetOutputChannelsConnected(0, NOutChannels(), true);

  if (NInChannels() > 0)
    mLatencyDelay = new (std::nothrow) ILatencyDelay(NInChannels(), NOutChannels(), latency);

  SetInputBusName(0, "Main Input");
  if (mSidechainChannels) SetInputBusName(1, "Aux Input");
  if (IsInstrument())
  {
    char name[kBusNameSize];
    for (int32_t pair = 0; pair < NOutChannels() / 2; ++pair)
    {
      std::snprintf(name, sizeof(name), "Output %i", static_cast<int>(pair + 1));
      SetOutputBusName(pair, name);
    }
  }
  else
  {
    SetOutputBusName(0, "Output");
  }

  // One pointer per channel record; the audio thread fills them and never allocates.
  mInPointerTable.Resize(NInChannels() * static_cast<int32_t>(sizeof(void*)), false);
  mOutPointerTable.Resize(NOutChannels() * static_cast<int32_t>(sizeof(void*)), false);
}

IFxVST3::~IFxVST3()
{
  // The views are not owned (each removes itself when destroyed); only the list's storage goes.
  mViews.DeleteAll(false);
}

void IFxVST3::ClearRunState()
{
  IFxMutexGuard lock(mMutex);
  // The song's tempo outlives a stop/start (hosts re-activate on every engine restart, bounce and
  // export, and not every first block carries a tempo); the rest of the context is the last run's.
  const double tempo = mProcessContext.tempo;
  const uint32 tempoValid = mProcessContext.state & ProcessContext::kTempoValid;
  mProcessContext = DefaultProcessContext();
  mProcessContext.tempo = tempo;
  mProcessContext.state |= tempoValid;
  mSidechainActive = false;
  ZeroScratchBuffers();
  if (mLatencyDelay) mLatencyDelay->Reset(GetLatency());
}

SpeakerArrangement IFxVST3::SpeakerArrangementForChannels(int32_t channels)
{
  switch (channels)
  {
    case 1: return SpeakerArr::kMono;
    case 2: return SpeakerArr::kStereo;
    case 3: return SpeakerArr::k30Music;
#if IFX_TARGET_MACOS
    case 4: return SpeakerArr::k40Music;
#else
    case 4: return SpeakerArr::kAmbi1stOrderACN;
#endif
    case 5: return SpeakerArr::k50;
    case 6: return SpeakerArr::k51;
    default: return SpeakerArr::kEmpty;
  }
}

// --- FUnknown ----------------------------------------------------------------------------------

tresult PLUGIN_API IFxVST3::queryInterface(const TUID iid, void** obj)
{
  return CallAtHostBoundary(kInternalError, [&]() -> tresult {
    if (obj == nullptr) return kInvalidArgument;
    if (iid == nullptr)
    {
      *obj = nullptr;
      return kInvalidArgument;
    }
    const AlignedTuid id(iid);
    QUERY_INTERFACE(id.bytes, obj, IUnitInfo::iid, IUnitInfo)
    QUERY_INTERFACE(id.bytes, obj, IMidiMapping::iid, IMidiMapping)
    return SingleComponentEffect::queryInterface(id.bytes, obj);
  });
}

uint32 PLUGIN_API IFxVST3::getProcessContextRequirements() { return kContextRequirements; }

// --- Host time queries -------------------------------------------------------------------------

bool IFxVST3::IsOfflineRender() { return getProcessSetup().processMode == kOffline; }

int32_t IFxVST3::GetHostSamplePos()
{
  // The low 32 bits of the project time.
  return static_cast<int32_t>(static_cast<uint32_t>(mProcessContext.projectTimeSamples));
}

double IFxVST3::GetHostTempo() { return mProcessContext.tempo; }

void IFxVST3::GetHostTimeSignature(int32_t& numerator, int32_t& denominator)
{
  numerator = mProcessContext.timeSigNumerator;
  denominator = mProcessContext.timeSigDenominator;
}

void IFxVST3::GetHostTimeInfo(IHostTimeInfo& info)
{
  const ProcessContext& c = mProcessContext;
  info.mTempo = c.tempo;
  info.mSamplePos = static_cast<double>(c.projectTimeSamples);
  info.mPPQPos = c.projectTimeMusic;
  info.mLastBar = c.barPositionMusic;
  info.mCycleStart = c.cycleStartMusic;
  info.mCycleEnd = c.cycleEndMusic;
  info.mNumerator = c.timeSigNumerator;
  info.mDenominator = c.timeSigDenominator;
  info.mTransportIsRunning = (c.state & ProcessContext::kPlaying) != 0;
  info.mTransportLoopEnabled = (c.state & ProcessContext::kCycleActive) != 0;
}

// --- Latency -----------------------------------------------------------------------------------

void IFxVST3::ChangeLatency(int32_t samples)
{
  IFxBase::ChangeLatency(samples);
  if (IComponentHandler* handler = getComponentHandler())
    handler->restartComponent(kLatencyChanged);
}

uint32 PLUGIN_API IFxVST3::getLatencySamples()
{
  return static_cast<uint32>(GetLatency() > 0 ? GetLatency() : 0);
}

uint32 PLUGIN_API IFxVST3::getTailSamples()
{
  return static_cast<uint32>(GetTailSize() > 0 ? GetTailSize() : 0);
}
