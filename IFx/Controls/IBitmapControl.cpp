/*
 * Picks and draws the strip frame that stands for a control's value. Paint passes the value
 * through FrameValue, which aligns switches and choices with their integer part, and
 * DrawStripFrame blits the result. The constructor sizes the control to one frame.
 */
#include "IFx/Controls/IBitmapControl.h"

#include "IFx/Core/IFxBase.h"
#include "IFx/Core/IFxParameter.h"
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

double FrameValue(const IFxBase* plug, int32_t paramIdx, double value)
{
  const IFxParameter* param = plug && paramIdx >= 0 ? plug->GetParam(paramIdx) : nullptr;
  if (!param || (param->Kind() != kParamBool && param->Kind() != kParamEnum)) return value;
  const double current = param->Value();  // one read: the audio thread may set it meanwhile
  // Keeps a stored value that lies between steps: a switch holding 0.5 stays 0.5 and truncates to
  // 0, whereas FromNormalized would snap it to a step first.
  const double plain =
      value == param->ToNormalized(current) ? current : param->FromNormalized(value);
  return param->ToNormalized(static_cast<double>(TruncateToInt32(plain)));
}

IBitmapControl::IBitmapControl(IFxBase* plug, int32_t x, int32_t y, int32_t paramIdx,
                               const IBitmapStripRef& bitmap, IBlendKind blend)
  : IControl(plug, StripFrameRect(StripOf(bitmap), x, y), paramIdx, IBlend(blend, 1.0f)),
    mBitmap(bitmap)
{
}

bool IBitmapControl::Paint(IGraphics* graphics)
{
  return DrawStripFrame(graphics, StripOf(mBitmap), mRect, FrameValue(mPlug, mParamIdx, mValue),
                        mBlend);
}
