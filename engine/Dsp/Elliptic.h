#pragma once

#include "engine/Dsp/DesignSpec.h"
#include "engine/Dsp/Prototype.h"

namespace Dsp {

// Elliptic (Cauer) low-pass prototype: equal ripple of mPassBandRippleDb in the pass band up to
// 1 rad/s, equal ripple in the stop band from 1 + mRollOff rad/s on (the stop-band attenuation
// follows from order, ripple and roll-off). Steps: the complete elliptic integrals K(k), K(k')
// of the modulus k = 1 / (1 + roll-off) by the ascending Landen transformation, the zeros from
// the Jacobi elliptic sine by its nome series, two polynomials built from products of factors,
// and their combination factored into quadratics by Bairstow's method; the quadratics' roots are
// the poles.
//
// Layout: n poles (conjugate pairs, upper halves first, then the lower halves, then for odd n
// the real pole); n zeros on the imaginary axis (for odd n the last one the sentinel
// (0, 1e30), a zero at infinity); normal frequency 0, normal gain 1 for odd n and
// 10^(-ripple / 20) for even n.
//
// Accuracy: the nome series stops at terms below 1e-7 and Bairstow at steps below 1e-6, so
// against exact designs the zeros are within a few 1e-7 relative, the poles within about 1e-8.
// Valid designs need at most about 20 Bairstow passes per quadratic (order 49) and about 60
// series terms (roll-off 1e-15); kMaxIterations leaves ample room.
//
// Failures are reported, never hidden. Orders outside 1 .. kMaxOrder or above the layout's
// capacity are refused: false and an empty layout. A ripple or roll-off that is not finite and
// above 0, or a design that does not come out with every pole finite and strictly in the left
// half-plane (its iterations did not converge within kMaxIterations passes, as at a tiny roll-off
// from order 8 up), fails: false, with n poles and zeros that are not a number, which a caller
// can detect. So does a roll-off outside about 1e-16 .. 1e16, where the moduli round to 1 or 0
// and the integrals cannot be trusted. Orders up to 49 design to within about 1e-5 of exact
// poles.
// Reads mOrder, mPassBandRippleDb and mRollOff.
class Elliptic : public Prototype
{
public:
  // The working arrays: coefficient indices reach 2n.
  static constexpr int kWorkSize = 100;
  static constexpr int kMaxOrder = (kWorkSize - 1) / 2;  // 49
  // Passes of Bairstow's iteration per quadratic and terms of the nome series before the
  // design gives up.
  static constexpr int kMaxIterations = 500;

  // [set-up, not processing] Fills the layout and the working members; true when designed.
  bool DesignPrototype(const DesignSpec& args);

  // [any thread] Complete elliptic integral of the first kind K(k) by the ascending Landen
  // transformation: at most 49 passes, ending once 1 - 2 theta / pi < 1e-7; within 1e-11 of K
  // for 1e-15 < k < 1 - 1e-12. Below that the test is never met and the 49 passes end at 1.625
  // instead of pi / 2; not a number for a modulus above 1 or not a number.
  static double EllipticK(double k);

  // [any thread] The nome-series sum of the Jacobi elliptic sine at u, from mK and mKprime (as
  // the design sets them); times 2 pi / (k mK) it is sn(u, k). Stops after the first term
  // below 1e-7; not a number when the terms do not fall below it within kMaxIterations (a
  // modulus out of range).
  double SnSeries(double u) const;

  double mK = 0.0;       // K(k)
  double mKprime = 0.0;  // K(k'), k' = sqrt(1 - k^2)
  // Working arrays; mC, mB, mA, mD indexed from 0, the others from 1.
  double mZeroImag[kWorkSize] = {};  // imaginary parts of the upper zeros
  double mC[kWorkSize] = {};
  double mB[kWorkSize] = {};
  double mA[kWorkSize] = {};
  double mD[kWorkSize] = {};
  double mQ[kWorkSize] = {};
  double mZ1[kWorkSize] = {};
  double mS[kWorkSize] = {};
  double mP[kWorkSize] = {};
  double mZw[kWorkSize] = {};
  double mZf[kWorkSize] = {};
  double mZq[kWorkSize] = {};
  double mRootRe[kWorkSize] = {};
  double mRootIm[kWorkSize] = {};
  double mEps = 0.0;  // ripple factor sqrt(10^(ripple / 10) - 1)
  int mOdd = 0;       // n mod 2
  int mHalf = 0;      // n / 2
  int mM = 0;         // mOdd + 2 mHalf
  int mEvenM = 0;     // 2 (mM / 2)

protected:
  ~Elliptic() = default;

private:
  // The numerator-side polynomial into mA and mC.
  void BuildF();
  // The second polynomial into mD.
  void BuildQ();
  // mB = product of (x + mS[j]) for j = 1 .. count, lowest power first (mA as scratch).
  void MultiplyFactors(int count);
  // One coefficient of mC.
  void BuildFTerm(int i);
  // Bairstow's factorisation of mA (degree t) into the quadratics mP, mQ; returns the leftover
  // real root term, or not a number (with the remaining quadratics) when a quadratic does not
  // converge.
  double FactorQuadratics(int t);
  // EllipticK, telling whether the iteration met its test within its 49 passes.
  static double LandenK(double k, bool& converged);
  // Refusal: empty lists, the normal values of an empty design.
  void Refuse();
  // Failure: n poles and zeros that are not a number.
  void Fail(int n);
};

}  // namespace Dsp
