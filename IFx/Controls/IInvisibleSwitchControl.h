#pragma once

#include "IFx/Controls/IControl.h"

// An area that toggles its parameter on a press and draws nothing.
class IInvisibleSwitchControl : public IControl
{
public:
  // [set-up, not processing] Blend (Replace, 1.0).
  IInvisibleSwitchControl(IFxBase* plug, const IRECT& rect, int32_t paramIdx);

  // [UI thread] Below 0.5 the value goes to 1.0, otherwise to 0.0; then it is reported.
  void HandleMouseDown(int32_t x, int32_t y, const IMouseModifiers& mod) override;
  // [UI thread] Draws nothing. True.
  bool Paint(IGraphics* graphics) override;
};
