#pragma once

#include <complex>

#include "engine/Dsp/Layout.h"

namespace Dsp {

// Roots of a polynomial with complex coefficients by Laguerre's method with deflation: each root
// is found from 0 on the polynomial deflated by the roots found before it. The storage (the
// coefficients, entry i the coefficient of x^i, and a working copy, mMaxDegree + 1 entries each)
// is held by RootFinderSpace; this class is its virtual base, as Layout is of the layouts.
class RootFinder
{
public:
  RootFinder(const RootFinder&) = delete;
  RootFinder& operator=(const RootFinder&) = delete;

  // [set-up, not processing] Writes the `degree` roots of the stored polynomial of that degree
  // into `roots` (the last one found at index 0): roots whose imaginary part is at most 2e-14
  // of their real part come out exactly real. With `polish` each root is refined by Laguerre on
  // the undeflated polynomial; with `sort` (degree 2 and up) they are ordered by ascending real
  // part, equal real parts keeping their order. A degree outside 0 .. mMaxDegree, or more
  // roots than the list holds, is refused: false, nothing written. Otherwise true when every
  // root met Laguerre's test (a root that did not is written as the last estimate).
  bool Solve(int degree, ComplexList& roots, bool polish, bool sort);

  // [any thread] Laguerre's method on the polynomial of degree m with coefficients a[0 .. m],
  // from the start value x, which becomes the root; at most 80 iterations, a fractional step
  // every tenth to break limit cycles. `iterations` reports how many ran. True once the value
  // is zero within its rounding bound or the step no longer changes x; false when the 80
  // iterations end without that (x is then the last estimate) or for a degree below 1.
  static bool Laguerre(int m, const std::complex<double>* a, std::complex<double>& x,
                       int& iterations);

  // [any thread] The stored polynomial of `degree` at x, each power as exp(i ln x); the constant
  // coefficient at exactly 0. Not a number for a degree outside 0 .. mMaxDegree.
  std::complex<double> Evaluate(int degree, const std::complex<double>& x) const;

  int mMaxDegree = 0;
  std::complex<double>* mCoefficients = nullptr;  // mMaxDegree + 1 entries
  std::complex<double>* mWork = nullptr;          // the deflated copy, same size

protected:
  RootFinder() = default;
  ~RootFinder() = default;
};

// Storage for polynomials up to MaxDegree, zeroed at construction.
template <int MaxDegree>
class RootFinderSpace : public virtual RootFinder
{
public:
  static_assert(MaxDegree >= 1, "a root finder finds at least one root");

  RootFinderSpace()
  {
    mMaxDegree = MaxDegree;
    mCoefficients = mCoefficientArray;
    mWork = mWorkArray;
  }

  std::complex<double> mCoefficientArray[MaxDegree + 1] = {};
  std::complex<double> mWorkArray[MaxDegree + 1] = {};
};

}  // namespace Dsp
