#pragma once

namespace Dsp {

// Parabolic sine/cosine approximation for per-sample coefficient updates.
// x in radians; wrapped once into [-pi, pi] (inputs beyond +-3 pi give meaningless values).
// Absolute error about 0.0011 at most over [-pi, pi]; cosine(0) is 0.9999999896, not 1.
// [any thread]
void FastSinCos(double x, double* sine, double* cosine);

}  // namespace Dsp
