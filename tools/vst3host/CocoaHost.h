#pragma once
// The test host's Cocoa layer, built against GNUstep: what a Mac DAW does for a plug-in of the
// macOS flavour. It makes the bundle reference that the module's bundleEntry takes (an NSBundle
// of the bundle folder, as a Mac host hands over a CFBundleRef), and shows the plug-in's editor
// view in an NSView of a window of its own: the host asks the controller for the "editor" view,
// checks that it takes an NSView, sizes the window to the view's size, gives the view a frame and
// attaches it; on destruction it removes the view, releases it and closes the window.
//
// For tests and screenshots it delivers input as AppKit does, as events sent to the window, runs
// the application's event loop (the editor's redraw timer fires in it) and reads the window's
// pixels back into a picture.
//
// [main thread] Everything runs on the thread that installed the layer (AppKit's main thread).
// A C++ interface over Objective-C++ (CocoaHost.mm), so plain C++ programs can use it.

#include <memory>
#include <string>
#include <vector>

#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "tools/hostkit/Picture.h"

namespace vst3host {

// [main thread] Lets Module load modules with the macOS entry points (setBundleRefs). Needs no
// display; the first editor window makes the application object, which does.
void installCocoaHost();

// Modifier keys of a mouse event, as AppKit reports them.
enum CocoaModifier : unsigned
{
  kCocoaShift = 1u << 0,
  kCocoaControl = 1u << 1,
  kCocoaAlt = 1u << 2,
  kCocoaCommand = 1u << 3,
};

class CocoaEditorWindow
{
public:
  // The controller's editor view attached to the content view of a new window at (x, y) (screen
  // points from the bottom left). Null with error when the controller has no view for an
  // NSView, or a step fails.
  static std::unique_ptr<CocoaEditorWindow> open(Steinberg::Vst::IEditController* controller,
                                                 std::string& error, int x = 0, int y = 0);
  // Removes the view (unless already removed), releases it and closes the window.
  ~CocoaEditorWindow();
  CocoaEditorWindow(const CocoaEditorWindow&) = delete;
  CocoaEditorWindow& operator=(const CocoaEditorWindow&) = delete;

  Steinberg::IPlugView* view() const { return view_; }
  // The size the view reported (points).
  const Steinberg::ViewRect& size() const { return size_; }
  // The host's view the editor was attached to (an NSView), and the subviews the plug-in put
  // into it.
  void* hostView() const;
  int editorSubviewCount() const;

  // Runs the application's event loop for `seconds`: events, timers and redraws.
  static void run(double seconds);

  // Mouse input at (x, y) in the host view's points, measured from its top left, sent to the
  // window as AppKit events (a press of clickCount 2 is the second press of a double click).
  void press(int x, int y, bool right = false, int clickCount = 1, unsigned modifiers = 0);
  void drag(int x, int y, bool right = false, unsigned modifiers = 0);
  void release(int x, int y, bool right = false, unsigned modifiers = 0);
  // A double click: press, release, then the second press (clickCount 2) and release.
  void doubleClick(int x, int y);
  // A scroll-wheel event of deltaY (AppKit's lines; positive away from the user) at (x, y).
  void wheel(int x, int y, double deltaY);
  // A key press of one character (key code 0 when it has none of its own).
  void key(const std::string& characters, unsigned short keyCode = 0);

  // Runs `action`, during which the plug-in may show a popup menu (a modal loop): once the menu
  // is up, the item titled `choice` is chosen, as a user's click on it chooses it; with an
  // empty choice, or no such item, the menu is dismissed by a click beside it. Returns the
  // titles of the menu that was shown (empty when none was).
  std::vector<std::string> withMenu(const std::string& choice, void (*action)(void*),
                                    void* context);

  // The host's view as the window shows it now. False when it cannot be read.
  bool capture(hostkit::Picture& out) const;

  // The host takes the plug-in's subviews out of its view, as some hosts do before removed().
  void removeEditorSubviews();
  // The host's removed() now; the window stays until destruction.
  void detach();

private:
  CocoaEditorWindow() = default;
  // open's work, inside its autorelease pool.
  static std::unique_ptr<CocoaEditorWindow> openIn(Steinberg::Vst::IEditController* controller,
                                                   std::string& error, int x, int y);
  void sendMouse(int type, int x, int y, int clickCount, unsigned modifiers, double deltaY = 0);

  Steinberg::IPlugView* view_ = nullptr;
  Steinberg::ViewRect size_;
  bool attached_ = false;
  void* window_ = nullptr;  // NSWindow, retained
  std::unique_ptr<Steinberg::IPlugFrame> frame_;
};

}  // namespace vst3host
