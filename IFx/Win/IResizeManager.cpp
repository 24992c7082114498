#include "IFx/Win/IResizeManager.h"

#include <algorithm>
#include <cmath>

#include "IFx/Core/IFxBase.h"
#include "IFx/Core/IFxMutex.h"
#include "IFx/Core/IFxParameter.h"
#include "IFx/Graphics/IGraphics.h"
#include "IFx/Win/HorisontalResizing.h"
#include "IFx/Win/VerticalResizing.h"

namespace {

// The controls that keep their places when the order changes: the background in front and the
// vertical handle, horizontal handle and manager at the end.
constexpr int32_t kFixedFront = 1;
constexpr int32_t kFixedBack = 3;

// The size entries: layout index, width and height.
enum ISizeEntry : int32_t
{
  kSizeEntryLayout = 0,
  kSizeEntryWidth = 1,
  kSizeEntryHeight = 2,
  kSizeEntryCount = 3
};
// Their step, and so their display precision: layouts are whole numbers, sizes shown to a
// hundredth of a layout unit (no value is ever snapped to it).
constexpr double kLayoutStep = 1.0;
constexpr double kSizeStep = 0.01;

// The integer nearest to v, halves away from zero.
int32_t Round(double v) { return TruncateToInt32(std::round(v)); }

bool PositiveFinite(double v) { return std::isfinite(v) && v > 0.0; }

// The first layout of the first editor that attached a manager, shared by every later one
// (process-wide, one per module). Only its rectangles and hidden flags are kept: the controls
// belong to an editor that may be gone.
IResizeLayout& DefaultLayout()
{
  static IResizeLayout gDefaultLayout;
  return gDefaultLayout;
}
// Attaching happens in plug-in constructors, which instance creation serialises; the lock keeps
// the shared record whole should two editors attach at once anyway.
IFxMutex& DefaultLayoutLock()
{
  static IFxMutex lock;
  return lock;
}

}  // namespace

IResizeManager::IResizeManager(IFxBase* plug, IGraphics* graphics, double layoutWidth,
                               double layoutHeight, double scale, const IRECT& initialRect)
  : IControl(plug, initialRect, -1, IBlend(kBlendNormal, 1.0f)), mLayouts(1), mGraphics(graphics),
    mScale(PositiveFinite(scale) ? scale : 1.0),
    mLayoutWidth(std::isfinite(layoutWidth) ? layoutWidth : 0.0),
    mLayoutHeight(std::isfinite(layoutHeight) ? layoutHeight : 0.0), mInitialRect(initialRect)
{
  mMinWidths.push_back(mLayoutWidth);
  mMaxWidths.push_back(mLayoutWidth);
  mMinHeights.push_back(mLayoutHeight);
  mMaxHeights.push_back(mLayoutHeight);
  for (int32_t i = 0; i < kSizeEntryCount; ++i) mSizeEntries.push_back(new IFxParameter());
  DefineSizeEntries();
  UpdateScaledSize();
}

IResizeManager::~IResizeManager()
{
  if (mGraphics && mGraphics->EditorPainter() == this) mGraphics->SetEditorPainter(nullptr);
  for (IFxParameter* entry : mSizeEntries) delete entry;
}

// --- Configuration -------------------------------------------------------------------------------

int32_t IResizeManager::AddLayout(double minWidth, double minHeight, double maxWidth,
                                  double maxHeight)
{
  if (mAttached) return -1;
  const int32_t index = NLayouts();
  mLayoutList.push_back(index);
  mMinWidths.push_back(mMinWidths[0]);
  mMinHeights.push_back(mMinHeights[0]);
  mMaxWidths.push_back(mMaxWidths[0]);
  mMaxHeights.push_back(mMaxHeights[0]);
  SetLimits(index, minWidth, minHeight, maxWidth, maxHeight);
  DefineSizeEntries();
  return index;
}

