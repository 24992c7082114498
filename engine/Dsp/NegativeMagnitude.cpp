/*
 * Evaluates the cascade afresh on each call and negates its magnitude, so a gain of 2 yields -2.
 */
#include "engine/Dsp/NegativeMagnitude.h"

#include <cmath>
#include <complex>
#include <limits>

namespace Dsp {

double NegativeMagnitude::operator()(double w) const
{
  if (mCascade == nullptr)
  {
    return std::numeric_limits<double>::quiet_NaN();
  }
  const std::complex<double> response = mCascade->ComplexResponse(w);
  return -std::hypot(response.real(), response.imag());
}

}  // namespace Dsp
