#include "engine/Dsp/Biquad.h"

#include "engine/Dsp/FastSinCos.h"

namespace Dsp {

namespace {

constexpr double kTwoPi = 2.0 * 3.141592653589793;

// The part shared by every RBJ cookbook kind: (sin w, cos w) from the parabolic
// approximation, alpha = sin w / (2 q), D = 1 + alpha, and the two feedback coefficients in
// the stored (added) form.
struct RbjCommon
{
  double s;
  double c;
  double alpha;
  double d;
};

RbjCommon RbjSetUp(double frequency, double q)
{
  RbjCommon r{};
  FastSinCos(kTwoPi * frequency, &r.s, &r.c);
  r.alpha = r.s / (2.0 * q);
  r.d = 1.0 + r.alpha;
  return r;
}

void WriteFeedback(Cascade::Coefficients& design, const RbjCommon& r)
{
  design.a1 = (2.0 * r.c) / r.d;
  design.a2 = (r.alpha - 1.0) / r.d;
}

}  // namespace

Biquad::Biquad()
{
  mStageCount = 1;
  mStageArray[0].current = Cascade::Coefficients{};
}

// RBJ cookbook low-pass; the parabolic sine makes it valid only below Nyquist.
void BiquadLp::DesignFast(double frequency, double q)
{
  const RbjCommon r = RbjSetUp(frequency, q);
  Cascade::Coefficients& design = mStageArray[0].design;
  WriteFeedback(design, r);
  design.b0 = (1.0 - r.c) / (2.0 * r.d);
  design.b1 = (1.0 - r.c) / r.d;
  design.b2 = (1.0 - r.c) / (2.0 * r.d);
}

// RBJ cookbook high-pass with the feed-forward signs flipped (inverted polarity).
void BiquadHp::DesignFast(double frequency, double q)
{
  const RbjCommon r = RbjSetUp(frequency, q);
  Cascade::Coefficients& design = mStageArray[0].design;
  WriteFeedback(design, r);
  design.b0 = -(1.0 + r.c) / (2.0 * r.d);
  design.b1 = (1.0 + r.c) / r.d;
  design.b2 = -(1.0 + r.c) / (2.0 * r.d);
}

// RBJ cookbook band-pass, constant 0 dB peak gain.
void BiquadBp2::DesignFast(double frequency, double q)
{
  const RbjCommon r = RbjSetUp(frequency, q);
  Cascade::Coefficients& design = mStageArray[0].design;
  WriteFeedback(design, r);
  design.b0 = r.alpha / r.d;
  design.b1 = 0.0;
  design.b2 = -r.alpha / r.d;
}

// RBJ cookbook notch.
void BiquadBs::DesignFast(double frequency, double q)
{
  const RbjCommon r = RbjSetUp(frequency, q);
  Cascade::Coefficients& design = mStageArray[0].design;
  WriteFeedback(design, r);
  design.b0 = 1.0 / r.d;
  design.b1 = (-2.0 * r.c) / r.d;
  design.b2 = 1.0 / r.d;
}

}  // namespace Dsp