void IResizeManager::SetLimits(int32_t layout, double minWidth, double minHeight, double maxWidth,
                               double maxHeight)
{
  if (layout < 0 || layout >= NLayouts()) return;
  if (!std::isfinite(minWidth) || !std::isfinite(minHeight) || !std::isfinite(maxWidth) ||
      !std::isfinite(maxHeight))
    return;
  const auto at = static_cast<size_t>(layout);
  mMinWidths[at] = minWidth;
  mMinHeights[at] = minHeight;
  mMaxWidths[at] = std::max(maxWidth, minWidth);
  mMaxHeights[at] = std::max(maxHeight, minHeight);
  DefineSizeEntries();
}

void IResizeManager::SetHandles(bool enabled, int32_t hiddenHandle, int32_t handleSize,
                                int32_t minHandleSize)
{
  mHandlesEnabled = enabled;
  mHiddenHandle = hiddenHandle;
  mHandleSize = std::max(handleSize, 0);
  mMinHandleSize = std::max(minHandleSize, 0);
}

void IResizeManager::SetCorner(int32_t cornerSize, int32_t cornerMinSize)
{
  mCornerSize = std::max(cornerSize, 0);
  mCornerMinSize = std::max(cornerMinSize, 0);
}

void IResizeManager::SetBitmapRescaling(bool rescaleBitmaps, bool keepBitmaps)
{
  mRescaleBitmaps = rescaleBitmaps;
  mKeepBitmaps = keepBitmaps;
}

void IResizeManager::SetBaseLayoutIndex(int32_t layout)
{
  if (layout >= 0 && layout < NLayouts()) mBaseLayoutIndex = layout;
}

void IResizeManager::DefineSizeEntries()
{
  const double minWidth = *std::min_element(mMinWidths.begin(), mMinWidths.end());
  const double maxWidth = *std::max_element(mMaxWidths.begin(), mMaxWidths.end());
  const double minHeight = *std::min_element(mMinHeights.begin(), mMinHeights.end());
  const double maxHeight = *std::max_element(mMaxHeights.begin(), mMaxHeights.end());
  // The current values, limited to the ranges, are the defaults.
  const auto define = [](IFxParameter* entry, const char* name, double value, double minimum,
                         double maximum, double step) {
    entry->DefineRange(name, std::min(std::max(value, minimum), maximum), minimum, maximum, step);
  };
  define(mSizeEntries[kSizeEntryLayout], "Layout", mLayoutIndex, 0.0, NLayouts() - 1, kLayoutStep);
  define(mSizeEntries[kSizeEntryWidth], "Width", mLayoutWidth, minWidth, maxWidth, kSizeStep);
  define(mSizeEntries[kSizeEntryHeight], "Height", mLayoutHeight, minHeight, maxHeight, kSizeStep);
}

// --- Layouts -------------------------------------------------------------------------------------

void IResizeManager::SetLayoutIndex(int32_t layout)
{
  if (layout >= 0 && layout < NLayouts()) mLayoutIndex = layout;
}

void IResizeManager::SetLayoutSize(double width, double height)
{
  if (std::isfinite(width)) mLayoutWidth = width;
  if (std::isfinite(height)) mLayoutHeight = height;
}

IResizeLayout* IResizeManager::GetLayout(int32_t layout)
{
  if (layout < 0 || layout >= static_cast<int32_t>(mLayouts.size())) return nullptr;
  return &mLayouts[static_cast<size_t>(layout)];
}

IFxParameter* IResizeManager::GetSizeEntry(int32_t index) const
{
  if (index < 0 || index >= NSizeEntries()) return nullptr;
  return mSizeEntries[static_cast<size_t>(index)];
}

double IResizeManager::LimitWidth(double width) const
{
  const auto at = static_cast<size_t>(mLayoutIndex);
  return width < mMinWidths[at] ? mMinWidths[at] : std::min(width, mMaxWidths[at]);
}

