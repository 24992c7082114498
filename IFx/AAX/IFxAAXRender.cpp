// IFxAAX: the render call and the host time queries.

#include <algorithm>

#include "IFx/AAX/IFxAAX.h"
#include "IFx/Core/IFxMutex.h"
#include "engine/Dsp/ScopedFlushDenormals.h"
#include "platform/HostBoundary.h"
#include "platform/aax/AAX_IController.h"
#include "platform/aax/AAX_IMIDINode.h"
#include "platform/aax/AAX_ITransport.h"

namespace {

// The channel count of a stem format (its low 16 bits).
constexpr uint32_t kStemChannelMask = 0xFFFF;

// The channel count of the controller's input or output stem; 0 without a controller or answer.
int32_t StemChannels(const AAX_IController* controller, bool input)
{
  if (!controller) return 0;
  uint32_t format = 0;
  const AAX_Result result =
      input ? controller->GetInputStemFormat(&format) : controller->GetOutputStemFormat(&format);
  return result == AAX_SUCCESS ? static_cast<int32_t>(format & kStemChannelMask) : 0;
}

}  // namespace

void IFxAAX::RenderAudioBlock(IFxAAXRenderContext* context)
{
  const Dsp::ScopedFlushDenormals flushDenormals;  // the host's own mode is back on return
  if (!context) return;
  const bool rendered = CallAtHostBoundary(false, [&] {
    RenderBlock(*context);
    return true;
  });
  // A block cut short leaves the host's outputs half written: they are silenced instead.
  if (!rendered)
  {
    const int32_t* length = context->BufferLength();
    SilenceOutputs(*context, length ? std::max(*length, 0) : 0);
  }
}

void IFxAAX::RenderBlock(IFxAAXRenderContext& context)
{
  IFxMutexGuard lock(mMutex);
  const int32_t* length = context.BufferLength();
  const int32_t frames = length ? std::max(*length, 0) : 0;
  // Not set up (no parameters, sample rate or scratch buffers yet), or set up through a private
  // data block that did not match the description (the context is not the one described):
  // silence, nothing else.
  if (!mEffectReady || !PrivateDataAccepted() || GetBlockSize() < 1)
  {
    SilenceOutputs(context, frames);
    return;
  }
  // Without output buffers or a block length there is nothing to render into.
  if (!length || !context.Outputs()) return;

  const bool bypass = MasterBypassed();
  const int32_t in = StemChannels(HostController(), true);
  const int32_t out = StemChannels(HostController(), false);
  if (DoesMidi()) HandleInputMidi(context);
  // The transport of this call only (the description always registers the transport node in
  // its field): the host's object is not ours to read once the call is over, however it ends.
  struct TransportOfCall
  {
    AAX_ITransport*& transport;
    ~TransportOfCall() { transport = nullptr; }
  } transportOfCall{mHostTransport};
  AAX_IMIDINode* transportNode = context.TransportNode();
  mHostTransport = transportNode ? transportNode->GetTransport() : nullptr;

  ZeroScratchBuffers();
  SetInputChannelsConnected(0, NInChannels(), false);
  SetInputChannelsConnected(0, in, true);
  SetOutputChannelsConnected(0, out, true);
  SetOutputChannelsConnected(out, NOutChannels() - out, false);

  // The scratch buffers were sized at construction for the longest block an AAX host renders at
  // once; the host's frame count changes nothing else (no reallocation, no new preparation, so
  // nothing that is heard). A longer call is rendered in pieces of the scratch size.
  float** inputs = context.Inputs();
  float** outputs = context.Outputs();
  // The bypass passes every sample through with its bits, subnormal ones included: the render's
  // flush-to-zero mode, which the widening and narrowing would apply, is lifted for it.
  const Dsp::ScopedKeepDenormals keepDenormals(bypass);
  for (int32_t done = 0; done < frames;)
  {
    const int32_t n = std::min(frames - done, GetBlockSize());
    float** pieceIn = done == 0 ? inputs : OffsetChannels(mPieceInputs, inputs, in, done);
    float** pieceOut = done == 0 ? outputs : OffsetChannels(mPieceOutputs, outputs, out, done);
    AttachInputFloats(0, in, pieceIn, n);
    AttachOutputFloats(0, NOutChannels(), pieceOut);
    if (bypass)
      PassThroughFloats(n);
    else
      ProcessFloats(n);
    done += n;
  }
}

