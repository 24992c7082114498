/*
 * Turns vertical drags on a control into editor height changes by handing the mouse position to
 * the plug-in's resize manager, with the cursor shape as feedback.
 */
#include "IFx/Win/VerticalResizing.h"

#include "IFx/Core/IFxBase.h"
#include "IFx/Graphics/IGraphics.h"
#include "IFx/Win/IResizeManager.h"

VerticalResizing::VerticalResizing(IFxBase* plug, IGraphics* graphics, const IRECT& rect)
  : IControl(plug, rect, -1, IBlend(kBlendNormal, 1.0f)), mGraphics(graphics)
{
}

void VerticalResizing::HandleMouseDown(int32_t, int32_t, const IMouseModifiers&)
{
  if (mGraphics) mGraphics->SetCursorKind(kCursorSizeNS);
}

void VerticalResizing::HandleMouseDrag(int32_t, int32_t y, int32_t, int32_t, const IMouseModifiers&)
{
  if (mGraphics) mGraphics->SetCursorKind(kCursorSizeNS);
  // The event's y goes on unchanged; without a plug-in or a manager, the drag only sets the
  // cursor.
  if (IResizeManager* manager = mPlug ? mPlug->GetResizeManager() : nullptr) manager->DragHeight(y);
}

void VerticalResizing::HandleMouseOver(int32_t, int32_t, const IMouseModifiers&)
{
  if (mGraphics) mGraphics->SetCursorKind(kCursorSizeNS);
}

void VerticalResizing::HandleMouseOut()
{
  if (mGraphics) mGraphics->SetCursorKind(kCursorArrow);
}

// Draws nothing, so the cursor is this control's only visible sign.
bool VerticalResizing::Paint(IGraphics*) { return true; }
