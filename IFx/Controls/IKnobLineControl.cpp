/*
 * Draws a knob as one straight line whose angle follows the value. Drags, the wheel and reporting
 * come from IKnobControl; Paint works out both end points afresh from mValue.
 */
#include "IFx/Controls/IKnobLineControl.h"

#include <cmath>

#include "IFx/Graphics/IGraphics.h"

IKnobLineControl::IKnobLineControl(IFxBase* plug, const IRECT& rect, int32_t paramIdx,
                                   const IColor& color, float innerRadius, float outerRadius,
                                   float minAngle, float maxAngle, int32_t direction,
                                   double gearing)
  : IKnobControl(plug, rect, paramIdx, direction, gearing), mColor(color), mMinAngle(minAngle),
    mMaxAngle(maxAngle), mInnerRadius(innerRadius),
    mOuterRadius(outerRadius == 0.0f ? static_cast<float>(rect.right - rect.left) * 0.5f
                                     : outerRadius)
{
  // Replaces the Normal blend that the IKnobControl constructor has set.
  mBlend = IBlend(kBlendReplace, 1.0f);
}

bool IKnobLineControl::Paint(IGraphics* graphics)
{
  const IBlend blend = mBlend;  // one whole copy of the shared blend
  if (!graphics) return true;
  // Single precision throughout, as the line's ends are pixels anyway.
  const float angle = mMinAngle + (mMaxAngle - mMinAngle) * static_cast<float>(mValue.Get());
  const float cx = static_cast<float>(mRect.left + mRect.right) * 0.5f;
  const float cy = static_cast<float>(mRect.top + mRect.bottom) * 0.5f;
  // At angle 0, s is 0 and c is 1; c is subtracted because y grows downwards, so the line points
  // up. With centre (20, 20) and radii 5 and 20 it runs from (20, 15) to (20, 0).
  const float s = std::sin(angle), c = std::cos(angle);
  graphics->StrokeLine(mColor, cx + mInnerRadius * s, cy - mInnerRadius * c, cx + mOuterRadius * s,
                       cy - mOuterRadius * c, &blend, true);
  return true;
}
