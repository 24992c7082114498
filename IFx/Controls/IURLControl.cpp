/*
 * Keeps its own copies of two links and an error text, and on a press tries them in order through
 * the plug-in's editor.
 */
#include "IFx/Controls/IURLControl.h"

#include "IFx/Core/IFixedText.h"
#include "IFx/Core/IFxBase.h"
#include "IFx/Graphics/IGraphics.h"

IURLControl::IURLControl(IFxBase* plug, const IRECT& rect, const char* url, const char* backupURL,
                         const char* errorMessage)
  : IControl(plug, rect, -1, IBlend(kBlendNormal, 1.0f))
{
  CopyFixedText(mURL, url);
  CopyFixedText(mBackupURL, backupURL);
  CopyFixedText(mErrorMessage, errorMessage);
}

void IURLControl::HandleMouseDown(int32_t, int32_t, const IMouseModifiers&)
{
  // Looked up at each press, because the plug-in has no editor until AttachGUI; without one the
  // press does nothing.
  IGraphics* gui = mPlug ? mPlug->GetGUI() : nullptr;
  if (!gui) return;
  if (mURL[0] && gui->OpenLocation(mURL, mErrorMessage, nullptr, nullptr)) return;
  if (mBackupURL[0]) gui->OpenLocation(mBackupURL, mErrorMessage, nullptr, nullptr);
}

bool IURLControl::Paint(IGraphics*) { return true; }
