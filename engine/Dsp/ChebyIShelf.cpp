#include "engine/Dsp/ChebyIShelf.h"

#include <cmath>
#include <complex>

namespace Dsp {

namespace {

constexpr double kPi = 3.141592653589793;

}  // namespace

void ChebyIShelf::DesignPrototype(const DesignSpec& args)
{
  const int n = ClampedOrder(args.mOrder);
  const double gainDb = args.mGainDb;
  const double rippleDb = args.mPassBandRippleDb;
  if (n > 0)
  {
    const double nd = static_cast<double>(n);
    // The ripple, at most the gain's magnitude, on the side towards 0 dB.
    const double r = std::fabs(gainDb) <= rippleDb ? std::fabs(gainDb) : rippleDb;
    const double s = gainDb > 0.0 ? -r : r;
    const double d = std::pow(10.0, -gainDb / 20.0);
    const double f = std::pow(10.0, (-gainDb - s) / 20.0);
    const double h = f == 1.0 ? d - 1.0 : std::sqrt((d * d - f * f) / (f * f - 1.0));
    const double m = std::sqrt(1.0 / (h * h) + 1.0);
    const double u = std::log(std::pow(1.0 / h + m, 1.0 / nd));    // zeros' ellipse
    const double p = std::log(std::pow(f * m + d / h, 1.0 / nd));  // poles' ellipse
    // Without gain or ripple h is 0 and u, p infinite: a flat response is what is asked for.
    // A gain within the ripple (|gain| <= ripple) leaves no shelf to make: the shelf band may
    // ripple down to 0 dB, and flat is the design the shelves tend to as the gain comes down to
    // the ripple. The formulas there give plainly wrong ones instead (2 dB with 3 dB of ripple:
    // +14 dB at DC at order 4, zeros in the right half-plane).
    const bool flat = gainDb == 0.0 || std::fabs(gainDb) <= rippleDb || rippleDb == 0.0 ||
                      !std::isfinite(u) || !std::isfinite(p);
    for (int k = 0; k < n; ++k)
    {
      const double theta = static_cast<double>(2 * k + 1) * kPi / (2.0 * nd);
      if (flat)
      {
        const std::complex<double> point(-std::sin(theta), std::cos(theta));
        mPoles->mPoints[k] = point;
        mZeros->mPoints[k] = point;
        continue;
      }
      mPoles->mPoints[k] =
          std::complex<double>(-std::sinh(p) * std::sin(theta), std::cosh(p) * std::cos(theta));
      mZeros->mPoints[k] =
          std::complex<double>(-std::sinh(u) * std::sin(theta), std::cosh(u) * std::cos(theta));
    }
  }
  if (mPoles != nullptr && mZeros != nullptr)
  {
    mPoles->mCount = n;
    mZeros->mCount = n;
  }
  mNormalW = kPi;
  mNormalGain = 1.0;
}

}  // namespace Dsp
