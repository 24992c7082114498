#include "engine/Dsp/FastSqrt.h"

#include <cstdint>
#include <cstring>

namespace Dsp {

namespace {

// Half the exponent bias, placed so that the halved exponent is biased again.
constexpr std::int64_t kHalfBiasPattern = 0x1FF8000000000000;

}  // namespace

double FastSqrt(double x)
{
  std::int64_t bits = 0;
  std::memcpy(&bits, &x, sizeof(bits));
  bits = (bits >> 1) + kHalfBiasPattern;
  double result = 0.0;
  std::memcpy(&result, &bits, sizeof(result));
  return result;
}

}  // namespace Dsp
