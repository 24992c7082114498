/*
 * Maps a mouse position to a normalised value and a value back to a handle position, both over the
 * span left when the handle length is taken from the track length. Presses and drags go through
 * SnapToMouse, wheel turns add a step, and both end in MarkDirty, which clamps and reports.
 * Painting and handle-only hit tests share HandleRect, so the handle is hit where it is drawn.
 */
#include "IFx/Controls/IFaderControl.h"

#include "IFx/Controls/IControlGestures.h"
#include "IFx/Core/IFxParameter.h"
#include "IFx/Graphics/IGraphics.h"

namespace {
IRECT FaderRect(const IBitmapStrip* handle, int32_t x, int32_t y, int32_t length, int32_t direction)
{
  const int32_t w = handle ? handle->width : 0;
  const int32_t h = handle ? handle->height : 0;
  return direction == 0 ? IRECT(x, y, x + w, y + length) : IRECT(x, y, x + length, y + h);
}
}  // namespace

IFaderControl::IFaderControl(IFxBase* plug, int32_t x, int32_t y, int32_t length, int32_t paramIdx,
                             const IBitmapStripRef& handle, int32_t direction, bool handleOnly)
  : IControl(plug, FaderRect(StripOf(handle), x, y, length, direction), paramIdx,
             IBlend(kBlendNormal, 1.0f)),
    mLength(length), mDirection(direction), mHandleOnly(handleOnly), mHandleBitmap(handle)
{
  const IBitmapStrip* strip = StripOf(handle);
  mHandleLength = strip ? (direction == 0 ? strip->height : strip->width) : 0;
  mBaseLength = mLength;
  mBaseHandleLength = mHandleLength;
  mLayoutRect = IRECT();
}

IRECT IFaderControl::HandleRect(double v) const
{
  if (v < 0.0) v = mValue;
  const IBitmapStrip* strip = StripOf(mHandleBitmap);
  IRECT r(mRect.left, mRect.top, mRect.left + (strip ? strip->width : 0),
          mRect.top + (strip ? strip->height : 0));
  // No room to move: the handle stays at the track's start.
  const double span =
      mLength - mHandleLength > 0 ? static_cast<double>(mLength - mHandleLength) : 0.0;
  // TruncateToInt32: a value outside [0, 1] handed in by a caller cannot overflow the shift.
  const int32_t shift = TruncateToInt32(mDirection == 0 ? span * (1.0 - v) : span * v);
  // With length 100 and handle 20 the span is 80: value 0.75 moves a vertical handle 80 * 0.25 =
  // 20 pixels down from the top, and a horizontal one 60 pixels from the left.
  if (mDirection == 0)
  {
    r.top += shift;
    r.bottom += shift;
  }
  else
  {
    r.left += shift;
    r.right += shift;
  }
  return r;
}

void IFaderControl::SnapToMouse(int32_t x, int32_t y)
{
  const int32_t span = mLength - mHandleLength;
  if (span <= 0) return;  // nothing to move along; dividing by it would give inf or NaN
  // Half the handle is taken off so that its centre follows the mouse. With top 10, length 100 and
  // handle 20, y = 40 gives 1 - (40 - 10 - 10) / 80 = 0.75.
  const int32_t half = mHandleLength / 2;
  // In double: mouse positions far outside the editor cannot overflow the subtraction.
  if (mDirection == 0)
    mValue = 1.0 - (static_cast<double>(y) - mRect.top - half) / span;
  else
    mValue = (static_cast<double>(x) - mRect.left - half) / span;
  // A mouse beyond the ends of the track gives a value outside the clamp limits; MarkDirty clamps
  // it before reporting.
  MarkDirty(true);
}

void IFaderControl::HandleMouseDown(int32_t x, int32_t y, const IMouseModifiers& mod)
{
  if (mod.right)
    ShowValuePrompt();
  else
    SnapToMouse(x, y);
}

void IFaderControl::HandleMouseDrag(int32_t x, int32_t y, int32_t /*dx*/, int32_t /*dy*/,
                                    const IMouseModifiers& /*mod*/)
{
  SnapToMouse(x, y);
}

void IFaderControl::HandleWheel(int32_t /*x*/, int32_t /*y*/, const IMouseModifiers& mod,
                                int32_t notches)
{
  mValue = mValue + WheelDelta(mod, notches);
  MarkDirty(true);
}

bool IFaderControl::Paint(IGraphics* graphics)
{
  const IBitmapStrip* strip = StripOf(mHandleBitmap);
  if (!graphics || !strip || !strip->bitmap) return true;
  const IBlend blend = mBlend;
  return graphics->BlitBitmap(strip, HandleRect(), 0, 0, &blend);
}

void IFaderControl::Rescale(double scale)
{
  // Scales the lengths kept from construction, not the current ones, so truncation does not build
  // up over repeated calls.
  mHandleLength = TruncateToInt32(mBaseHandleLength * scale);
  mLength = TruncateToInt32(mBaseLength * scale);
}

bool IFaderControl::ContainsPoint(int32_t x, int32_t y)
{
  if (mHandleOnly) return HandleRect().Contains(x, y);
  return IControl::ContainsPoint(x, y);
}
