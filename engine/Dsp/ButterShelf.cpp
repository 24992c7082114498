/*
 * Places the poles and zeros of a shelf prototype along shared directions, with the gain set by
 * the ratio of their radii.
 */
#include "engine/Dsp/ButterShelf.h"

#include <cmath>
#include <complex>

namespace Dsp {

namespace {

constexpr double kPi = 3.141592653589793;

}  // namespace

void ButterShelf::DesignPrototype(const DesignSpec& args)
{
  const int n = ClampedOrder(args.mOrder);
  if (n > 0)
  {
    const double nd = static_cast<double>(n);
    const double g = std::pow(10.0, args.mGainDb / 20.0);
    // For order 2 and 12 dB, g = 3.98 and c = 1.41; the radii ratio c^2 over 2 pairs restores g.
    const double c = std::pow(g, 1.0 / (2.0 * nd));
    for (int k = 0; k < n; ++k)
    {
      const double theta = (0.5 - static_cast<double>(2 * k + 1) / (2.0 * nd)) * kPi;
      const std::complex<double> direction(std::cos(theta), std::sin(theta));
      mPoles->mPoints[k] = -(1.0 / c) * direction;
      mZeros->mPoints[k] = -c * direction;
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
