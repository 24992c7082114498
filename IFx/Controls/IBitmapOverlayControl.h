#pragma once

#include "IFx/Controls/ISwitchControl.h"

// An image shown over the editor while its value is on: closed, only the target area takes
// clicks (and nothing is drawn); open, the image covers the control's rectangle, which then
// takes the click that closes it.
class IBitmapOverlayControl : public ISwitchControl
{
public:
  // [set-up, not processing] As ISwitchControl, clicks taken in `targetArea` while closed.
  IBitmapOverlayControl(IFxBase* plug, int32_t x, int32_t y, int32_t paramIdx,
                        const IBitmapStripRef& bitmap, const IRECT& targetArea,
                        IBlendKind blend = kBlendNormal);

  // [UI thread] Below 0.5: mTargetRect = the target area, nothing drawn. Otherwise mTargetRect
  // = mRect and the frame for the value drawn into it. True.
  bool Paint(IGraphics* graphics) override;

  const IRECT& GetTargetArea() const { return mTargetArea; }

protected:
  IRECT mTargetArea;
};
