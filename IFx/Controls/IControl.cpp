#include "IFx/Controls/IControl.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "IFx/Core/IFxBase.h"
#include "IFx/Core/IFxParameter.h"
#include "IFx/Graphics/IGraphics.h"
#include "IFx/Controls/ITextControl.h"

namespace {
// Set while a change is being shown on the controls of its parameter on this thread. A control
// that receives the value and changes (its own clamp limits, for instance) would otherwise share
// its own value back, and two controls that never agree would bounce it forever.
thread_local bool tSharingValue = false;

#if IFX_GFX_WIN_EDITOR
constexpr float kPromptHalfSize = 0.5f;  // the prompt covers the control
#else
constexpr float kPromptHalfSize = 0.6f;  // the prompt is 1.2 times the control's size
#endif
}  // namespace

IControl::IControl(IFxBase* plug, const IRECT& rect, int32_t paramIdx, IBlend blend)
  : mPlug(plug), mRect(rect), mTargetRect(rect), mLayoutRect(rect), mParamIdx(paramIdx),
    mBlend(blend)
{
}

IControl::~IControl() { mAuxParams.DeleteAll(true); }

double IControl::Sanitize(double x) const
{
  // The parameters' rule: NaN and -inf give the low limit, +inf the high one.
  if (std::isnan(x) || x == -std::numeric_limits<double>::infinity()) return mClampLow;
  if (x == std::numeric_limits<double>::infinity()) return mClampHigh;
  return x;
}

void IControl::SetClampLimits(double low, double high)
{
  if (!std::isfinite(low) || !std::isfinite(high)) return;
  mClampLow = low;
  mClampHigh = high;
}

// --- Mouse ---------------------------------------------------------------------------------------

void IControl::HandleMouseDown(int32_t, int32_t, const IMouseModifiers& mod)
{
  if (mod.right) ShowValuePrompt();
}

void IControl::HandleDoubleClick(int32_t, int32_t, const IMouseModifiers&)
{
  // A control that never received a value from the plug-in has no default yet.
  const double defaultValue = mDefaultValue;
  if (defaultValue < 0.0) return;
  mValue = defaultValue;
  MarkDirty(true);
}

// --- Values --------------------------------------------------------------------------------------

void IControl::ApplyValueFromPlug(double x)
{
  x = Sanitize(x);
  // The first value the plug-in pushes is the default a double click restores.
  if (mDefaultValue < 0.0)
  {
    mValue = x;
    mDefaultValue = x;
  }
  if (x != mValue)
  {
    mValue = x;
    MarkDirty(false);
    mRedraw = true;
  }
}

void IControl::ApplyValueFromUserInput(double x)
{
  x = Sanitize(x);
  if (x != mValue)
  {
    mValue = x;
    MarkDirty(true);
    mRedraw = true;
  }
}

void IControl::ApplyAuxValueFromPlug(int32_t auxIdx, double x)
{
  IAuxParam* aux = mAuxParams.Get(auxIdx);
  if (!aux) return;
  x = Sanitize(x);
  if (x != aux->value)
  {
    aux->value = x;
    MarkDirty(false);
    mRedraw = true;
  }
}

void IControl::MarkDirty(bool push)
{
  // Clamp, as the parameters do: below the low limit (NaN included) gives the low limit, else the
  // smaller of the value and the high limit, so -inf is the low limit and +inf the high one.
  double v = mValue;
  if (std::isnan(v) || v < mClampLow)
    v = mClampLow;
  else
    v = std::min(v, mClampHigh);
  mValue = v;

  mDirty = true;
#if IFX_GFX_SHARE_CHANGES
  mRedraw = true;
#endif

  if (push && mPlug && mParamIdx >= 0)
  {
    mPlug->SetParameterFromGUI(mParamIdx, v);
    if (const IFxParameter* param = mPlug->GetParam(mParamIdx))
    {
      if (mValueTextControl)
      {
        char text[kParamTextSize];
        param->FormatCurrentValue(text);
        if (std::strcmp(text, mValueTextControl->GetTextStr()) != 0)
        {
          mValueTextControl->MarkDirty(false);
          mValueTextControl->SetTextFromPlug(text);
        }
      }
      if (mNameTextControl && std::strcmp(param->Name(), mNameTextControl->GetTextStr()) != 0)
      {
        mNameTextControl->MarkDirty(false);
        mNameTextControl->SetTextFromPlug(param->Name());
      }
    }
  }

#if IFX_GFX_SHARE_CHANGES
  if (mParamIdx >= 0) ShareValueWithParamControls();
#endif
}

