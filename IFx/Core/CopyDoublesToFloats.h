#pragma once

#include <cstdint>

// Converts `frames` 64-bit samples to 32-bit (round to nearest); nothing for frames <= 0.
// [audio thread]
void CopyDoublesToFloats(float* dst, const double* src, int32_t frames);
