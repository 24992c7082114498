#include "IFx/Core/CopyDoublesToFloats.h"

#include <algorithm>
#include <limits>

namespace {
constexpr double kFloatMax = std::numeric_limits<float>::max();
}  // namespace

void CopyDoublesToFloats(float* dst, const double* src, int32_t frames)
{
  // A finite double beyond the float range would become an infinity (and the conversion is
  // undefined in C++): it is held at the largest float instead. Within the range the conversion
  // rounds to nearest as before, and values that round to the largest float still give it.
  for (int32_t i = 0; i < frames; ++i)
    dst[i] = static_cast<float>(std::min(std::max(src[i], -kFloatMax), kFloatMax));
}
