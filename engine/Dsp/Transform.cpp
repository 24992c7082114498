/*
 * Maps the poles and zeros of an analog prototype to digital low-pass, high-pass or band-pass
 * layouts. Each Transform converts the pole list, then the zero list, and finally sets the
 * frequency and gain at which the result is normalised. Low-pass and high-pass give one digital
 * point per analog point; band-pass gives two and keeps its band edges in the object between the
 * steps. Lists that are too small shorten the result instead of overflowing.
 */
#include "engine/Dsp/Transform.h"

#include <cmath>
#include "engine/Dsp/ExactMath.h"

namespace Dsp {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2.0 * kPi;

// Band edges stay strictly inside (0, pi) so that the tangents below stay finite.
constexpr double kMinEdge = 1e-8;
constexpr double kMaxEdge = 3.141592643589793;  // pi - 1e-8

// Only the real part is tested, so a point at infinity must carry it there, as the Butterworth
// zeros do.
bool IsInfinite(const std::complex<double>& c) { return std::isinf(c.real()); }

// k = tan(pi fc / fs), the frequency pre-warp of the bilinear transform.
double PrewarpedK(const DesignSpec& args)
{
  // A cutoff at a quarter of the sample rate gives tan(pi/4), about 1.
  return Tan(kTwoPi * args.mCutoffFrequency / args.mSampleRate * 0.5);
}

// Points of `analog` that fit into `digital` when each produces `perPoint` digital points.
int MappedCount(const ComplexList& digital, const ComplexList& analog, int perPoint)
{
  const int wanted = UsableCount(analog);
  // Integer division keeps pairs whole: a capacity of 5 at 2 points each leaves room for 2 analog
  // points.
  const int room = digital.mPoints == nullptr ? 0 : digital.mCapacity / perPoint;
  return wanted < room ? wanted : room;
}

}  // namespace

BandEdges ComputeBandEdges(const DesignSpec& args)
{
  // The width is taken as given (cycles per sample), not divided by the sample rate.
  BandEdges edges;
  edges.mLower = kTwoPi * args.mCenterFrequency / args.mSampleRate - kPi * args.mBandWidth;
  // Taken from the lower edge before it is clamped, so clamping does not shift the upper one:
  // centre 0.05 and width 0.2 cycles per sample give -0.1 pi and 0.3 pi, and only the first is
  // then raised.
  edges.mUpper = edges.mLower + kTwoPi * args.mBandWidth;
  if (edges.mLower < kMinEdge)
  {
    edges.mLower = kMinEdge;
  }
  if (edges.mUpper > kMaxEdge)
  {
    edges.mUpper = kMaxEdge;
  }
  return edges;
}

void LowPass::TransformList(const DesignSpec& args, ComplexList& digital, const ComplexList& analog)
{
  const double k = PrewarpedK(args);
  const int count = MappedCount(digital, analog, 1);
  for (int i = 0; i < count; ++i)
  {
    const std::complex<double> c = analog.mPoints[i];
    // Infinity maps to the limit of the fraction, z = -1 (half the sample rate); computing it
    // directly would divide infinity by infinity.
    digital.mPoints[i] =
        IsInfinite(c) ? std::complex<double>(-1.0, 0.0) : (1.0 + k * c) / (1.0 - k * c);
  }
  digital.mCount = count;
}

void LowPass::Transform(const DesignSpec& args, Layout& digital, const Layout& analog)
{
  TransformList(args, *digital.mPoles, *analog.mPoles);
  TransformList(args, *digital.mZeros, *analog.mZeros);
  digital.mNormalW = analog.mNormalW;
  digital.mNormalGain = analog.mNormalGain;
}

void HighPass::TransformList(const DesignSpec& args, ComplexList& digital,
                             const ComplexList& analog)
{
  const double k = PrewarpedK(args);
  const int count = MappedCount(digital, analog, 1);
  for (int i = 0; i < count; ++i)
  {
    const std::complex<double> c = analog.mPoints[i];
    // The mirror image of the low-pass map: infinity lands on z = 1 (DC), and an analog point at 0
    // on z = -1.
    digital.mPoints[i] =
        IsInfinite(c) ? std::complex<double>(1.0, 0.0) : -(1.0 + c / k) / (1.0 - c / k);
  }
  digital.mCount = count;
}

