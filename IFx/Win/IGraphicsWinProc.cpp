// The Windows editor window's procedure: creation, the redraw timer (which also completes the
// value box), painting, mouse, wheel, keys and tooltips.

#include <algorithm>

#include "IFx/Controls/IControl.h"
#include "IFx/Core/IFxParameter.h"  // TruncateToInt32
#include "IFx/Win/IDisplayScale.h"
#include "IFx/Win/IGraphicsWin.h"

namespace {
constexpr int32_t kWheelDelta = 120;  // one notch of the wheel
constexpr double kMillisecondsPerSecond = 1000.0;

// Set while a key is being sent on to a host's root window on this thread. A host that hands
// the key back to its focused window (this editor) would otherwise have it sent on again, and
// so on until the stack runs out.
thread_local bool tForwardingKey = false;

// The client position carried by a mouse message.
int32_t MessageX(LPARAM lParam) { return static_cast<short>(LOWORD(lParam)); }
int32_t MessageY(LPARAM lParam) { return static_cast<short>(HIWORD(lParam)); }

// The buttons and keys of a mouse message's key-state word; alt from the keyboard state.
IMouseModifiers ModifiersOf(WPARAM wParam)
{
  const auto keys = static_cast<UINT>(LOWORD(wParam));
  return IMouseModifiers((keys & MK_LBUTTON) != 0, (keys & MK_RBUTTON) != 0, (keys & MK_SHIFT) != 0,
                         (keys & MK_CONTROL) != 0, (GetKeyState(VK_MENU) & 0x8000) != 0);
}

// The editor's key code of a virtual key; false for a key the editor does not take.
bool KeyCodeOf(WPARAM virtualKey, IKeyCode& code)
{
  constexpr int32_t kFirstDigitCode = 5, kFirstLetterCode = 15;
  switch (virtualKey)
  {
    case VK_SPACE: code = static_cast<IKeyCode>(0); return true;
    case VK_UP: code = static_cast<IKeyCode>(1); return true;
    case VK_DOWN: code = static_cast<IKeyCode>(2); return true;
    case VK_LEFT: code = static_cast<IKeyCode>(3); return true;
    case VK_RIGHT: code = static_cast<IKeyCode>(4); return true;
    default: break;
  }
  if (virtualKey >= '0' && virtualKey <= '9')
  {
    code = static_cast<IKeyCode>(kFirstDigitCode + static_cast<int32_t>(virtualKey - '0'));
    return true;
  }
  if (virtualKey >= 'A' && virtualKey <= 'Z')
  {
    code = static_cast<IKeyCode>(kFirstLetterCode + static_cast<int32_t>(virtualKey - 'A'));
    return true;
  }
  return false;
}

IRECT ToIRECT(const RECT& r) { return IRECT(r.left, r.top, r.right, r.bottom); }
RECT ToRECT(const IRECT& r) { return RECT{r.left, r.top, r.right, r.bottom}; }
}  // namespace

LRESULT CALLBACK IGraphicsWin::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
  try
  {
    if (message == WM_CREATE)
    {
      auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
      auto* editor = static_cast<IGraphicsWin*>(create ? create->lpCreateParams : nullptr);
      SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(editor));
      if (editor)
      {
        // The window is the editor's, and open, from here until it is detached.
        editor->mWindow = window;
        ++gEditorWindowCount;
      }
      const double rate = gEditorFrameRate;
      SetTimer(window, kEditorTimerId,
               static_cast<UINT>(rate > 0.0 ? kMillisecondsPerSecond / rate : 0.0), nullptr);
      return 0;
    }
    auto* editor = reinterpret_cast<IGraphicsWin*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!editor || editor->mWindow != window)
      return DefWindowProcA(window, message, wParam, lParam);
    if (message == WM_NCDESTROY)
    {
      // The last message the window gets, however it is destroyed (by CloseEditor, or by the host
      // with its own window before it removes the view).
      editor->OnWindowDestroyed(window);
      return DefWindowProcA(window, message, wParam, lParam);
    }
    return editor->HandleMessage(window, message, wParam, lParam);
  }
  catch (...)
  {
    // Nothing may unwind into the system. A paint that failed still ends its cycle, or the
    // window would be asked to paint again for ever.
    if (message == WM_PAINT) ValidateRect(window, nullptr);
    return 0;
  }
}

