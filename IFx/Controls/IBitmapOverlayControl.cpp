/*
 * Swaps the clickable rectangle between the target area and the whole image as the value crosses
 * 0.5. Paint makes the swap, so clicks follow the last painted state.
 */
#include "IFx/Controls/IBitmapOverlayControl.h"

namespace {
constexpr double kOpenFrom = 0.5;  // values from here on show the overlay
}  // namespace

IBitmapOverlayControl::IBitmapOverlayControl(IFxBase* plug, int32_t x, int32_t y, int32_t paramIdx,
                                             const IBitmapStripRef& bitmap, const IRECT& targetArea,
                                             IBlendKind blend)
  : ISwitchControl(plug, x, y, paramIdx, bitmap, blend), mTargetArea(targetArea)
{
  // Until the first Paint, clicks count as for a closed overlay.
  mTargetRect = mTargetArea;
}

bool IBitmapOverlayControl::Paint(IGraphics* graphics)
{
  if (mValue < kOpenFrom)
  {
    mTargetRect = mTargetArea;
    return true;
  }
  mTargetRect = mRect;
  return IBitmapControl::Paint(graphics);
}
