#include "IFx/Controls/ISwitchControl.h"

namespace {
// Values a little above 1 still count as the last frame; the tolerance absorbs the rounding of
// repeated 1 / (N - 1) steps (three thirds may add up to slightly more than 1).
constexpr double kWrapAbove = 1.001;
}  // namespace

ISwitchControl::ISwitchControl(IFxBase* plug, int32_t x, int32_t y, int32_t paramIdx,
                               const IBitmapStripRef& bitmap, IBlendKind blend)
  : IBitmapControl(plug, x, y, paramIdx, bitmap, blend)
{
}

void ISwitchControl::HandleMouseDown(int32_t /*x*/, int32_t /*y*/, const IMouseModifiers& mod)
{
#if IFX_GFX_SWITCH_RIGHT_PROMPTS
  if (mod.right)
  {
    ShowValuePrompt();
    WrapAndReport();
    return;
  }
#else
  (void)mod;
#endif
  Step();
}

void ISwitchControl::HandleDoubleClick(int32_t /*x*/, int32_t /*y*/, const IMouseModifiers& /*mod*/)
{
  Step();
}

void ISwitchControl::Step()
{
  const IBitmapStrip* strip = StripOf(mBitmap);
  const int32_t frames = strip ? strip->frameCount : 1;
  const double step = frames >= 2 ? 1.0 / (frames - 1) : 1.0;
  mValue = mValue + step;
  WrapAndReport();
}

void ISwitchControl::WrapAndReport()
{
  if (mValue > kWrapAbove) mValue = 0.0;
  MarkDirty(true);
}