void IControl::ShareValueWithParamControls()
{
  IGraphics* gui = mPlug ? mPlug->GetGUI() : nullptr;
  if (!gui || tSharingValue) return;
  tSharingValue = true;
  const double v = mValue;
  for (int32_t i = 0; i < gui->NControls(); ++i)
  {
    IControl* c = gui->GetControl(i);
    if (c->mParamIdx == mParamIdx) c->ApplyValueFromPlug(v);
    const int32_t aux = c->AuxParamPosition(mParamIdx);
    if (aux >= 0) c->ApplyAuxValueFromPlug(aux, v);
  }
  tSharingValue = false;
}

void IControl::MarkClean()
{
  mDirty = mRedraw.Get();
  mRedraw = false;
}

// --- State ---------------------------------------------------------------------------------------

void IControl::SetHidden(bool hide)
{
  constexpr float kHiddenAlpha = 0.0f;
  mHidden = hide;
  mRedraw = true;
  SetBlendAlpha(hide ? kHiddenAlpha : 1.0f);
  MarkDirty(false);
}

void IControl::SetGrayed(bool gray)
{
  constexpr float kGrayedAlpha = 0.25f;
  mGrayed = gray;
  SetBlendAlpha(gray ? kGrayedAlpha : 1.0f);
  MarkDirty(false);
}

void IControl::SetBlendAlpha(float alpha)
{
  // The kind never changes after construction; both writers (greying and hiding) run under the
  // plug-in lock or on the UI thread, so the read and the store do not race each other.
  IBlend blend = mBlend;
  blend.alpha = alpha;
  mBlend = blend;
}

void IControl::MoveTo(int32_t x, int32_t y)
{
  mRect = IRECT(x, y, x + mRect.W(), y + mRect.H());
  mTargetRect = mRect;
}

// --- Auxiliary parameters ------------------------------------------------------------------------

bool IControl::AddAuxParam(int32_t paramIdx)
{
  auto* aux = new IAuxParam();
  aux->paramIdx = paramIdx;
  if (mAuxParams.Add(aux)) return true;
  delete aux;
  return false;
}

int32_t IControl::AuxParamPosition(int32_t paramIdx) const
{
  for (int32_t i = 0; i < mAuxParams.Count(); ++i)
    if (mAuxParams.Get(i)->paramIdx == paramIdx) return i;
  return -1;
}

// --- Value prompt --------------------------------------------------------------------------------

void IControl::ShowValuePrompt()
{
  if (mParamIdx < 0 || mNoValuePrompt || !mPlug) return;
  IFxParameter* param = mPlug->GetParam(mParamIdx);
  IGraphics* gui = mPlug->GetGUI();
  if (!param || !gui) return;

  IRECT rect = mRect;
  if (param->DisplayTextCount() == 0)
  {
    // A text entry: rebuilt around the control's centre in single precision (one pixel may be
    // lost on odd sizes).
    const auto trunc = [](float v) { return static_cast<int32_t>(v); };
    const int32_t cx = trunc(static_cast<float>(mRect.left + mRect.right) * 0.5f);
    const int32_t cy = trunc(static_cast<float>(mRect.top + mRect.bottom) * 0.5f);
    const int32_t hx = trunc(static_cast<float>(mRect.right - mRect.left) * kPromptHalfSize);
    const int32_t hy = trunc(static_cast<float>(mRect.bottom - mRect.top) * kPromptHalfSize);
    rect = IRECT(cx - hx, cy - hy, cx + hx, cy + hy);
  }
  gui->ShowValuePrompt(this, param, &rect);
  mRedraw = true;
}
