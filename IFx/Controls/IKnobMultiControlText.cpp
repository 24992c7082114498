/*
 * Draws a strip knob together with its parameter's value as text, and splits presses between the
 * two. The constructor derives the text box from the knob's rectangle and may stretch the target
 * rectangle to take it in. Paint then fits the box to the formatted text, and HandleMouseDown
 * tests that same box, so the clickable area follows the text last drawn.
 */
#include "IFx/Controls/IKnobMultiControlText.h"

#include "IFx/Controls/IBitmapControl.h"
#include "IFx/Controls/ICaptionControl.h"
#include "IFx/Core/IFxBase.h"
#include "IFx/Graphics/IGraphics.h"

namespace {
// Room between the knob and its text, and the text box's height above the font size.
constexpr int32_t kTextGap = 4;
constexpr int32_t kTextBoxExtra = 4;
// Side placements: the text box spans six font sizes from the knob.
constexpr int32_t kSideTextWidthPerSize = 6;

// The value prompt's rectangle: `r` rebuilt around its centre in single precision, as the
// control base does for its own prompt (Windows builds); the text rectangle itself on macOS.
IRECT PromptRect(const IRECT& r)
{
#if IFX_GFX_WIN_EDITOR
  const float half = 0.5f;
  // Centre and half extents are each cut to whole pixels, so an odd size loses one: left 10 and
  // right 21 give centre 15 and half width 5, hence 10 to 20.
  const int32_t cx = static_cast<int32_t>(static_cast<float>(r.left + r.right) * half);
  const int32_t cy = static_cast<int32_t>(static_cast<float>(r.top + r.bottom) * half);
  const int32_t hx = static_cast<int32_t>(static_cast<float>(r.right - r.left) * half);
  const int32_t hy = static_cast<int32_t>(static_cast<float>(r.bottom - r.top) * half);
  return IRECT(cx - hx, cy - hy, cx + hx, cy + hy);
#else
  return r;
#endif
}
}  // namespace

IKnobMultiControlText::IKnobMultiControlText(IFxBase* plug, int32_t x, int32_t y, int32_t paramIdx,
                                             const IBitmapStripRef& bitmap, const IText& text,
                                             bool showLabel, ITextPlacement placement,
                                             int32_t offset)
  : IKnobMultiControl(plug, x, y, paramIdx, bitmap, 0, kDefaultKnobGearing), mShowLabel(showLabel)
{
  mText = text;
  // HandleMouseDown opens the prompt only while this is false.
  mNoValuePrompt = false;

  const IRECT k = mRect;
  const int32_t h = k.bottom - k.top;
  const int32_t size = text.size;
  const int32_t th = size + kTextBoxExtra;
  // Centres the box on the knob, then moves it down by 2 and the offset: y 10, h 40 and size 12
  // give th 16 and cy 24.
  const int32_t cy = y + h / 2 - th / 2 + offset + 2;
  switch (placement)
  {
    case ITextPlacement::Below:
      mTextRect =
          IRECT(x, k.bottom + kTextGap + offset, k.right, k.bottom + kTextGap + offset + th);
      // Where drags are measured over the target rectangle, this also lengthens them: a knob 40
      // high with 12-point text and no offset has a target 60 high, so the full range takes 240
      // pixels instead of 160.
      mTargetRect.bottom = mTextRect.bottom;
      break;
    case ITextPlacement::Above:
      mTextRect = IRECT(x, y - th - kTextGap, k.right, y);
      mTargetRect.top = mTextRect.top;
      break;
    case ITextPlacement::Centred: mTextRect = IRECT(x, cy, k.right, cy + th); break;
    case ITextPlacement::Left:
      mTextRect = IRECT(x - (k.right - k.left), cy, x, cy + th);
      mTargetRect.left = mTextRect.left;
      break;
    case ITextPlacement::Right:
      mTextRect = IRECT(k.right + 2, cy, x + kSideTextWidthPerSize * size + 2, cy + th);
      mTargetRect.right = mTextRect.right;
      break;
    case ITextPlacement::RightBottom:
      mTextRect =
          IRECT(k.right - kTextGap, k.bottom - th, x + kSideTextWidthPerSize * size - 4, k.bottom);
      mTargetRect.right = mTextRect.right;
      break;
    default: break;  // no text rectangle
  }
}

bool IKnobMultiControlText::Paint(IGraphics* graphics)
{
  DrawStripFrame(graphics, StripOf(mBitmap), mRect, FrameValue(mPlug, mParamIdx, mValue), mBlend);
  if (!FormatParamText(mPlug ? mPlug->GetParam(mParamIdx) : nullptr, mShowLabel, mStr)) return true;
  // This pass only measures and writes its result into mTextRect; the height is then set back to
  // the font size plus the margin.
  graphics->RenderText(mText, mStr.Get(), mTextRect, true);
  mTextRect.bottom = mTextRect.top + mText.size + kTextBoxExtra;
  // The drawing pass gets a copy, so the clickable box keeps the measured result.
  IRECT r = mTextRect;
  return graphics->RenderText(mText, mStr.Get(), r, false);
}

void IKnobMultiControlText::HandleMouseDown(int32_t x, int32_t y, const IMouseModifiers& mod)
{
  // The text is tested before the knob, so where the two overlap a press goes to the text. Such a
  // press never starts a drag or reports, even when no prompt can open.
  if (mTextRect.Contains(x, y))
  {
    IGraphics* graphics = mPlug ? mPlug->GetGUI() : nullptr;
    if (mParamIdx >= 0 && !mNoValuePrompt && graphics)
    {
      const IRECT r = PromptRect(mTextRect);
      graphics->ShowValuePrompt(this, mPlug->GetParam(mParamIdx), &r);
      mRedraw = true;
    }
    return;
  }
  // A drag of zero distance adds nothing to the value but still runs MarkDirty(true), which does
  // the reporting.
  HandleMouseDrag(x, y, 0, 0, mod);
}
