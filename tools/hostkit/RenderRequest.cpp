/*
 * Refuses a render or a parameter value that is out of range, reporting the first rule broken.
 */
#include "tools/hostkit/RenderRequest.h"

namespace hostkit {

bool checkRenderRequest(const AudioData& in, std::int32_t blockSize, const Transport& transport,
                        std::string& error)
{
  // With no channels the loop does not run, so channels[0] is never read and an empty input
  // passes.
  for (const auto& ch : in.channels)
  {
    if (ch.size() != in.channels[0].size())
    {
      error = "input channels differ in length";
      return false;
    }
  }
  // 65536 is accepted and 65537 refused.
  if (blockSize < 1 || blockSize > kMaxBlockSize)
  {
    error = "block size must be 1.." + std::to_string(kMaxBlockSize);
    return false;
  }
  if (!validTransport(transport))
  {
    error = "invalid tempo, time signature or song position";
    return false;
  }
  return true;
}

bool checkNormalized(double value, std::string& error)
{
  if (value >= 0.0 && value <= 1.0) return true;  // false for NaN
  error = "parameter values are normalised: 0..1";
  return false;
}

}  // namespace hostkit
