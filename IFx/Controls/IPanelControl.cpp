/*
 * Fills a rectangle with one colour as a plain background, bound to no parameter because it passes
 * -1 as the index.
 */
#include "IFx/Controls/IPanelControl.h"

#include "IFx/Graphics/IGraphics.h"

IPanelControl::IPanelControl(IFxBase* plug, const IRECT& rect, const IColor& color)
  : IControl(plug, rect, -1, IBlend(kBlendNormal, 1.0f)), mColor(color)
{
}

bool IPanelControl::Paint(IGraphics* graphics)
{
  const IBlend blend = mBlend;  // one whole copy of the shared blend
  if (graphics) graphics->FillRectArea(mColor, mRect, &blend);
  return true;
}
