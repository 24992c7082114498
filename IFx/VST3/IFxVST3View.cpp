#include "IFx/VST3/IFxVST3View.h"

#include <cstring>

#include "IFx/Core/IFxConfig.h"
#include "IFx/Graphics/IGraphics.h"
#include "IFx/Graphics/IRECT.h"
#include "IFx/VST3/IFxVST3.h"

using namespace Steinberg;

namespace {
bool SameType(FIDString a, FIDString b) { return a && b && std::strcmp(a, b) == 0; }
}  // namespace

IFxVST3View::IFxVST3View(IFxVST3* plug) : mPlug(plug) { mPlug->addRef(); }

IFxVST3View::~IFxVST3View()
{
  // A host that releases the view without removing it first: a press in progress in the editor
  // ends here, while the plug-in (and its host connection) is still there to report it.
  IGraphics* editor = mPlug->GetGUI();
  if (isAttached() && editor)
  {
    try
    {
      editor->EndMouseGesture();
    }
    catch (...)
    {
      // nothing unwinds into the host
    }
  }
  mPlug->RemoveView(this);
  mPlug->release();
}

tresult PLUGIN_API IFxVST3View::isPlatformTypeSupported(FIDString type)
{
  if (!mPlug->GetGUI()) return kResultFalse;
#if IFX_TARGET_WINDOWS
  return SameType(type, kPlatformTypeHWND) ? kResultOk : kResultFalse;
#else
  return SameType(type, kPlatformTypeNSView) || SameType(type, kPlatformTypeHIView) ? kResultOk
                                                                                    : kResultFalse;
#endif
}

tresult PLUGIN_API IFxVST3View::attached(void* parent, FIDString type)
{
  IGraphics* editor = mPlug->GetGUI();
  if (!editor) return kResultFalse;
  try
  {
#if IFX_TARGET_WINDOWS
    if (SameType(type, kPlatformTypeHWND)) editor->OpenEditor(parent);
#else
    if (SameType(type, kPlatformTypeNSView))
      editor->OpenEditor(parent);
    else
      editor->OpenEditorInControl(parent, nullptr);  // no Carbon view: opens nothing
#endif
    mPlug->GUIOpened();
    CPluginView::attached(parent, type);
  }
  catch (...)
  {
    return kInternalError;  // nothing unwinds into the host
  }
  return kResultOk;
}

tresult PLUGIN_API IFxVST3View::removed()
{
  try
  {
    if (IGraphics* editor = mPlug->GetGUI())
    {
      // A press in progress ends before the window goes: its release will never come.
      editor->EndMouseGesture();
      mPlug->GUIClosed();
      editor->CloseEditor();
    }
  }
  catch (...)
  {
    CPluginView::removed();
    return kInternalError;
  }
  return CPluginView::removed();
}

tresult PLUGIN_API IFxVST3View::getSize(ViewRect* size)
{
  IGraphics* editor = mPlug->GetGUI();
  if (!editor) return kResultFalse;
  if (!size) return kInvalidArgument;
  const double scale = editor->DisplayScale();
  *size = ViewRect(0, 0, static_cast<int32>(editor->Width() * scale),
                   static_cast<int32>(editor->Height() * scale));
  return kResultOk;
}

tresult PLUGIN_API IFxVST3View::onSize(ViewRect* newSize)
{
  if (!newSize) return kResultOk;
  rect = *newSize;
  if (mResizePending)
  {
    mResizePending = false;
    mPlug->GUIResized(IRECT(newSize->left, newSize->top, newSize->right, newSize->bottom));
  }
  return kResultOk;
}
