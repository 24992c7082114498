/*
 * Forms the reverse Bessel polynomial, solves for its roots and scales them in place as the
 * prototype's poles. The order is checked before the solver runs, because the roots are written
 * straight into the layout.
 */
#include "engine/Dsp/Bessel.h"

#include <cmath>
#include <limits>

#include "engine/Dsp/RootFinder.h"

namespace Dsp {

namespace {

constexpr double kLn2 = 0.6931471805599453;
// 171! is beyond the largest double.
constexpr double kFirstOverflowingFactorial = 171.0;

}  // namespace

double Factorial(double x)
{
  // The negated comparison also catches a NaN argument, for which x >= 0 is false.
  if (!(x >= 0.0) || x != std::floor(x))
  {
    return std::numeric_limits<double>::quiet_NaN();
  }
  // An infinite x passes the whole-number test above, so it has to leave here: the loop below
  // would never reach its end.
  if (x >= kFirstOverflowingFactorial)
  {
    return std::numeric_limits<double>::infinity();
  }
  double result = 1.0;
  for (double k = 2.0; k <= x; k = k + 1.0)
  {
    result = result * k;
  }
  return result;
}

void Bessel::ReverseBesselCoefficients(int order, std::complex<double>* coefficients)
{
  if (order < 0 || order > kMaxOrder || coefficients == nullptr)
  {
    return;
  }
  const int n = order;
  double c = 1.0;
  coefficients[n] = std::complex<double>(c, 0.0);
  for (int i = n - 1; i >= 0; --i)
  {
    // For order 2, c goes from 1 to 1 * 3 * 2 / 2 = 3, then 3 * 4 * 1 / 4 = 3, giving x^2 + 3x +
    // 3.
    c = c * static_cast<double>((2 * n - i) * (i + 1)) / static_cast<double>(2 * (n - i));
    coefficients[i] = std::complex<double>(c, 0.0);
  }
}

bool Bessel::DesignPrototype(const DesignSpec& args)
{
  const int n = args.mOrder;
  if (n < 0 || n > kMaxAccurateOrder || (n > 0 && ClampedOrder(n) != n) || mPoles == nullptr ||
      mZeros == nullptr)
  {
    if (mPoles != nullptr && mZeros != nullptr)
    {
      mPoles->mCount = 0;
      mZeros->mCount = 0;
    }
    mNormalW = 0.0;
    mNormalGain = 1.0;
    return false;
  }

  RootFinderSpace<kMaxOrder> finder;
  ReverseBesselCoefficients(n, finder.mCoefficients);
  bool designed = finder.Solve(n, *mPoles, false, false);
  mZeros->mCount = n;
  // Order 0 must skip the scale, whose square root would take a negative number.
  if (n > 0)
  {
    const double scale = 1.0 / std::sqrt((2.0 * n - 1.0) * kLn2);
    for (int i = 0; i < n; ++i)
    {
      mPoles->mPoints[i] = mPoles->mPoints[i] * scale;
      mZeros->mPoints[i] = std::complex<double>(std::numeric_limits<double>::infinity(), 0.0);
      const std::complex<double> pole = mPoles->mPoints[i];
      // One bad pole makes the result false, but the loop still scales the rest and the layout is
      // not emptied.
      designed =
          designed && std::isfinite(pole.real()) && pole.real() < 0.0 && std::isfinite(pole.imag());
    }
  }
  mNormalW = 0.0;
  mNormalGain = 1.0;
  return designed;
}

}  // namespace Dsp
