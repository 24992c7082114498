#include "IFx/Core/CopyDoublesToFloats.h"

#include <emmintrin.h>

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
  // Four, then two at a time in SSE2: max(-kFloatMax, x) and min(kFloatMax, x) keep x where the
  // comparison fails (NaN too), as std::max and std::min do, and the conversion rounds as the
  // scalar one.
  const __m128d low = _mm_set1_pd(-kFloatMax);
  const __m128d high = _mm_set1_pd(kFloatMax);
  int32_t i = 0;
  for (; i + 4 <= frames; i += 4)
  {
    const __m128d first = _mm_min_pd(high, _mm_max_pd(low, _mm_loadu_pd(src + i)));
    const __m128d second = _mm_min_pd(high, _mm_max_pd(low, _mm_loadu_pd(src + i + 2)));
    _mm_storeu_ps(dst + i, _mm_movelh_ps(_mm_cvtpd_ps(first), _mm_cvtpd_ps(second)));
  }
  for (; i + 2 <= frames; i += 2)
  {
    const __m128d held = _mm_min_pd(high, _mm_max_pd(low, _mm_loadu_pd(src + i)));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + i), _mm_castps_si128(_mm_cvtpd_ps(held)));
  }
  for (; i < frames; ++i)
    dst[i] = static_cast<float>(std::min(std::max(src[i], -kFloatMax), kFloatMax));
}
