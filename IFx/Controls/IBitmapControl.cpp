#include "IFx/Controls/IBitmapControl.h"

#include "IFx/Graphics/IGraphics.h"

IRECT StripFrameRect(const IBitmapStrip* strip, int32_t x, int32_t y)
{
  if (!strip) return IRECT(x, y, x, y);
  return IRECT(x, y, x + strip->FrameWidth(), y + strip->FrameHeight());
}

bool DrawStripFrame(IGraphics* graphics, const IBitmapStrip* strip, const IRECT& rect, double value,
                    const IBlend& blend)
{
  if (!graphics || !strip || !strip->bitmap) return true;
  return graphics->DrawBitmap(strip, rect, FrameForValue(strip->frameCount, value), &blend);
}

IBitmapControl::IBitmapControl(IFxBase* plug, int32_t x, int32_t y, int32_t paramIdx,
                               const IBitmapStripRef& bitmap, IBlendKind blend)
  : IControl(plug, StripFrameRect(StripOf(bitmap), x, y), paramIdx, IBlend(blend, 1.0f)),
    mBitmap(bitmap)
{
}

bool IBitmapControl::Paint(IGraphics* graphics)
{
  return DrawStripFrame(graphics, StripOf(mBitmap), mRect, mValue, mBlend);
}
