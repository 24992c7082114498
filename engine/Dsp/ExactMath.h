#pragma once

#include <complex>
#include <cstdint>
#include <utility>

#include "engine/Dsp/Double2.h"
#include "engine/Dsp/Double2x2.h"

// The engine's own elementary functions: the same bits on every platform and compiler, where
// the C libraries' sin, tanh, exp and pow each round in their own way.
//
// Each is written once as a template over `double` and `Double2` (two lanes in SSE2) from exact
// IEEE double operations only: no library call, no table lookup on the common path, branch-free
// selections, so a loop over them vectorises and the two-lane form is bit-identical to the scalar
// form. The targets that include this header compile without contraction into fused
// multiply-adds (-ffp-contract=off; ISO mode, no -ffast-math), which the results depend on.
//
// Accuracy, checked against correctly rounded references over the whole double range (NaN,
// +-Inf, +-0, subnormals, huge arguments; tests/engine/ExactMathTest.cpp): at most 2 units in
// the last place of the true value; special values as C99 Annex F gives them. tanh is exactly
// +-1 wherever the true value rounds to it. The reductions follow the classic designs:
// Cody-Waite for exp and for trigonometric arguments below kHugeTrigArgument, Payne-Hanek
// beyond (out of line, scalar, rare), fdlibm-style kernels for exp, log, sin, cos and atan.
// NaN results are NaN; their sign and payload are not part of the result.
//
// [any thread] Pure functions: no state, no allocation, no lock.
namespace Dsp {

namespace ExactMathDetail {

constexpr double kInf = __builtin_inf();
constexpr double kNaN = __builtin_nan("");
// x + kRoundMagic - kRoundMagic rounds x to an integer (ties to even) for |x| < 2^51; the low
// bits of x + kRoundMagic then hold that integer in two's complement.
constexpr double kRoundMagic = 0x1.8p52;
constexpr double kTwo52 = 0x1p52;
constexpr double kTwo54 = 0x1p54;
constexpr double kMinNormal = 0x1p-1022;
constexpr double kSqrt2 = 0x1.6a09e667f3bcdp+0;

// ln 2 split so that k * kLn2Hi is exact for |k| < 2^21.
constexpr double kLn2Hi = 0x1.62e42feep-1;
constexpr double kLn2Lo = 0x1.a39ef35793c76p-33;
constexpr double kInvLn2 = 0x1.71547652b82fep+0;
// pi / 2 in four parts; the first three have 33 bits, so k * part is exact for |k| < 2^20.
constexpr double kHalfPi1 = 0x1.921fb544p+0;
constexpr double kHalfPi2 = 0x1.0b4611a6p-34;
constexpr double kHalfPi3 = 0x1.3198a2ep-69;
constexpr double kHalfPi4 = 0x1.b839a252049c1p-104;
constexpr double kHalfPiHi = 0x1.921fb54442d18p+0;  // pi / 2 as a double-double
constexpr double kHalfPiLo = 0x1.1a62633145c07p-54;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
// Trigonometric arguments up to here are reduced inline (|k| < 2^20); beyond, Payne-Hanek.
constexpr double kHugeTrigArgument = 1.5e6;

// Exp's kernel (fdlibm's minimax polynomial for r * (e^r + 1) / (e^r - 1) on |r| <= ln2 / 2).
constexpr double kExpP1 = 1.66666666666666019037e-01;
constexpr double kExpP2 = -2.77777777770155933842e-03;
constexpr double kExpP3 = 6.61375632143793436117e-05;
constexpr double kExpP4 = -1.65339022054652515390e-06;
constexpr double kExpP5 = 4.13813679705723846039e-08;
constexpr double kExpInner[] = {kExpP5, kExpP4, kExpP3, kExpP2, kExpP1};
// exp(x) is +Inf above and 0 below these arguments; between them the scaling over- or
// underflows on its own, correctly rounded.
constexpr double kExpClampHigh = 710.0;
constexpr double kExpClampLow = -746.0;

// Log's kernel (fdlibm's minimax polynomial for log(1 + f) in s = f / (2 + f)).
constexpr double kLg1 = 6.666666666666735130e-01;
constexpr double kLg2 = 3.999999999940941908e-01;
constexpr double kLg3 = 2.857142874366239149e-01;
constexpr double kLg4 = 2.222219843214978396e-01;
constexpr double kLg5 = 1.818357216161805012e-01;
constexpr double kLg6 = 1.531383769920937332e-01;
constexpr double kLg7 = 1.479819860511658591e-01;

// Sine and cosine kernels on |x| <= pi / 4 (fdlibm's minimax polynomials); the tables below hold
// the inner polynomials highest power first.
constexpr double kS1 = -1.66666666666666324348e-01;
constexpr double kS2 = 8.33333333332248946124e-03;
constexpr double kS3 = -1.98412698298579493134e-04;
constexpr double kS4 = 2.75573137070700676789e-06;
constexpr double kS5 = -2.50507602534068634195e-08;
constexpr double kS6 = 1.58969099521155010221e-10;
constexpr double kC1 = 4.16666666666666019037e-02;
constexpr double kC2 = -1.38888888888741095749e-03;
constexpr double kC3 = 2.48015872894767294178e-05;
constexpr double kC4 = -2.75573143513906633035e-07;
constexpr double kC5 = 2.08757232129817482790e-09;
constexpr double kC6 = -1.13596475577881948265e-11;
constexpr double kSinInner[] = {kS6, kS5, kS4, kS3, kS2};
constexpr double kCosInner[] = {kC6, kC5, kC4, kC3, kC2, kC1};

// atan's kernel (fdlibm's minimax polynomial on |x| <= 7/16) and the values at its breakpoints
// atan(0.5), atan(1), atan(1.5), atan(inf) as double-doubles.
constexpr double kAtanT[11] = {
    3.33333333333329318027e-01,  -1.99999999998764832476e-01, 1.42857142725034663711e-01,
    -1.11111104054623557880e-01, 9.09088713343650656196e-02,  -7.69187620504482999495e-02,
    6.66107313738753120669e-02,  -5.83357013379057348645e-02, 4.97687799461593236017e-02,
    -3.65315727442169155270e-02, 1.62858201153657823623e-02};
constexpr double kAtanHi[4] = {0x1.dac670561bb4fp-2, 0x1.921fb54442d18p-1, 0x1.f730bd281f69bp-1,
                               0x1.921fb54442d18p+0};
constexpr double kAtanLo[4] = {0x1.a2b7f222f65e2p-56, 0x1.1a62633145c07p-55, 0x1.007887af0cbbdp-56,
                               0x1.1a62633145c07p-54};

// From tools/reference/exact_math_reference.py (coefficients). tanh near 0: the Pade approximant
// of degree 4 over 4 to (tanh(x) - x) / x^3 in z = x^2, lowest power first; within
// kTanhSmallLimit it is off by 3e-20 relative. Every numerator coefficient is negative and every
// denominator coefficient positive, so neither sum cancels.
constexpr double kTanhSmallLimit = 0.875;  // below: the rational form; above: from exp(-2|x|)
constexpr double kTanhSmallP[] = {-0x1.5555555555555p-2, -0x1.8c06c96818c07p-6,
                                  -0x1.b2e8eed5f1046p-12, -0x1.d508b0b0ce014p-20,
                                  -0x1.2a8c8d9673c52p-35};
constexpr double kTanhSmallQ[] = {0x1.0000000000000p+0, 0x1.e3dadf5d1e3dbp-2, 0x1.d0691cc2efd96p-6,
                                  0x1.d752fb8dab02cp-12, 0x1.e2905353717c6p-20};
// tanh(x) rounds to +-1 from 19.06 on; past this the formula is not even evaluated in range.
constexpr double kTanhSaturated = 40.0;
constexpr double kSinhSmallLimit = 1.0;
// sinh and cosh overflow from 710.48 on; arguments are held below this so the kernel's scaling
// stays in range and overflows on its own.
constexpr double kHyperbolicClamp = 720.0;
// sinh near 0: a Chebyshev fit of (sinh(x) - x) / x^3 as a polynomial in x^2, highest power
// first.
constexpr double kSinhSmall[] = {
    0x1.328de90012662p-57, 0x1.952654734b725p-49, 0x1.ae7f44a89136cp-41,
    0x1.61246136ddcb0p-33, 0x1.ae64567f56d72p-26, 0x1.71de3a556c724p-19,
    0x1.a01a01a01a01ap-13, 0x1.1111111111111p-7,  0x1.5555555555555p-3};

// A polynomial's coefficients as lane pairs for the two-lane form.
template <std::size_t N>
struct LanePairs
{
  alignas(16) double v[N][2];
};

template <std::size_t N>
constexpr LanePairs<N> MakeLanePairs(const double (&c)[N])
{
  LanePairs<N> pairs{};
  for (std::size_t i = 0; i < N; ++i)
  {
    pairs.v[i][0] = c[i];
    pairs.v[i][1] = c[i];
  }
  return pairs;
}

// Horner's scheme, unrolled so that every coefficient is a constant of the instruction stream.
template <class V, std::size_t N, std::size_t... I>
inline V HornerUnrolled(const double (&c)[N], V x, std::index_sequence<I...>)
{
  V sum = c[0];
  ((sum = sum * x + c[I + 1]), ...);
  return sum;
}

template <class V, std::size_t N>
inline V Horner(const double (&c)[N], V x)
{
  return HornerUnrolled(c, x, std::make_index_sequence<N - 1>{});
}

// The polynomials as lane pairs in memory. Deliberately not const: the compiler then reads each
// pair with the multiply-add that uses it, instead of building every constant from a scalar load
// and a shuffle (SSE2 has no broadcast load), which halves the work of a two-lane polynomial.
// Constant-initialised from the tables above; nothing writes them.
inline LanePairs<5> gTanhSmallPPairs = MakeLanePairs(kTanhSmallP);
inline LanePairs<5> gTanhSmallQPairs = MakeLanePairs(kTanhSmallQ);
inline LanePairs<9> gSinhSmallPairs = MakeLanePairs(kSinhSmall);
inline LanePairs<5> gSinInnerPairs = MakeLanePairs(kSinInner);
inline LanePairs<6> gCosInnerPairs = MakeLanePairs(kCosInner);
inline LanePairs<5> gExpInnerPairs = MakeLanePairs(kExpInner);

template <std::size_t N, std::size_t... I>
inline Double2 HornerPairs(const LanePairs<N>& c, Double2 x, std::index_sequence<I...>)
{
  Double2 sum(_mm_load_pd(c.v[0]));
  ((sum = sum * x + Double2(_mm_load_pd(c.v[I + 1]))), ...);
  return sum;
}

// The polynomial c at x: the scalar form from c, the two-lane form from c's lane pairs (the
// same coefficients, the same operations).
template <std::size_t N>
inline double Polynomial(const double (&c)[N], const LanePairs<N>&, double x)
{
  return Horner(c, x);
}

template <std::size_t N>
inline Double2 Polynomial(const double (&)[N], const LanePairs<N>& pairs, Double2 x)
{
  return HornerPairs(pairs, x, std::make_index_sequence<N - 1>{});
}

// Both halves step by step, each coefficient pair read once for the two.
template <std::size_t N, std::size_t... I>
inline Double2x2 HornerPairs(const LanePairs<N>& c, Double2x2 x, std::index_sequence<I...>)
{
  Double2x2 sum(Double2(_mm_load_pd(c.v[0])), Double2(_mm_load_pd(c.v[0])));
  ((sum = sum * x + Double2x2(Double2(_mm_load_pd(c.v[I + 1])), Double2(_mm_load_pd(c.v[I + 1])))),
   ...);
  return sum;
}

template <std::size_t N>
inline Double2x2 Polynomial(const double (&)[N], const LanePairs<N>& pairs, Double2x2 x)
{
  return HornerPairs(pairs, x, std::make_index_sequence<N - 1>{});
}

template <class V>
inline V RoundToInteger(V x)
{
  return (x + kRoundMagic) - kRoundMagic;
}

// 2^k for an integer-valued k in [-1022, 1023], built in the exponent field.
template <class V>
inline V PowerOfTwo(V k)
{
  return AsDouble((AsBits(k + kRoundMagic) + 1023u) << 52);
}

// Double-double arithmetic (Knuth's and Dekker's error-free transformations).
template <class V>
struct Dd
{
  V hi;
  V lo;
};

template <class V>
inline Dd<V> TwoSum(V a, V b)
{
  const V s = a + b;
  const V bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

template <class V>
inline Dd<V> FastTwoSum(V a, V b)  // |a| >= |b| or a == 0
{
  const V s = a + b;
  return {s, b - (s - a)};
}

template <class V>
inline Dd<V> Split(V a)  // |a| < 2^995
{
  const V c = a * 134217729.0;  // 2^27 + 1
  const V hi = c - (c - a);
  return {hi, a - hi};
}

template <class V>
inline Dd<V> TwoProduct(V a, V b)
{
  const V p = a * b;
  const Dd<V> as = Split(a);
  const Dd<V> bs = Split(b);
  return {p, ((as.hi * bs.hi - p) + as.hi * bs.lo + as.lo * bs.hi) + as.lo * bs.lo};
}

template <class V>
inline Dd<V> DdAdd(Dd<V> a, Dd<V> b)
{
  const Dd<V> s = TwoSum(a.hi, b.hi);
  const Dd<V> t = TwoSum(a.lo, b.lo);
  Dd<V> r = FastTwoSum(s.hi, s.lo + t.hi);
  return FastTwoSum(r.hi, r.lo + t.lo);
}

template <class V>
inline Dd<V> DdMul(Dd<V> a, Dd<V> b)
{
  const Dd<V> p = TwoProduct(a.hi, b.hi);
  return FastTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

template <class V>
inline Dd<V> DdDivide(Dd<V> a, double d)
{
  const V q = a.hi / d;
  const Dd<V> p = TwoProduct(q, V(d));
  return FastTwoSum(q, (((a.hi - p.hi) - p.lo) + a.lo) / d);
}

// e^(x + tail) for x in [kExpClampLow, kHyperbolicClamp], |tail| <= 2^-40 |x|.
// kNormalResult: the caller guarantees |x + tail| < 708, so 2^k is normal and the scaling is one
// exact product.
template <class V, bool kNormalResult = false>
inline V ExpKernel(V x, V tail)
{
  const V k = RoundToInteger(x * kInvLn2);
  const V hi = x - k * kLn2Hi;  // exact
  const V lo = k * kLn2Lo - tail;
  const V r = hi - lo;
  const V z = r * r;
  const V c = r - z * Polynomial(kExpInner, gExpInnerPairs, z);
  const V y = 1.0 - ((lo - (r * c) / (2.0 - c)) - hi);
  if constexpr (!kNormalResult)
  {
    // 2^k in two steps, so that neither factor leaves the normal range: the first product is
    // exact, the second rounds once (also into the subnormals).
    const V k1 = RoundToInteger(k * 0.5);
    return (y * PowerOfTwo(k1)) * PowerOfTwo(k - k1);
  }
  return y * PowerOfTwo(k);  // exact, and the same bits as the two steps
}

template <class V>
inline V ClampExpArgument(V x)
{
  x = Select(x > kExpClampHigh, V(kExpClampHigh), x);
  return Select(x < kExpClampLow, V(kExpClampLow), x);
}

// x = 2^k m with m in [sqrt(2)/2, sqrt(2)), for positive finite x (subnormals included).
template <class V>
inline void SplitExponent(V x, V& k, V& m)
{
  const auto subnormal = x < kMinNormal;
  const V scaled = Select(subnormal, x * kTwo54, x);
  const auto bits = AsBits(scaled);
  const V biased = AsDouble((bits >> 52) | AsBits(V(kTwo52))) - kTwo52;
  k = biased - Select(subnormal, V(1023.0 + 54.0), V(1023.0));
  m = AsDouble((bits & 0x000fffffffffffffull) | 0x3ff0000000000000ull);
  const auto high = m > kSqrt2;
  m = Select(high, m * 0.5, m);
  k = Select(high, k + 1.0, k);
}

// Sine and cosine of x + y on |x + y| <= pi / 4 (y the tail of a reduced argument).
template <class V>
inline V SinKernel(V x, V y)
{
  const V z = x * x;
  const V v = z * x;
  const V r = Polynomial(kSinInner, gSinInnerPairs, z);
  return x - ((z * (0.5 * y - v * r) - y) - v * kS1);
}

template <class V>
inline V CosKernel(V x, V y)
{
  const V z = x * x;
  const V r = z * Polynomial(kCosInner, gCosInnerPairs, z);
  const V hz = 0.5 * z;
  const V w = 1.0 - hz;
  return w + (((1.0 - w) - hz) + (z * r - x * y));
}

// Payne-Hanek reduction of a finite |x| >= kHugeTrigArgument: x = q pi/2 + (hi + lo),
// |hi + lo| <= pi / 4; returns q mod 4. Scalar and out of line (ExactMath.cpp).
int ReduceHugeArgument(double x, double* hi, double* lo);

// The lanes of a reduction whose argument is huge, reduced again by ReduceHugeArgument.
inline void PatchHugeArguments(double x, bool, Dd<double>& r, double& quadrant)
{
  quadrant = ReduceHugeArgument(x, &r.hi, &r.lo);
}

inline void PatchHugeArguments(Double2 x, Double2Mask huge, Dd<Double2>& r, Double2& quadrant)
{
  double hi[2] = {r.hi.Lane0(), r.hi.Lane1()};
  double lo[2] = {r.lo.Lane0(), r.lo.Lane1()};
  double q[2] = {quadrant.Lane0(), quadrant.Lane1()};
  const double lanes[2] = {x.Lane0(), x.Lane1()};
  const bool patch[2] = {Lane0(huge), Lane1(huge)};
  for (int i = 0; i < 2; ++i)
    if (patch[i]) q[i] = ReduceHugeArgument(lanes[i], &hi[i], &lo[i]);
  r.hi = Double2(hi[0], hi[1]);
  r.lo = Double2(lo[0], lo[1]);
  quadrant = Double2(q[0], q[1]);
}

// x = q pi/2 + r (r as a double-double); q mod 4 as a double 0..3. Without kMayBeHuge the caller
// guarantees that no argument is finite with |x| >= kHugeTrigArgument, and the check for the
// Payne-Hanek reduction (a branch) is left out: the same bits for every other argument.
template <class V, bool kMayBeHuge = true>
inline void ReduceArgument(V x, Dd<V>& r, V& quadrant)
{
  const V k = RoundToInteger(x * kTwoOverPi);
  const V a = x - k * kHalfPi1;  // exact: k * kHalfPi1 is exact and close to x
  Dd<V> s = TwoSum(a, -(k * kHalfPi2));
  const Dd<V> t = TwoSum(s.hi, -(k * kHalfPi3));
  const V tail = (s.lo + t.lo) - k * kHalfPi4;
  r = FastTwoSum(t.hi, tail);
  quadrant = AsDouble((AsBits(k + kRoundMagic) & 3u) | AsBits(V(kTwo52))) - kTwo52;

  if constexpr (kMayBeHuge)
  {
    const auto huge = And(Abs(x) >= kHugeTrigArgument, Abs(x) < kInf);
    if (Any(huge)) PatchHugeArguments(x, huge, r, quadrant);
  }
}

// tanh(|x|) for |x| > kTanhSmallLimit: 1 - 2u / (1 + u) with u = e^(-2|x|).
template <class V>
inline V TanhLarge(V ax)
{
  ax = Select(ax > kTanhSaturated, V(kTanhSaturated), ax);
  const V u = ExpKernel<V, true>(-2.0 * ax, V(0.0));  // -80 <= -2|x| < -1.75
  return 1.0 - (2.0 * u) / (1.0 + u);
}

}  // namespace ExactMathDetail

// e^x.
template <class V>
inline V Exp(V x)
{
  using namespace ExactMathDetail;
  const V y = ExpKernel(ClampExpArgument(x), V(0.0));
  return Select(IsNan(x), x + x, y);
}

// Natural logarithm; NaN below 0, -Inf at +-0.
template <class V>
inline V Log(V x)
{
  using namespace ExactMathDetail;
  const auto usable = And(x > 0.0, x < kInf);
  V k;
  V m;
  SplitExponent(Select(usable, x, V(1.0)), k, m);
  const V f = m - 1.0;
  const V hfsq = 0.5 * f * f;
  const V s = f / (2.0 + f);
  const V z = s * s;
  const V w = z * z;
  const V t1 = w * (kLg2 + w * (kLg4 + w * kLg6));
  const V t2 = z * (kLg1 + w * (kLg3 + w * (kLg5 + w * kLg7)));
  const V r = t2 + t1;
  V y = k * kLn2Hi - ((hfsq - (s * (hfsq + r) + k * kLn2Lo)) - f);
  y = Select(x == kInf, x, y);
  y = Select(x == 0.0, V(-kInf), y);
  y = Select(x < 0.0, V(kNaN), y);
  return Select(IsNan(x), x + x, y);
}

// x^y, with the special values of C99 Annex F. log(|x|) is carried as a double-double to about
// 2^-100, so y log|x| keeps its precision for every result that does not overflow.
template <class V>
inline V Pow(V x, V y)
{
  using namespace ExactMathDetail;
  const V ax = Abs(x);
  const V ay = Abs(y);
  const auto usable = And(ax > 0.0, ax < kInf);

  // log|x| = k ln2 + 2 atanh(s), s = (m - 1) / (m + 1), |s| <= 0.1716, all in double-double.
  V k;
  V m;
  SplitExponent(Select(usable, ax, V(1.0)), k, m);
  const V f = m - 1.0;  // exact
  const Dd<V> d = TwoSum(m, V(1.0));
  const V sh = f / d.hi;
  const Dd<V> p = TwoProduct(sh, d.hi);
  const Dd<V> s = FastTwoSum(sh, (((f - p.hi) - p.lo) - sh * d.lo) / d.hi);
  Dd<V> z = TwoProduct(s.hi, s.hi);
  z = FastTwoSum(z.hi, z.lo + 2.0 * s.hi * s.lo);
  // 2 atanh(s) = 2s (1 + z/3 + z^2/5 + z^3 (1/7 + z/9 + ... + z^10/27)); the remainder after
  // z^13 is below 2^-68.
  V tail = 1.0 / 27.0;
  for (int n = 25; n >= 7; n -= 2) tail = tail * z.hi + 1.0 / n;
  const Dd<V> z2 = DdMul(z, z);
  Dd<V> series = DdAdd(DdDivide(z, 3.0), DdDivide(z2, 5.0));
  series = DdAdd(series, Dd<V>{z2.hi * z.hi * tail, V(0.0)});
  series = DdAdd(Dd<V>{V(1.0), V(0.0)}, series);
  Dd<V> logx = DdMul(s, series);
  logx = Dd<V>{2.0 * logx.hi, 2.0 * logx.lo};
  logx = DdAdd(Dd<V>{k * kLn2Hi, k * kLn2Lo}, logx);

  // y log|x|; |y| >= 2^64 over- or underflows whenever |x| != 1.
  const auto hugeY = ay >= 0x1p64;
  const V yc = Select(hugeY, CopySign(V(0x1p64), y), y);
  const Dd<V> product = TwoProduct(yc, logx.hi);
  const Dd<V> ylogx = FastTwoSum(product.hi, product.lo + yc * logx.lo);
  const V e = ylogx.hi;
  V result = ExpKernel(ClampExpArgument(e), Select(e > kExpClampHigh, V(0.0), ylogx.lo));
  result = Select(e > kExpClampHigh, V(kInf), result);
  result = Select(e < kExpClampLow, V(0.0), result);

  // Integer and odd exponents (every |y| >= 2^53 is an even integer).
  const V half = 0.5 * ay;
  const auto yInteger = Or(ay >= kTwo52, ((ay + kTwo52) - kTwo52) == ay);
  const auto yOdd = And(And(yInteger, ay < 2.0 * kTwo52), ((half + kTwo52) - kTwo52) != half);
  const auto negativeResult = And(CopySign(V(1.0), x) < 0.0, yOdd);  // -0 included
  result = Select(negativeResult, -result, result);
  result = Select(And(And(x < 0.0, ax < kInf), Not(yInteger)), V(kNaN), result);

  // Zero and infinite bases.
  const V zeroBase = Select(y < 0.0, V(kInf), V(0.0));
  result = Select(ax == 0.0, Select(negativeResult, -zeroBase, zeroBase), result);
  const V infBase = Select(y < 0.0, V(0.0), V(kInf));
  result = Select(ax == kInf, Select(negativeResult, -infBase, infBase), result);
  // Infinite exponents.
  const V beyond = Select(Or(And(ax > 1.0, y > 0.0), And(ax < 1.0, y < 0.0)), V(kInf), V(0.0));
  result = Select(ay == kInf, Select(ax == 1.0, V(1.0), beyond), result);

  result = Select(Or(IsNan(x), IsNan(y)), x + y, result);
  return Select(Or(x == 1.0, y == 0.0), V(1.0), result);
}

namespace ExactMathDetail {

// Coefficient i of a table: the constant itself, or its lane pair for the two-lane form.
template <std::size_t N>
inline double CoefficientOf(const double (&c)[N], const LanePairs<N>&, std::size_t i, double)
{
  return c[i];
}

template <std::size_t N>
inline Double2 CoefficientOf(const double (&)[N], const LanePairs<N>& pairs, std::size_t i, Double2)
{
  return Double2(_mm_load_pd(pairs.v[i]));
}

// tanh(x) for |x| <= kTanhSmallLimit: x + x^3 P(z) / Q(z) with z = x^2, each sum in pairs of
// terms combined with z^2 (a short dependency chain, so a loop keeps several in flight). The
// correction x^3 P / Q is at most a quarter of the result, which scales its rounding down.
template <class V>
inline V TanhNearZero(V x)
{
  const V z = x * x;
  const V z2 = z * z;
  auto p = [&](std::size_t k) { return CoefficientOf(kTanhSmallP, gTanhSmallPPairs, k, x); };
  auto q = [&](std::size_t k) { return CoefficientOf(kTanhSmallQ, gTanhSmallQPairs, k, x); };
  const V numerator = (p(0) + p(1) * z) + ((p(2) + p(3) * z) + p(4) * z2) * z2;
  const V denominator = (q(0) + q(1) * z) + ((q(2) + q(3) * z) + q(4) * z2) * z2;
  return x + (x * z) * (numerator / denominator);
}

// The last touches of tanh: x itself where tanh x rounds to x (keeps -0), NaN for NaN.
template <class V>
inline V TanhFinish(V x, V ax, V y)
{
  y = Select(ax < 0x1p-27, x, y);
  return Select(IsNan(x), x + x, y);
}

}  // namespace ExactMathDetail

// Hyperbolic tangent; exactly +-1 wherever the true value rounds to it. Only the parts the
// lanes need are evaluated (a selection between parts that were computed gives the same bits).
template <class V>
[[gnu::always_inline]] inline V Tanh(V x)
{
  using namespace ExactMathDetail;
  const V ax = Abs(x);
  const auto smallArgument = ax <= kTanhSmallLimit;
  V y;
  if (!Any(Not(smallArgument)))
    y = TanhNearZero(x);
  else if (!Any(smallArgument))
    y = CopySign(TanhLarge(ax), x);
  else
    y = Select(smallArgument, TanhNearZero(x), CopySign(TanhLarge(ax), x));
  return TanhFinish(x, ax, y);
}

// Arguments within +-kTanhSmallArgument are small enough for TanhOfSmall.
constexpr double kTanhSmallArgument = ExactMathDetail::kTanhSmallLimit;

// Tanh's bits for arguments known to lie within +-kTanhSmallArgument (NaN excluded): the
// rational form alone, for loops that checked their arguments first.
//
// Where tanh x rounds to x (|x| < 2^-27) the rational form gives x itself (its correction is
// below half an ulp), except that -0 comes out +0; elsewhere the result has the sign of x already. So
// the sign of x ORed in gives Tanh's bits, for two operations instead of a selection.
template <class V>
inline V TanhOfSmall(V x)
{
  using namespace ExactMathDetail;
  return AsDouble(AsBits(TanhNearZero(x)) | (AsBits(x) & 0x8000000000000000ull));
}

// Tanh's bits for arguments known to lie beyond +-kTanhSmallArgument, or NaN: the exponential
// form alone, for loops that sorted their arguments first.
template <class V>
inline V TanhOfLarge(V x)
{
  using namespace ExactMathDetail;
  const V y = CopySign(TanhLarge(Abs(x)), x);
  return Select(IsNan(x), x + x, y);
}

// sin(r) or cos(r) of a reduced argument by quadrant, evaluating only the kernels the lanes
// need; with `cosine`, the quadrant is advanced by one (cos x = sin(x + pi/2)).
template <class V>
inline V SinOfReduced(const ExactMathDetail::Dd<V>& r, V q)
{
  using namespace ExactMathDetail;
  const auto odd = Or(q == 1.0, q == 3.0);
  V y;
  if (!Any(odd))
    y = SinKernel(r.hi, r.lo);
  else if (!Any(Not(odd)))
    y = CosKernel(r.hi, r.lo);
  else
    y = Select(odd, CosKernel(r.hi, r.lo), SinKernel(r.hi, r.lo));
  return Select(q >= 2.0, -y, y);
}

template <class V, bool kMayBeHuge = true>
inline V Sin(V x)
{
  using namespace ExactMathDetail;
  Dd<V> r;
  V q;
  ReduceArgument<V, kMayBeHuge>(x, r, q);
  const V y = SinOfReduced(r, q);
  return Select(Abs(x) < 0x1p-27, x, y);  // sin x rounds to x; keeps -0 and subnormals
}

// Sin's bits for every argument that is not finite and huge (below kHugeTrigArgument = 1.5e6 in
// magnitude, such as an oscillator's phase in [0, 2 pi], or not finite), without Sin's check for
// the long reduction: a caller that knows its range runs without that branch.
template <class V>
inline V SinOfModerate(V x)
{
  return Sin<V, false>(x);
}

template <class V>
inline V Cos(V x)
{
  using namespace ExactMathDetail;
  Dd<V> r;
  V q;
  ReduceArgument(x, r, q);
  q = Select(q == 3.0, V(0.0), q + 1.0);  // cos x = sin(x + pi/2)
  return SinOfReduced(r, q);
}

template <class V>
inline V Tan(V x)
{
  using namespace ExactMathDetail;
  Dd<V> r;
  V q;
  ReduceArgument(x, r, q);
  const V s = SinKernel(r.hi, r.lo);
  const V c = CosKernel(r.hi, r.lo);
  const auto odd = Or(q == 1.0, q == 3.0);
  const V y = Select(odd, -c, s) / Select(odd, s, c);
  return Select(Abs(x) < 0x1p-27, x, y);  // tan x rounds to x
}

template <class V>
inline V Atan(V x)
{
  using namespace ExactMathDetail;
  const V ax = Abs(x);
  // Reduction to |t| <= 7/16 around atan(0.5), atan(1), atan(1.5) or atan(inf).
  const auto r0 = ax > 0.4375;
  const auto r1 = ax > 0.6875;
  const auto r2 = ax > 1.1875;
  const auto r3 = ax > 2.4375;
  V t = Select(r0, (2.0 * ax - 1.0) / (2.0 + ax), ax);
  t = Select(r1, (ax - 1.0) / (ax + 1.0), t);
  t = Select(r2, (ax - 1.5) / (1.0 + 1.5 * ax), t);
  t = Select(r3, -1.0 / ax, t);
  V hi = Select(r0, V(kAtanHi[0]), V(0.0));
  hi = Select(r1, V(kAtanHi[1]), hi);
  hi = Select(r2, V(kAtanHi[2]), hi);
  hi = Select(r3, V(kAtanHi[3]), hi);
  V lo = Select(r0, V(kAtanLo[0]), V(0.0));
  lo = Select(r1, V(kAtanLo[1]), lo);
  lo = Select(r2, V(kAtanLo[2]), lo);
  lo = Select(r3, V(kAtanLo[3]), lo);

  const V z = t * t;
  const V w = z * z;
  const V s1 =
      z * (kAtanT[0] +
           w * (kAtanT[2] + w * (kAtanT[4] + w * (kAtanT[6] + w * (kAtanT[8] + w * kAtanT[10])))));
  const V s2 =
      w * (kAtanT[1] + w * (kAtanT[3] + w * (kAtanT[5] + w * (kAtanT[7] + w * kAtanT[9]))));
  const V reduced = hi - ((t * (s1 + s2) - lo) - t);
  const V y = Select(r0, reduced, t - t * (s1 + s2));
  return Select(IsNan(x), x + x, CopySign(y, x));
}

// sinh and cosh: a polynomial near 0 (sinh), otherwise (e^|x| +- e^-|x|) / 2 with e^|x| / 2
// taken as e^(|x| - ln 2), so that it neither overflows early nor loses the halving's bit.
template <class V>
inline V Sinh(V x)
{
  using namespace ExactMathDetail;
  const V ax = Abs(x);
  const V z = x * x;
  const V small = x + x * (z * Polynomial(kSinhSmall, gSinhSmallPairs, z));
  const Dd<V> shifted = TwoSum(Select(ax > kHyperbolicClamp, V(kHyperbolicClamp), ax), V(-kLn2Hi));
  const V half = ExpKernel(shifted.hi, shifted.lo - kLn2Lo);  // e^|x| / 2
  const V large = CopySign(half - 0.25 / half, x);
  const V y = Select(ax < kSinhSmallLimit, small, large);
  return Select(IsNan(x), x + x, y);
}

template <class V>
inline V Cosh(V x)
{
  using namespace ExactMathDetail;
  const V ax = Abs(x);
  const Dd<V> shifted = TwoSum(Select(ax > kHyperbolicClamp, V(kHyperbolicClamp), ax), V(-kLn2Hi));
  const V half = ExpKernel(shifted.hi, shifted.lo - kLn2Lo);  // e^|x| / 2
  const V y = half + 0.25 / half;
  return Select(IsNan(x), x + x, y);
}

// sqrt(x^2 + y^2) without intermediate overflow or underflow: both scaled by a power of two
// that brings the larger near 1. +Inf if either is infinite, even with a NaN.
template <class V>
inline V Hypot(V x, V y)
{
  using namespace ExactMathDetail;
  const V ax = Abs(x);
  const V ay = Abs(y);
  const V big = Select(ax > ay, ax, ay);
  // 2^-e for the larger's exponent e, within the normal range (so its inverse is exact).
  V scale = AsDouble((0x7feull << 52) - (AsBits(big) & 0x7ff0000000000000ull));
  scale = Select(big < 0x1p-1000, V(0x1p1000), scale);
  scale = Select(big > 0x1p1000, V(0x1p-1000), scale);
  scale = Select(Or(big == 0.0, Not(big < kInf)), V(1.0), scale);
  const V sx = ax * scale;
  const V sy = ay * scale;
  const V r = Sqrt(sx * sx + sy * sy) / scale;
  return Select(Or(ax == kInf, ay == kInf), V(kInf), r);
}

// Principal square root of a complex number (branch cut on the negative real axis, the sign of
// the imaginary part kept), from Hypot and the correctly rounded real square root.
inline std::complex<double> Sqrt(const std::complex<double>& z)
{
  const double a = z.real();
  const double b = z.imag();
  if (a == 0.0 && b == 0.0) return {0.0, b};
  const double t = Sqrt((Abs(a) + Hypot(a, b)) * 0.5);
  if (a >= 0.0) return {t, b / (2.0 * t)};
  return {Abs(b) / (2.0 * t), CopySign(t, b)};
}

}  // namespace Dsp