double IResizeManager::LimitHeight(double height) const
{
  const auto at = static_cast<size_t>(mLayoutIndex);
  return height < mMinHeights[at] ? mMinHeights[at] : std::min(height, mMaxHeights[at]);
}

void IResizeManager::UpdateScaledSize()
{
  mScaledWidth = TruncateToInt32(mScale * mLayoutWidth);
  mScaledHeight = TruncateToInt32(mScale * mLayoutHeight);
}

// --- Attaching -----------------------------------------------------------------------------------

IControl* IResizeManager::AttachHandles()
{
  if (mAttached || !mGraphics) return nullptr;
  mAttached = true;

  // 1. The handles over the editor's edges, in editor pixels (the editor's own size, never
  // scaled by the display: the mouse reaches the controls in editor pixels).
  const int32_t w = mGraphics->Width();
  const int32_t h = mGraphics->Height();
  mVerticalHandle = new VerticalResizing(mPlug, mGraphics, IRECT(0, h - mHandleSize, w, h));
  mGraphics->SetHandleMouseOver(true);
  if (mGraphics->AddControl(mVerticalHandle) < 0) mVerticalHandle = nullptr;  // deleted
  mHorisontalHandle = new HorisontalResizing(mPlug, mGraphics, IRECT(w - mHandleSize, 0, w, h));
  mGraphics->SetHandleMouseOver(true);
  if (mGraphics->AddControl(mHorisontalHandle) < 0) mHorisontalHandle = nullptr;

  // 2. Handles to hide.
  if (!mHandlesEnabled)
  {
    HideInLayout(mVerticalHandle);
    HideInLayout(mHorisontalHandle);
  }
  else if (mHiddenHandle == 0)
  {
    HideInLayout(mVerticalHandle);
  }
  else if (mHiddenHandle == 1)
  {
    HideInLayout(mHorisontalHandle);
  }

  // 3, 4. The first layout: every control of the editor and then the manager, with the
  // rectangles of the process-wide default layout; this editor's own rectangles make the
  // default when there is none yet, and stand in for it when it was taken from an editor with
  // another number of controls (its elements would belong to other controls). The hidden flags
  // are this editor's own: step 2 has just hidden the handles as this manager is configured,
  // and an earlier editor's flags would show them again at the first relayout.
  const int32_t n = mGraphics->NControls();
  IResizeLayout own;
  for (int32_t i = 0; i < n; ++i)
  {
    IControl* c = mGraphics->GetControl(i);
    own.Append(c, ILayoutRect(c->GetRECT()), ILayoutRect(c->GetTargetRECT()),
               c->IsHidden() ? 1 : 0);
  }
  own.Append(this, ILayoutRect(mInitialRect), ILayoutRect(mInitialRect), 0);
  IResizeLayout& first = mLayouts[0];
  first = own;
  {
    IFxMutexGuard lock(DefaultLayoutLock());
    IResizeLayout& shared = DefaultLayout();
    if (shared.Count() == 0)
    {
      shared = own;
      std::fill(shared.controls.begin(), shared.controls.end(), nullptr);
      std::fill(shared.order.begin(), shared.order.end(), nullptr);
    }
    else if (shared.Count() == own.Count())
    {
      first.rects = shared.rects;
      first.targetRects = shared.targetRects;
    }
  }

  // 5. Every further layout starts as a copy of the first.
  mLayouts.resize(1);
  for (size_t i = 0; i < mLayoutList.size(); ++i) mLayouts.push_back(first);

  // 6. The images of this editor at the layout scale (only this editor's: the shared images
  // stay as every other editor draws them).
  mGraphics->RescaleCachedBitmaps(mScale);

  // 7.
  RescaleControls();
  for (int32_t i = 0; i < mGraphics->NControls(); ++i) mGraphics->GetControl(i)->MarkDirty(false);
  if (mDrawsEditor) mGraphics->SetEditorPainter(this);
  return this;
}

// --- Relayout ------------------------------------------------------------------------------------

