#pragma once

#include <cstdint>

#include "IFx/Graphics/IBitmapStrip.h"
#include "IFx/Controls/IControl.h"

// A fader: a one-frame handle image that slides along a track. Vertical faders have value 1 at
// the top. A press (not the right button) and every drag centre the handle on the mouse; the
// right button opens the value prompt; the wheel steps the value.
//
// A track that is not longer than its handle leaves no room to move: the handle stays at the
// track's start and presses and drags change nothing.
class IFaderControl : public IControl
{
public:
  // [set-up, not processing] direction 0 is vertical, any other value horizontal. The rectangle is
  // the handle's width by `length` (vertical) or `length` by the handle's height (horizontal);
  // the layout rectangle stays empty. With handleOnly only the handle takes the mouse.
  IFaderControl(IFxBase* plug, int32_t x, int32_t y, int32_t length, int32_t paramIdx,
                const IBitmapStripRef& handle, int32_t direction = 0, bool handleOnly = false);

  // [UI thread]
  void HandleMouseDown(int32_t x, int32_t y, const IMouseModifiers& mod) override;
  void HandleMouseDrag(int32_t x, int32_t y, int32_t dx, int32_t dy,
                       const IMouseModifiers& mod) override;
  void HandleWheel(int32_t x, int32_t y, const IMouseModifiers& mod, int32_t notches) override;
  // Blits the handle's first frame into HandleRect() with mBlend. True.
  bool Paint(IGraphics* graphics) override;
  // Track and handle lengths follow the layout scale; the rectangles are the caller's.
  void Rescale(double scale) override;
  // With handleOnly, only inside the handle; otherwise the target rectangle.
  bool ContainsPoint(int32_t x, int32_t y) override;
  // Slot 23. Centres the handle on the mouse and reports the value.
  virtual void SnapToMouse(int32_t x, int32_t y);

  // Where the handle is drawn for value v (a negative v: the current value).
  IRECT HandleRect(double v = -1.0) const;

  int32_t Length() const { return mLength; }
  int32_t HandleLength() const { return mHandleLength; }
  bool IsVertical() const { return mDirection == 0; }

protected:
  int32_t mLength = 0;        // track length in pixels
  int32_t mHandleLength = 0;  // the handle's size along the track
  int32_t mBaseLength = 0;    // the two at construction, for Rescale
  int32_t mBaseHandleLength = 0;
  int32_t mDirection = 0;  // 0 vertical, other values horizontal
  bool mHandleOnly = false;
  IBitmapStripRef mHandleBitmap;
};
