#pragma once

#include <cstdint>

#include "IFx/Controls/IControl.h"
#include "IFx/Core/IGrowBuffer.h"
#include "IFx/Graphics/IBitmapStrip.h"

// The direction value that lays radio buttons out side by side; any other stacks them.
constexpr int32_t kRadioButtonsHorizontal = 1;

// A row or column of buttons of which one is lit: button i stands for the value i / (count - 1).
// Each button draws a two-frame strip (frame 1 off, frame 2 on, stacked); the buttons and the
// gaps between them fill the control's extent along the direction.
class IRadioButtonsControl : public IControl
{
public:
  // [set-up, not processing] `count` buttons (at least 2 for a choice; 1 is a single button that
  // always stands for 0, 0 or less none); with `reverse`, button 0 sits at the right or bottom
  // end. Blend (Normal, 1.0).
  IRadioButtonsControl(IFxBase* plug, const IRECT& rect, int32_t paramIdx, int32_t count,
                       const IBitmapStripRef& bitmap, int32_t direction = 0, bool reverse = false);

  // [UI thread] The right button opens the value prompt. Any other press: the first button that
  // holds the point sets the value; the value is reported in any case.
  void HandleMouseDown(int32_t x, int32_t y, const IMouseModifiers& mod) override;
  // [UI thread] Every button, the active one lit: the integer part of (count - 1) x value (a
  // value between two buttons lights the lower one), limited to the buttons. True.
  bool Paint(IGraphics* graphics) override;

  int32_t NButtons() const;
  // Button `i`; the empty rectangle outside [0, NButtons()).
  IRECT ButtonRect(int32_t i) const;

private:
  IGrowBuffer mButtonRects;  // IRECT records
  IBitmapStripRef mBitmap;
};
