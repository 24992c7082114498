/*
 * Hosts a plug-in's editor in a plain Windows window and plays the user for it. open creates the
 * view, the host window and the frame and attaches them, and the destructor undoes this in
 * reverse. Mouse input is posted to the editor's own child window and the queue is then pumped, so
 * the editor has normally handled it when the call returns. All of it belongs on one thread, since
 * a window's messages reach only the thread that created it.
 */
#include "tools/vst3host/EditorWindow.h"

#if defined(_WIN32)

#include "tools/vst3host/PlugFrame.h"

namespace vst3host {

using namespace Steinberg;

namespace {
constexpr const char* kHostClassName = "ZtVst3HostWindow";
constexpr const char* kHostTitle = "vst3host";

// The host's frame resizes the window to the view's new size.
void resizeWindow(void* window, int32 width, int32 height)
{
  SetWindowPos(static_cast<HWND>(window), nullptr, 0, 0, width, height,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The static initialiser runs once per process, as registering the same class name again would
// fail.
void registerHostClass()
{
  static const bool registered = [] {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = kHostClassName;
    return RegisterClassA(&wc) != 0;
  }();
  (void)registered;
}

// Packs two signed 16-bit coordinates. Going through short keeps negative ones intact: -5 is
// stored as 0xFFFB and reads back as -5.
LPARAM pointParam(int x, int y)
{
  return MAKELPARAM(static_cast<WORD>(static_cast<short>(x)),
                    static_cast<WORD>(static_cast<short>(y)));
}
}  // namespace

std::unique_ptr<EditorWindow> EditorWindow::open(Vst::IEditController* controller,
                                                 std::string& error, int x, int y, HWND parent)
{
  if (!controller)
  {
    error = "no edit controller";
    return nullptr;
  }
  std::unique_ptr<EditorWindow> w(new EditorWindow());
  if (!createEditorView(controller, kPlatformTypeHWND, "a Windows window (HWND)", w->view_,
                        w->size_, error))
    return nullptr;
  registerHostClass();
  // Neither style has a border or caption, so the window's outer size equals its client area, and
  // the view's size can be used unchanged here and in resizeWindow.
  const DWORD style = (parent ? WS_CHILD : WS_POPUP) | WS_VISIBLE;
  w->host_ =
      CreateWindowExA(0, kHostClassName, kHostTitle, style, x, y, w->size_.getWidth(),
                      w->size_.getHeight(), parent, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (!w->host_)
  {
    error = "cannot create the host window";
    return nullptr;
  }
  w->frame_ = std::make_unique<PlugFrame>(w->host_, resizeWindow);
  // The frame is set before attached, so that the view can already ask for a new size while it
  // attaches.
  w->view_->setFrame(w->frame_.get());
  if (w->view_->attached(w->host_, kPlatformTypeHWND) != kResultOk)
  {
    error = "the editor view refused the host window";
    return nullptr;
  }
  // Set only after success, so the destructor does not call removed on a view that refused the
  // window. The early returns above rely on that destructor for their cleanup.
  w->attached_ = true;
  pump();
  return w;
}

// The view lets go of the window and the frame before either is destroyed. frame_ is a member, so
// it outlives this body.
EditorWindow::~EditorWindow()
{
  if (view_)
  {
    if (attached_) view_->removed();
    view_->setFrame(nullptr);
    view_->release();
  }
  if (host_) DestroyWindow(host_);
  pump();
}

// The topmost child of the host window, which is the window the view made when attached; null when
// there is none.
HWND EditorWindow::editorWindow() const { return host_ ? GetWindow(host_, GW_CHILD) : nullptr; }

void EditorWindow::pump()
{
  // Bounded: a plug-in window that keeps posting (or keeps asking to be painted) cannot hold the
  // host here for ever.
  constexpr int kMostMessages = 10000;
  MSG msg;
  for (int n = 0; n < kMostMessages && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++n)
  {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// Sent, not posted: the editor's timer code has run when this returns, without waiting for the
// real timer.
void EditorWindow::tick() { SendMessageA(editorWindow(), WM_TIMER, kEditorTimerId, 0); }

void EditorWindow::post(UINT message, WPARAM wParam, int x, int y)
{
  PostMessageA(editorWindow(), message, wParam, pointParam(x, y));
  pump();
}

void EditorWindow::press(int x, int y, bool right)
{
  post(right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, right ? MK_RBUTTON : MK_LBUTTON, x, y);
}

void EditorWindow::drag(int x, int y) { post(WM_MOUSEMOVE, MK_LBUTTON, x, y); }

void EditorWindow::release(int x, int y, bool right)
{
  post(right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, x, y);
}

// Windows replaces the second button-down of a double click with the double-click message, so the
// sequence is down, up, double click, up.
void EditorWindow::doubleClick(int x, int y)
{
  press(x, y);
  release(x, y);
  post(WM_LBUTTONDBLCLK, MK_LBUTTON, x, y);
  release(x, y);
}

void EditorWindow::wheel(int x, int y, int delta)
{
  // The wheel message carries the mouse position on the screen.
  POINT p = {x, y};
  ClientToScreen(editorWindow(), &p);
  // The wheel distance is signed and sits in the high word: -120, one notch towards the user,
  // becomes 0xFF88.
  PostMessageA(editorWindow(), WM_MOUSEWHEEL,
               MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta))), pointParam(p.x, p.y));
  pump();
}

bool EditorWindow::capture(hostkit::Picture& out) const
{
  return hostkit::captureClient(editorWindow(), out);
}

}  // namespace vst3host

#endif
