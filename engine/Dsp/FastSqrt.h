#pragma once

namespace Dsp {

// [any thread] Square root from the bit pattern: the 64-bit pattern of x shifted right by one
// and 0x1FF8000000000000 added. Exact for even powers of two (1 -> 1, 4 -> 2), otherwise too
// large by at most 3 / (2 sqrt 2) - 1 = 6.07 % (2 -> 1.5, 0.5 -> 0.75, 10 -> 3.25): linear
// between the powers of two. For positive normal x only (the parabolic shelves' slope term and
// gain); zero, negative or non-finite x give meaningless values.
double FastSqrt(double x);

}  // namespace Dsp
