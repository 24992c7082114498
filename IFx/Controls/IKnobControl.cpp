#include "IFx/Controls/IKnobControl.h"

#include <cmath>

#include "IFx/Controls/IBitmapControl.h"
#include "IFx/Controls/IControlGestures.h"

IKnobControl::IKnobControl(IFxBase* plug, const IRECT& rect, int32_t paramIdx, int32_t direction,
                           double gearing)
  : IControl(plug, rect, paramIdx, IBlend(kBlendNormal, 1.0f)), mDirection(direction),
    mGearing(gearing)
{
}

void IKnobControl::HandleMouseDrag(int32_t /*x*/, int32_t /*y*/, int32_t dx, int32_t dy,
                                   const IMouseModifiers& mod)
{
  const double g = IsFineGesture(mod) ? mGearing * kFineDragFactor : mGearing;
#if IFX_GFX_KNOB_DRAGS_OVER_TARGET
  const IRECT& r = mTargetRect;
#else
  const IRECT& r = mRect;
#endif
  // Up is towards smaller y, so the vertical extent is top - bottom (negative).
  const double extent = mDirection == 0 ? static_cast<double>(r.top - r.bottom)
                                        : static_cast<double>(r.right - r.left);
  const double moved = mDirection == 0 ? dy : dx;
  // A knob without extent or a zero gearing has no defined drag ratio: the value stays (and is
  // reported again) rather than becoming infinite or not a number.
  const double delta = moved / extent / g;
  if (std::isfinite(delta)) mValue = mValue + delta;
  MarkDirty(true);
}

void IKnobControl::HandleWheel(int32_t /*x*/, int32_t /*y*/, const IMouseModifiers& mod,
                               int32_t notches)
{
  mValue = mValue + WheelDelta(mod, notches);
  MarkDirty(true);
}

IKnobMultiControl::IKnobMultiControl(IFxBase* plug, int32_t x, int32_t y, int32_t paramIdx,
                                     const IBitmapStripRef& bitmap, int32_t direction,
                                     double gearing)
  : IKnobControl(plug, StripFrameRect(StripOf(bitmap), x, y), paramIdx, direction, gearing),
    mBitmap(bitmap)
{
}

bool IKnobMultiControl::Paint(IGraphics* graphics)
{
  return DrawStripFrame(graphics, StripOf(mBitmap), mRect, FrameValue(mPlug, mParamIdx, mValue),
                        mBlend);
}
