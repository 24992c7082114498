/*
 * Shows a fixed string that is bound to no parameter, in a font size that follows the editor's
 * scale.
 */
#include "IFx/Controls/ITextControl.h"

#include "IFx/Core/IFxParameter.h"
#include "IFx/Graphics/IGraphics.h"

ITextControl::ITextControl(IFxBase* plug, const IRECT& rect, const IText& text, const char* str)
  : IControl(plug, rect, -1, IBlend(kBlendNormal, 1.0f)), mBaseText(text)
{
  mText = text;
  mStr.Set(str);
  ITextControl::Rescale(1.0);
}

bool ITextControl::Paint(IGraphics* graphics)
{
  if (mStr.Length() == 0) return true;
  IRECT r = mRect;  // drawing leaves the rectangle as it is; the copy keeps mRect untouched
  return graphics->RenderText(mText, mStr.Get(), r, false);
}

void ITextControl::Rescale(double scale)
{
  // Scales from the unscaled base size, so calls do not add up: size 12 at 1.5 gives 18, and then
  // at 2.0 gives 24.
  mText.size = TruncateToInt32(mBaseText.size * scale);
  // The cached font belongs to the previous size.
  mText.cachedFont = nullptr;
}

void ITextControl::SetTextFromPlug(const char* str) { mStr.Set(str); }
