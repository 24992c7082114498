#include "engine/Dsp/Prototype.h"

#include <cmath>
#include <limits>
#include "engine/Dsp/ExactMath.h"

namespace Dsp {

namespace {

constexpr double kPi = 3.141592653589793;

}  // namespace

int Prototype::ClampedOrder(int order) const
{
  if (order <= 0 || mPoles == nullptr || mZeros == nullptr)
  {
    return 0;
  }
  if (order > mPoles->mCapacity)
  {
    order = mPoles->mCapacity;
  }
  if (order > mZeros->mCapacity)
  {
    order = mZeros->mCapacity;
  }
  return order;
}

void Butter::DesignPrototype(const DesignSpec& args)
{
  const int n = ClampedOrder(args.mOrder);
  // Unit radius, evaluated at run time as tan(pi/4) (one ulp below 1 in double).
  volatile double quarterPi = kPi / 4.0;
  const double radius = Tan(static_cast<double>(quarterPi));
  for (int i = 0; i < n; ++i)
  {
    const double theta =
        static_cast<double>(2 * i + 1) * kPi / static_cast<double>(2 * n) + kPi / 2.0;
    mPoles->mPoints[i] = std::complex<double>(radius * Cos(theta), radius * Sin(theta));
    mZeros->mPoints[i] = std::complex<double>(std::numeric_limits<double>::infinity(), 0.0);
  }
  mPoles->mCount = n;
  mZeros->mCount = n;
  mNormalW = 0.0;
  mNormalGain = 1.0;
}

void ChebyII::DesignPrototype(const DesignSpec& args)
{
  const int n = ClampedOrder(args.mOrder);
  const double nd = static_cast<double>(n);
  // ln(10) to the digits used: 10^(A/10) = exp(A * 0.1 * ln 10).
  const double eps = Sqrt(1.0 / (Exp(args.mStopBandDb * 0.1 * 2.302585092994046) - 1.0));
  // mu = asinh(1 / eps) / n
  const double mu = Log(Sqrt(1.0 / (eps * eps) + 1.0) + 1.0 / eps) / nd;
  const double sh = -Sinh(mu);
  const double ch = Cosh(mu);
  for (int k = 0; k < n; ++k)
  {
    // Pole: reciprocal of the Chebyshev I pole at angle a.
    const double a = static_cast<double>(1 - n + 2 * k) * kPi / (2.0 * nd);
    const double c = Cos(a) * sh;
    const double d = Sin(a) * ch;
    const double den = d * d + c * c;
    mPoles->mPoints[k] = std::complex<double>(c / den, d / den);
    // Zero on the imaginary axis at the reciprocal of a Chebyshev node.
    const double zeroAngle = static_cast<double>(3 - 2 * n + 4 * k) * kPi / (2.0 * nd);
    mZeros->mPoints[k] = std::complex<double>(0.0, 1.0 / Cos(zeroAngle));
  }
  mPoles->mCount = n;
  mZeros->mCount = n;
  mNormalW = 0.0;
  mNormalGain = 1.0;
}

}  // namespace Dsp
