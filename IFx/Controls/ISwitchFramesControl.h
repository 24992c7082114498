#pragma once

#include <cstdint>

#include "IFx/Controls/ISwitchControl.h"
#include "IFx/Core/IGrowBuffer.h"

// A switch whose frames are picked by where the press lands: its rectangle (one frame's height
// of the strip, the strip's full width) is cut into one click zone per frame, side by side or
// stacked; zone i sets the value i / (zones - 1) and shows frame i + 1.
class ISwitchFramesControl : public ISwitchControl
{
public:
  // [set-up, not processing] Rectangle (x, y, x + image width, y + image height / frames); the
  // value prompt is on.
  ISwitchFramesControl(IFxBase* plug, int32_t x, int32_t y, int32_t paramIdx,
                       const IBitmapStripRef& bitmap, bool arrangeHorizontally = false,
                       IBlendKind blend = kBlendNormal);

  // [UI thread] The first zone holding the point sets the value; the value is reported in any
  // case (also when no zone was hit). With fewer than two zones the value stays.
  void HandleMouseDown(int32_t x, int32_t y, const IMouseModifiers& mod) override;
  // [UI thread] Moves the rectangles and lays the zones out again.
  void MoveTo(int32_t x, int32_t y) override;

  int32_t NFrameRects() const;
  // Zone `i`; the empty rectangle outside [0, NFrameRects()).
  IRECT FrameRect(int32_t i) const;
  bool ArrangeHorizontally() const { return mArrangeHorizontally; }
  int32_t FrameCount() const { return mFrameCount; }

private:
  // mFrameCount equal zones of mRect, in order.
  void LayOutZones();

  IGrowBuffer mFrameRects;  // IRECT records
  bool mArrangeHorizontally = false;
  int32_t mFrameCount = 0;
};
