/*
 * Builds a shelf layout from order, gain and ripple: the two decibel values become the parameters
 * of two ellipses, and inverted points on these become the poles and zeros, paired by angle.
 */
#include "engine/Dsp/ChebyIIShelf.h"

#include <cmath>
#include <complex>

namespace Dsp {

namespace {

constexpr double kPi = 3.141592653589793;

}  // namespace

void ChebyIIShelf::DesignPrototype(const DesignSpec& args)
{
  const int n = ClampedOrder(args.mOrder);
  const double rippleDb = args.mPassBandRippleDb;
  if (n > 0)
  {
    const double nd = static_cast<double>(n);
    const double c = -args.mGainDb - rippleDb;
    const double r = std::fabs(c) <= rippleDb ? std::fabs(c) : rippleDb;
    // s takes the sign of c and at most its magnitude, so both differences under the root in h
    // share a sign. Gain 6 and ripple 1 give c = -7, s = -1, h = 1.70.
    const double s = c < 0.0 ? -r : r;
    const double d = std::pow(10.0, c / 20.0);
    const double f = std::pow(10.0, s / 20.0);
    const double q = std::pow(d, 1.0 / nd);
    const double h = f == 1.0 ? d - 1.0 : std::sqrt((d * d - f * f) / (f * f - 1.0));
    const double m = std::sqrt(h * h + 1.0);
    const double u = std::log(std::pow(h + m, 1.0 / nd));          // zeros' ellipse
    const double v = std::log(std::pow(f * m + h, 1.0 / nd) / q);  // poles' ellipse
    for (int k = 0; k < n; ++k)
    {
      const double theta = static_cast<double>(2 * k + 1) * kPi / (2.0 * nd);
      // Inverting a point keeps the sign of its real part, so negative stays negative.
      mPoles->mPoints[k] = 1.0 / std::complex<double>(-std::sinh(v) * std::sin(theta),
                                                      std::cosh(v) * std::cos(theta));
      mZeros->mPoints[k] = 1.0 / std::complex<double>(-std::sinh(u) * std::sin(theta),
                                                      std::cosh(u) * std::cos(theta));
    }
  }
  if (mPoles != nullptr && mZeros != nullptr)
  {
    mPoles->mCount = n;
    mZeros->mCount = n;
  }
  mNormalW = kPi;
  mNormalGain = (n & 1) == 1 ? std::pow(10.0, -rippleDb / 20.0) : 1.0;
}

}  // namespace Dsp
