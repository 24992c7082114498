#pragma once
// A real window of the test host (Windows only), the parent a view container hands to the editor:
// made visible at a given client size, destroyed with the object. A top-level window, or a child
// of `parent` at its top left corner (as a DAW's mixer holds plug-in windows).

#include <cstdint>

namespace aaxhost {

class HostWindow
{
public:
  // [UI thread] Null handle() when the window could not be made.
  HostWindow(int32_t width, int32_t height, void* parent = nullptr);
  ~HostWindow();
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;

  // The HWND.
  void* handle() const { return handle_; }
  // The first child window (the editor's), null when there is none.
  void* firstChild() const;
  // Client size of a window in pixels; false when it cannot be read.
  static bool clientSize(void* window, int32_t* width, int32_t* height);
  // Handles the thread's pending messages.
  static void pumpMessages();

private:
  void* handle_ = nullptr;
};

}  // namespace aaxhost
