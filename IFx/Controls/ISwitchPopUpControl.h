#pragma once

#include "IFx/Controls/ISwitchControl.h"

// A switch whose press opens the value prompt instead of stepping (when the prompt is turned on)
// and reports the value as it is.
class ISwitchPopUpControl : public ISwitchControl
{
public:
  // [set-up, not processing] As ISwitchControl.
  ISwitchPopUpControl(IFxBase* plug, int32_t x, int32_t y, int32_t paramIdx,
                      const IBitmapStripRef& bitmap, IBlendKind blend = kBlendNormal);

  // [UI thread] ShowValuePrompt(), then MarkDirty(true); the value does not step.
  void HandleMouseDown(int32_t x, int32_t y, const IMouseModifiers& mod) override;
};
