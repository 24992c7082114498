#pragma once

#include <cstdint>

#include "IFx/Controls/IControl.h"

class IGraphics;

// The resize handle along the editor's right edge: dragging it sets the editor's width (through
// the plug-in's resize manager, within the current layout's limits) and shows the west-east
// cursor while the mouse is over it. Draws nothing. Made by IResizeManager::AttachHandles.
class HorisontalResizing : public IControl
{
public:
  // [set-up, not processing] Over `rect` (editor pixels), without a parameter.
  HorisontalResizing(IFxBase* plug, IGraphics* graphics, const IRECT& rect);

  // [UI thread]
  void HandleMouseDown(int32_t x, int32_t y, const IMouseModifiers& mod) override;
  // [UI thread] The new width is the mouse's x (editor pixels) in layout units.
  void HandleMouseDrag(int32_t x, int32_t y, int32_t dx, int32_t dy,
                       const IMouseModifiers& mod) override;
  // [UI thread]
  void HandleMouseOver(int32_t x, int32_t y, const IMouseModifiers& mod) override;
  // [UI thread] Back to the arrow.
  void HandleMouseOut() override;
  // [UI thread] Nothing to draw.
  bool Paint(IGraphics* graphics) override;

protected:
  IGraphics* mGraphics;
};