LRESULT IGraphicsWin::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
  switch (message)
  {
    case WM_CAPTURECHANGED:
    {
      // Another window took the mouse (a host dialog, say): the press in progress ends, as its
      // release will not come here. Not when the window took it again itself, nor when the
      // value box holds it.
      const auto taker = reinterpret_cast<HWND>(lParam);
      if (taker != window && (!mEntryWindow || taker != mEntryWindow)) EndMouseGesture();
      return 0;
    }
    case WM_CANCELMODE:
      // The system cancels modes (a dialog opens): the press in progress ends, and the default
      // procedure gives the mouse back.
      EndMouseGesture();
      return DefWindowProcA(window, message, wParam, lParam);
    default: break;
  }
  if (mEntryWindow && mEntryState == ITextEntryState::Focused)
  {
    // The value box has the focus back: a left or right press in the editor cancels it, and
    // everything else (the timer and painting included) waits for the box.
    if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN)
    {
      mEntryState = ITextEntryState::Cancel;
      return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
  }
  switch (message)
  {
    case WM_SIZE: InvalidateRect(window, nullptr, FALSE); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: return 0;
    case WM_PAINT: OnPaint(); return 0;
    case WM_CLOSE: CloseEditor(); return 0;
    case WM_KEYDOWN: return OnKeyDown(window, wParam, lParam);
    case WM_KEYUP: return ForwardToRoot(window, message, wParam, lParam);
    case WM_TIMER:
      if (wParam == kEditorTimerId) OnTimer();
      return 0;
    case WM_CTLCOLOREDIT: return OnEntryColors(reinterpret_cast<HDC>(wParam));
    case WM_MOUSEMOVE: OnMouseMove(wParam, lParam); return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: OnButtonDown(wParam, lParam); return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      // The release first, then the mouse: giving the mouse back sends WM_CAPTURECHANGED, which
      // finds the press already ended.
      HandleMouseUp(MessageX(lParam), MessageY(lParam), ModifiersOf(wParam));
      if (GetCapture() == window) ReleaseCapture();
      return 0;
    case WM_LBUTTONDBLCLK:
      if (HandleDoubleClick(MessageX(lParam), MessageY(lParam), ModifiersOf(wParam)))
        SetCapture(window);
      return 0;
    case WM_MOUSEWHEEL: OnWheel(wParam, lParam); return 0;
    case WM_MOUSEHOVER: OnMouseHover(); return 0;
    case WM_SETCURSOR:
      // Over the editor's own client area, with the controls choosing cursors (hover tracking
      // on), their cursor stays; child windows and the rest go to the default procedure.
      if (mHandleMouseOver && reinterpret_cast<HWND>(wParam) == window &&
          LOWORD(lParam) == HTCLIENT)
      {
        SetCursorKind(mCursorKind);
        return TRUE;
      }
      return DefWindowProcA(window, message, wParam, lParam);
    case WM_MOUSELEAVE:
      HideTooltip();
      HandleMouseOut();
      return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}

// --- Redraw ----------------------------------------------------------------------------------

void IGraphicsWin::OnTimer()
{
  // A value box with something pending: this tick completes it and does nothing else.
  if (mEntryWindow && mEntryState != ITextEntryState::Idle)
  {
    CompleteTextEntry();
    return;
  }
  IRECT dirty;
  if (!CollectDirtyRect(dirty)) return;
  const double scale = DisplayScale();
  const RECT area = ToRECT(EditorToWindowRect(dirty, scale));
  InvalidateRect(mWindow, &area, FALSE);
  RECT box = {};
  if (TextEntryClientRect(box))
  {
    // The editor does not paint under the open box (wherever the prompt put it, which need not
    // be over its control); it repaints around it every second tick.
    ValidateRect(mWindow, &box);
    UpdateWindow(mWindow);
    mEntryState = ITextEntryState::Repainted;
    return;
  }
  UpdateWindow(mWindow);
}

