#include "IFx/Graphics/IGraphics.h"

#include <algorithm>
#include <vector>

#include "IFx/Controls/IBitmapControl.h"
#include "IFx/Controls/IControl.h"
#include "IFx/Core/IFxBase.h"
#include "IFx/Core/IFxParameter.h"

IGraphicsExtraEntry::~IGraphicsExtraEntry()
{
  first.DeleteAll(true);
  second.DeleteAll(true);
}

IGraphics::IGraphics(IFxBase* plug, int32_t width, int32_t height, int32_t frameRate)
  : mPlug(plug), mWidth(width), mHeight(height),
    mFrameRate(frameRate > 0 ? frameRate : kDefaultFrameRate)
{
}

// The destructor lives with the drawing code (IGraphicsDrawing.cpp): it frees the bitmaps.

bool IGraphics::MeasureText(IText& text, const char* str, IRECT& rect)
{
  return RenderText(text, str, rect, true);
}

// --- Control list --------------------------------------------------------------------------------

void IGraphics::RenumberControls()
{
  for (int32_t i = 0; i < mControls.Count(); ++i) mControls.Get(i)->mIndex = i;
}

void IGraphics::AddBackground(int32_t id, const char* name)
{
  auto* background =
      new IBitmapControl(mPlug, 0, 0, -1, LoadBitmapStrip(id, name, 1, false), kBlendReplace);
  if (!mControls.InsertAt(0, background))
  {
    delete background;
    return;
  }
  RenumberControls();
}

int32_t IGraphics::AddControl(IControl* control)
{
  if (!control) return -1;
  if (!mControls.Add(control))
  {
    delete control;
    return -1;
  }
  RenumberControls();
  return control->mIndex;
}

#if IFX_GFX_WIN_EDITOR
bool IGraphics::SetControlOrder(IControl* const* order, int32_t count)
{
  const int32_t n = mControls.Count();
  if (!order || count != n) return false;
  // A permutation of the list, or nothing: a control held twice would be deleted twice, and one
  // left out would never be deleted.
  std::vector<bool> held(static_cast<size_t>(n), false);
  for (int32_t i = 0; i < n; ++i)
  {
    const int32_t at = order[i] ? order[i]->mIndex : -1;
    if (at < 0 || at >= n || mControls.Get(at) != order[i] || held[static_cast<size_t>(at)])
      return false;
    held[static_cast<size_t>(at)] = true;
  }
  IControl* captured = GetControl(mCaptureIndex);
  IControl* hovered = GetControl(mMouseOverIndex);
  // The audio thread walks the list under the plug-in lock (host values pushed to the controls,
  // every control marked dirty): it must never see the list half rebuilt.
  if (mPlug) mPlug->GetMutex().Enter();
  // The array keeps its allocation when emptied, so refilling it cannot fail.
  mControls.DeleteAll(false);
  for (int32_t i = 0; i < n; ++i) mControls.Add(order[i]);
  RenumberControls();
  if (mPlug) mPlug->GetMutex().Leave();
  if (captured) mCaptureIndex = captured->mIndex;
  if (hovered) mMouseOverIndex = hovered->mIndex;
  return true;
}
#endif

void IGraphics::SetKeyCatcher(IControl* control)
{
  if (control == mKeyCatcher) return;
  delete mKeyCatcher;
  mKeyCatcher = control;
}

// --- Values from the plug-in ---------------------------------------------------------------------

void IGraphics::PushParamToControls(int32_t paramIdx, double value, bool normalized)
{
  double x = value;
  if (!normalized)
  {
    // The parameter's own mapping through range and shape; the parameter is not changed.
    // A value that is not a number normalises to 0.
    const IFxParameter* param = mPlug ? mPlug->GetParam(paramIdx) : nullptr;
    if (!param) return;
    const double v = std::min(std::max(value, param->Min()), param->Max());
    x = param->ToNormalized(v);
  }
  for (int32_t i = 0; i < mControls.Count(); ++i)
  {
    IControl* c = mControls.Get(i);
    if (c->ParamIdx() == paramIdx) c->ApplyValueFromPlug(x);
    const int32_t aux = c->AuxParamPosition(paramIdx);
    if (aux >= 0) c->ApplyAuxValueFromPlug(aux, x);
  }
}

