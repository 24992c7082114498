/*
 * Gives a rectangle that flips its parameter on a press of any mouse button and draws nothing.
 */
#include "IFx/Controls/IInvisibleSwitchControl.h"

namespace {
constexpr double kSwitchThreshold = 0.5;  // values from here on count as on
}  // namespace

IInvisibleSwitchControl::IInvisibleSwitchControl(IFxBase* plug, const IRECT& rect, int32_t paramIdx)
  : IControl(plug, rect, paramIdx, IBlend(kBlendReplace, 1.0f))
{
}

void IInvisibleSwitchControl::HandleMouseDown(int32_t, int32_t, const IMouseModifiers&)
{
  // Exactly 0.5 counts as on, so a press there gives 0.
  mValue = mValue < kSwitchThreshold ? 1.0 : 0.0;
  MarkDirty(true);
}

bool IInvisibleSwitchControl::Paint(IGraphics*) { return true; }
