#pragma once
// A plug-in's editor view in a window of the host, as a DAW's plug-in window shows it (Windows):
// the host asks the controller for the "editor" view, checks that it takes an HWND, sizes a
// top-level window of its own to the view's size, gives the view a frame and attaches it; on
// destruction it removes the view, releases it and destroys the window.
//
// For tests and screenshots it also delivers input the way Windows does, as messages posted to
// the editor's own child window, runs the message loop, sends the editor's redraw timer itself,
// and copies the client area into a picture.
//
// [main thread] Everything runs on the thread that made the window (its message queue).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "tools/hostkit/WindowsScreen.h"  // <windows.h>, the screen's scale and window pictures

#if defined(_WIN32)

namespace vst3host {

class EditorWindow
{
public:
  // The redraw timer of the framework's editor windows.
  static constexpr UINT_PTR kEditorTimerId = 2;

  // The controller's editor view attached to a new host window at (x, y): a top-level window
  // on the screen, or with `parent` a child window inside it (as a DAW's rack or mixer holds
  // plug-in windows). Null with error when the controller has no view for HWND, or a step fails.
  static std::unique_ptr<EditorWindow> open(Steinberg::Vst::IEditController* controller,
                                            std::string& error, int x = 0, int y = 0,
                                            HWND parent = nullptr);
  ~EditorWindow();
  EditorWindow(const EditorWindow&) = delete;
  EditorWindow& operator=(const EditorWindow&) = delete;

  Steinberg::IPlugView* view() const { return view_; }
  HWND hostWindow() const { return host_; }
  // The editor's child window inside the host window (null when the view made none).
  HWND editorWindow() const;
  // The size the view reported (window pixels).
  const Steinberg::ViewRect& size() const { return size_; }

  // Dispatches the messages waiting in the thread's queue (no waiting; at most 10000).
  static void pump();
  // One tick of the editor's redraw timer, sent directly (the window repaints at once).
  void tick();

  // Input in the editor window's client pixels, posted as Windows would and then dispatched.
  void press(int x, int y, bool right = false);
  void drag(int x, int y);
  void release(int x, int y, bool right = false);
  // A double click: press, release, the double-click message, release.
  void doubleClick(int x, int y);
  // A wheel turn of `delta` (120 per notch) with the mouse at (x, y).
  void wheel(int x, int y, int delta);

  // The editor window's client area as it is on screen now. False when it cannot be read.
  bool capture(hostkit::Picture& out) const;

private:
  EditorWindow() = default;
  void post(UINT message, WPARAM wParam, int x, int y);

  Steinberg::IPlugView* view_ = nullptr;
  HWND host_ = nullptr;
  Steinberg::ViewRect size_;
  bool attached_ = false;
  std::unique_ptr<Steinberg::IPlugFrame> frame_;
};

}  // namespace vst3host

#endif
