#pragma once

#include <complex>

#include "engine/Dsp/DesignSpec.h"
#include "engine/Dsp/Layout.h"
#include "engine/Dsp/Transform.h"

namespace Dsp {

// Band-stop transform from an analog low-pass prototype to a digital layout: every analog
// point gives two digital points (twice the count, never more than the digital list holds), the
// prototype's cutoff going to the band edges of ComputeBandEdges (Transform.h). The edges live
// in a record the caller owns: TransformList writes it, TransformPoint and DesignZeros read it.
// Reads mCenterFrequency, mBandWidth and mSampleRate (and mOrder in DesignZeros).
class BandStop
{
public:
  // [any thread] Poles, then zeros, through TransformList; the normal frequency is pi when the
  // centre is below a quarter of the sample rate and 0 otherwise (whatever the analog one), the
  // normal gain the analog layout's.
  static void Transform(BandEdges& edges, const DesignSpec& args, Layout& digital,
                        const Layout& analog);

  // [any thread] Computes the edges, then for analog point i: z = -1 for a point at infinity,
  // z = (1 + p) / (1 - p) otherwise, and digital points 2i and 2i + 1 = TransformPoint(2i, z)
  // and TransformPoint(2i + 1, z).
  static void TransformList(BandEdges& edges, const DesignSpec& args, ComplexList& digital,
                            const ComplexList& analog);

  // [any thread] One of the two digital points of the pre-mapped point z: with
  // a = cos((upper + lower) / 2) / cos((upper - lower) / 2) and k = tan((upper - lower) / 2),
  // u = sqrt((4 (k^2 + a^2 - 1) z + 8 (k^2 - a^2 + 1)) z + 4 (k^2 + a^2 - 1)) (principal root)
  // and t = +0.5 for an even index, -0.5 for an odd one: (t u + a - a z) / ((1 + k) + (k - 1) z).
  static std::complex<double> TransformPoint(const BandEdges& edges, int index,
                                             const std::complex<double>& z);

  // [any thread] The zeros of an all-pole prototype of order n = args.mOrder without
  // transforming them: 2n zeros TransformPoint(i, -1), the notch pair a +- j sqrt(1 - a^2) on the
  // unit circle repeated n times (fewer pairs when the digital list holds fewer). Uses the edges
  // as they are.
  static void DesignZeros(const BandEdges& edges, const DesignSpec& args, Layout& digital);
};

}  // namespace Dsp
