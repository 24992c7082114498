/*
 * Finds polynomial roots one at a time and evaluates the stored polynomial. Solve copies the
 * coefficients into the work array, lets Laguerre find a root from 0, divides that root out and
 * repeats on the lower degree; polishing then goes back to the untouched coefficients. The
 * coefficients must be filled in before Solve or Evaluate is called. Solve overwrites the shared
 * work array, so two calls on one object must not overlap.
 */
#include "engine/Dsp/RootFinder.h"

#include <cmath>
#include <iterator>
#include <limits>

namespace Dsp {

namespace {

constexpr double kEpsilon = 2.220446049250313e-16;  // 2^-52: Laguerre's rounding bound
constexpr double kRealSnap = 2e-14;                 // |imag| <= this |real|: a real root
constexpr int kMaxLaguerreIterations = 80;
constexpr int kBreakCycleEvery = 10;
// The fraction of the step taken at every tenth iteration, indexed by iteration / 10.
constexpr double kFractionalSteps[] = {0.0, 0.5, 0.25, 0.75, 0.13, 0.38, 0.62, 0.88, 1.0};
static_assert(std::size(kFractionalSteps) == kMaxLaguerreIterations / kBreakCycleEvery + 1,
              "one fraction per tenth iteration");

}  // namespace

bool RootFinder::Laguerre(int m, const std::complex<double>* a, std::complex<double>& x,
                          int& iterations)
{
  iterations = 0;
  if (m < 1 || a == nullptr)
  {
    return false;
  }
  for (int iteration = 1; iteration <= kMaxLaguerreIterations; ++iteration)
  {
    iterations = iteration;
    // The value b, the first derivative d and half the second derivative f at x, with the
    // rounding bound err of b.
    std::complex<double> b = a[m];
    double err = std::abs(b);
    std::complex<double> d(0.0, 0.0);
    std::complex<double> f(0.0, 0.0);
    const double ax = std::abs(x);
    for (int k = m - 1; k >= 0; --k)
    {
      // Horner's scheme for all three sums at once: f needs the old d and d the old b, so the
      // order of these lines matters.
      f = x * f + d;
      d = x * d + b;
      b = x * b + a[k];
      err = std::abs(b) + ax * err;
    }
    // Equality counts, so an exact zero passes even when err is 0; past this test b is non-zero
    // and can be divided by.
    if (std::abs(b) <= err * kEpsilon)
    {
      return true;
    }
    const double md = static_cast<double>(m);
    const std::complex<double> g = d / b;
    const std::complex<double> g2 = g * g;
    // f is half the second derivative, hence the factor 2.
    const std::complex<double> h = g2 - 2.0 * f / b;
    const std::complex<double> sq = std::sqrt((md - 1.0) * (md * h - g2));
    std::complex<double> gp = g + sq;
    const std::complex<double> gm = g - sq;
    const double abp = std::abs(gp);
    const double abm = std::abs(gm);
    // The larger denominator gives the shorter step, towards the nearer root estimate.
    if (abp < abm)
    {
      gp = gm;
    }
    // Both denominators vanish for x^3 + 1 at 0, for example; a step of length 1 + |x|, at an
    // angle of `iteration` radians, then leaves the spot.
    const std::complex<double> dx =
        std::fmax(abp, abm) > 0.0
            ? md / gp
            : (1.0 + ax) * std::complex<double>(std::cos(static_cast<double>(iteration)),
                                                std::sin(static_cast<double>(iteration)));
    const std::complex<double> x1 = x - dx;
    if (x1 == x)
    {
      return true;
    }
    if (iteration % kBreakCycleEvery != 0)
    {
      x = x1;
    }
    else
    {
      // Iteration 10 takes half the step and iteration 80 the full one; entry 0 of the table is
      // not reached, as counting starts at 1.
      x = x - kFractionalSteps[iteration / kBreakCycleEvery] * dx;
    }
  }
  return false;
}

bool RootFinder::Solve(int degree, ComplexList& roots, bool polish, bool sort)
{
  // Degree 0 needs no room in the list: it passes, leaves the list empty and returns true.
  if (degree < 0 || degree > mMaxDegree || mCoefficients == nullptr || mWork == nullptr ||
      (degree > 0 && (roots.mPoints == nullptr || roots.mCapacity < degree)))
  {
    return false;
  }
  for (int i = 0; i <= degree; ++i)
  {
    mWork[i] = mCoefficients[i];
  }
  roots.mCount = degree;
  bool converged = true;
  int iterations = 0;
  for (int j = degree; j >= 1; --j)
  {
    std::complex<double> x(0.0, 0.0);
    // Laguerre stands left of && so that it still runs after an earlier root has failed to
    // converge.
    converged = Laguerre(j, mWork, x, iterations) && converged;
    if (std::fabs(x.imag()) <= kRealSnap * std::fabs(x.real()))
    {
      x = std::complex<double>(x.real(), 0.0);
    }
    roots.mPoints[j - 1] = x;
    // Deflate: divide the working polynomial by (t - x).
    std::complex<double> b = mWork[j];
    // Synthetic division: t^2 - 3t + 2 with x = 1 turns {2, -3, 1} into {-2, 1}, which is t - 2.
    // The remainder is left in b and dropped.
    for (int k = j - 1; k >= 0; --k)
    {
      const std::complex<double> c = mWork[k];
      mWork[k] = b;
      b = x * b + c;
    }
  }
  if (polish)
  {
    for (int j = 0; j < degree; ++j)
    {
      converged = Laguerre(degree, mCoefficients, roots.mPoints[j], iterations) && converged;
    }
  }
  if (sort && degree >= 2)
  {
    // Straight insertion by ascending real part; equal real parts keep their order.
    for (int j = 1; j < degree; ++j)
    {
      const std::complex<double> x = roots.mPoints[j];
      int i = j - 1;
      while (i >= 0 && roots.mPoints[i].real() > x.real())
      {
        roots.mPoints[i + 1] = roots.mPoints[i];
        --i;
      }
      roots.mPoints[i + 1] = x;
    }
  }
  return converged;
}

std::complex<double> RootFinder::Evaluate(int degree, const std::complex<double>& x) const
{
  if (degree < 0 || degree > mMaxDegree || mCoefficients == nullptr)
  {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return std::complex<double>(nan, nan);
  }
  // The logarithm of 0 is minus infinity, and multiplying it by i = 0 would give NaN.
  if (x == std::complex<double>(0.0, 0.0))
  {
    return mCoefficients[0];
  }
  const std::complex<double> logX(std::log(std::abs(x)), std::atan2(x.imag(), x.real()));
  std::complex<double> sum(0.0, 0.0);
  for (int i = 0; i <= degree; ++i)
  {
    sum = sum + mCoefficients[i] * std::exp(static_cast<double>(i) * logX);
  }
  return sum;
}

}  // namespace Dsp