void IResizeManager::Relayout()
{
  if (!mAttached || !mGraphics) return;

  // 1, 2. The editor's layout scale and the size entries (each limited to its range).
  mGraphics->SetLayoutScale(mScale);
  mSizeEntries[kSizeEntryLayout]->SetFromState(mLayoutIndex);
  mSizeEntries[kSizeEntryWidth]->SetFromState(mLayoutWidth);
  mSizeEntries[kSizeEntryHeight]->SetFromState(mLayoutHeight);

  // 3. The editor's size in editor pixels.
  UpdateScaledSize();

  // 4.
  ReorderControls();
  PlaceHandles();
  FitBackground();
  ApplyLayout();

  // 5.
  if (mPlug) mPlug->SpareHookC(mLayoutIndex, mLayoutWidth, mLayoutHeight);

  // 6. ResizeEditor takes editor pixels; the window scales them by the display.
  if (!mRescaleBitmaps)
  {
    mGraphics->ResizeEditor(mScaledWidth, mScaledHeight);
    RescaleControls();
  }
  else if (!mKeepBitmaps)
  {
    mGraphics->RescaleCachedBitmaps(mScale);
    mGraphics->ResizeEditor(mScaledWidth, mScaledHeight);
    RescaleControls();
  }
  else
  {
    mGraphics->ResizeEditor(mScaledWidth, mScaledHeight);
    if (!mDrawsEditor) RescaleControls();
  }

  // 7.
  for (int32_t i = 0; i < mGraphics->NControls(); ++i) mGraphics->GetControl(i)->MarkDirty(false);
}

void IResizeManager::DragWidth(int32_t x)
{
  mLayoutWidth = LimitWidth(x / mScale);
  Relayout();
}

void IResizeManager::DragHeight(int32_t y)
{
  mLayoutHeight = LimitHeight(y / mScale);
  Relayout();
}

void IResizeManager::ReorderControls()
{
  const IResizeLayout* current = CurrentLayout();
  const IResizeLayout* base = GetLayout(mBaseLayoutIndex);
  if (!current || !base) return;

  // The controls the order may move: those that stand between the background and the last
  // three in the base layout's control list.
  const int32_t baseCount = static_cast<int32_t>(base->controls.size());
  const auto movable = [&](const IControl* c) {
    const int32_t b = c ? base->Find(c) : -1;
    return b >= kFixedFront && b < baseCount - kFixedBack;
  };

  // The editor's positions that hold a movable control, and the movable controls in the
  // current layout's order: each named control once, then any the order leaves out, in their
  // present order. That is a permutation of the movable controls, so every control stays held
  // exactly once whatever the order list says.
  const int32_t n = mGraphics->NControls();
  std::vector<IControl*> list;
  std::vector<int32_t> slots;
  for (int32_t i = 0; i < n; ++i)
  {
    list.push_back(mGraphics->GetControl(i));
    if (movable(list.back())) slots.push_back(i);
  }
  const auto inEditorSlot = [&](const IControl* c) {
    for (int32_t slot : slots)
      if (list[static_cast<size_t>(slot)] == c) return true;
    return false;
  };
  std::vector<IControl*> wanted;
  const auto taken = [&](const IControl* c) {
    return std::find(wanted.begin(), wanted.end(), c) != wanted.end();
  };
  for (IControl* c : current->order)
    if (movable(c) && inEditorSlot(c) && !taken(c)) wanted.push_back(c);
  for (int32_t slot : slots)
  {
    IControl* c = list[static_cast<size_t>(slot)];
    if (!taken(c)) wanted.push_back(c);
  }
  for (size_t k = 0; k < slots.size(); ++k) list[static_cast<size_t>(slots[k])] = wanted[k];

  // The editor checks once more that every control is held once, and renumbers them.
  mGraphics->SetControlOrder(list.data(), n);
}

