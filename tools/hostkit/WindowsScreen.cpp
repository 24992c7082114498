/*
 * Reads the screen's scale and copies a window's visible pixels into a Picture through GDI. The
 * code exists only in Windows builds. Each device context or bitmap obtained here is given back
 * before the function returns.
 */
#include "tools/hostkit/WindowsScreen.h"

#if defined(_WIN32)

#include <algorithm>
#include <cstdint>

namespace hostkit {

namespace {
constexpr int kBaseDpi = 96;  // the screen at 100 %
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
  // 144 dots per inch means a scale of 150 %, measured against the base of 96.
  const int dpi = std::max(GetDeviceCaps(screen, LOGPIXELSX), GetDeviceCaps(screen, LOGPIXELSY));
  ReleaseDC(nullptr, screen);
  return dpi;
}

bool captureClient(HWND window, Picture& out)
{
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
  // The handles are tested together, and the cleanup below tests each one again, so a partial
  // failure still frees what was created.
  if (windowDc && memoryDc && dib && bits)
  {
    HGDIOBJ previous = SelectObject(memoryDc, dib);
    ok = BitBlt(memoryDc, 0, 0, w, h, windowDc, 0, 0, SRCCOPY) != 0;
    // GDI may batch its drawing, so the copy must be finished before the bits are read directly.
    GdiFlush();
    if (ok)
    {
      out.width = w;
      out.height = h;
      const auto* words = static_cast<const std::uint32_t*>(bits);
      // At 32 bits a pixel the rows have no padding, so the picture is one run of w * h words.
      out.pixels.assign(words, words + static_cast<std::size_t>(w) * h);
      // The top byte of a BI_RGB pixel is unused and may hold anything; clearing it gives
      // 0x00RRGGBB.
      for (std::uint32_t& p : out.pixels) p &= 0xffffffu;
    }
    // A bitmap must not be deleted while selected into a device context, so the old one goes back
    // first.
    SelectObject(memoryDc, previous);
  }
  if (dib) DeleteObject(dib);
  if (memoryDc) DeleteDC(memoryDc);
  if (windowDc) ReleaseDC(window, windowDc);
  return ok;
}

}  // namespace hostkit

#endif
