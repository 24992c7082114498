#pragma once

#include "platform/aax/AAX.h"

// The host's controller of one instance: its sample rate, the stem formats of the component it
// runs as, and the latency report. Implemented by the host; it outlives the instance's use.
//
// A stem format holds the stem's index in the high 16 bits and its channel count in the low 16.
class AAX_IController
{
public:
  virtual ~AAX_IController() = default;

  // [any thread] Each writes its answer and returns AAX_SUCCESS, or an error code and leaves the
  // answer as it was.
  virtual AAX_Result GetSampleRate(float* sampleRate) const = 0;
  virtual AAX_Result GetInputStemFormat(uint32_t* stemFormat) const = 0;
  virtual AAX_Result GetOutputStemFormat(uint32_t* stemFormat) const = 0;
  // [set-up, not processing] The latency the instance adds, in samples.
  virtual AAX_Result SetSignalLatency(int32_t samples) = 0;
};
