#pragma once

// Windows tests only: watches what lies under a window each time it is asked to paint. The
// window's procedure is wrapped; at every WM_PAINT, before the window draws, the watch reads its
// client area as it is on screen (what other windows' painting left there) and records the share
// of pixels of one colour. A window that no other window paints over finds its own drawing
// there every time; one that another window painted over has to draw itself again, over what
// that window left. One watch at a time.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>
#include <vector>

class PaintWatch
{
public:
  PaintWatch(HWND window, COLORREF colour) : mWindow(window), mColour(colour)
  {
    Active() = this;
    mPrevious = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PaintWatch::Proc)));
  }
  ~PaintWatch()
  {
    // Only while the wrapper is still the window's procedure (its owner may have put its own
    // back, or destroyed the window).
    if (IsWindow(mWindow) &&
        GetWindowLongPtrA(mWindow, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&PaintWatch::Proc))
      SetWindowLongPtrA(mWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(mPrevious));
    Active() = nullptr;
  }
  PaintWatch(const PaintWatch&) = delete;
  PaintWatch& operator=(const PaintWatch&) = delete;

  // The share of the colour under the window at each paint message so far.
  const std::vector<double>& SharesBeforePaints() const { return mShares; }

  // The share of a window's client pixels, as they are on screen now, that have colour `rgb`.
  static double ShareOfColour(HWND window, COLORREF rgb)
  {
    RECT client = {};
    GetClientRect(window, &client);
    const int w = client.right, h = client.bottom;
    if (w <= 0 || h <= 0) return 0.0;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;  // rows top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC dc = GetDC(window);
    HDC memory = CreateCompatibleDC(dc);
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    int same = 0;
    if (dc && memory && dib && bits)
    {
      HGDIOBJ previous = SelectObject(memory, dib);
      BitBlt(memory, 0, 0, w, h, dc, 0, 0, SRCCOPY);
      GdiFlush();
      // The section's words are 0x00RRGGBB.
      const uint32_t wanted = (static_cast<uint32_t>(GetRValue(rgb)) << 16) |
                              (static_cast<uint32_t>(GetGValue(rgb)) << 8) | GetBValue(rgb);
      const auto* words = static_cast<const uint32_t*>(bits);
      for (int i = 0; i < w * h; ++i) same += (words[i] & 0xffffffu) == wanted;
      SelectObject(memory, previous);
    }
    if (dib) DeleteObject(dib);
    if (memory) DeleteDC(memory);
    if (dc) ReleaseDC(window, dc);
    return static_cast<double>(same) / (w * h);
  }

private:
  static PaintWatch*& Active()
  {
    static PaintWatch* active = nullptr;
    return active;
  }

  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
  {
    PaintWatch* self = Active();
    if (!self || window != self->mWindow) return DefWindowProcA(window, message, wParam, lParam);
    if (message == WM_PAINT) self->mShares.push_back(ShareOfColour(window, self->mColour));
    return CallWindowProcA(self->mPrevious, window, message, wParam, lParam);
  }

  HWND mWindow;
  COLORREF mColour;
  WNDPROC mPrevious = nullptr;
  std::vector<double> mShares;
};
