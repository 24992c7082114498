#include "IFx/Core/CopyDoublesToFloats.h"

void CopyDoublesToFloats(float* dst, const double* src, int32_t frames)
{
  for (int32_t i = 0; i < frames; ++i) dst[i] = static_cast<float>(src[i]);
}