void IGraphics::MarkAllControlsDirty()
{
  for (int32_t i = 0; i < mControls.Count(); ++i) mControls.Get(i)->MarkDirty(false);
}

// --- Window refresh ------------------------------------------------------------------------------

void IGraphics::IdleHooks()
{
  if (mPlug) mPlug->GUIIdle();
  for (int32_t i = 0; i < mControls.Count(); ++i) mControls.Get(i)->HandleIdle();
}

#if !IFX_GFX_WIN_EDITOR
void IGraphics::RunIdleHooks() { IdleHooks(); }
#endif

bool IGraphics::CollectDirtyRect(IRECT& rect)
{
  // The union of the dirty controls' mRect, in editor pixels. With a resize manager too: it keeps
  // every mRect in editor pixels (its layout rectangles times the layout scale), so this union is
  // exact, where one of the rounded layout rectangles scaled again could miss an edge pixel.
  bool dirty = false;
  for (int32_t i = 0; i < mControls.Count(); ++i)
  {
    IControl* c = mControls.Get(i);
    if (!c->NeedsRedraw()) continue;
    rect = rect.Union(c->GetRECT());
    dirty = true;
  }
  if (dirty)
  {
    mIdleTicks = 0;
    return true;
  }
#if IFX_GFX_WIN_EDITOR
  // The idle hooks run on every second consecutive clean tick.
  constexpr int32_t kCleanTicksBeforeIdle = 1;
  if (++mIdleTicks > kCleanTicksBeforeIdle)
  {
    IdleHooks();
    mIdleTicks = 0;
  }
#else
  // On every 21st consecutive clean tick.
  constexpr int32_t kCleanTicksBeforeIdle = 19;
  if (mIdleTicks++ > kCleanTicksBeforeIdle)
  {
    RunIdleHooks();
    mIdleTicks = 0;
  }
#endif
  return false;
}

bool IGraphics::PaintRect(const IRECT& rect)
{
#if IFX_GFX_WIN_EDITOR
  if (mEditorPainter)
  {
    // The resize manager draws the whole editor; in editor pixels, like every paint (the window
    // scales the copy).
    const IRECT full(0, 0, mWidth, mHeight);
    mDrawRect = full;
    mEditorPainter->Paint(this);
    return BlitBackBuffer(full);
  }
#endif
  const int32_t n = mControls.Count();
  if (n == 0) return true;

  if (mStrictDrawing)
  {
    mDrawRect = rect;
    for (int32_t i = 0; i < n; ++i)
    {
      IControl* c = mControls.Get(i);
      if (!c->IsHidden() && rect.Touches(c->GetRECT())) c->Paint(this);
      c->MarkClean();
    }
  }
  else
  {
    IControl* background = mControls.Get(0);
    if (background->NeedsRedraw())
    {
      // Everything, over the background's area; hidden controls stay dirty.
      mDrawRect = background->GetRECT();
      for (int32_t i = 0; i < n; ++i)
      {
        IControl* c = mControls.Get(i);
        if (i != 0 && c->IsHidden()) continue;
        c->Paint(this);
        c->MarkClean();
      }
    }
    else
    {
      // Each dirty control with everything it touches (in list order), then that control is
      // clean.
      for (int32_t i = 1; i < n; ++i)
      {
        IControl* dirty = mControls.Get(i);
        if (!dirty->NeedsRedraw()) continue;
        const IRECT& d = dirty->GetRECT();
        mDrawRect = d;
        for (int32_t j = 0; j < n; ++j)
        {
          IControl* c = mControls.Get(j);
          if (c->IsHidden()) continue;
          if (j == i || c->GetRECT().Touches(d)) c->Paint(this);
        }
        dirty->MarkClean();
      }
    }
  }
  return BlitBackBuffer(rect);
}

#if !IFX_GFX_WIN_EDITOR
void IGraphics::SetStrictDrawing(bool strict)
{
  mStrictDrawing = strict;
  MarkAllControlsDirty();
}
#endif