void IResizeManager::PlaceHandles()
{
  // The editor's right and bottom edges in layout units.
  const double right = mScaledWidth / mScale;
  const double bottom = mScaledHeight / mScale;
  if (mHandlesEnabled)
  {
    if (mHorisontalHandle)
    {
      MoveControl(mHorisontalHandle, right - mHandleSize, 0.0);
      SetControlBottom(mHorisontalHandle, bottom);
    }
    if (mVerticalHandle)
    {
      MoveControl(mVerticalHandle, 0.0, bottom - mHandleSize);
      SetControlRight(mVerticalHandle, right);
    }
  }
  MoveControl(this, right - mCornerSize, bottom - mCornerSize);
}

void IResizeManager::FitBackground()
{
  IControl* background = mGraphics->GetControl(0);
  if (!background) return;
  IRECT layoutRect = background->GetLayoutRECT();
  layoutRect.left = 0;
  layoutRect.right = Round(mLayoutWidth);
  layoutRect.bottom = Round(mLayoutHeight);
  background->SetLayoutRECT(layoutRect);
  const IRECT rect(0, 0, TruncateToInt32(mLayoutWidth * mScale),
                   TruncateToInt32(mLayoutHeight * mScale));
  background->SetRECT(rect);
  background->SetTargetRECT(rect);
}

void IResizeManager::ApplyLayout()
{
  IResizeLayout* current = CurrentLayout();
  if (!current) return;

  // 1. Rectangles and hidden state; a control without an element in the layout keeps its own.
  for (int32_t i = 1; i < mGraphics->NControls(); ++i)
  {
    IControl* c = mGraphics->GetControl(i);
    const int32_t j = current->Find(c);
    if (j < 0) continue;
    const auto at = static_cast<size_t>(j);
    c->SetLayoutRECT(current->rects[at].Rounded());
    c->SetRECT(current->rects[at].Scaled(mScale));
    c->SetTargetRECT(current->targetRects[at].Scaled(mScale));
    c->SetHidden(current->hidden[at] != 0);
  }

  // 2. The handles keep a thickness that can still be grabbed.
  if (mHandlesEnabled)
  {
    if (mHorisontalHandle && mHorisontalHandle->GetTargetRECT().W() < mMinHandleSize)
    {
      const IRECT& r = mHorisontalHandle->GetRECT();
      const IRECT grab(r.right - mMinHandleSize, 0, r.right, r.bottom);
      mHorisontalHandle->SetRECT(grab);
      mHorisontalHandle->SetTargetRECT(grab);
    }
    if (mVerticalHandle && mVerticalHandle->GetTargetRECT().H() < mMinHandleSize)
    {
      const IRECT& r = mVerticalHandle->GetRECT();
      const IRECT grab(0, r.bottom - mMinHandleSize, r.right, r.bottom);
      mVerticalHandle->SetRECT(grab);
      mVerticalHandle->SetTargetRECT(grab);
    }
  }

  // 3. The corner grip is a square in the corner, at least mCornerMinSize a side.
  IRECT corner = mRect;
  const int32_t m = std::min(corner.W(), corner.H());
  if (corner.W() != corner.H())
  {
    corner.left = corner.right - m;
    corner.top = corner.bottom - m;
  }
  if (m < mCornerMinSize)
  {
    corner.left = corner.right - mCornerMinSize;
    corner.top = corner.bottom - mCornerMinSize;
  }
  mRect = corner;
  mTargetRect = corner;
}

void IResizeManager::RescaleControls()
{
  for (int32_t i = 0; i < mGraphics->NControls(); ++i) mGraphics->GetControl(i)->Rescale(mScale);
  for (int32_t i = 0; i < mGraphics->NControls(); ++i) mGraphics->GetControl(i)->MarkDirty(false);
}

// --- Editing the current layout ------------------------------------------------------------------

void IResizeManager::HideInLayout(IControl* control)
{
  if (!control) return;
  IResizeLayout* current = CurrentLayout();
  const int32_t j = current ? current->Find(control) : -1;
  if (j >= 0) current->hidden[static_cast<size_t>(j)] = 1;
  control->SetHidden(true);
}

