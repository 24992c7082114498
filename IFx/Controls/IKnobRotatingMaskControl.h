#pragma once

#include "IFx/Controls/IKnobControl.h"

// A knob composed of three images: a base, a mask added over it and a top image, the mask and
// the top turned by an angle between the minimum and maximum angle (degrees) by its value.
class IKnobRotatingMaskControl : public IKnobControl
{
public:
  // [set-up, not processing] Rectangle: the base image at (x, y). Blend (Normal, 1.0).
  IKnobRotatingMaskControl(IFxBase* plug, int32_t x, int32_t y, int32_t paramIdx,
                           const IBitmapStripRef& base, const IBitmapStripRef& mask,
                           const IBitmapStripRef& top, double minAngle, double maxAngle,
                           int32_t direction = 0, double gearing = kDefaultKnobGearing);

  // [UI thread] IGraphics::BlitRotatedMasked at the rectangle's left-top. True.
  bool Paint(IGraphics* graphics) override;

protected:
  IBitmapStripRef mBase;
  IBitmapStripRef mMask;
  IBitmapStripRef mTop;
  double mMinAngle;  // degrees
  double mMaxAngle;
};
