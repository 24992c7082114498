/*
 * Makes a Win32 window with the requested client size and handles its messages only when
 * pumpMessages runs. The window belongs to the thread that created it, which must also pump and
 * destroy it.
 */
#include "tools/aaxhost/HostWindow.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace aaxhost {

namespace {

constexpr const wchar_t* kClassName = L"aaxhostWindow";

bool RegisterOnce()
{
  // Runs once per process, as registering the same class name again would fail; a failed first
  // attempt is remembered too.
  static const bool registered = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kClassName;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    return RegisterClassW(&wc) != 0;
  }();
  return registered;
}

}  // namespace

HostWindow::HostWindow(int32_t width, int32_t height, void* parent)
{
  if (!RegisterOnce()) return;
  RECT r{0, 0, width, height};
  const DWORD style =
      parent ? WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN : WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  // Grows the rectangle outwards by the frame, so left and top may turn negative: -8 to 808 makes
  // a width of 816 for 800 client pixels.
  AdjustWindowRect(&r, style, FALSE);
  const int x = parent ? 0 : CW_USEDEFAULT;
  const int y = parent ? 0 : CW_USEDEFAULT;
  HWND window =
      CreateWindowExW(0, kClassName, L"aaxhost", style, x, y, r.right - r.left, r.bottom - r.top,
                      static_cast<HWND>(parent), nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!window) return;
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  handle_ = window;
  pumpMessages();
}

HostWindow::~HostWindow()
{
  if (handle_) DestroyWindow(static_cast<HWND>(handle_));
  pumpMessages();
}

void* HostWindow::firstChild() const
{
  return handle_ ? GetWindow(static_cast<HWND>(handle_), GW_CHILD) : nullptr;
}

bool HostWindow::clientSize(void* window, int32_t* width, int32_t* height)
{
  RECT r{};
  if (!window || !GetClientRect(static_cast<HWND>(window), &r)) return false;
  *width = r.right - r.left;
  *height = r.bottom - r.top;
  return true;
}

void HostWindow::pumpMessages()
{
  MSG msg;
  // Returns false at once on an empty queue, so the loop never waits.
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
  {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

}  // namespace aaxhost
