/*
 * Connects a plug-in's editor view with the host window: createEditorView obtains a view and
 * checks it before use, and PlugFrame handles the view's later requests for another size.
 */
#include "tools/vst3host/PlugFrame.h"

namespace vst3host {

using namespace Steinberg;

tresult PLUGIN_API PlugFrame::resizeView(IPlugView* view, ViewRect* newSize)
{
  if (!view || !newSize) return kInvalidArgument;
  // The window changes size first, so the view finds the room already there when onSize tells it.
  // The view's answer is the result.
  resizeWindow_(window_, newSize->getWidth(), newSize->getHeight());
  return view->onSize(newSize);
}

tresult PLUGIN_API PlugFrame::queryInterface(const TUID iid, void** obj)
{
  if (!obj) return kInvalidArgument;
  if (FUnknownPrivate::iidEqual(iid, IPlugFrame::iid) ||
      FUnknownPrivate::iidEqual(iid, FUnknown::iid))
  {
    *obj = static_cast<IPlugFrame*>(this);
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

bool createEditorView(Vst::IEditController* controller, FIDString platformType,
                      const char* windowName, IPlugView*& view, ViewRect& size, std::string& error)
{
  // When a later check fails, view stays set, so the caller has a view to release even on false.
  view = controller->createView(Vst::ViewType::kEditor);
  if (!view)
  {
    error = "the plug-in offers no editor view";
    return false;
  }
  if (view->isPlatformTypeSupported(platformType) != kResultOk)
  {
    error = std::string("the editor view does not take ") + windowName;
    return false;
  }
  if (view->getSize(&size) != kResultOk || size.getWidth() <= 0 || size.getHeight() <= 0)
  {
    error = "the editor view reports no size";
    return false;
  }
  return true;
}

}  // namespace vst3host
