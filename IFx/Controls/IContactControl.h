#pragma once

#include "IFx/Controls/ISwitchControl.h"

// A momentary button: a press steps like a switch, the release goes back to 0.
class IContactControl : public ISwitchControl
{
public:
  // [set-up, not processing] As ISwitchControl.
  IContactControl(IFxBase* plug, int32_t x, int32_t y, int32_t paramIdx,
                  const IBitmapStripRef& bitmap, IBlendKind blend = kBlendNormal);

  // [UI thread] The value goes to 0.0 and is reported.
  void HandleMouseUp(int32_t x, int32_t y, const IMouseModifiers& mod) override;
};
