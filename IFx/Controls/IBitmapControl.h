#pragma once

#include <cstdint>

#include "IFx/Graphics/IBitmapStrip.h"
#include "IFx/Graphics/IBlend.h"
#include "IFx/Controls/IControl.h"

// The rectangle of one frame of `strip` with its left-top at (x, y); a missing strip (an image
// that could not be loaded) gives a zero-sized rectangle at (x, y).
IRECT StripFrameRect(const IBitmapStrip* strip, int32_t x, int32_t y);

// Draws the frame of `strip` that `value` selects (the frame rule of IBitmapStrip.h) into
// `rect`. True; a missing strip or bitmap draws nothing.
bool DrawStripFrame(IGraphics* graphics, const IBitmapStrip* strip, const IRECT& rect, double value,
                    const IBlend& blend);

// The value whose frame a control bound to parameter `paramIdx` of `plug` shows for its own
// (normalised) `value`. A switch or a choice shows the frame of its integer part, the reading of
// the plug-in, the display texts and the hosts, so that frame, text and sound agree between the
// steps (a switch at 0.5 shows "off"): the plain value the control stands for is the parameter's
// own value when the control shows that (a restored state may hold one off the steps' grid), else
// what reporting the control's value would store; its integer part, normalised again, picks the
// frame by the strip's rule. Any other control, and one without a parameter, shows the frame of
// its value.
double FrameValue(const IFxBase* plug, int32_t paramIdx, double value);

// A bitmap drawn from a strip: the frame that the control's value selects (a one-frame strip is
// a static picture, as the editor's background). Mouse handling is the control base's.
class IBitmapControl : public IControl
{
public:
  // [set-up, not processing] Rectangle: one frame of the strip at (x, y); blend (kind, 1.0).
  IBitmapControl(IFxBase* plug, int32_t x, int32_t y, int32_t paramIdx,
                 const IBitmapStripRef& bitmap, IBlendKind blend = kBlendNormal);

  // [UI thread] The frame for the current value (FrameValue), blitted into mRect with mBlend.
  // True.
  bool Paint(IGraphics* graphics) override;

  const IBitmapStrip* GetStrip() const { return StripOf(mBitmap); }

protected:
  IBitmapStripRef mBitmap;  // the strip cache's record (Windows builds) or a copy (macOS)
};
