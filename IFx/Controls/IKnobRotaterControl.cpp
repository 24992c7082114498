/*
 * Draws a knob by turning a single image, with the angle interpolated from mValue at each paint;
 * input handling is inherited from IKnobControl.
 */
#include "IFx/Controls/IKnobRotaterControl.h"

#include "IFx/Controls/IBitmapControl.h"
#include "IFx/Graphics/IGraphics.h"

IKnobRotaterControl::IKnobRotaterControl(IFxBase* plug, int32_t x, int32_t y, int32_t paramIdx,
                                         const IBitmapStripRef& bitmap, double minAngle,
                                         double maxAngle, int32_t yOffset, int32_t direction,
                                         double gearing)
  : IKnobControl(plug, StripFrameRect(StripOf(bitmap), x, y), paramIdx, direction, gearing),
    mBitmap(bitmap), mMinAngle(minAngle), mMaxAngle(maxAngle), mYOffset(yOffset)
{
}

bool IKnobRotaterControl::Paint(IGraphics* graphics)
{
  const IBlend blend = mBlend;  // one whole copy of the shared blend
  if (!graphics) return true;
  // Angles of -2 and 2 with a value of 0.75 give 1 radian. The centre passed below is in whole
  // pixels, so edges 10 and 51 give 30.
  const double angle = mMinAngle + (mMaxAngle - mMinAngle) * mValue;
  graphics->BlitRotated(StripOf(mBitmap), (mRect.left + mRect.right) / 2,
                        (mRect.top + mRect.bottom) / 2, angle, mYOffset, &blend);
  return true;
}
