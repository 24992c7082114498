/*
 * A press asks for the value prompt and reports the value unstepped, while a double click still
 * steps through the inherited handler.
 */
#include "IFx/Controls/ISwitchPopUpControl.h"

ISwitchPopUpControl::ISwitchPopUpControl(IFxBase* plug, int32_t x, int32_t y, int32_t paramIdx,
                                         const IBitmapStripRef& bitmap, IBlendKind blend)
  : ISwitchControl(plug, x, y, paramIdx, bitmap, blend)
{
}

void ISwitchPopUpControl::HandleMouseDown(int32_t, int32_t, const IMouseModifiers&)
{
  ShowValuePrompt();
  MarkDirty(true);
}