void HighPass::Transform(const DesignSpec& args, Layout& digital, const Layout& analog)
{
  TransformList(args, *digital.mPoles, *analog.mPoles);
  TransformList(args, *digital.mZeros, *analog.mZeros);
  // The reference frequency is mirrored too, so a prototype normalised at DC is normalised at pi
  // here.
  digital.mNormalW = kPi - analog.mNormalW;
  digital.mNormalGain = analog.mNormalGain;
}

void BandPass::TransformList(const DesignSpec& args, ComplexList& digital,
                             const ComplexList& analog)
{
  const BandEdges edges = ComputeBandEdges(args);
  // TransformPoint and the end of Transform read these members, so they must be set before either
  // uses them.
  mUpper = edges.mUpper;
  mLower = edges.mLower;

  const int count = MappedCount(digital, analog, 2);
  for (int j = 0; j < count; ++j)
  {
    const std::complex<double> c = analog.mPoints[j];
    if (IsInfinite(c))
    {
      // An analog zero at infinity becomes one zero at each end of the spectrum, pi and DC.
      digital.mPoints[2 * j] = std::complex<double>(-1.0, 0.0);
      digital.mPoints[2 * j + 1] = std::complex<double>(1.0, 0.0);
    }
    else
    {
      // Bilinear map with k = 1; the band edges come in only through TransformPoint.
      const std::complex<double> b = (1.0 + c) / (1.0 - c);
      digital.mPoints[2 * j] = TransformPoint(2 * j, b);
      digital.mPoints[2 * j + 1] = TransformPoint(2 * j + 1, b);
    }
  }
  digital.mCount = 2 * count;
}

std::complex<double> BandPass::TransformPoint(int index, const std::complex<double>& b) const
{
  // Edges of 0.4 pi and 0.6 pi give a close to 0 and bw = 1 / tan(0.1 pi), about 3.08.
  const double a = Cos((mUpper + mLower) * 0.5) / Cos((mUpper - mLower) * 0.5);
  const double bw = 1.0 / Tan((mUpper - mLower) * 0.5);
  const double m = (a * a - 1.0) * (bw * bw);
  // Roots of the quadratic that maps one low-pass point to two band-pass points.
  const std::complex<double> v =
      Sqrt((4.0 * (m + 1.0) * b + 8.0 * (m - 1.0)) * b + 4.0 * (m + 1.0));
  const double twoAB = 2.0 * a * bw;
  // Even indices take the root with -v and odd ones that with +v, so calls with 2j and 2j + 1
  // yield both solutions for one b.
  const std::complex<double> numerator =
      (index & 1) == 0 ? twoAB * b + twoAB - v : twoAB * b + twoAB + v;
  return numerator / (2.0 * (bw - 1.0) * b + 2.0 * (1.0 + bw));
}

void BandPass::Transform(const DesignSpec& args, Layout& digital, const Layout& analog)
{
  TransformList(args, *digital.mPoles, *analog.mPoles);
  TransformList(args, *digital.mZeros, *analog.mZeros);
  if (analog.mNormalW == 0.0)
  {
    // Geometric centre of the pre-warped band.
    digital.mNormalW = 2.0 * Atan(Sqrt(Tan(mUpper * 0.5) * Tan(mLower * 0.5)));
  }
  else
  {
    // Picks the end of the spectrum farther from the centre: 0.1 cycles per sample gives pi, 0.3
    // gives 0, and exactly 0.25 also gives 0.
    digital.mNormalW = args.mCenterFrequency / args.mSampleRate < 0.25 ? kPi : 0.0;
  }
  digital.mNormalGain = analog.mNormalGain;
}

}  // namespace Dsp
