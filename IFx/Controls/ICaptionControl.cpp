/*
 * Turns a parameter's current value into text and draws it. The parameter is read again on each
 * paint, so whatever string the control held before is overwritten.
 */
#include "IFx/Controls/ICaptionControl.h"

#include "IFx/Core/IDisplayText.h"
#include "IFx/Core/IFxBase.h"
#include "IFx/Core/IFxParameter.h"

bool FormatParamText(const IFxParameter* param, bool showLabel, IGrowString& out)
{
  if (!param)
  {
    out.Set("");
    return false;
  }
  char value[kParamTextSize];
  param->FormatCurrentValue(value);
  out.Set(value);
  if (showLabel)
  {
    out.Append(" ");
    out.Append(param->UnitLabel());
  }
  // Judges the value text alone, so out can still hold the blank and the label when this is false.
  return value[0] != '\0';
}

ICaptionControl::ICaptionControl(IFxBase* plug, const IRECT& rect, int32_t paramIdx,
                                 const IText& text, bool showLabel)
  : ITextControl(plug, rect, text, ""), mShowLabel(showLabel)
{
  // ShowValuePrompt returns at once while this flag is set, and IControl sets it by default.
  mNoValuePrompt = false;
  mParamIdx = paramIdx;
}

void ICaptionControl::HandleMouseDown(int32_t /*x*/, int32_t /*y*/, const IMouseModifiers& mod)
{
  if (mod.left || mod.right) ShowValuePrompt();
}

void ICaptionControl::HandleDoubleClick(int32_t /*x*/, int32_t /*y*/,
                                        const IMouseModifiers& /*mod*/)
{
  ShowValuePrompt();
}

bool ICaptionControl::Paint(IGraphics* graphics)
{
  FormatParamText(mPlug ? mPlug->GetParam(mParamIdx) : nullptr, mShowLabel, mStr);
  return ITextControl::Paint(graphics);
}
