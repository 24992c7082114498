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
// Trustworthy range: orders 1 .. 20. Up to order 10 the poles are within 1e-11 (relative) of
// the exact ones, at order 20 within about 1e-6; beyond, the root finder's deflation without
// polishing loses digits fast (1e-3 at order 25, errors of order 1 from about 30), and from the
// mid-seventies (order 76 in this build; where exactly depends on the last bits of the
// coefficients) some poles leave the left half-plane. Higher orders still design, with finite
// poles: the coefficients come from a recurrence, not from factorials, and no longer overflow
// above order 85. A pole that is not strictly in the left half-plane is reported by returning
// false.
// Reads mOrder.
class Bessel : public Prototype
{
public:
  static constexpr int kMaxOrder = 100;  // the root finder's degree

  // [set-up, not processing] True when designed with every pole finite and strictly in the left
  // half-plane. Orders outside 0 .. kMaxOrder or above the layout's capacity are refused: false
  // and an empty layout.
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
