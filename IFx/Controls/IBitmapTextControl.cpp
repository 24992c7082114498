/*
 * Holds a text and draws it with a bitmap font inside the control's rectangle, passing the
 * character size, spacing and layout given at construction to the graphics.
 */
#include "IFx/Controls/IBitmapTextControl.h"

#include "IFx/Graphics/IGraphics.h"

IBitmapTextControl::IBitmapTextControl(IFxBase* plug, const IRECT& rect,
                                       const IBitmapStripRef& bitmapFont, const char* text,
                                       int32_t charWidth, int32_t charHeight, int32_t charOffset,
                                       bool multiLine, bool vCentre, int32_t paramIdx)
  : IControl(plug, rect, paramIdx, IBlend(kBlendNormal, 1.0f)), mCharWidth(charWidth),
    mCharHeight(charHeight), mCharOffset(charOffset), mBitmapFont(bitmapFont),
    mMultiLine(multiLine), mVCentre(vCentre)
{
  // A null text is stored as an empty one, which Paint does not draw.
  mStr.Set(text ? text : "");
}

bool IBitmapTextControl::Paint(IGraphics* graphics)
{
  const IBlend blend = mBlend;  // one whole copy of the shared blend
  if (graphics && mStr.Length() > 0)
    graphics->DrawTextFromBitmapFont(StripOf(mBitmapFont), mRect, mText, &blend, mStr.Get(),
                                     mVCentre, mMultiLine, mCharWidth, mCharHeight, mCharOffset);
  // True even when nothing was drawn.
  return true;
}
