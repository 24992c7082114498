#pragma once

#include <cstdint>

#include "IFx/Controls/IKnobControl.h"

// A knob drawn as one image turned about its middle (moved down by yOffset) by an angle between
// the minimum and maximum angle (radians, clockwise) by its value.
class IKnobRotaterControl : public IKnobControl
{
public:
  // [set-up, not processing] Rectangle: the image at (x, y). Blend (Normal, 1.0).
  IKnobRotaterControl(IFxBase* plug, int32_t x, int32_t y, int32_t paramIdx,
                      const IBitmapStripRef& bitmap, double minAngle, double maxAngle,
                      int32_t yOffset = 0, int32_t direction = 0,
                      double gearing = kDefaultKnobGearing);

  // [UI thread] The image turned to minAngle + (maxAngle - minAngle) x value, centred on the
  // rectangle's middle. True.
  bool Paint(IGraphics* graphics) override;

protected:
  IBitmapStripRef mBitmap;
  double mMinAngle;
  double mMaxAngle;
  int32_t mYOffset;
};
