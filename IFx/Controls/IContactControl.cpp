/*
 * Overrides only the release of a switch: the value is set to zero directly, so MarkDirty must
 * follow to report it.
 */
#include "IFx/Controls/IContactControl.h"

IContactControl::IContactControl(IFxBase* plug, int32_t x, int32_t y, int32_t paramIdx,
                                 const IBitmapStripRef& bitmap, IBlendKind blend)
  : ISwitchControl(plug, x, y, paramIdx, bitmap, blend)
{
}

void IContactControl::HandleMouseUp(int32_t, int32_t, const IMouseModifiers&)
{
  mValue = 0.0;
  MarkDirty(true);
}
