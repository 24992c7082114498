#include "IFx/Graphics/IBitmapStrip.h"

#include <algorithm>

#include "IFx/Core/IFxParameter.h"  // TruncateToInt32

int32_t FrameForValue(int32_t frames, double v)
{
  if (frames < 2) return 1;
  // t = int((N - 1) * v + 0.5), truncated toward zero; NaN gives 0 and huge values saturate,
  // so the conversion is always defined.
  const int64_t t = TruncateToInt32((frames - 1) * v + 0.5);
  if (t < 0) return 1;
  return static_cast<int32_t>(std::min<int64_t>(frames, t + 1));
}

int32_t FrameOffset(const IBitmapStrip& strip, int32_t frame)
{
  const int32_t n = strip.frameCount;
  if (frame < 2 || n < 2) return 0;
  const double size = strip.framesAreHorizontal ? strip.width : strip.height;
  return TruncateToInt32(size * (frame - 1) / n + 0.5);
}
