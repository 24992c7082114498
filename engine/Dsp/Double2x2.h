#pragma once

#include <cstdint>

#include "engine/Dsp/Double2.h"

// Four doubles as two Double2 halves, every operation applied to one half and then the other.
// For the exact math's templates over a run of values: the long dependent chain of, say, a sine
// runs for two pairs side by side, one operation of each after the other, and the lanes share
// the branches on their region (one choice of kernels for four lanes). Each lane gets exactly the
// operations of the scalar and two-lane forms: the same bits.
namespace Dsp {

struct Double2x2Mask
{
  Double2Mask a;
  Double2Mask b;
};

struct Bits2x2
{
  Bits2 a;
  Bits2 b;
  Bits2x2() = default;
  Bits2x2(Bits2 x, Bits2 y) : a(x), b(y) {}
  Bits2x2(std::uint64_t x) : a(x), b(x) {}  // a constant in every lane
};

struct Double2x2
{
  Double2 a;  // lanes 0 and 1
  Double2 b;  // lanes 2 and 3
  Double2x2() = default;
  Double2x2(Double2 x, Double2 y) : a(x), b(y) {}
  Double2x2(double x) : a(x), b(x) {}  // a constant in every lane

  static Double2x2 Load(const double* p) { return {Double2::Load(p), Double2::Load(p + 2)}; }
  void Store(double* p) const
  {
    a.Store(p);
    b.Store(p + 2);
  }
};

inline Double2x2 operator+(Double2x2 x, Double2x2 y) { return {x.a + y.a, x.b + y.b}; }
inline Double2x2 operator-(Double2x2 x, Double2x2 y) { return {x.a - y.a, x.b - y.b}; }
inline Double2x2 operator*(Double2x2 x, Double2x2 y) { return {x.a * y.a, x.b * y.b}; }
inline Double2x2 operator/(Double2x2 x, Double2x2 y) { return {x.a / y.a, x.b / y.b}; }
inline Double2x2 operator-(Double2x2 x) { return {-x.a, -x.b}; }

inline Double2x2Mask operator<(Double2x2 x, Double2x2 y) { return {x.a < y.a, x.b < y.b}; }
inline Double2x2Mask operator<=(Double2x2 x, Double2x2 y) { return {x.a <= y.a, x.b <= y.b}; }
inline Double2x2Mask operator>(Double2x2 x, Double2x2 y) { return {x.a > y.a, x.b > y.b}; }
inline Double2x2Mask operator>=(Double2x2 x, Double2x2 y) { return {x.a >= y.a, x.b >= y.b}; }
inline Double2x2Mask operator==(Double2x2 x, Double2x2 y) { return {x.a == y.a, x.b == y.b}; }
inline Double2x2Mask operator!=(Double2x2 x, Double2x2 y) { return {x.a != y.a, x.b != y.b}; }

inline Double2x2Mask And(Double2x2Mask x, Double2x2Mask y)
{
  return {And(x.a, y.a), And(x.b, y.b)};
}
inline Double2x2Mask Or(Double2x2Mask x, Double2x2Mask y) { return {Or(x.a, y.a), Or(x.b, y.b)}; }
inline Double2x2Mask Not(Double2x2Mask x) { return {Not(x.a), Not(x.b)}; }
inline bool Any(Double2x2Mask x) { return Any(Or(x.a, x.b)); }
inline Double2x2 Select(Double2x2Mask m, Double2x2 x, Double2x2 y)
{
  return {Select(m.a, x.a, y.a), Select(m.b, x.b, y.b)};
}

inline Bits2x2 AsBits(Double2x2 x) { return {AsBits(x.a), AsBits(x.b)}; }
inline Double2x2 AsDouble(Bits2x2 x) { return {AsDouble(x.a), AsDouble(x.b)}; }
inline Bits2x2 operator+(Bits2x2 x, Bits2x2 y) { return {x.a + y.a, x.b + y.b}; }
inline Bits2x2 operator-(Bits2x2 x, Bits2x2 y) { return {x.a - y.a, x.b - y.b}; }
inline Bits2x2 operator&(Bits2x2 x, Bits2x2 y) { return {x.a & y.a, x.b & y.b}; }
inline Bits2x2 operator|(Bits2x2 x, Bits2x2 y) { return {x.a | y.a, x.b | y.b}; }
inline Bits2x2 operator^(Bits2x2 x, Bits2x2 y) { return {x.a ^ y.a, x.b ^ y.b}; }
inline Bits2x2 operator<<(Bits2x2 x, int n) { return {x.a << n, x.b << n}; }
inline Bits2x2 operator>>(Bits2x2 x, int n) { return {x.a >> n, x.b >> n}; }

inline Double2x2 Min(Double2x2 x, Double2x2 y) { return {Min(x.a, y.a), Min(x.b, y.b)}; }
inline Double2x2 Sqrt(Double2x2 x) { return {Sqrt(x.a), Sqrt(x.b)}; }

}  // namespace Dsp
