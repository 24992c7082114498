#pragma once

#include <complex>

#include "engine/Dsp/DesignSpec.h"
#include "engine/Dsp/Layout.h"

namespace Dsp {

// Bilinear transforms from an analog prototype layout to a digital layout (z-plane).
// Each Transform maps the pole list, then the zero list, and sets the digital normal
// frequency and gain. Digital lists never grow beyond their capacity: points that do not
// fit are dropped.

// Low-pass: s -> (1 + k s) / (1 - k s) with k = tan(pi fc / fs). Reads mCutoffFrequency and
// mSampleRate.
class LowPass
{
public:
  void Transform(const DesignSpec& args, Layout& digital, const Layout& analog);
  void TransformList(const DesignSpec& args, ComplexList& digital, const ComplexList& analog);
};

// High-pass: s -> -(1 + s / k) / (1 - s / k); normal frequency pi minus the analog one.
class HighPass
{
public:
  void Transform(const DesignSpec& args, Layout& digital, const Layout& analog);
  void TransformList(const DesignSpec& args, ComplexList& digital, const ComplexList& analog);
};

// The band edges of the band-pass and band-stop transforms, radians per sample:
// lower = 2 pi centre / fs - pi width and upper = lower + 2 pi width (the width in cycles per
// sample, not divided by the sample rate), then the lower edge raised to 1e-8 and the upper one
// lowered to pi - 1e-8 where they pass them (each clamped alone, the upper one computed from the
// unclamped lower one), so that the tangents of the transforms stay finite.
struct BandEdges
{
  double mUpper = 0.0;
  double mLower = 0.0;
};
// [any thread] Reads mCenterFrequency, mBandWidth and mSampleRate.
BandEdges ComputeBandEdges(const DesignSpec& args);

// Band-pass: every analog point gives two digital points (twice the count). The band edges
// (radians per sample, clamped to [1e-8, pi - 1e-8]) are kept between the list mapping and
// the normal frequency. Reads mCenterFrequency, mBandWidth (cycles per sample) and
// mSampleRate.
class BandPass
{
public:
  void Transform(const DesignSpec& args, Layout& digital, const Layout& analog);
  void TransformList(const DesignSpec& args, ComplexList& digital, const ComplexList& analog);

  // One of the two digital points of the pre-mapped point b = (1 + c) / (1 - c):
  // even index takes -sqrt, odd index +sqrt. Uses the edges of the last TransformList.
  std::complex<double> TransformPoint(int index, const std::complex<double>& b) const;

  double mUpper = 0.0;  // upper band edge, radians per sample
  double mLower = 0.0;  // lower band edge, radians per sample
};

}  // namespace Dsp
