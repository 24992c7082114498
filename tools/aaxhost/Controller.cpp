/*
 * Answers a plug-in's queries from the controller's public fields, so a changed field shows in the
 * next call, and refuses a null destination.
 */
#include "tools/aaxhost/Controller.h"

#include "platform/aax/AAX_Errors.h"

namespace aaxhost {

AAX_Result Controller::GetSampleRate(float* rate) const
{
  if (!rate) return AAX_ERROR_NULL_OBJECT;
  *rate = sampleRate;
  return AAX_SUCCESS;
}

AAX_Result Controller::GetInputStemFormat(uint32_t* stemFormat) const
{
  if (!stemFormat) return AAX_ERROR_NULL_OBJECT;
  *stemFormat = inputStem;
  return AAX_SUCCESS;
}

AAX_Result Controller::GetOutputStemFormat(uint32_t* stemFormat) const
{
  if (!stemFormat) return AAX_ERROR_NULL_OBJECT;
  *stemFormat = outputStem;
  return AAX_SUCCESS;
}

AAX_Result Controller::SetSignalLatency(int32_t samples)
{
  // Appended without comparing, so a repeated report of the same latency stays visible.
  latencies.push_back(samples);
  return AAX_SUCCESS;
}

}  // namespace aaxhost
