/*
 * Answers the plug-in's transport queries from plain fields that the host sets before each block,
 * and hands out a MIDI node's packets. A query with a null destination gets an error.
 */
#include "tools/aaxhost/Transport.h"

#include "platform/aax/AAX_Errors.h"

namespace aaxhost {

AAX_Result Transport::GetCurrentTempo(double* beatsPerMinute) const
{
  if (!beatsPerMinute) return AAX_ERROR_NULL_OBJECT;
  *beatsPerMinute = tempo;
  return AAX_SUCCESS;
}

AAX_Result Transport::GetCurrentMeter(int32_t* num, int32_t* den) const
{
  if (!num || !den) return AAX_ERROR_NULL_OBJECT;
  *num = numerator;
  *den = denominator;
  return AAX_SUCCESS;
}

AAX_Result Transport::IsTransportPlaying(bool* isPlaying) const
{
  if (!isPlaying) return AAX_ERROR_NULL_OBJECT;
  *isPlaying = playing;
  return AAX_SUCCESS;
}

AAX_Result Transport::GetCurrentTickPosition(int64_t* ticks) const
{
  if (!ticks) return AAX_ERROR_NULL_OBJECT;
  *ticks = tickPosition;
  return AAX_SUCCESS;
}

AAX_Result Transport::GetCurrentLoopPosition(bool* isLooping, int64_t* startTicks,
                                             int64_t* endTicks) const
{
  // All three pointers are checked before the first write, so a failed query changes nothing.
  if (!isLooping || !startTicks || !endTicks) return AAX_ERROR_NULL_OBJECT;
  *isLooping = looping;
  *startTicks = loopStart;
  *endTicks = loopEnd;
  return AAX_SUCCESS;
}

AAX_Result Transport::GetCurrentNativeSampleLocation(int64_t* samples) const
{
  if (!samples) return AAX_ERROR_NULL_OBJECT;
  *samples = sampleLocation;
  return AAX_SUCCESS;
}

AAX_SMidiStream* MidiNode::GetNodeBuffer()
{
  stream_.fBufferSize = static_cast<uint32_t>(packets.size());
  // The stream points into `packets` without copying, so changing the vector can leave it stale
  // until the next GetNodeBuffer.
  stream_.fBuffer = packets.empty() ? nullptr : packets.data();
  return &stream_;
}

}  // namespace aaxhost
