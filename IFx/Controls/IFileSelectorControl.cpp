/*
 * Runs a whole file choice inside one mouse press: the state goes to selecting, AskForFile works
 * on mFile, then the value toggles and the state goes to done. Paint and NeedsRedraw follow that
 * state.
 */
#include "IFx/Controls/IFileSelectorControl.h"

#include "IFx/Core/IFxBase.h"
#include "IFx/Graphics/IGraphics.h"

IFileSelectorControl::IFileSelectorControl(IFxBase* plug, const IRECT& rect, int32_t paramIdx,
                                           const IBitmapStripRef& bitmap, int32_t fileAction,
                                           const char* dir, const char* extensions)
  : IControl(plug, rect, paramIdx, IBlend(kBlendNormal, 1.0f)), mBitmap(bitmap),
    mFileAction(fileAction)
{
  mDir.Set(dir ? dir : "");
  mExtensions.Set(extensions ? extensions : "");
}

void IFileSelectorControl::HandleMouseDown(int32_t, int32_t, const IMouseModifiers&)
{
  IGraphics* gui = mPlug ? mPlug->GetGUI() : nullptr;
  if (!gui) return;
  mState = kFSSelecting;
  // Dirty before the blocking call, so that a paint during it can show the image; nothing is
  // reported yet.
  MarkDirty(false);
  gui->AskForFile(mFile, mFileAction, mDir, mExtensions.Get());
  const double next = mValue + 1.0;
  // From 0 the sum is 1 and stays; from 1 it is 2 and wraps to 0.
  mValue = next > 1.0 ? 0.0 : next;
  mState = kFSDone;
  MarkDirty(true);
}

bool IFileSelectorControl::Paint(IGraphics* graphics)
{
  if (graphics && mState == kFSSelecting)
    graphics->BlitBitmap(StripOf(mBitmap), mRect, 0, 0, nullptr);
  return true;
}

bool IFileSelectorControl::NeedsRedraw()
{
  if (mDirty) return true;
  if (mState != kFSDone) return false;
  // Clearing the state here grants the extra redraw only once.
  mState = kFSNone;
  return true;
}
