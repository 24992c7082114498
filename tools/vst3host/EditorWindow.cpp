#include "tools/vst3host/EditorWindow.h"

#if defined(_WIN32)

#include <algorithm>

namespace vst3host {

using namespace Steinberg;

namespace {
constexpr const char* kHostClassName = "ZtVst3HostWindow";
constexpr const char* kHostTitle = "vst3host";
constexpr int32_t kBaseDpi = 96;

// The host's frame: the view may ask for another size; the host grants it at once, as DAWs do.
class HostFrame final : public IPlugFrame
{
public:
  explicit HostFrame(HWND window) : window_(window) {}
  virtual ~HostFrame() = default;

  tresult PLUGIN_API resizeView(IPlugView* view, ViewRect* newSize) override
  {
    if (!view || !newSize) return kInvalidArgument;
    SetWindowPos(window_, nullptr, 0, 0, newSize->getWidth(), newSize->getHeight(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return view->onSize(newSize);
  }
  tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override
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
  // Owned by the editor window, which outlives the view's use of it.
  uint32 PLUGIN_API addRef() override { return 1; }
  uint32 PLUGIN_API release() override { return 1; }

private:
  HWND window_;
};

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

LPARAM pointParam(int x, int y)
{
  return MAKELPARAM(static_cast<WORD>(static_cast<short>(x)),
                    static_cast<WORD>(static_cast<short>(y)));
}
}  // namespace

void becomeDpiAware()
{
  // Looked up at run time: the call does not exist on every system the tool may run on.
  using SetAware = BOOL(WINAPI*)();
  if (HMODULE user = GetModuleHandleA("user32.dll"))
  {
    if (auto setAware = reinterpret_cast<SetAware>(
            reinterpret_cast<void*>(GetProcAddress(user, "SetProcessDPIAware"))))
      setAware();
  }
}

int screenDpi()
{
  HDC screen = GetDC(nullptr);
  if (!screen) return kBaseDpi;
  const int dpi = std::max(GetDeviceCaps(screen, LOGPIXELSX), GetDeviceCaps(screen, LOGPIXELSY));
  ReleaseDC(nullptr, screen);
  return dpi;
}

std::unique_ptr<EditorWindow> EditorWindow::open(Vst::IEditController* controller,
                                                 std::string& error, int x, int y, HWND parent)
{
  if (!controller)
  {
    error = "no edit controller";
    return nullptr;
  }
  std::unique_ptr<EditorWindow> w(new EditorWindow());
  w->view_ = controller->createView(Vst::ViewType::kEditor);
  if (!w->view_)
  {
    error = "the plug-in offers no editor view";
    return nullptr;
  }
  if (w->view_->isPlatformTypeSupported(kPlatformTypeHWND) != kResultOk)
  {
    error = "the editor view does not take a Windows window (HWND)";
    return nullptr;
  }
  if (w->view_->getSize(&w->size_) != kResultOk || w->size_.getWidth() <= 0 ||
      w->size_.getHeight() <= 0)
  {
    error = "the editor view reports no size";
    return nullptr;
  }
  registerHostClass();
  const DWORD style = (parent ? WS_CHILD : WS_POPUP) | WS_VISIBLE;
  w->host_ =
      CreateWindowExA(0, kHostClassName, kHostTitle, style, x, y, w->size_.getWidth(),
                      w->size_.getHeight(), parent, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (!w->host_)
  {
    error = "cannot create the host window";
    return nullptr;
  }
  w->frame_ = std::make_unique<HostFrame>(w->host_);
  w->view_->setFrame(w->frame_.get());
  if (w->view_->attached(w->host_, kPlatformTypeHWND) != kResultOk)
  {
    error = "the editor view refused the host window";
    return nullptr;
  }
  w->attached_ = true;
  pump();
  return w;
}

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
  PostMessageA(editorWindow(), WM_MOUSEWHEEL,
               MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta))), pointParam(p.x, p.y));
  pump();
}

bool EditorWindow::capture(Picture& out) const
{
  HWND window = editorWindow();
  RECT client = {};
  if (!window || !GetClientRect(window, &client)) return false;
  const int w = client.right - client.left, h = client.bottom - client.top;
  if (w <= 0 || h <= 0) return false;

  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;  // rows top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC windowDc = GetDC(window);
  HDC memoryDc = CreateCompatibleDC(windowDc);
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(windowDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  bool ok = false;
  if (windowDc && memoryDc && dib && bits)
  {
    HGDIOBJ previous = SelectObject(memoryDc, dib);
    ok = BitBlt(memoryDc, 0, 0, w, h, windowDc, 0, 0, SRCCOPY) != 0;
    GdiFlush();
    if (ok)
    {
      out.width = w;
      out.height = h;
      const auto* words = static_cast<const std::uint32_t*>(bits);
      out.pixels.assign(words, words + static_cast<std::size_t>(w) * h);
      for (std::uint32_t& p : out.pixels) p &= 0xffffffu;
    }
    SelectObject(memoryDc, previous);
  }
  if (dib) DeleteObject(dib);
  if (memoryDc) DeleteDC(memoryDc);
  if (windowDc) ReleaseDC(window, windowDc);
  return ok;
}

}  // namespace vst3host

#endif