float** IFxAAX::OffsetChannels(std::vector<float*>& pointers, float** host, int32_t channels,
                               int32_t offset)
{
  if (!host) return nullptr;
  const size_t n = std::min(pointers.size(), static_cast<size_t>(std::max(channels, 0)));
  for (size_t c = 0; c < n; ++c) pointers[c] = host[c] ? host[c] + offset : nullptr;
  return pointers.data();
}

void IFxAAX::SilenceOutputs(IFxAAXRenderContext& context, int32_t frames)
{
  // How many output pointers the host passed is known only from the controller's output stem;
  // without a controller nothing can be written safely.
  float** outputs = context.Outputs();
  if (!outputs) return;
  const int32_t channels = std::min(StemChannels(HostController(), false), NOutChannels());
  for (int32_t c = 0; c < channels; ++c)
    if (outputs[c]) std::fill(outputs[c], outputs[c] + frames, 0.0f);
}

void IFxAAX::HandleInputMidi(IFxAAXRenderContext& context)
{
  AAX_IMIDINode* node = context.InputMidiNode();
  const AAX_SMidiStream* stream = node ? node->GetNodeBuffer() : nullptr;
  if (!stream || !stream->fBuffer) return;
  for (uint32_t i = 0; i < stream->fBufferSize; ++i)
  {
    const AAX_SMidiPacket& packet = stream->fBuffer[i];
    IMidiMessage message;
    message.mOffset = static_cast<int32_t>(packet.fTimestamp);
    message.mStatus = packet.fData[0];
    message.mData1 = packet.fData[1];
    message.mData2 = packet.fData[2];
    HandleMidiMessage(message);
  }
}

// --- Host time ---------------------------------------------------------------------------------
// The transport's result codes are ignored; an answer the host does not write keeps the default
// of IHostTimeInfo, and so does every answer before the first render call.

int32_t IFxAAX::GetHostSamplePos()
{
  const IHostTimeInfo defaults;
  int64_t samples = static_cast<int64_t>(defaults.mSamplePos);
  if (mHostTransport) mHostTransport->GetCurrentNativeSampleLocation(&samples);
  // The low 32 bits of the 64-bit location.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(samples)));
}

double IFxAAX::GetHostTempo()
{
  double tempo = IHostTimeInfo().mTempo;
  if (mHostTransport) mHostTransport->GetCurrentTempo(&tempo);
  return tempo;
}

void IFxAAX::GetHostTimeSignature(int32_t& numerator, int32_t& denominator)
{
  const IHostTimeInfo defaults;
  numerator = defaults.mNumerator;
  denominator = defaults.mDenominator;
  if (mHostTransport) mHostTransport->GetCurrentMeter(&numerator, &denominator);
}

void IFxAAX::GetHostTimeInfo(IHostTimeInfo& info)
{
  // The start of the last bar is not reported by the transport: it keeps its value.
  const IHostTimeInfo defaults;
  constexpr double kTicks = AAX_ITransport::kTicksPerQuarterNote;
  double tempo = defaults.mTempo;
  bool playing = defaults.mTransportIsRunning;
  int32_t numerator = defaults.mNumerator;
  int32_t denominator = defaults.mDenominator;
  auto ticks = static_cast<int64_t>(defaults.mPPQPos * kTicks);
  auto samples = static_cast<int64_t>(defaults.mSamplePos);
  bool looping = defaults.mTransportLoopEnabled;
  auto loopStart = static_cast<int64_t>(defaults.mCycleStart * kTicks);
  auto loopEnd = static_cast<int64_t>(defaults.mCycleEnd * kTicks);
  if (AAX_ITransport* transport = mHostTransport)
  {
    transport->GetCurrentTempo(&tempo);
    transport->IsTransportPlaying(&playing);
    transport->GetCurrentMeter(&numerator, &denominator);
    transport->GetCurrentTickPosition(&ticks);
    transport->GetCurrentNativeSampleLocation(&samples);
    transport->GetCurrentLoopPosition(&looping, &loopStart, &loopEnd);
  }
  info.mTempo = tempo;
  info.mTransportIsRunning = playing;
  info.mNumerator = numerator;
  info.mDenominator = denominator;
  info.mPPQPos = static_cast<double>(ticks) / kTicks;
  info.mSamplePos = static_cast<double>(samples);
  info.mTransportLoopEnabled = looping;
  info.mCycleStart = static_cast<double>(loopStart) / kTicks;
  info.mCycleEnd = static_cast<double>(loopEnd) / kTicks;
}
