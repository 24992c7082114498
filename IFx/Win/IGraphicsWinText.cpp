// The Windows editor window's value box: a one-line EDIT child (id 99) over the control whose
// value prompt opened it. The box's own procedure (TextEntryProc) filters the characters typed
// for a parameter and turns Return, Escape and focus changes into ITextEntryState; the editor's
// next timer tick completes the box: the typed text is committed through TextEntryCommitValue
// (the rule every platform's value entry shares) or dropped, and the box is destroyed with its
// font.
//
// Threads: everything runs on the editor window's thread, the host's UI thread.

#include <cstring>

#include "IFx/Controls/IControl.h"
#include "IFx/Core/IFxParameter.h"
#include "IFx/Graphics/ITextEntryCommit.h"
#include "IFx/Win/IGraphicsWin.h"

namespace {
// The text read back at commit: at most 31 characters and the terminating zero.
constexpr int32_t kEntryTextSize = 32;
// The font weight of a bold text style; 0 is the face's default.
constexpr int kBoldWeight = 700;
constexpr WPARAM kBackspace = 8;
// WM_COMMAND's notification code that commits the box.
constexpr WORD kCommitNotification = 1;

// The characters a parameter's box takes: digits and signs for switches, integers and choices,
// also the decimal point for other numbers; null lets everything through.
const char* AcceptedCharacters(IParamKind kind)
{
  switch (kind)
  {
    case kParamBool:
    case kParamInt:
    case kParamEnum: return "+-0123456789";
    case kParamDouble: return "+-.0123456789";
    default: return nullptr;
  }
}

bool PassesFilter(const IFxParameter* param, WPARAM character)
{
  if (!param || character == kBackspace) return true;
  const char* accepted = AcceptedCharacters(param->Kind());
  if (!accepted) return true;
  return character != 0 && character < 0x80 &&
         std::strchr(accepted, static_cast<int>(character)) != nullptr;
}

COLORREF ToColorRef(const IColor& c)
{
  return RGB(static_cast<BYTE>(c.R), static_cast<BYTE>(c.G), static_cast<BYTE>(c.B));
}
}  // namespace

// [UI thread]
void IGraphicsWin::CreateTextEntry(IControl* control, const IText& text, const IRECT& rect,
                                   const char* initial, IFxParameter* param)
{
  if (!control || mEntryWindow || !mWindow) return;

  DWORD style = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | ES_MULTILINE;
  if (text.align == kAlignFar)
    style |= ES_RIGHT;
  else if (text.align != kAlignNear)
    style |= ES_CENTER;

  // Window pixels, in single precision as the rest of the window's rectangles.
  const float s = static_cast<float>(DisplayScale());
  const int x = static_cast<int>(static_cast<float>(rect.left) * s);
  const int y = static_cast<int>(static_cast<float>(rect.top) * s);
  const int w = static_cast<int>(static_cast<float>(rect.right - rect.left) * s + 1.0f);
  const int h = static_cast<int>(static_cast<float>(rect.bottom - rect.top) * s + 1.0f);
  mEntryWindow = CreateWindowExA(0, "EDIT", initial ? initial : "", style, x, y, w, h, mWindow,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTextEntryId)),
                                 mHInstance, nullptr);
  if (!mEntryWindow) return;
  // A new box starts with nothing pending, whatever the last one left.
  mEntryState = ITextEntryState::Idle;

  mEntryFont =
      CreateFontA(static_cast<int>(static_cast<float>(text.size) * s), 0, 0, 0,
                  text.style == kTextStyleBold ? kBoldWeight : FW_DONTCARE,
                  text.style == kTextStyleItalic, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, text.font);
  SendMessageA(mEntryWindow, EM_LIMITTEXT, static_cast<WPARAM>(control->TextEntryLength()), 0);
  SendMessageA(mEntryWindow, WM_SETFONT, reinterpret_cast<WPARAM>(mEntryFont), FALSE);
  SendMessageA(mEntryWindow, EM_SETSEL, 0, -1);
  // The focus first, the procedure after: this focus message does not pass through
  // TextEntryProc, so the box starts Idle rather than Focused.
  SetFocus(mEntryWindow);
  mEntryPrevProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
      mEntryWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&IGraphicsWin::TextEntryProc)));
  mEntryParam = param;
  mEntryControl = control;
}

// [UI thread]
void IGraphicsWin::EndTextEntry()
{
  if (mEntryWindow) mEntryState = ITextEntryState::Cancel;
}

