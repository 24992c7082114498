// The editor object's input handling: hit testing, mouse capture, the host edit gestures of
// presses, the VST3 host menu and the AAX host's offer, wheel and keys, and the value prompts.

#include <cmath>
#include <cstring>

#include "IFx/Controls/IControl.h"
#include "IFx/Core/IDisplayText.h"
#include "IFx/Core/IFxBase.h"
#include "IFx/Core/IFxParameter.h"
#include "IFx/Graphics/IGraphics.h"
#include "IFx/Core/IGrowString.h"
#include "IFx/Graphics/IPopupMenu.h"

#if IFX_FORMAT_AAX
#include "platform/aax/AAX_IViewContainer.h"
#endif

namespace {
#if IFX_FORMAT_AAX
// The view container's answer when the host took a press (AAX_SUCCESS).
constexpr int32_t kHostTookPress = 0;
// The kit's modifier flags that a press adds to the container's own.
constexpr uint32_t kAaxModShift = 1;
constexpr uint32_t kAaxModAlt = 4;
constexpr uint32_t kAaxModControl = 8;
constexpr uint32_t kAaxModRight = 16;
// Longest parameter identifier text.
constexpr int32_t kAaxParamIdLength = 32;
#endif

// Window pixels to editor pixels: int(v / scale), truncated toward zero. A scale that is not a
// positive finite number is taken as 1, so no conversion ever divides by zero.
int32_t ToEditorPixels(int32_t v, double scale)
{
  if (!(scale > 0.0) || !std::isfinite(scale)) return v;
  return TruncateToInt32(static_cast<double>(v) / scale);
}

// The control under (x, y): searched from the last control down to the background; the first
// that is not hidden, not grayed and contains the point (for hovering, mouseOver, a grayed
// control that wants hover counts too). -1 for none.
int32_t HitTest(const IGraphics& g, int32_t x, int32_t y, bool mouseOver = false)
{
  for (int32_t i = g.NControls() - 1; i >= 0; --i)
  {
    IControl* c = g.GetControl(i);
    if (c && !c->IsHidden() && (!c->IsGrayed() || (mouseOver && c->MouseOverWhenGrayed())) &&
        c->ContainsPoint(x, y))
      return i;
  }
  return -1;
}
}  // namespace

void IGraphics::BeginEditGesture(int32_t paramIdx)
{
  EndEditGesture();
  mEditParamIdx = paramIdx;
  mPlug->BeginInformHostOfParamChange(paramIdx);
}

void IGraphics::EndEditGesture()
{
  if (mEditParamIdx < 0) return;
  const int32_t paramIdx = mEditParamIdx;
  mEditParamIdx = -1;  // cleared first: the host may call back into the editor
  mPlug->EndInformHostOfParamChange(paramIdx);
}

void IGraphics::CaptureMouse(int32_t index, int32_t x, int32_t y)
{
  mCaptureIndex = index;
  mMouseX = x;
  mMouseY = y;
}

void IGraphics::ReleaseMouseCapture() { CaptureMouse(-1, -1, -1); }

// [UI thread]
void IGraphics::EndMouseGesture()
{
  // Only a gesture whose control holds the mouse. An edit that is open without a capture belongs
  // to a value prompt that its press opened (a modal menu takes the mouse from the window), and
  // the prompt ends it when it returns.
  if (mCaptureIndex < 0) return;
  ReleaseMouseCapture();
  EndEditGesture();
}

