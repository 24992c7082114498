/*
 * Instantiates the header's sine/cosine template for one double.
 */
#include "engine/Dsp/FastSinCos.h"

namespace Dsp {

// Both pointers are written unconditionally, so neither may be null.
void FastSinCos(double x, double* sine, double* cosine)
{
  double s = 0.0;
  double c = 0.0;
  FastSinCosOf(x, s, c);
  *sine = s;
  *cosine = c;
}

}  // namespace Dsp
