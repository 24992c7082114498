#pragma once

#include "IFx/Controls/IKnobControl.h"
#include "IFx/Graphics/IColor.h"

// A knob drawn as one line from an inner to an outer radius around the rectangle's centre, at
// an angle between the minimum and maximum angle (radians, 0 up, clockwise) by its value.
class IKnobLineControl : public IKnobControl
{
public:
  // [set-up, not processing] An outer radius of 0 takes half the rectangle's width. Blend
  // (Replace, 1.0).
  IKnobLineControl(IFxBase* plug, const IRECT& rect, int32_t paramIdx, const IColor& color,
                   float innerRadius, float outerRadius, float minAngle, float maxAngle,
                   int32_t direction = 0, double gearing = kDefaultKnobGearing);

  // [UI thread] The line at minAngle + (maxAngle - minAngle) x value, antialiased. True.
  bool Paint(IGraphics* graphics) override;

  float InnerRadius() const { return mInnerRadius; }
  float OuterRadius() const { return mOuterRadius; }

protected:
  IColor mColor;
  float mMinAngle;
  float mMaxAngle;
  float mInnerRadius;
  float mOuterRadius;
};