// [UI thread]
void IGraphics::HandleMouseDown(int32_t x, int32_t y, const IMouseModifiers& mod)
{
  const int32_t ex = ToEditorPixels(x, DisplayScale());
  const int32_t ey = ToEditorPixels(y, DisplayScale());
  // A press while an edit is still open (its release never arrived) ends that edit first.
  EndEditGesture();
  ReleaseMouseCapture();

  const int32_t index = HitTest(*this, ex, ey);
  IControl* control = GetControl(index);
  if (!control) return;
  CaptureMouse(index, ex, ey);
  const int32_t paramIdx = control->ParamIdx();

  if (mPlug->GetPluginApi() == kApiVST3 && mod.right)
  {
    if (paramIdx >= 0)
    {
      // The host's context menu for the parameter, at the click in the view's own (window)
      // coordinates: the host places it relative to the view, which is scaled by the display.
      ReleaseMouseCapture();
      mPlug->ShowHostParamMenu(paramIdx, x, y);
      return;
    }
    // A right press on a control without a parameter reaches the control; no edit starts.
  }
  else if (paramIdx >= 0)
  {
#if IFX_FORMAT_AAX
    if (mViewContainer)
    {
      uint32_t modifiers = 0;
      mViewContainer->GetModifiers(&modifiers);
      if (mod.shift) modifiers |= kAaxModShift;
      if (mod.alt) modifiers |= kAaxModAlt;
      if (mod.control) modifiers |= kAaxModControl;
      if (mod.right) modifiers |= kAaxModRight;
      IGrowString id;
      FormatIntoString(id, kAaxParamIdLength, "%i", paramIdx + 1);
      if (mViewContainer->HandleParameterMouseDown(id.Get(), modifiers) == kHostTookPress)
      {
        // The host handles this press (automation lanes, its own menus). The capture goes too,
        // so the drags that follow cannot edit the parameter outside a gesture.
        ReleaseMouseCapture();
        return;
      }
    }
#endif
    BeginEditGesture(paramIdx);
  }
  control->HandleMouseDown(ex, ey, mod);
}

// [UI thread]
void IGraphics::HandleMouseUp(int32_t x, int32_t y, const IMouseModifiers& mod)
{
  const int32_t ex = ToEditorPixels(x, DisplayScale());
  const int32_t ey = ToEditorPixels(y, DisplayScale());
  IControl* target = GetControl(mCaptureIndex >= 0 ? mCaptureIndex : HitTest(*this, ex, ey));
  ReleaseMouseCapture();
  if (target) target->HandleMouseUp(ex, ey, mod);
  // Only an edit that a press began is ended: a release after a right click, after a press
  // elsewhere or after a double click sends nothing to the host.
  EndEditGesture();
}

// [UI thread]
void IGraphics::HandleMouseDrag(int32_t x, int32_t y, const IMouseModifiers& mod)
{
  const int32_t ex = ToEditorPixels(x, DisplayScale());
  const int32_t ey = ToEditorPixels(y, DisplayScale());
  IControl* control = mCaptureIndex >= 0 ? GetControl(mCaptureIndex) : nullptr;
  if (!control || (ex == mMouseX && ey == mMouseY)) return;
  const int32_t dx = ex - mMouseX;
  const int32_t dy = ey - mMouseY;
  mMouseX = ex;
  mMouseY = ey;
  control->HandleMouseDrag(ex, ey, dx, dy, mod);
}

// [UI thread]
bool IGraphics::HandleDoubleClick(int32_t x, int32_t y, const IMouseModifiers& mod)
{
  const int32_t ex = ToEditorPixels(x, DisplayScale());
  const int32_t ey = ToEditorPixels(y, DisplayScale());
  EndEditGesture();
  ReleaseMouseCapture();

  const int32_t index = HitTest(*this, ex, ey);
  IControl* control = GetControl(index);
  if (!control) return false;
  const int32_t paramIdx = control->ParamIdx();
  if (control->DblClickAsMouseDown())
  {
    // Delivered as a press, and like a press it begins the host edit that its drags and its
    // release belong to.
    CaptureMouse(index, ex, ey);
    if (paramIdx >= 0) BeginEditGesture(paramIdx);
    control->HandleMouseDown(ex, ey, mod);
    return true;
  }
  // A double click (a control's reset to its default) is an edit of its own for the host.
  if (paramIdx >= 0) BeginEditGesture(paramIdx);
  control->HandleDoubleClick(ex, ey, mod);
  EndEditGesture();
  return false;
}

// [UI thread]
void IGraphics::HandleWheel(int32_t x, int32_t y, const IMouseModifiers& mod, int32_t notches)
{
  const int32_t ex = ToEditorPixels(x, DisplayScale());
  const int32_t ey = ToEditorPixels(y, DisplayScale());
  IControl* target = GetControl(mCaptureIndex >= 0 ? mCaptureIndex : HitTest(*this, ex, ey));
  if (!target) return;
  // Each wheel message is an edit of its own for the host, begun and ended around the change;
  // a turn during a drag belongs to the drag's edit, which is open for the same parameter.
  const int32_t paramIdx = target->ParamIdx();
  const bool ownEdit = paramIdx >= 0 && mEditParamIdx != paramIdx;
  if (ownEdit) BeginEditGesture(paramIdx);
  target->HandleWheel(ex, ey, mod, notches);
  if (ownEdit) EndEditGesture();
}

