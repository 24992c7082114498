#pragma once
// The host's frame for an editor view shown in a window of the host's own (EditorWindow on
// Windows, CocoaEditorWindow in GNUstep builds): the view may ask for another size; the host
// grants it at once, as DAWs do, resizing its window and then telling the view.

#include <string>

#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

namespace vst3host {

class PlugFrame final : public Steinberg::IPlugFrame
{
public:
  // Gives the window (an HWND, an NSWindow) a client area of width x height.
  using ResizeWindow = void (*)(void* window, Steinberg::int32 width, Steinberg::int32 height);

  PlugFrame(void* window, ResizeWindow resizeWindow) : window_(window), resizeWindow_(resizeWindow)
  {
  }
  virtual ~PlugFrame() = default;

  // [UI thread]
  Steinberg::tresult PLUGIN_API resizeView(Steinberg::IPlugView* view,
                                           Steinberg::ViewRect* newSize) override;

  // FUnknown. Owned by the editor window, which outlives the view's use of it.
  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
  Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
  Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
  void* window_;
  ResizeWindow resizeWindow_;
};

// [UI thread] Asks the controller for its editor view for a host window of platformType (named
// in the message as windowName: "an NSView") and reads its size. The view, once created, is left
// in `view` for the window to release even when a check fails. False with a message in error.
bool createEditorView(Steinberg::Vst::IEditController* controller,
                      Steinberg::FIDString platformType, const char* windowName,
                      Steinberg::IPlugView*& view, Steinberg::ViewRect& size, std::string& error);

}  // namespace vst3host
