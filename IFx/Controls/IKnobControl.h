#pragma once

#include <cstdint>

#include "IFx/Graphics/IBitmapStrip.h"
#include "IFx/Controls/IControl.h"
#include "IFx/Graphics/IGraphicsConfig.h"

// Knob drags are measured against the target rectangle (Windows builds) or the drawing
// rectangle (macOS build); the two differ only for a knob with a value text beside it.
#define IFX_GFX_KNOB_DRAGS_OVER_TARGET IFX_TARGET_WINDOWS

// The knobs' default gearing: a drag over four times the knob's height covers the whole range.
constexpr double kDefaultKnobGearing = 4.0;

// A knob that follows vertical (direction 0) or horizontal drags and the wheel. A drag over
// gearing times the knob's height (or width) covers the whole range; the fine modifier (control
// or shift) makes drags ten times and wheel notches a tenth as large. Subclasses draw it.
class IKnobControl : public IControl
{
public:
  // [set-up, not processing] Blend (Normal, 1.0).
  IKnobControl(IFxBase* plug, const IRECT& rect, int32_t paramIdx, int32_t direction = 0,
               double gearing = kDefaultKnobGearing);

  // [UI thread] Moving up (or right) raises the value; then the value is reported.
  void HandleMouseDrag(int32_t x, int32_t y, int32_t dx, int32_t dy,
                       const IMouseModifiers& mod) override;
  void HandleWheel(int32_t x, int32_t y, const IMouseModifiers& mod, int32_t notches) override;

  int32_t Direction() const { return mDirection; }
  double Gearing() const { return mGearing; }

protected:
  int32_t mDirection = 0;  // 0 vertical drags, other values horizontal
  double mGearing = kDefaultKnobGearing;
};

// A knob drawn as one of many pre-rendered frames of a strip, the one its value selects.
class IKnobMultiControl : public IKnobControl
{
public:
  // [set-up, not processing] Rectangle: one frame of the strip at (x, y).
  IKnobMultiControl(IFxBase* plug, int32_t x, int32_t y, int32_t paramIdx,
                    const IBitmapStripRef& bitmap, int32_t direction = 0,
                    double gearing = kDefaultKnobGearing);

  // [UI thread] The frame for the current value (FrameValue: a selector bound to a choice shows
  // its integer part) into mRect with mBlend. True.
  bool Paint(IGraphics* graphics) override;

  const IBitmapStrip* GetStrip() const { return StripOf(mBitmap); }

protected:
  IBitmapStripRef mBitmap;
};
