/*
 * Computes second-order filter coefficients from the sine and cosine of the design angle. Design
 * and DesignFast differ only in how they obtain that pair; both pass it to DesignFromSinCos, which
 * works out the shared terms, writes the feedback and then adds the feed-forward part of its kind.
 * DesignRbjKindsFromSinCos does the same for four stages from one set-up. The set-ups write the
 * design set and leave the current set alone.
 */
#include "engine/Dsp/Biquad.h"

#include <cmath>

#include "engine/Dsp/FastSinCos.h"
#include "engine/Dsp/ExactMath.h"

namespace Dsp {

namespace {

constexpr double kTwoPi = 2.0 * 3.141592653589793;

// The part shared by the four kinds: alpha = sin w / (2 q), D = 1 + alpha, and the two feedback
// coefficients in the stored (added) form.
struct RbjCommon
{
  double s;
  double c;
  double alpha;
  double d;
};

RbjCommon RbjSetUp(double s, double c, double q)
{
  RbjCommon r{};
  r.s = s;
  r.c = c;
  // q must be above 0. With s = 1, c = 0 and q = 1, alpha is 0.5 and d is 1.5.
  r.alpha = r.s / (2.0 * q);
  r.d = 1.0 + r.alpha;
  return r;
}

void WriteFeedback(Cascade::Coefficients& design, const RbjCommon& r)
{
  // The signs are the reverse of the cookbook's a1 and a2, because the stage adds its feedback
  // terms. For s = 1, c = 0, q = 1 this gives a1 = 0 and a2 = -1/3.
  design.a1 = (2.0 * r.c) / r.d;
  design.a2 = (r.alpha - 1.0) / r.d;
}

}  // namespace

RbjAngle ExactAngle(double frequency)
{
  RbjAngle angle{};
  angle.w0 = kTwoPi * frequency;
  angle.s = Sin(angle.w0);
  angle.c = Cos(angle.w0);
  return angle;
}

RbjAngle ParabolicAngle(double frequency)
{
  RbjAngle angle{};
  angle.w0 = kTwoPi * frequency;
  // The angle itself stays in the result because BiquadBsh needs it next to the sine for its band
  // width formula.
  FastSinCos(angle.w0, &angle.s, &angle.c);
  return angle;
}

Biquad::Biquad()
{
  mStageCount = 1;
  mStageArray[0].current = Cascade::Coefficients{};
}

// RBJ cookbook low-pass; the parabolic sine makes DesignFast valid only below Nyquist.
void BiquadLp::DesignFromSinCos(double s, double c, double q)
{
  const RbjCommon r = RbjSetUp(s, c, q);
  Cascade::Coefficients& design = mStageArray[0].design;
  WriteFeedback(design, r);
  // The three coefficients sum to 2 (1 - c) / d, which equals 1 - a1 - a2, hence unity gain at DC.
  // For s = 1, c = 0, q = 1 they are 1/3, 2/3 and 1/3, and both sides are 4/3.
  design.b0 = (1.0 - r.c) / (2.0 * r.d);
  design.b1 = (1.0 - r.c) / r.d;
  design.b2 = (1.0 - r.c) / (2.0 * r.d);
}

// RBJ cookbook high-pass with the feed-forward signs flipped (inverted polarity).
void BiquadHp::DesignFromSinCos(double s, double c, double q)
{
  const RbjCommon r = RbjSetUp(s, c, q);
  Cascade::Coefficients& design = mStageArray[0].design;
  WriteFeedback(design, r);
  // At Nyquist b0 - b1 + b2 is -2 (1 + c) / d against 1 + a1 - a2 = 2 (1 + c) / d, so the gain
  // there is -1.
  design.b0 = -(1.0 + r.c) / (2.0 * r.d);
  design.b1 = (1.0 + r.c) / r.d;
  design.b2 = -(1.0 + r.c) / (2.0 * r.d);
}

// RBJ cookbook band-pass, constant 0 dB peak gain.
void BiquadBp2::DesignFromSinCos(double s, double c, double q)
{
  const RbjCommon r = RbjSetUp(s, c, q);
  Cascade::Coefficients& design = mStageArray[0].design;
  WriteFeedback(design, r);
  // With b1 = 0 and b2 = -b0 the response is zero at both DC and Nyquist.
  design.b0 = r.alpha / r.d;
  design.b1 = 0.0;
  design.b2 = -r.alpha / r.d;
}

// RBJ cookbook notch.
void BiquadBs::DesignFromSinCos(double s, double c, double q)
{
  const RbjCommon r = RbjSetUp(s, c, q);
  Cascade::Coefficients& design = mStageArray[0].design;
  WriteFeedback(design, r);
  // The ratio b1 / b0 = -2c places the zeros on the unit circle exactly at the design angle, so q
  // changes the width of the notch but not its position.
  design.b0 = 1.0 / r.d;
  design.b1 = (-2.0 * r.c) / r.d;
  design.b2 = 1.0 / r.d;
}

void DesignRbjKindsFromSinCos(double s, double c, double q, BiquadLp& lowPass, BiquadHp& highPass,
                              BiquadBp2& bandPass, BiquadBs& bandStop)
{
  // The formulas below repeat those of the four DesignFromSinCos methods, so a change to one must
  // be made in both places for the sets to stay equal.
  const RbjCommon r = RbjSetUp(s, c, q);
  Cascade::Coefficients feedback{};
  WriteFeedback(feedback, r);
  Cascade::Coefficients& lp = lowPass.mStageArray[0].design;
  lp.a1 = feedback.a1;
  lp.a2 = feedback.a2;
  lp.b0 = (1.0 - r.c) / (2.0 * r.d);
  lp.b1 = (1.0 - r.c) / r.d;
  lp.b2 = (1.0 - r.c) / (2.0 * r.d);
  Cascade::Coefficients& hp = highPass.mStageArray[0].design;
  hp.a1 = feedback.a1;
  hp.a2 = feedback.a2;
  hp.b0 = -(1.0 + r.c) / (2.0 * r.d);
  hp.b1 = (1.0 + r.c) / r.d;
  hp.b2 = -(1.0 + r.c) / (2.0 * r.d);
  Cascade::Coefficients& bp = bandPass.mStageArray[0].design;
  bp.a1 = feedback.a1;
  bp.a2 = feedback.a2;
  bp.b0 = r.alpha / r.d;
  bp.b1 = 0.0;
  bp.b2 = -r.alpha / r.d;
  Cascade::Coefficients& bs = bandStop.mStageArray[0].design;
  bs.a1 = feedback.a1;
  bs.a2 = feedback.a2;
  // The four sets are tied together: the notch equals the low-pass minus the inverted high-pass,
  // coefficient by coefficient, and the notch plus the band-pass is the input itself, since b0
  // adds up to (1 + alpha) / d = 1.
  bs.b0 = 1.0 / r.d;
  bs.b1 = (-2.0 * r.c) / r.d;
  bs.b2 = 1.0 / r.d;
}

// The exact and parabolic set-ups: the coefficient half above from the corresponding sine and
// cosine.

void BiquadLp::Design(double frequency, double q)
{
  const RbjAngle angle = ExactAngle(frequency);
  DesignFromSinCos(angle.s, angle.c, q);
}

void BiquadLp::DesignFast(double frequency, double q)
{
  const RbjAngle angle = ParabolicAngle(frequency);
  DesignFromSinCos(angle.s, angle.c, q);
}

void BiquadHp::Design(double frequency, double q)
{
  const RbjAngle angle = ExactAngle(frequency);
  DesignFromSinCos(angle.s, angle.c, q);
}

void BiquadHp::DesignFast(double frequency, double q)
{
  const RbjAngle angle = ParabolicAngle(frequency);
  DesignFromSinCos(angle.s, angle.c, q);
}

void BiquadBp2::Design(double frequency, double q)
{
  const RbjAngle angle = ExactAngle(frequency);
  DesignFromSinCos(angle.s, angle.c, q);
}

void BiquadBp2::DesignFast(double frequency, double q)
{
  const RbjAngle angle = ParabolicAngle(frequency);
  DesignFromSinCos(angle.s, angle.c, q);
}

void BiquadBs::Design(double frequency, double q)
{
  const RbjAngle angle = ExactAngle(frequency);
  DesignFromSinCos(angle.s, angle.c, q);
}

void BiquadBs::DesignFast(double frequency, double q)
{
  const RbjAngle angle = ParabolicAngle(frequency);
  DesignFromSinCos(angle.s, angle.c, q);
}

}  // namespace Dsp
