/*
 * Turns the place of a press into a value by cutting the control's rectangle into one click zone
 * per frame. The zones are stored in window coordinates derived from mRect, so they must be laid
 * out again whenever that rectangle changes, as the constructor and MoveTo do. Drawing is
 * inherited.
 */
#include "IFx/Controls/ISwitchFramesControl.h"

ISwitchFramesControl::ISwitchFramesControl(IFxBase* plug, int32_t x, int32_t y, int32_t paramIdx,
                                           const IBitmapStripRef& bitmap, bool arrangeHorizontally,
                                           IBlendKind blend)
  : ISwitchControl(plug, x, y, paramIdx, bitmap, blend), mArrangeHorizontally(arrangeHorizontally)
{
  const IBitmapStrip* strip = StripOf(mBitmap);
  mFrameCount = strip ? strip->frameCount : 0;
  // The division truncates, so a strip 100 high with 3 frames gives a height of 33; a missing
  // strip or no frames gives 0.
  const int32_t h = strip && mFrameCount > 0 ? strip->height / mFrameCount : 0;
  mRect = IRECT(x, y, x + (strip ? strip->width : 0), y + h);
  mTargetRect = mLayoutRect = mRect;
  mNoValuePrompt = false;
  LayOutZones();
}

void ISwitchFramesControl::LayOutZones()
{
  const int32_t n = mFrameCount > 0 ? mFrameCount : 0;
  mFrameRects.Resize(n * static_cast<int32_t>(sizeof(IRECT)), false);
  auto* zones = static_cast<IRECT*>(mFrameRects.Get());
  if (!zones) return;
  for (int32_t i = 0; i < n; ++i)
  {
    if (mArrangeHorizontally)
    {
      // Reached only with n of at least 1, so the division is defined. The remainder belongs to no
      // zone: 100 pixels in 3 zones give 33 each and leave the last pixel out.
      const int32_t w = (mRect.right - mRect.left) / n;
      zones[i] = IRECT(mRect.left + i * w, mRect.top, mRect.left + (i + 1) * w, mRect.bottom);
    }
    else
    {
      const int32_t h = (mRect.bottom - mRect.top) / n;
      zones[i] = IRECT(mRect.left, mRect.top + i * h, mRect.right, mRect.top + (i + 1) * h);
    }
  }
}

int32_t ISwitchFramesControl::NFrameRects() const
{
  return mFrameRects.Size() / static_cast<int32_t>(sizeof(IRECT));
}

IRECT ISwitchFramesControl::FrameRect(int32_t i) const
{
  if (i < 0 || i >= NFrameRects()) return IRECT();
  return static_cast<const IRECT*>(mFrameRects.Get())[i];
}

void ISwitchFramesControl::HandleMouseDown(int32_t x, int32_t y, const IMouseModifiers&)
{
  const int32_t n = NFrameRects();
  for (int32_t i = 0; i < n; ++i)
  {
    if (!FrameRect(i).Contains(x, y)) continue;
    // One zone leaves no step between values: the value stays.
    if (n >= 2) mValue = static_cast<double>(i) / (n - 1);
    break;
  }
  MarkDirty(true);
}

void ISwitchFramesControl::MoveTo(int32_t x, int32_t y)
{
  // The base class has to move mRect first, since the zones are computed from it.
  ISwitchControl::MoveTo(x, y);
  LayOutZones();
}