// [UI thread]
bool IGraphics::HandleMouseOver(int32_t x, int32_t y, const IMouseModifiers& mod)
{
  const int32_t ex = ToEditorPixels(x, DisplayScale());
  const int32_t ey = ToEditorPixels(y, DisplayScale());
  if (!mHandleMouseOver) return false;

  const int32_t index = mCaptureIndex >= 0 ? mCaptureIndex : HitTest(*this, ex, ey, true);
  IControl* target = GetControl(index);
  if (!target || target->IsHidden()) return true;

  mMouseX = ex;
  mMouseY = ey;
  target->HandleMouseOver(ex, ey, mod);
  if (mMouseOverIndex >= 0 && mMouseOverIndex != index)
  {
    if (IControl* previous = GetControl(mMouseOverIndex)) previous->HandleMouseOut();
  }
  mMouseOverIndex = index;
  return true;
}

// [UI thread]
void IGraphics::HandleMouseOut()
{
  for (int32_t i = 0; i < NControls(); ++i) GetControl(i)->HandleMouseOut();
  mMouseOverIndex = -1;
}

// [UI thread] x, y already in editor pixels.
bool IGraphics::HandleKey(int32_t x, int32_t y, IKeyCode key)
{
  int32_t index = mCaptureIndex;
  if (index < 0)
  {
    index = HitTest(*this, x, y);
    if (index < 0) index = 0;
  }
  if (index > 0)
  {
    IControl* control = GetControl(index);
    return control ? control->HandleKey(x, y, key) : false;
  }
  return mKeyCatcher ? mKeyCatcher->HandleKey(x, y, key) : false;
}

// [UI thread]
void IGraphics::ShowValuePrompt(IControl* control, IFxParameter* param, const IRECT* rect)
{
  if (!control || !param || !rect) return;

  const bool isChoice =
      param->Kind() == kParamEnum || (param->Kind() == kParamBool && param->DisplayTextCount() > 0);
  if (isChoice)
  {
    char current[kParamTextSize];
    param->FormatCurrentValue(current);
    IPopupMenu menu;
    const int32_t count = param->DisplayTextCount();
    for (int32_t i = 0; i < count; ++i)
    {
      const char* text = param->DisplayTextFor(i);
      menu.AddItem(text, std::strcmp(text, current) == 0 ? IPopupMenuEntry::kChecked
                                                         : IPopupMenuEntry::kNoFlags);
    }
    // The choice is read from the menu built here (it has no submenus); a platform answer
    // without a chosen entry changes nothing.
    if (CreatePopupMenu(menu, *rect) && menu.GetChosenItemIdx() >= 0)
      control->ApplyValueFromUserInput(
          param->ToNormalized(static_cast<double>(menu.GetChosenItemIdx())));
  }
  else
  {
    char text[kParamTextSize];
    param->FormatValue(param->Value(), false, text, false);
    CreateTextEntry(control, control->GetText(), *rect, text, param);
  }
  // A press that opened the prompt ends its edit gesture now that the prompt has returned: the
  // menu was modal, and a typed value arrives later on its own. The release that follows the
  // prompt then finds no open edit.
  EndEditGesture();
}

#if !IFX_GFX_WIN_EDITOR
// [UI thread] Editor pixels. The captured control, else the first control from the top that is
// not hidden, contains the point and is not grayed (with mouseOver, a grayed control that wants
// hover counts). -1 for none.
int32_t IGraphics::GetMouseControlIdx(int32_t x, int32_t y, bool mouseOver)
{
  return mCaptureIndex >= 0 ? mCaptureIndex : HitTest(*this, x, y, mouseOver);
}

// [UI thread] The parameter of the captured control or the control under the mouse; the
// background or no control gives -1. Kept for TakeTrackedParam.
int32_t IGraphics::TrackParamUnderMouse(int32_t x, int32_t y)
{
  const int32_t index = mCaptureIndex >= 0 ? mCaptureIndex : HitTest(*this, x, y);
  IControl* control = index > 0 ? GetControl(index) : nullptr;
  mTrackedParamIdx = control ? control->ParamIdx() : -1;
  return mTrackedParamIdx;
}

// [UI thread]
int32_t IGraphics::TakeTrackedParam()
{
  const int32_t paramIdx = mTrackedParamIdx;
  mTrackedParamIdx = -1;
  return paramIdx;
}
#endif