// [UI thread]
LRESULT CALLBACK IGraphicsWin::TextEntryProc(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam)
{
  try
  {
    auto* editor =
        reinterpret_cast<IGraphicsWin*>(GetWindowLongPtrA(GetParent(window), GWLP_USERDATA));
    if (!editor || editor->mEntryWindow != window || !editor->mEntryPrevProc)
      return DefWindowProcA(window, message, wParam, lParam);
    editor->HideTooltip();
    const WNDPROC edit = editor->mEntryPrevProc;
    switch (message)
    {
      case WM_SETFOCUS: editor->mEntryState = ITextEntryState::Focused; break;
      case WM_KILLFOCUS: editor->mEntryState = ITextEntryState::Commit; break;
      case WM_KEYDOWN:
        if (wParam == VK_RETURN)
        {
          editor->mEntryState = ITextEntryState::Commit;
          return 0;
        }
        if (wParam == VK_ESCAPE)
        {
          editor->mEntryState = ITextEntryState::Cancel;
          return 0;
        }
        break;
      case WM_CHAR:
        if (!PassesFilter(editor->mEntryParam, wParam)) return 0;
        break;
      case WM_GETDLGCODE:
        if (!editor->mEntryParam)
        {
          // Without a parameter the box also asks for Return in a dialog.
          LRESULT code = CallWindowProcA(edit, window, message, wParam, lParam);
          const auto* asked = reinterpret_cast<const MSG*>(lParam);
          if (asked && asked->message == WM_KEYDOWN && asked->wParam == VK_RETURN)
            code |= DLGC_WANTALLKEYS;
          return code;
        }
        break;
      case WM_COMMAND:
        if (HIWORD(wParam) == kCommitNotification)
        {
          editor->mEntryState = ITextEntryState::Commit;
          return 0;
        }
        break;
      default: break;
    }
    return CallWindowProcA(edit, window, message, wParam, lParam);
  }
  catch (...)
  {
    return 0;  // nothing may unwind into the system
  }
}

// [UI thread]
LRESULT IGraphicsWin::OnEntryColors(HDC dc)
{
  if (!mEntryWindow || !mEntryControl) return 0;
  const IText& text = mEntryControl->GetText();
  const COLORREF background = ToColorRef(text.entryBackground);
  SetBkColor(dc, background);
  SetTextColor(dc, ToColorRef(text.entryForeground));
  SetBkMode(dc, OPAQUE);
  // The returned stock brush paints the box's margins: in the entry's background, not in
  // whatever colour the device context's brush last had.
  SetDCBrushColor(dc, background);
  return reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH));
}

// [UI thread]
void IGraphicsWin::CompleteTextEntry()
{
  switch (mEntryState)
  {
    case ITextEntryState::Repainted: mEntryState = ITextEntryState::Idle; return;
    case ITextEntryState::Cancel: CloseTextEntry(); return;
    case ITextEntryState::Commit: break;
    default: return;
  }

  char text[kEntryTextSize] = {};
  SendMessageA(mEntryWindow, WM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(text));
  IControl* control = mEntryControl;
  IFxParameter* param = mEntryParam;
  // The box goes before the value is applied: the host hears of the edit and may close the
  // editor or open another box meanwhile.
  CloseTextEntry();
  if (!control) return;
  if (!param)
  {
    control->ApplyTextFromUserInput(text);
    return;
  }
  // The typed value is one edit of its own for the host, begun and ended around the change (the
  // press that opened the box ended its edit when the box opened).
  const int32_t paramIdx = control->ParamIdx();
  const bool gesture = mPlug && paramIdx >= 0;
  if (gesture) BeginEditGesture(paramIdx);
  control->ApplyValueFromUserInput(TextEntryCommitValue(*param, text));
  if (gesture) EndEditGesture();
}

// [UI thread]
bool IGraphicsWin::TextEntryClientRect(RECT& rect) const
{
  if (!mEntryWindow || !mWindow || !GetWindowRect(mEntryWindow, &rect)) return false;
  MapWindowPoints(nullptr, mWindow, reinterpret_cast<POINT*>(&rect), 2);
  return true;
}

// [UI thread]
void IGraphicsWin::CloseTextEntry()
{
  HWND box = mEntryWindow;
  const WNDPROC edit = mEntryPrevProc;
  mEntryWindow = nullptr;
  mEntryControl = nullptr;
  mEntryParam = nullptr;
  mEntryPrevProc = nullptr;
  if (box)
  {
    // The EDIT class's own procedure first, so that destroying the box (which takes its focus)
    // moves no state.
    if (edit) SetWindowLongPtrA(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(edit));
    DestroyWindow(box);
  }
  if (mEntryFont)
  {
    DeleteObject(mEntryFont);
    mEntryFont = nullptr;
  }
  mEntryState = ITextEntryState::Idle;
}
