#include "engine/Dsp/ExactMath.h"

namespace Dsp {
namespace ExactMathDetail {

namespace {

__extension__ typedef unsigned __int128 Unsigned128;

// The first 1280 bits of 2/pi after the binary point, most significant first (printed by
// tools/reference/exact_math_reference.py coefficients). Enough for every double: the largest
// exponent skips the first 969 bits, and the reduction reads 192 bits from there on.
constexpr std::uint64_t kTwoOverPiBits[] = {
    0xa2f9836e4e441529ull, 0xfc2757d1f534ddc0ull, 0xdb6295993c439041ull, 0xfe5163abdebbc561ull,
    0xb7246e3a424dd2e0ull, 0x06492eea09d1921cull, 0xfe1deb1cb129a73eull, 0xe88235f52ebb4484ull,
    0xe99c7026b45f7e41ull, 0x3991d639835339f4ull, 0x9c845f8bbdf9283bull, 0x1ff897ffde05980full,
    0xef2f118b5a0a6d1full, 0x6d367ecf27cb09b7ull, 0x4f463f669e5fea2dull, 0x7527bac7ebe5f17bull,
    0x3d0739f78a5292eaull, 0x6bfb5fb11f8d5d08ull, 0x56033046fc7b6babull, 0xf0cfbc209af4361dull};
constexpr int kTwoOverPiWords = sizeof kTwoOverPiBits / sizeof kTwoOverPiBits[0];

// 64 bits of 2/pi starting at bit `first` after the binary point (bit 1 is the first).
std::uint64_t TwoOverPiWord(int first)
{
  const int offset = first - 1;
  const int word = offset / 64;
  const int shift = offset % 64;
  const std::uint64_t high = word < kTwoOverPiWords ? kTwoOverPiBits[word] : 0;
  const std::uint64_t low = word + 1 < kTwoOverPiWords ? kTwoOverPiBits[word + 1] : 0;
  return shift == 0 ? high : (high << shift) | (low >> (64 - shift));
}

// 64 bits of the 256-bit number p (p[0] least significant) from bit `first` upwards.
std::uint64_t Bits64(const std::uint64_t (&p)[4], int first)
{
  const int word = first / 64;
  const int shift = first % 64;
  const std::uint64_t low = word < 4 ? p[word] : 0;
  const std::uint64_t high = word + 1 < 4 ? p[word + 1] : 0;
  return shift == 0 ? low : (low >> shift) | (high << (64 - shift));
}

double PowerOfTwoScalar(int e)  // 2^e for e in [-1022, 1023]
{
  return AsDouble(static_cast<std::uint64_t>(e + 1023) << 52);
}

}  // namespace

int ReduceHugeArgument(double x, double* hi, double* lo)
{
  // x = M 2^E with M a 53-bit integer.
  const std::uint64_t bits = AsBits(x);
  const int exponentField = static_cast<int>((bits >> 52) & 0x7ff);
  const std::uint64_t mantissa = (bits & 0x000fffffffffffffull) | (1ull << 52);
  const int e = exponentField - 1075;

  // x 2/pi = M sum b_i 2^(E - i). Terms with i <= E - 2 are multiples of 4 (whole turns):
  // skip them and take the 192 bits from i0 on, W, so that x 2/pi = M W 2^-point (mod 4) up to
  // an error below 2^-137 of a quadrant.
  const int first = e - 1 > 1 ? e - 1 : 1;
  const int point = first + 191 - e;
  const std::uint64_t w[3] = {TwoOverPiWord(first), TwoOverPiWord(first + 64),
                              TwoOverPiWord(first + 128)};

  // p = M W, 256 bits.
  std::uint64_t p[4];
  Unsigned128 t = static_cast<Unsigned128>(mantissa) * w[2];
  p[0] = static_cast<std::uint64_t>(t);
  t = static_cast<Unsigned128>(mantissa) * w[1] + (t >> 64);
  p[1] = static_cast<std::uint64_t>(t);
  t = static_cast<Unsigned128>(mantissa) * w[0] + (t >> 64);
  p[2] = static_cast<std::uint64_t>(t);
  p[3] = static_cast<std::uint64_t>(t >> 64);

  // Quadrant and 128 bits of the fraction; a fraction of one half or more counts towards the
  // next quadrant, so that the remainder lies within +-pi/4.
  int quadrant = static_cast<int>(Bits64(p, point) & 3);
  Unsigned128 fraction =
      (static_cast<Unsigned128>(Bits64(p, point - 64)) << 64) | Bits64(p, point - 128);
  const bool negative = (fraction >> 127) != 0;
  if (negative)
  {
    fraction = ~fraction + 1;  // 1 - fraction
    quadrant += 1;
  }

  // fraction 2^-128 as a double-double, then times pi/2.
  double fh = 0.0;
  double fl = 0.0;
  if (fraction != 0)
  {
    int zeros = 0;
    while ((fraction >> 127) == 0)
    {
      fraction <<= 1;
      ++zeros;
    }
    const std::uint64_t top = static_cast<std::uint64_t>(fraction >> 75);  // 53 bits
    const std::uint64_t next = static_cast<std::uint64_t>(fraction >> 22) & ((1ull << 53) - 1);
    fh = static_cast<double>(top) * PowerOfTwoScalar(75 - 128 - zeros);
    fl = static_cast<double>(next) * PowerOfTwoScalar(22 - 128 - zeros);
  }
  const Dd<double> product = TwoProduct(fh, kHalfPiHi);
  Dd<double> r = FastTwoSum(product.hi, product.lo + (fh * kHalfPiLo + fl * kHalfPiHi));
  if (negative) r = {-r.hi, -r.lo};
  if (x < 0.0)
  {
    r = {-r.hi, -r.lo};
    quadrant = -quadrant;
  }
  *hi = r.hi;
  *lo = r.lo;
  return quadrant & 3;
}

}  // namespace ExactMathDetail
}  // namespace Dsp
