/*
 * Each analog low-pass point becomes two digital band-stop points: the bilinear step turns it into
 * z, and TransformPoint solves a quadratic in z for one root per call. Transform sends the poles
 * and then the zeros through TransformList, which fills the edges record on each run. DesignZeros
 * only reads that record, so the edges must be written before it is called.
 */
#include "engine/Dsp/BandStop.h"

#include <cmath>

namespace Dsp {

namespace {

constexpr double kPi = 3.141592653589793;
// Centres below this fraction of the sample rate are normalised at Nyquist, others at DC.
constexpr double kNormalAtNyquistBelow = 0.25;

// Analog points that fit into `digital` at two digital points each.
int PairsThatFit(const ComplexList& digital, int wanted)
{
  // Halving the capacity drops an odd last slot: a capacity of 5 has room for 2 pairs.
  const int room = digital.mPoints == nullptr ? 0 : digital.mCapacity / 2;
  if (wanted < 0)
  {
    return 0;
  }
  return wanted < room ? wanted : room;
}

}  // namespace

void BandStop::TransformList(BandEdges& edges, const DesignSpec& args, ComplexList& digital,
                             const ComplexList& analog)
{
  edges = ComputeBandEdges(args);
  const int count = PairsThatFit(digital, UsableCount(analog));
  for (int i = 0; i < count; ++i)
  {
    const std::complex<double> p = analog.mPoints[i];
    // For an infinite p the quotient would be infinity over infinity, not a number, so its limit
    // -1 is used. Only the real part is tested, so a point at infinity must carry it there.
    const std::complex<double> z =
        std::isinf(p.real()) ? std::complex<double>(-1.0, 0.0) : (1.0 + p) / (1.0 - p);
    digital.mPoints[2 * i] = TransformPoint(edges, 2 * i, z);
    digital.mPoints[2 * i + 1] = TransformPoint(edges, 2 * i + 1, z);
  }
  digital.mCount = 2 * count;
}

std::complex<double> BandStop::TransformPoint(const BandEdges& edges, int index,
                                              const std::complex<double>& z)
{
  const double a =
      std::cos((edges.mUpper + edges.mLower) * 0.5) / std::cos((edges.mUpper - edges.mLower) * 0.5);
  const double k = std::tan((edges.mUpper - edges.mLower) * 0.5);
  const double k2 = k * k;
  const double a2 = a * a;
  // Roots of the quadratic that maps one low-pass point to two band-stop points.
  const std::complex<double> u =
      std::sqrt((4.0 * (k2 + a2 - 1.0) * z + 8.0 * (k2 - a2 + 1.0)) * z + 4.0 * (k2 + a2 - 1.0));
  // Both calls for a point compute the same u, and the index parity only selects the root. With z
  // = 1 (analog DC) and k > 0, u = 4k and the results are +1 and -1, so the prototype's DC lands
  // on both DC and Nyquist.
  const double t = (index & 1) == 0 ? 0.5 : -0.5;
  return (t * u + a - a * z) / ((1.0 + k) + (k - 1.0) * z);
}

void BandStop::Transform(BandEdges& edges, const DesignSpec& args, Layout& digital,
                         const Layout& analog)
{
  // This return comes before any write, so the edges also keep their previous values.
  if (digital.mPoles == nullptr || digital.mZeros == nullptr || analog.mPoles == nullptr ||
      analog.mZeros == nullptr)
  {
    return;
  }
  TransformList(edges, args, *digital.mPoles, *analog.mPoles);
  TransformList(edges, args, *digital.mZeros, *analog.mZeros);
  // The gain is set at whichever end of the spectrum lies farther from the notch: a centre of 1000
  // at a rate of 44100 is about 0.023, so Nyquist is used.
  digital.mNormalW = args.mCenterFrequency / args.mSampleRate < kNormalAtNyquistBelow ? kPi : 0.0;
  digital.mNormalGain = analog.mNormalGain;
}

void BandStop::DesignZeros(const BandEdges& edges, const DesignSpec& args, Layout& digital)
{
  if (digital.mZeros == nullptr)
  {
    return;
  }
  ComplexList& zeros = *digital.mZeros;
  const int pairs = PairsThatFit(zeros, args.mOrder);
  const std::complex<double> infinity(-1.0, 0.0);  // a zero at infinity, pre-mapped
  for (int i = 0; i < 2 * pairs; ++i)
  {
    zeros.mPoints[i] = TransformPoint(edges, i, infinity);
  }
  zeros.mCount = 2 * pairs;
}

}  // namespace Dsp
