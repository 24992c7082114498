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

// A bitmap drawn from a strip: the frame that the control's value selects (a one-frame strip is
// a static picture, as the editor's background). Mouse handling is the control base's.
class IBitmapControl : public IControl
{
public:
  // [set-up, not processing] Rectangle: one frame of the strip at (x, y); blend (kind, 1.0).
  IBitmapControl(IFxBase* plug, int32_t x, int32_t y, int32_t paramIdx,
                 const IBitmapStripRef& bitmap, IBlendKind blend = kBlendNormal);

  // [UI thread] The frame for the current value, blitted into mRect with mBlend. True.
  bool Paint(IGraphics* graphics) override;

  const IBitmapStrip* GetStrip() const { return StripOf(mBitmap); }

protected:
  IBitmapStripRef mBitmap;  // the strip cache's record (Windows builds) or a copy (macOS)
};
