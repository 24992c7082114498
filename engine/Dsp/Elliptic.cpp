#include "engine/Dsp/Elliptic.h"

#include <cmath>
#include <complex>
#include <limits>

namespace Dsp {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kFb = 0.15915494309189535;          // 1 / (2 pi)
constexpr double kFbSquared = 0.025330295910584447;  // 1 / (2 pi)^2
constexpr double kInfiniteZero = 1e30;               // imaginary part of a zero at infinity
constexpr int kLandenPasses = 49;
constexpr double kLandenTolerance = 1e-7;
constexpr double kSeriesTolerance = 1e-7;    // last nome-series term
constexpr double kBairstowTolerance = 1e-6;  // |dp + dq| of the last step
constexpr double kZeroDenominator = 0.001;   // replaces an exactly zero Bairstow denominator
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

double Elliptic::EllipticK(double k)
{
  bool converged = false;
  return LandenK(k, converged);
}

double Elliptic::LandenK(double k, bool& converged)
{
  double theta = std::atan(k / std::sqrt(1.0 - k * k));
  double phi = kPi / 2.0;
  double product = 1.0;
  converged = false;
  for (int pass = 0; pass < kLandenPasses && !converged; ++pass)
  {
    const double t = 2.0 / (1.0 + std::sin(theta)) - 1.0;
    const double s = std::sin(phi) * std::sin(theta);
    theta = std::atan(std::sqrt(1.0 - t * t) / t);
    product = product * (1.0 + std::cos(theta));
    phi = (phi + std::atan(s / std::sqrt(1.0 - s * s))) / 2.0;
    converged = 1.0 - 2.0 * theta / kPi < kLandenTolerance;
  }
  return std::log(std::tan(phi / 2.0 + kPi / 4.0)) * product;
}

double Elliptic::SnSeries(double u) const
{
  const double q = std::exp(-kPi * mKprime / mK);
  double sum = 0.0;
  for (int c = 0; c < kMaxIterations; ++c)
  {
    const double w = std::pow(q, c + 0.5);
    sum = sum + std::sin((2 * c + 1) * (u * kPi / 2.0) / mK) * w / (1.0 - w * w);
    if (w < kSeriesTolerance)
    {
      return sum;  // the first term below the tolerance is included
    }
  }
  return kNaN;  // the terms never fell below it (a NaN or out-of-range roll-off)
}

void Elliptic::MultiplyFactors(int count)
{
  mB[0] = mS[1];
  mB[1] = 1.0;
  for (int j = 2; j <= count; ++j)
  {
    mA[0] = mS[j] * mB[0];
    for (int i = 1; i <= j - 1; ++i)
    {
      mA[i] = mB[i - 1] + mS[j] * mB[i];
    }
    for (int i = 0; i <= j - 1; ++i)
    {
      mB[i] = mA[i];
    }
    mB[j] = 1.0;
  }
}

void Elliptic::BuildFTerm(int i)
{
  mC[i] = 0.0;
  const int first = i > mEvenM ? i - mEvenM : 0;
  const int last = i > mEvenM ? mEvenM : i;
  const double scale = std::pow(10.0, mM - i / 2);
  for (int j = first; j <= last; j += 2)
  {
    mC[i] = mC[i] + mA[i - j] * scale * mA[j];
  }
}

void Elliptic::BuildF()
{
  int i = 1;
  if (mOdd == 1)
  {
    mS[1] = 1.0;
    i = 2;
  }
  for (; i <= mOdd + mHalf; ++i)
  {
    mS[i] = mZ1[i - mOdd];
    mS[i + mHalf] = mZ1[i - mOdd];
  }
  MultiplyFactors(mOdd + 2 * mHalf);
  for (int k = 0; k <= mEvenM; k += 2)
  {
    mA[k] = mEps * mB[k];
  }
  for (int k = 0; k <= 2 * mEvenM; k += 2)
  {
    BuildFTerm(k);
  }
}

void Elliptic::BuildQ()
{
  for (int i = 1; i <= mOdd; ++i)
  {
    mS[i] = -10.0;
  }
  for (int i = mOdd + 1; i <= mOdd + mHalf; ++i)
  {
    mS[i] = -10.0 * mZ1[i - mOdd] * mZ1[i - mOdd];
  }
  for (int i = mOdd + mHalf + 1; i <= mOdd + 2 * mHalf; ++i)
  {
    mS[i] = mS[i - mHalf];
  }
  MultiplyFactors(mM);
  const double sigma = mOdd == 1 ? -1.0 : 1.0;
  for (int i = 0; i <= 2 * mM; i += 2)
  {
    mD[i] = sigma * mB[i / 2];
  }
}

double Elliptic::FactorQuadratics(int t)
{
  const double lead = mA[0];
  for (int i = 1; i <= t; ++i)
  {
    mA[i] = mA[i] / lead;
  }
  mA[0] = 1.0;
  mB[0] = 1.0;
  mC[0] = 1.0;
  int f = 1;
  while (t > 2)
  {
    double p = 0.0;
    double q = 0.0;
    bool converged = false;
    for (int pass = 0; pass < kMaxIterations && !converged; ++pass)
    {
      mB[1] = mA[1] - p;
      mC[1] = mB[1] - p;
      for (int i = 2; i <= t; ++i)
      {
        mB[i] = mA[i] - p * mB[i - 1] - q * mB[i - 2];
      }
      for (int i = 2; i <= t - 1; ++i)
      {
        mC[i] = mB[i] - p * mC[i - 1] - q * mC[i - 2];
      }
      double d = mC[t - 2] * mC[t - 2] + mC[t - 3] * (mB[t - 1] - mC[t - 1]);
      if (d == 0.0)
      {
        d = kZeroDenominator;
      }
      const double dp = (mB[t - 1] * mC[t - 2] - mB[t] * mC[t - 3]) / d;
      const double dq = (mB[t] * mC[t - 2] - mB[t - 1] * (mC[t - 1] - mB[t - 1])) / d;
      p = p + dp;
      q = q + dq;
      converged = std::fabs(dp + dq) < kBairstowTolerance;
      if (!std::isfinite(p) || !std::isfinite(q))
      {
        break;  // a NaN never converges: give up at once
      }
    }
    if (!converged)
    {
      for (; f <= mEvenM / 2; ++f)
      {  // every quadratic the design reads
        mP[f] = kNaN;
        mQ[f] = kNaN;
      }
      return kNaN;
    }
    mP[f] = p;
    mQ[f] = q;
    ++f;
    // Deflate by the quadratic found.
    mA[1] = mA[1] - p;
    t = t - 2;
    for (int i = 2; i <= t; ++i)
    {
      mA[i] = mA[i] - (p * mA[i - 1] + q * mA[i - 2]);
    }
  }
  if (t == 2)
  {
    mP[f] = mA[1];
    mQ[f] = mA[2];
    return 0.0;
  }
  if (t == 1)
  {
    return -mA[1];
  }
  return 0.0;
}

void Elliptic::Refuse()
{
  if (mPoles != nullptr)
  {
    mPoles->mCount = 0;
  }
  if (mZeros != nullptr)
  {
    mZeros->mCount = 0;
  }
  mNormalW = 0.0;
  mNormalGain = 1.0;
}

void Elliptic::Fail(int n)
{
  for (int k = 0; k < n; ++k)
  {
    mPoles->mPoints[k] = std::complex<double>(kNaN, kNaN);
    mZeros->mPoints[k] = std::complex<double>(kNaN, kNaN);
  }
  mPoles->mCount = n;
  mZeros->mCount = n;
  mNormalW = 0.0;
  mNormalGain = kNaN;
}

bool Elliptic::DesignPrototype(const DesignSpec& args)
{
  const int n = args.mOrder;
  if (n < 1 || n > kMaxOrder || ClampedOrder(n) != n)
  {
    Refuse();
    return false;
  }
  const double rippleDb = args.mPassBandRippleDb;
  const double rollOff = args.mRollOff;
  // Roll-off 0 asks for a zero transition band, an infinite one for none: both give finite
  // nonsense, like a ripple of 0 or below; NaN and negative values never converge.
  if (!(rippleDb > 0.0 && std::isfinite(rippleDb) && rollOff > 0.0 && std::isfinite(rollOff)))
  {
    Fail(n);
    return false;
  }

  // 1. The integrals of the modulus 1 / xi and its complement. A roll-off below about 1e-16
  // rounds the modulus to 1 (K infinite), one above about 1e16 its complement; there, and
  // wherever the Landen iteration does not meet its test, the integrals are not to be trusted.
  const double xi = rollOff + 1.0;
  const double modulus = 1.0 / xi;
  bool kConverged = false;
  bool kPrimeConverged = false;
  mKprime = LandenK(std::sqrt(1.0 - 1.0 / (xi * xi)), kPrimeConverged);
  mK = LandenK(modulus, kConverged);
  if (!(modulus < 1.0) || !kConverged || !kPrimeConverged)
  {
    Fail(n);
    return false;
  }
  const double e2 = std::pow(10.0, rippleDb / 10.0) - 1.0;
  mHalf = n / 2;
  mOdd = n - 2 * mHalf;

  // 2. The zeros from the elliptic sine.
  if (n > 1)
  {
    for (int i = 1; i <= mHalf; ++i)
    {
      const double u = (2 * i - 1 + mOdd) * mK / n;
      mZeroImag[i - 1] = 1.0 / (SnSeries(u) * kTwoPi / mK);
    }
    mZeroImag[mHalf] = kInfiniteZero;
    for (int j = 1; j <= mHalf; ++j)
    {
      const double z = mZeroImag[mHalf - j];
      mZ1[j] = std::sqrt(1.0 - 1.0 / (z * z));
    }
  }
  else
  {
    mZeroImag[mHalf] = kInfiniteZero;
  }
  mEps = std::sqrt(e2);
  mM = mOdd + 2 * mHalf;
  mEvenM = 2 * (mM / 2);

  // 3. The two polynomials and their combination of degree mM, highest power first in mA.
  BuildF();
  BuildQ();
  if (mEvenM < mM)
  {
    mC[2 * mM] = 0.0;
  }
  for (int i = 0; i <= 2 * mM; i += 2)
  {
    mA[mM - i / 2] = mC[i] + mD[i];
  }

  // 4. Its quadratic factors and their roots.
  const double a0 = FactorQuadratics(mM);
  for (int r = 1; r <= mEvenM / 2; ++r)
  {
    mP[r] = mP[r] / 10.0;
    mQ[r] = mQ[r] / 100.0;
    const double d = mP[r] + 1.0 + mQ[r];
    mB[r] = (mP[r] * 0.5 + 1.0) * kFbSquared / d;
    mZf[r] = kFb / std::pow(d, 0.25);
    mZq[r] = 1.0 / std::sqrt(std::fabs((1.0 - mB[r] / (mZf[r] * mZf[r])) * 2.0));
    mZw[r] = kTwoPi * mZf[r];
    mRootRe[r] = -0.5 * mZw[r] / mZq[r];
    mRootIm[r] =
        0.5 * std::sqrt(std::fabs(mZw[r] * mZw[r] / (mZq[r] * mZq[r]) - 4.0 * mZw[r] * mZw[r]));
    mRootRe[r + mEvenM / 2] = mRootRe[r];
    mRootIm[r + mEvenM / 2] = -mRootIm[r];
  }
  if (a0 != 0.0)
  {  // also for a NaN left by a failed factorisation
    mRootRe[mEvenM + 1] = -kTwoPi * std::sqrt(kFbSquared / (0.1 * a0 - 1.0));
    mRootIm[mEvenM + 1] = 0.0;
  }

  // 5. The layout; a pole that is not finite or not strictly in the left half-plane means the
  // iterations failed (a stable elliptic design has none).
  bool valid = true;
  for (int k = 0; k < n; ++k)
  {
    const double imag = (k % 2 == 0 ? 1.0 : -1.0) * mZeroImag[k / 2];
    mPoles->mPoints[k] = std::complex<double>(mRootRe[k + 1], mRootIm[k + 1]);
    mZeros->mPoints[k] = std::complex<double>(0.0, imag);
    valid = valid && mRootRe[k + 1] < 0.0 && std::isfinite(mRootRe[k + 1]) &&
            std::isfinite(mRootIm[k + 1]) && std::isfinite(imag);
  }
  if (!valid)
  {
    Fail(n);
    return false;
  }
  mPoles->mCount = n;
  mZeros->mCount = n;
  mNormalW = 0.0;
  mNormalGain = mOdd == 1 ? 1.0 : std::pow(10.0, -rippleDb / 20.0);
  return true;
}

}  // namespace Dsp