void IResizeManager::MoveControl(IControl* control, double x, double y)
{
  if (!control) return;
  IResizeLayout* current = CurrentLayout();
  const int32_t j = current ? current->Find(control) : -1;
  if (j >= 0)
  {
    const auto at = static_cast<size_t>(j);
    current->rects[at] = current->rects[at].MovedTo(x, y);
    current->targetRects[at] = current->targetRects[at].MovedTo(x, y);
    control->SetLayoutRECT(current->rects[at].Rounded());
  }
  const int32_t px = Round(x * mScale);
  const int32_t py = Round(y * mScale);
  const IRECT& r = control->GetRECT();
  const IRECT& t = control->GetTargetRECT();
  control->SetRECT(IRECT(px, py, px + r.W(), py + r.H()));
  control->SetTargetRECT(IRECT(px, py, px + t.W(), py + t.H()));
}

void IResizeManager::SetControlRight(IControl* control, double x)
{
  if (!control) return;
  IResizeLayout* current = CurrentLayout();
  const int32_t j = current ? current->Find(control) : -1;
  if (j >= 0)
  {
    const auto at = static_cast<size_t>(j);
    current->rects[at].right = x;
    current->targetRects[at].right = x;
  }
  IRECT layoutRect = control->GetLayoutRECT();
  IRECT rect = control->GetRECT();
  IRECT target = control->GetTargetRECT();
  layoutRect.right = Round(x);
  rect.right = target.right = Round(x * mScale);
  control->SetLayoutRECT(layoutRect);
  control->SetRECT(rect);
  control->SetTargetRECT(target);
}

void IResizeManager::SetControlBottom(IControl* control, double y)
{
  if (!control) return;
  IResizeLayout* current = CurrentLayout();
  const int32_t j = current ? current->Find(control) : -1;
  if (j >= 0)
  {
    const auto at = static_cast<size_t>(j);
    current->rects[at].bottom = y;
    current->targetRects[at].bottom = y;
  }
  IRECT layoutRect = control->GetLayoutRECT();
  IRECT rect = control->GetRECT();
  IRECT target = control->GetTargetRECT();
  layoutRect.bottom = Round(y);
  rect.bottom = target.bottom = Round(y * mScale);
  control->SetLayoutRECT(layoutRect);
  control->SetRECT(rect);
  control->SetTargetRECT(target);
}

// --- IControl ------------------------------------------------------------------------------------

bool IResizeManager::Paint(IGraphics* graphics)
{
  if (!mDrawsEditor || !graphics || graphics->EditorPainter() != this) return true;
  // The whole editor, in list order; every control is clean afterwards, or the editor's timer
  // would find it dirty again on every tick.
  bool drawn = true;
  for (int32_t i = 0; i < graphics->NControls(); ++i)
  {
    IControl* c = graphics->GetControl(i);
    if (c != this && !c->IsHidden()) drawn = c->Paint(graphics) && drawn;
    c->MarkClean();
  }
  return drawn;
}

void IResizeManager::HandleMouseDown(int32_t, int32_t, const IMouseModifiers&)
{
  if (mGraphics) mGraphics->SetCursorKind(kCursorSizeNWSE);
}

void IResizeManager::HandleMouseDrag(int32_t x, int32_t y, int32_t, int32_t, const IMouseModifiers&)
{
  if (mGraphics) mGraphics->SetCursorKind(kCursorSizeNWSE);
  mLayoutWidth = LimitWidth(x / mScale);
  mLayoutHeight = LimitHeight(y / mScale);
  Relayout();
}

void IResizeManager::HandleMouseOver(int32_t, int32_t, const IMouseModifiers&)
{
  if (mGraphics) mGraphics->SetCursorKind(kCursorSizeNWSE);
}

void IResizeManager::HandleMouseOut()
{
  if (mGraphics) mGraphics->SetCursorKind(kCursorArrow);
}
