#pragma once

#include <cstdint>

// Converts `frames` 64-bit samples to 32-bit (round to nearest), finite values beyond the float
// range held at the largest float (never an infinity); nothing for frames <= 0.
// [audio thread]
void CopyDoublesToFloats(float* dst, const double* src, int32_t frames);
