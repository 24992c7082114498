/*
 * Turns order and ripple into a low-pass layout: the ripple fixes one ellipse parameter, evenly
 * spaced angles place the poles, then counts and normalisation are stored.
 */
#include "engine/Dsp/ChebyI.h"

#include <cmath>
#include <complex>
#include <limits>

namespace Dsp {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kLn10 = 2.302585092994046;  // 10^(x/10) = exp(x * 0.1 * ln 10)

}  // namespace

void ChebyI::DesignPrototype(const DesignSpec& args)
{
  const int n = ClampedOrder(args.mOrder);
  const double ripple = args.mPassBandRippleDb;
  if (n > 0)
  {
    const double nd = static_cast<double>(n);
    const double x = std::exp(ripple * -0.1 * kLn10);            // 10^(-ripple / 10)
    // Needs a ripple above 0, since 0 dB makes x 1 and the root 0.
    const double w = 1.0 / std::sqrt(1.0 / x - 1.0);             // 1 / ripple factor
    const double v = std::log(std::sqrt(w * w + 1.0) + w) / nd;  // asinh(w) / n
    for (int k = 0; k < n; ++k)
    {
      // Angles lie symmetrically inside -pi/2 to pi/2, so cos(theta) stays positive; n = 2 gives
      // -pi/4 and pi/4, a conjugate pair.
      const double theta = static_cast<double>(1 - n + 2 * k) * kPi / (2.0 * nd);
      mPoles->mPoints[k] =
          std::complex<double>(-std::sinh(v) * std::cos(theta), std::cosh(v) * std::sin(theta));
      mZeros->mPoints[k] = std::complex<double>(std::numeric_limits<double>::infinity(), 0.0);
    }
  }
  if (mPoles != nullptr && mZeros != nullptr)
  {
    mPoles->mCount = n;
    mZeros->mCount = n;
  }
  mNormalW = 0.0;
  mNormalGain = (n & 1) == 1 ? 1.0 : std::pow(10.0, -ripple / 20.0);
}

}  // namespace Dsp
