#pragma once
// The test host's transport, as one render call sees it, and the render context's nodes: the
// transport node that gives it, and an input/global MIDI node with the packets of the call.

#include <cstdint>
#include <vector>

#include "platform/aax/AAX_IMIDINode.h"
#include "platform/aax/AAX_ITransport.h"

namespace aaxhost {

class Transport final : public AAX_ITransport
{
public:
  AAX_Result GetCurrentTempo(double* beatsPerMinute) const override;
  AAX_Result GetCurrentMeter(int32_t* numerator, int32_t* denominator) const override;
  AAX_Result IsTransportPlaying(bool* playing) const override;
  AAX_Result GetCurrentTickPosition(int64_t* ticks) const override;
  AAX_Result GetCurrentLoopPosition(bool* looping, int64_t* startTicks,
                                    int64_t* endTicks) const override;
  AAX_Result GetCurrentNativeSampleLocation(int64_t* samples) const override;

  double tempo = 120.0;
  int32_t numerator = 4;
  int32_t denominator = 4;
  bool playing = false;
  int64_t tickPosition = 0;
  bool looping = false;
  int64_t loopStart = 0;
  int64_t loopEnd = 0;
  int64_t sampleLocation = 0;
};

// A transport node: gives the transport, no packets.
class TransportNode final : public AAX_IMIDINode
{
public:
  explicit TransportNode(Transport& transport) : transport_(transport) {}
  AAX_SMidiStream* GetNodeBuffer() override { return nullptr; }
  AAX_ITransport* GetTransport() override { return &transport_; }

private:
  Transport& transport_;
};

// An input or global MIDI node: the packets of the current call.
class MidiNode final : public AAX_IMIDINode
{
public:
  AAX_SMidiStream* GetNodeBuffer() override;
  AAX_ITransport* GetTransport() override { return nullptr; }

  std::vector<AAX_SMidiPacket> packets;

private:
  AAX_SMidiStream stream_;
};

}  // namespace aaxhost
