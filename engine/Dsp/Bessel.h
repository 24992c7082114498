#pragma once

#include <complex>

#include "engine/Dsp/DesignSpec.h"
#include "engine/Dsp/Prototype.h"

namespace Dsp {

// Bessel (Thomson) low-pass prototype: the roots of the reverse Bessel polynomial of order n,
// found by the RootFinder (no polishing, in the order found), scaled by 1 / sqrt((2n - 1) ln 2)
// (the -3 dB point near 1 rad/s for the larger orders), as poles; n zeros at infinity; normal
// frequency 0, normal gain 1.
//
// Designed orders: 0 .. kMaxAccurateOrder, every pole within 2e-6 (relative) of the exact one:
// measured 3e-12 up to order 10, 1.2e-6 at order 20. Beyond, the roots of the polynomial, whose
// coefficients span many decades, are too ill-conditioned for double precision (polishing on the
// undeflated polynomial gains little): 5e-4 at order 24, errors of order 1 from about 30 on,
// and from the mid-seventies poles outside the left half-plane. Those orders are refused rather
// than designed with poles that are not the Bessel poles.
// Reads mOrder.
class Bessel : public Prototype
{
public:
  static constexpr int kMaxOrder = 100;         // the root finder's degree
  static constexpr int kMaxAccurateOrder = 20;  // the highest order designed

  // [set-up, not processing] Designs orders 0 .. kMaxAccurateOrder that fit the layout: true,
  // with every pole finite and strictly in the left half-plane. Any other order is refused:
  // false and an empty layout.
  bool DesignPrototype(const DesignSpec& args);

  // [any thread] The reverse Bessel polynomial of `order` (0 .. kMaxOrder), entry i the
  // coefficient of x^i, (2n - i)! / (2^(n - i) (n - i)! i!), by the recurrence
  // c[n] = 1, c[i] = c[i + 1] (2n - i)(i + 1) / (2 (n - i)): no factorial is formed, so no
  // intermediate overflows (the largest coefficient of order 100 is about 1e187). Writes
  // order + 1 entries; nothing for an order outside the range.
  static void ReverseBesselCoefficients(int order, std::complex<double>* coefficients);

protected:
  ~Bessel() = default;
};

// [any thread] x! for a whole number x from 0 up, as a double: infinite from 171 on (beyond the
// double range); not a number for a negative or fractional x.
double Factorial(double x);

}  // namespace Dsp
