#pragma once

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

// Two doubles in one SSE2 register (the x86-64 baseline, so no run-time dispatch), and the few
// lane operations the engine's exact math and stereo loops are written in. Every operation is
// the IEEE double operation of the scalar code applied to each lane, so a computation written
// once for `double` and `Double2` gives bit-identical results in either form.
//
// The same names are defined for plain `double` (masks are bool, bit patterns uint64), so one
// template serves the scalar and the vector form.
namespace Dsp {

struct Double2Mask
{
  __m128d m;
};

// Raw 64-bit lanes, for exponent and sign manipulation.
struct Bits2
{
  __m128i v;
  Bits2() = default;
  explicit Bits2(__m128i x) : v(x) {}
  Bits2(std::uint64_t x) : v(_mm_set1_epi64x(static_cast<long long>(x))) {}
};

struct Double2
{
  __m128d v;
  Double2() = default;
  explicit Double2(__m128d x) : v(x) {}
  Double2(double x) : v(_mm_set1_pd(x)) {}  // a constant in both lanes
  Double2(double lane0, double lane1) : v(_mm_set_pd(lane1, lane0)) {}

  static Double2 Load(const double* p) { return Double2(_mm_loadu_pd(p)); }
  void Store(double* p) const { _mm_storeu_pd(p, v); }
  double Lane0() const { return _mm_cvtsd_f64(v); }
  double Lane1() const { return _mm_cvtsd_f64(_mm_unpackhi_pd(v, v)); }
};

inline Double2 operator+(Double2 a, Double2 b) { return Double2(_mm_add_pd(a.v, b.v)); }
inline Double2 operator-(Double2 a, Double2 b) { return Double2(_mm_sub_pd(a.v, b.v)); }
inline Double2 operator*(Double2 a, Double2 b) { return Double2(_mm_mul_pd(a.v, b.v)); }
inline Double2 operator/(Double2 a, Double2 b) { return Double2(_mm_div_pd(a.v, b.v)); }
inline Double2 operator-(Double2 a) { return Double2(_mm_xor_pd(a.v, _mm_set1_pd(-0.0))); }

inline Double2Mask operator<(Double2 a, Double2 b) { return {_mm_cmplt_pd(a.v, b.v)}; }
inline Double2Mask operator<=(Double2 a, Double2 b) { return {_mm_cmple_pd(a.v, b.v)}; }
inline Double2Mask operator>(Double2 a, Double2 b) { return {_mm_cmpgt_pd(a.v, b.v)}; }
inline Double2Mask operator>=(Double2 a, Double2 b) { return {_mm_cmpge_pd(a.v, b.v)}; }
inline Double2Mask operator==(Double2 a, Double2 b) { return {_mm_cmpeq_pd(a.v, b.v)}; }
inline Double2Mask operator!=(Double2 a, Double2 b) { return {_mm_cmpneq_pd(a.v, b.v)}; }

inline Double2Mask And(Double2Mask a, Double2Mask b) { return {_mm_and_pd(a.m, b.m)}; }
inline Double2Mask Or(Double2Mask a, Double2Mask b) { return {_mm_or_pd(a.m, b.m)}; }
inline Double2Mask Not(Double2Mask a)
{
  return {_mm_xor_pd(a.m, _mm_castsi128_pd(_mm_set1_epi32(-1)))};
}
inline bool Any(Double2Mask a) { return _mm_movemask_pd(a.m) != 0; }
inline bool Lane0(Double2Mask a) { return (_mm_movemask_pd(a.m) & 1) != 0; }
inline bool Lane1(Double2Mask a) { return (_mm_movemask_pd(a.m) & 2) != 0; }
// a where the mask is set, b elsewhere.
inline Double2 Select(Double2Mask m, Double2 a, Double2 b)
{
  return Double2(_mm_or_pd(_mm_and_pd(m.m, a.v), _mm_andnot_pd(m.m, b.v)));
}

inline Bits2 AsBits(Double2 a) { return Bits2(_mm_castpd_si128(a.v)); }
inline Double2 AsDouble(Bits2 a) { return Double2(_mm_castsi128_pd(a.v)); }
inline Bits2 operator+(Bits2 a, Bits2 b) { return Bits2(_mm_add_epi64(a.v, b.v)); }
inline Bits2 operator-(Bits2 a, Bits2 b) { return Bits2(_mm_sub_epi64(a.v, b.v)); }
inline Bits2 operator&(Bits2 a, Bits2 b) { return Bits2(_mm_and_si128(a.v, b.v)); }
inline Bits2 operator|(Bits2 a, Bits2 b) { return Bits2(_mm_or_si128(a.v, b.v)); }
inline Bits2 operator^(Bits2 a, Bits2 b) { return Bits2(_mm_xor_si128(a.v, b.v)); }
inline Bits2 operator<<(Bits2 a, int n) { return Bits2(_mm_sll_epi64(a.v, _mm_cvtsi32_si128(n))); }
inline Bits2 operator>>(Bits2 a, int n) { return Bits2(_mm_srl_epi64(a.v, _mm_cvtsi32_si128(n))); }

// b where b < a, otherwise a (a NaN in a stays): std::min(a, b) in each lane.
inline Double2 Min(Double2 a, Double2 b) { return Double2(_mm_min_pd(b.v, a.v)); }

// Correctly rounded square root (an IEEE operation, the same instruction in both forms).
inline Double2 Sqrt(Double2 a) { return Double2(_mm_sqrt_pd(a.v)); }

// The scalar forms of the same operations.
inline bool And(bool a, bool b) { return a && b; }
inline bool Or(bool a, bool b) { return a || b; }
inline bool Not(bool a) { return !a; }
inline bool Any(bool a) { return a; }
inline double Select(bool m, double a, double b) { return m ? a : b; }
inline double Sqrt(double a) { return _mm_cvtsd_f64(_mm_sqrt_sd(_mm_set_sd(a), _mm_set_sd(a))); }
inline std::uint64_t AsBits(double a)
{
  std::uint64_t bits = 0;
  std::memcpy(&bits, &a, sizeof bits);
  return bits;
}
inline double AsDouble(std::uint64_t bits)
{
  double a = 0.0;
  std::memcpy(&a, &bits, sizeof a);
  return a;
}

// |a|, and a with the sign of b: bit operations, exact for every value including NaN.
template <class V>
inline V Abs(V a)
{
  return AsDouble(AsBits(a) & 0x7fffffffffffffffull);
}
template <class V>
inline V CopySign(V a, V b)
{
  return AsDouble((AsBits(a) & 0x7fffffffffffffffull) | (AsBits(b) & 0x8000000000000000ull));
}
template <class V>
inline auto IsNan(V a)
{
  return a != a;
}

}  // namespace Dsp
