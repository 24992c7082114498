/*
 * Draws a knob from three images that are combined in one call, with the angle interpolated from
 * mValue; input handling is inherited from IKnobControl. The base image alone sets the control's
 * rectangle, so the mask and top do not affect its size.
 */
#include "IFx/Controls/IKnobRotatingMaskControl.h"

#include "IFx/Controls/IBitmapControl.h"
#include "IFx/Graphics/IGraphics.h"

IKnobRotatingMaskControl::IKnobRotatingMaskControl(IFxBase* plug, int32_t x, int32_t y,
                                                   int32_t paramIdx, const IBitmapStripRef& base,
                                                   const IBitmapStripRef& mask,
                                                   const IBitmapStripRef& top, double minAngle,
                                                   double maxAngle, int32_t direction,
                                                   double gearing)
  : IKnobControl(plug, StripFrameRect(StripOf(base), x, y), paramIdx, direction, gearing),
    mBase(base), mMask(mask), mTop(top), mMinAngle(minAngle), mMaxAngle(maxAngle)
{
}

bool IKnobRotatingMaskControl::Paint(IGraphics* graphics)
{
  const IBlend blend = mBlend;  // one whole copy of the shared blend
  if (!graphics) return true;
  // In degrees: limits of -135 and 135 with a value of 0.5 give 0, and a value of 1 gives 135.
  const double angle = mMinAngle + (mMaxAngle - mMinAngle) * mValue;
  graphics->BlitRotatedMasked(StripOf(mBase), StripOf(mMask), StripOf(mTop), mRect.left, mRect.top,
                              angle, &blend);
  return true;
}
