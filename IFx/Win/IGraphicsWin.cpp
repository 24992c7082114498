// The Windows editor window: construction, opening and closing the window (with the window class
// shared by the module's editors), copying the back buffer to the window, the display scale, the
// cursor, resizing and the tooltip window. The window procedure is IGraphicsWinProc.cpp; the
// services (images, dialogs, paths) IGraphicsWinServices.cpp.

#include "IFx/Win/IGraphicsWin.h"

#include <commctrl.h>

#include <algorithm>

#include "IFx/Controls/IControl.h"
#include "IFx/Core/IFxBase.h"
#include "IFx/Win/IDisplayScale.h"
#include "platform/lice/LICE_SysBitmap.h"

int32_t IGraphicsWin::gEditorWindowCount = 0;
bool IGraphicsWin::gEditorClassRegistered = false;
double IGraphicsWin::gEditorFrameRate = kDefaultFrameRate;

namespace {
constexpr const char* kWindowTitle = "IFx";
// The editor's own children (the value box) are never painted over: the window's painting is
// clipped around them.
constexpr DWORD kWindowStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;

// True when the class is registered after the call (also when it already was).
bool RegisterEditorClass(HINSTANCE instance)
{
  WNDCLASSA wc = {};
  wc.style = CS_DBLCLKS;  // a quick second left press arrives as a double click
  wc.lpfnWndProc = IGraphicsWin::WindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = IGraphicsWin::kWindowClassName;
  // Any other failure shows as the window creation's.
  return RegisterClassA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// The system cursor of each ICursorKind, in kind order.
const LPCTSTR kCursors[] = {IDC_ARROW,    IDC_IBEAM,    IDC_WAIT,        IDC_CROSS,  IDC_UPARROW,
                            IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZEWE,      IDC_SIZENS, IDC_SIZEALL,
                            IDC_NO,       IDC_HAND,     IDC_APPSTARTING, IDC_HELP};
static_assert(sizeof(kCursors) / sizeof(kCursors[0]) == kCursorHelp + 1, "one cursor per kind");

// A window's outer size.
SIZE OuterSize(HWND window)
{
  RECT r = {};
  GetWindowRect(window, &r);
  return {r.right - r.left, r.bottom - r.top};
}

void SetOuterSize(HWND window, int32_t width, int32_t height)
{
  SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A child window (not an MDI child) whose parent a resize grows with it.
bool IsPlainChild(HWND window)
{
  const LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
  const LONG_PTR exStyle = GetWindowLongPtrA(window, GWL_EXSTYLE);
  return (style & WS_CHILD) && !(exStyle & WS_EX_MDICHILD);
}

// The tool of the editor's tooltip window: the editor window itself.
TOOLINFOA EditorTool(HWND window, const char* text)
{
  TOOLINFOA tool = {};
  tool.cbSize = TTTOOLINFOA_V2_SIZE;  // understood by every common-controls version
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = window;
  tool.uId = reinterpret_cast<UINT_PTR>(window);
  tool.lpszText = const_cast<char*>(text);
  return tool;
}
}  // namespace

IGraphicsWin::IGraphicsWin(IFxBase* plug, int32_t width, int32_t height, int32_t frameRate)
  : IGraphics(plug, width, height, frameRate)
{
}

IGraphicsWin::~IGraphicsWin()
{
  // The plug-in is being destroyed (it owns the editor), and its format binding, which would
  // tell the host, is already gone: an edit still open cannot be reported any more.
  mEditParamIdx = -1;
  CloseEditor();
}

int32_t IGraphicsWin::OpenWindowCount() { return gEditorWindowCount; }

// --- Opening and closing ---------------------------------------------------------------------

INativeView IGraphicsWin::OpenEditor(INativeView parentView)
{
  HWND parent = static_cast<HWND>(parentView);
  const double scale = DisplayScale();
  int32_t x = 0, y = 0;
  int32_t w = ScaledSize(mWidth, scale), h = ScaledSize(mHeight, scale);
  mParentWindow = parent;

  if (mWindow)
  {
    // Moving into a new parent: the new window takes the old one's place and size.
    RECT old = {}, parentRect = {};
    GetWindowRect(mWindow, &old);
    GetWindowRect(parent, &parentRect);
    x = old.left - parentRect.left;
    y = old.top - parentRect.top;
    w = old.right - old.left;
    h = old.bottom - old.top;
    CloseEditor();
  }

  if (gEditorWindowCount == 0 && !gEditorClassRegistered)
    gEditorClassRegistered = RegisterEditorClass(mHInstance);
  gEditorFrameRate = mFrameRate;
  // The creation message makes the window the editor's and counts it (WindowProc); a window
  // destroyed before the creation returns (a host refusing it) is detached by its destruction.
  HWND window = CreateWindowExA(0, kWindowClassName, kWindowTitle, kWindowStyle, x, y, w, h, parent,
                                nullptr, mHInstance, this);
  if (!window || window != mWindow)
  {
    // Not made, or destroyed again before the creation returned (and detached then): the editor
    // stays closed.
    UnregisterClassIfUnused();
    return nullptr;
  }
  // The first timer tick repaints everything.
  MarkAllControlsDirty();
  if (mTooltipsEnabled) CreateTooltip();
  return mWindow;
}

void IGraphicsWin::CloseEditor()
{
  // A press in progress ends here: its release will never reach this window.
  EndMouseGesture();
  // An open value box goes with the window, unapplied, so that the next window starts without
  // one.
  CloseTextEntry();
  DestroyTooltip();
  if (HWND window = mWindow)
  {
    // The window's destruction detaches it (OnWindowDestroyed). When it cannot be destroyed (a
    // call from a thread that does not own it), it is detached all the same.
    DestroyWindow(window);
    DetachWindow(window);
  }
  UnregisterClassIfUnused();
}

void IGraphicsWin::OnWindowDestroyed(HWND window)
{
  if (window != mWindow) return;
  EndMouseGesture();
  CloseTextEntry();  // the box, a child, is gone already
  DestroyTooltip();  // owned by the top-level window, which may stay
  DetachWindow(window);
}

void IGraphicsWin::DetachWindow(HWND window)
{
  if (!window || window != mWindow) return;
  KillTimer(window, kEditorTimerId);
  SetWindowLongPtrA(window, GWLP_USERDATA, 0);
  mWindow = nullptr;
  --gEditorWindowCount;
}

void IGraphicsWin::UnregisterClassIfUnused()
{
  // Fails while a window of the class still exists (one that could not be destroyed, or one
  // inside its own destruction); the next close tries again.
  if (gEditorWindowCount == 0 && gEditorClassRegistered &&
      UnregisterClassA(kWindowClassName, mHInstance))
    gEditorClassRegistered = false;
}

void IGraphicsWin::DestroyTooltip()
{
  if (!mTooltipWindow) return;
  DestroyWindow(mTooltipWindow);
  mTooltipWindow = nullptr;
  mTooltipShown = false;
  mTooltipIndex = -1;
}

void IGraphicsWin::CreateTooltip()
{
  INITCOMMONCONTROLSEX controls = {sizeof(INITCOMMONCONTROLSEX), ICC_TAB_CLASSES};
  if (InitCommonControlsEx(&controls))
  {
    mTooltipWindow = CreateWindowExA(
        0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, mWindow, nullptr, mHInstance, nullptr);
  }
  if (!mTooltipWindow)
  {
    mTooltipsEnabled = false;
    return;
  }
  SetWindowPos(mTooltipWindow, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  TOOLINFOA tool = EditorTool(mWindow, nullptr);
  SendMessageA(mTooltipWindow, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

// --- Painting --------------------------------------------------------------------------------

bool IGraphicsWin::BlitBackBuffer(const IRECT& rect)
{
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(mWindow, &paint);
  LICE_SysBitmap* backBuffer = BackBuffer();
  // Only the editor's area of the back buffer holds a drawing.
  const IRECT source(std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, mWidth),
                     std::min(rect.bottom, mHeight));
  if (dc && backBuffer && source.W() > 0 && source.H() > 0)
  {
    // The destination runs between the scaled edges of the source, rounded outward, so that
    // neighbouring areas meet without a gap at any scale; the paint cycle's clip keeps the copy
    // inside the damaged area.
    const IRECT dest = EditorToWindowRect(source, DisplayScale());
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, dest.left, dest.top, dest.W(), dest.H(), backBuffer->getDC(), source.left,
               source.top, source.W(), source.H(), SRCCOPY);
  }
  EndPaint(mWindow, &paint);
  mPaintCycleEnded = true;
  return true;
}

double IGraphicsWin::DisplayScale()
{
  HDC screen = GetDC(nullptr);
  int dpiX = 0, dpiY = 0;
  if (screen)
  {
    dpiX = GetDeviceCaps(screen, LOGPIXELSX);
    dpiY = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
  }
  return DisplayScaleForDpi(dpiX, dpiY);
}

// --- Cursor ----------------------------------------------------------------------------------

void IGraphicsWin::SetCursorKind(ICursorKind kind)
{
  const bool known = kind >= 0 && kind <= kCursorHelp;
  mCursorKind = known ? kind : kCursorArrow;
  SetCursor(LoadCursor(nullptr, kCursors[mCursorKind]));
}

void IGraphicsWin::HideCursor()
{
  if (mCursorHidden) return;
  POINT p = {};
  GetCursorPos(&p);
  mHiddenCursorX = p.x;
  mHiddenCursorY = p.y;
  ::ShowCursor(FALSE);
  mCursorHidden = true;
}

void IGraphicsWin::ShowCursor()
{
  if (!mCursorHidden) return;
  SetCursorPos(mHiddenCursorX, mHiddenCursorY);
  ::ShowCursor(TRUE);
  mCursorHidden = false;
}

// --- Size and alpha --------------------------------------------------------------------------

void IGraphicsWin::ResizeEditor(int32_t width, int32_t height)
{
  // The new size is in editor pixels, like every size the editor keeps; the window and the
  // host's view change by the difference in window pixels.
  if (width == mWidth && height == mHeight) return;
  const double scale = DisplayScale();
  const int32_t dw = ScaledSize(width, scale) - ScaledSize(mWidth, scale);
  const int32_t dh = ScaledSize(height, scale) - ScaledSize(mHeight, scale);
  mWidth = width;
  mHeight = height;
  CreateBackBuffer();
  if (mPlug) mPlug->RequestGUIResize(ScaledSize(width, scale), ScaledSize(height, scale));
  if (!IsWindowOpen()) return;

  const SIZE window = OuterSize(mWindow);
  HWND parent = IsPlainChild(mWindow) ? GetParent(mWindow) : nullptr;
  HWND grandparent = parent && IsPlainChild(parent) ? GetParent(parent) : nullptr;
  const IFxApiKind api = mPlug ? mPlug->GetPluginApi() : kApiVST3;
  if (api == kApiAAX)
    SetOuterSize(mWindow, window.cx, window.cy);  // the AAX host sizes the editor itself
  else
    SetOuterSize(mWindow, window.cx + dw, window.cy + dh);
  if (api != kApiVST3 && api != kApiRTAS)
  {
    for (HWND w : {parent, grandparent})
    {
      if (!w) continue;
      const SIZE size = OuterSize(w);
      SetOuterSize(w, size.cx + dw, size.cy + dh);
    }
  }
  const RECT all = {0, 0, ScaledSize(mWidth, scale), ScaledSize(mHeight, scale)};
  InvalidateRect(mWindow, &all, FALSE);
  UpdateWindow(mWindow);
}

void IGraphicsWin::SetWindowAlpha(int32_t alpha)
{
  if (!mParentWindow) return;
  const LONG_PTR exStyle = GetWindowLongPtrA(mParentWindow, GWL_EXSTYLE);
  SetWindowLongPtrA(mParentWindow, GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
  SetLayeredWindowAttributes(mParentWindow, 0, static_cast<BYTE>(std::clamp(alpha, 0, 255)),
                             LWA_ALPHA);
}

// --- Tooltips --------------------------------------------------------------------------------

void IGraphicsWin::ShowTooltip(const char* text)
{
  if (!mTooltipWindow) return;
  TOOLINFOA tool = EditorTool(mWindow, text ? text : "");
  SendMessageA(mTooltipWindow, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
}

void IGraphicsWin::HideTooltip()
{
  if (!mTooltipShown) return;
  ShowTooltip("");
  mTooltipShown = false;
}
