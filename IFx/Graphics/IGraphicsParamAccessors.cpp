// The macOS editor's further accessors: a colour background, operations on every control bound
// to one parameter, a value pushed to one control, parameter names as tooltips, and dropping a
// bitmap copy from the image cache.

#include <algorithm>

#include "IFx/Controls/IControl.h"
#include "IFx/Controls/IPanelControl.h"
#include "IFx/Core/IFxBase.h"
#include "IFx/Core/IFxParameter.h"
#include "IFx/Graphics/IBitmapCache.h"
#include "IFx/Graphics/IGraphics.h"

#if !IFX_MAC_EXTRAS
#error "The further editor accessors belong to the macOS editor (IFX_MAC_EXTRAS)"
#endif

namespace {
// Calls action(control) on every control bound to `paramIdx`, in list order.
template <class Action>
void ForParamControls(const IGraphics& gui, int32_t paramIdx, Action action)
{
  for (int32_t i = 0; i < gui.NControls(); ++i)
  {
    IControl* c = gui.GetControl(i);
    if (c->ParamIdx() == paramIdx) action(c);
  }
}
}  // namespace

void IGraphics::AddColorBackground(const IColor& color)
{
  auto* panel = new IPanelControl(mPlug, IRECT(0, 0, mWidth, mHeight), color);
  if (!mControls.InsertAt(0, panel))
  {
    delete panel;
    return;
  }
  // Every control moved up one place: their indices follow, as AddBackground's do (a press
  // would otherwise capture the control below the one hit).
  RenumberControls();
}

void IGraphics::SetParamControlsHidden(int32_t paramIdx, bool hide)
{
  ForParamControls(*this, paramIdx, [hide](IControl* c) { c->SetHidden(hide); });
}

void IGraphics::SetParamControlsGrayed(int32_t paramIdx, bool gray)
{
  ForParamControls(*this, paramIdx, [gray](IControl* c) { c->SetGrayed(gray); });
}

void IGraphics::SetParamControlsClamp(int32_t paramIdx, double low, double high, bool normalized)
{
  if (!normalized)
  {
    const IFxParameter* param = mPlug ? mPlug->GetParam(paramIdx) : nullptr;
    if (!param) return;
    // Limited to the range, mapped through the shape, limited to [0, 1].
    const auto normalize = [param](double v) {
      return param->ToNormalized(std::min(std::max(v, param->Min()), param->Max()));
    };
    low = normalize(low);
    high = normalize(high);
  }
  ForParamControls(*this, paramIdx, [low, high](IControl* c) { c->SetClampLimits(low, high); });
}

void IGraphics::PushValueToControl(int32_t controlIdx, double normalizedValue)
{
  if (IControl* c = GetControl(controlIdx)) c->ApplyValueFromPlug(normalizedValue);
}

void IGraphics::UseParamNamesAsTooltips()
{
  for (int32_t i = 0; i < NControls(); ++i)
  {
    IControl* c = GetControl(i);
    const IFxParameter* param =
        mPlug && c->ParamIdx() >= 0 ? mPlug->GetParam(c->ParamIdx()) : nullptr;
    if (param) c->SetTooltip(param->Name());
  }
}

void IGraphics::ApplyUserValueToParamControls(int32_t paramIdx, double normalizedValue)
{
  ForParamControls(*this, paramIdx,
                   [normalizedValue](IControl* c) { c->ApplyValueFromUserInput(normalizedValue); });
}

void IGraphics::DropBitmap(const IBitmapStrip* strip)
{
  if (strip) IBitmapCache::Instance().RemoveAndDelete(strip->bitmap);
}
