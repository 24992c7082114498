/*
 * Designs a peaking stage in two steps: the public set-ups reduce frequency, width and gain to a
 * cosine, an alpha and an amplitude, and DesignFromSinCos turns these into coefficients.
 */
#include "engine/Dsp/BiquadBsh.h"

#include <cmath>

#include "engine/Dsp/RbjSetUp.h"

namespace Dsp {

namespace {

constexpr double kHalfLn2 = 0.34657359027997264;  // ln 2 / 2: octaves to the sinh argument

// alpha from a band width in octaves (cookbook form).
double BandWidthAlpha(const RbjAngle& angle, double bandWidth)
{
  // The sine is a divisor, so the frequency must lie strictly between 0 and 0.5. At 0.25 with one
  // octave, s = 1 and alpha = sinh(0.544), about 0.572.
  return angle.s * std::sinh(kHalfLn2 * bandWidth * angle.w0 / angle.s);
}

double QAlpha(const RbjAngle& angle, double q) { return angle.s / (2.0 * q); }

}  // namespace

void BiquadBsh::Design(double frequency, double gainDb, double bandWidth)
{
  const RbjAngle angle = ExactAngle(frequency);
  DesignFromSinCos(angle.c, BandWidthAlpha(angle, bandWidth), RbjAmplitude(gainDb));
}

void BiquadBsh::DesignWithQ(double frequency, double gainDb, double q)
{
  const RbjAngle angle = ExactAngle(frequency);
  DesignFromSinCos(angle.c, QAlpha(angle, q), RbjAmplitude(gainDb));
}

void BiquadBsh::DesignFast(double frequency, double gainDb, double bandWidth)
{
  const RbjAngle angle = ParabolicAngle(frequency);
  DesignFromSinCos(angle.c, BandWidthAlpha(angle, bandWidth), RbjAmplitude(gainDb));
}

void BiquadBsh::DesignFastWithQ(double frequency, double gainDb, double q)
{
  const RbjAngle angle = ParabolicAngle(frequency);
  DesignFromSinCos(angle.c, QAlpha(angle, q), RbjAmplitude(gainDb));
}

void BiquadBsh::DesignFromSinCos(double c, double alpha, double amplitude)
{
  // Alpha is divided by the amplitude in the feedback and multiplied by it in the feed-forward
  // part, so the gain at the centre is amplitude squared: 12 dB gives 1.995 and a gain of 3.98.
  const double r = 1.0 / (1.0 + alpha / amplitude);
  Cascade::Coefficients& design = mStageArray[0].design;
  design.a1 = 2.0 * c * r;
  design.a2 = (alpha / amplitude - 1.0) * r;
  design.b0 = (1.0 + alpha * amplitude) * r;
  design.b1 = -2.0 * c * r;
  design.b2 = (1.0 - alpha * amplitude) * r;
}

}  // namespace Dsp