void IGraphicsWin::OnPaint()
{
  RECT update = {};
  if (!GetUpdateRect(mWindow, &update, FALSE)) return;
  const IRECT editorArea = WindowToEditorRect(ToIRECT(update), DisplayScale());
  const IRECT area(std::max(editorArea.left, 0), std::max(editorArea.top, 0),
                   std::min(editorArea.right, mWidth), std::min(editorArea.bottom, mHeight));
  mPaintCycleEnded = false;
  PaintRect(area);
  // The copy to the window ends the paint cycle; when nothing was copied (no control to paint)
  // the cycle still has to end, or the window would be asked to paint again at once, for ever.
  if (!mPaintCycleEnded)
  {
    PAINTSTRUCT paint;
    BeginPaint(mWindow, &paint);
    EndPaint(mWindow, &paint);
  }
}

// --- Mouse -----------------------------------------------------------------------------------

void IGraphicsWin::OnButtonDown(WPARAM wParam, LPARAM lParam)
{
  HideTooltip();
  if (mEntryWindow)
  {
    // A press beside the open box commits it on the next tick.
    mEntryState = ITextEntryState::Commit;
    return;
  }
  SetFocus(mWindow);
  SetCapture(mWindow);
  HandleMouseDown(MessageX(lParam), MessageY(lParam), ModifiersOf(wParam));
}

void IGraphicsWin::OnMouseMove(WPARAM wParam, LPARAM lParam)
{
  const int32_t x = MessageX(lParam), y = MessageY(lParam);
  if (LOWORD(wParam) & (MK_LBUTTON | MK_RBUTTON))
  {
    if (GetCapture() == mWindow && !mEntryWindow) HandleMouseDrag(x, y, ModifiersOf(wParam));
    return;
  }
  if (!HandleMouseOver(x, y, ModifiersOf(wParam))) return;
  TRACKMOUSEEVENT track = {sizeof(TRACKMOUSEEVENT), TME_LEAVE, mWindow, HOVER_DEFAULT};
  if (mTooltipsEnabled && mMouseOverIndex != mTooltipIndex)
  {
    mTooltipIndex = mMouseOverIndex;
    if (mTooltipIndex >= 0) track.dwFlags |= TME_HOVER;
    HideTooltip();
  }
  TrackMouseEvent(&track);
}

void IGraphicsWin::OnWheel(WPARAM wParam, LPARAM lParam)
{
  if (mEntryWindow)
  {
    // Turning the wheel over the editor drops the open box.
    mEntryState = ITextEntryState::Cancel;
    return;
  }
  // Whole notches, truncated toward zero: a smaller turn still arrives, as 0.
  const int32_t notches = static_cast<short>(HIWORD(wParam)) / kWheelDelta;
  // The wheel message carries a screen position.
  POINT p = {MessageX(lParam), MessageY(lParam)};
  ScreenToClient(mWindow, &p);
  HandleWheel(p.x, p.y, ModifiersOf(wParam), notches);
}

void IGraphicsWin::OnMouseHover()
{
  IControl* control = GetControl(mTooltipIndex);
  const char* text = control ? control->GetTooltip() : nullptr;
  ShowTooltip(text ? text : "");
  mTooltipShown = true;
}

// --- Keys ------------------------------------------------------------------------------------

LRESULT IGraphicsWin::OnKeyDown(HWND window, WPARAM wParam, LPARAM lParam)
{
  IKeyCode code;
  if (KeyCodeOf(wParam, code))
  {
    // Keys go to the control under the mouse, in editor pixels.
    POINT p = {};
    GetCursorPos(&p);
    ScreenToClient(window, &p);
    const double scale = DisplayScale();
    if (HandleKey(TruncateToInt32(p.x / scale), TruncateToInt32(p.y / scale), code)) return 0;
  }
  return ForwardToRoot(window, WM_KEYDOWN, wParam, lParam);
}

LRESULT IGraphicsWin::ForwardToRoot(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
  HWND root = GetAncestor(window, GA_ROOT);
  if (root && root != window && !tForwardingKey)
  {
    tForwardingKey = true;
    SendMessageA(root, message, wParam, lParam);
    tForwardingKey = false;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}
