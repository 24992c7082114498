/*
 * Turns mouse events into cursor changes and, on a drag, a width request to the plug-in's resize
 * manager, keeping no drag state.
 */
#include "IFx/Win/HorisontalResizing.h"

#include "IFx/Core/IFxBase.h"
#include "IFx/Graphics/IGraphics.h"
#include "IFx/Win/IResizeManager.h"

HorisontalResizing::HorisontalResizing(IFxBase* plug, IGraphics* graphics, const IRECT& rect)
  : IControl(plug, rect, -1, IBlend(kBlendNormal, 1.0f)), mGraphics(graphics)
{
}

void HorisontalResizing::HandleMouseDown(int32_t, int32_t, const IMouseModifiers&)
{
  if (mGraphics) mGraphics->SetCursorKind(kCursorSizeWE);
}

void HorisontalResizing::HandleMouseDrag(int32_t x, int32_t, int32_t, int32_t,
                                         const IMouseModifiers&)
{
  if (mGraphics) mGraphics->SetCursorKind(kCursorSizeWE);
  // Passes the absolute x, not the movement since the last event, so the press records no start
  // position; without a plug-in or manager only the cursor changes.
  if (IResizeManager* manager = mPlug ? mPlug->GetResizeManager() : nullptr) manager->DragWidth(x);
}

void HorisontalResizing::HandleMouseOver(int32_t, int32_t, const IMouseModifiers&)
{
  if (mGraphics) mGraphics->SetCursorKind(kCursorSizeWE);
}

void HorisontalResizing::HandleMouseOut()
{
  // Replaces the shape the three handlers above set.
  if (mGraphics) mGraphics->SetCursorKind(kCursorArrow);
}

bool HorisontalResizing::Paint(IGraphics*) { return true; }
