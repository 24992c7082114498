#pragma once
// The test host's controller of one instance: sample rate and stem formats as set, and the
// latency the instance reports.

#include <cstdint>
#include <vector>

#include "platform/aax/AAX_IController.h"

namespace aaxhost {

class Controller final : public AAX_IController
{
public:
  Controller(float sampleRate, uint32_t inputStem, uint32_t outputStem)
    : sampleRate(sampleRate), inputStem(inputStem), outputStem(outputStem)
  {
  }

  AAX_Result GetSampleRate(float* rate) const override;
  AAX_Result GetInputStemFormat(uint32_t* stemFormat) const override;
  AAX_Result GetOutputStemFormat(uint32_t* stemFormat) const override;
  AAX_Result SetSignalLatency(int32_t samples) override;

  float sampleRate;
  uint32_t inputStem;
  uint32_t outputStem;
  std::vector<int32_t> latencies;  // reported by the instance, in order
};

}  // namespace aaxhost
