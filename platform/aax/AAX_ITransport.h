#pragma once

#include "platform/aax/AAX.h"

// The host's transport as of the current render call. Positions are in ticks (960000 to a
// quarter note) or samples. Implemented by the host.
class AAX_ITransport
{
public:
  // Ticks per quarter note of every tick position.
  static constexpr double kTicksPerQuarterNote = 960000.0;

  virtual ~AAX_ITransport() = default;

  // [audio thread] Each writes its answer and returns AAX_SUCCESS, or an error code and leaves
  // the answer as it was.
  virtual AAX_Result GetCurrentTempo(double* beatsPerMinute) const = 0;
  virtual AAX_Result GetCurrentMeter(int32_t* numerator, int32_t* denominator) const = 0;
  virtual AAX_Result IsTransportPlaying(bool* playing) const = 0;
  virtual AAX_Result GetCurrentTickPosition(int64_t* ticks) const = 0;
  virtual AAX_Result GetCurrentLoopPosition(bool* looping, int64_t* startTicks,
                                            int64_t* endTicks) const = 0;
  virtual AAX_Result GetCurrentNativeSampleLocation(int64_t* samples) const = 0;
};
