// The Windows editor window's value box and popup menus on real windows of this program (under
// Wine): the box's place, text, limit and focus, the character filter per parameter kind, every
// way of ending a box (applied on the next tick inside one host edit, or dropped, its font deleted
// either way), the box's colours, repaints that never cover the box, a box open when the window
// or the editor goes, and the native
// menu's numbering, flags and texts, with a choice and a dismissal worked by a thread timer.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "IFx/Controls/IControl.h"
#include "IFx/Core/IFxParameter.h"
#include "IFx/Graphics/IPopupMenu.h"
#include "IFx/Win/IGraphicsWin.h"
#include "MenuPicker.h"
#include "PaintWatch.h"
#include "TestBinding.h"

namespace {

constexpr const char* kHostClass = "ZtTextTestHostWindow";
constexpr int32_t kEditorWidth = 640, kEditorHeight = 524;
// The value box's rectangle (editor pixels) and the default limit of its text.
const IRECT kPromptRect(100, 150, 180, 166);
constexpr LRESULT kDefaultLimit = 7;

HINSTANCE ThisProgram() { return GetModuleHandleA(nullptr); }

// The program's one top-level window, the root of every host window (destroying a visible
// top-level window under Wine without a window manager waits for the X server).
HWND Desktop()
{
  static const HWND desktop = [] {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = ThisProgram();
    wc.lpszClassName = kHostClass;
    RegisterClassA(&wc);
    return CreateWindowExA(0, kHostClass, "tests", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 800, nullptr,
                           nullptr, ThisProgram(), nullptr);
  }();
  return desktop;
}

void Pump()
{
  constexpr int kMostMessages = 10000;
  MSG msg;
  for (int n = 0; n < kMostMessages && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++n)
  {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

std::string WindowText(HWND window)
{
  char text[64] = {};
  GetWindowTextA(window, text, sizeof(text));
  return text;
}

// A control that keeps the texts typed for it without a parameter.
class EntryControl : public IControl
{
public:
  EntryControl(IFxBase* plug, const IRECT& rect, int32_t paramIdx) : IControl(plug, rect, paramIdx)
  {
  }
  bool Paint(IGraphics*) override { return true; }
  void ApplyTextFromUserInput(const char* text) override { typed.push_back(text); }
  std::vector<std::string> typed;
};

// Public members: the table of ways to end a box works the fixture from lambdas.
class IGraphicsWinTextTest : public ::testing::Test
{
public:
  void SetUp() override
  {
    host = CreateWindowExA(0, kHostClass, "host", WS_CHILD | WS_VISIBLE, 0, 0, 900, 700, Desktop(),
                           nullptr, ThisProgram(), nullptr);
    ASSERT_NE(host, nullptr);
    editor = std::make_unique<IGraphicsWin>(&plug, kEditorWidth, kEditorHeight);
    editor->SetHInstance(ThisProgram());
    control = new EntryControl(&plug, IRECT(100, 50, 200, 166), kTestCutoff);
    editor->AddControl(new EntryControl(&plug, IRECT(0, 0, kEditorWidth, kEditorHeight), -1));
    editor->AddControl(control);
    editor->CreateBackBuffer();
    OpenWindow();
  }
  // Opens the editor window and stops its own timer: only the test's ticks complete a box.
  void OpenWindow()
  {
    window = static_cast<HWND>(editor->OpenEditor(host));
    ASSERT_NE(window, nullptr);
    KillTimer(window, IGraphicsWin::kEditorTimerId);
    Pump();
  }
  void TearDown() override
  {
    editor.reset();
    DestroyWindow(host);
    Pump();
    EXPECT_EQ(IGraphicsWin::OpenWindowCount(), 0);
  }

  // A value box for the Cutoff parameter (or, with null, for the control's own text).
  HWND OpenBox(const char* initial = "1000", IFxParameter* param = nullptr, bool cutoff = true)
  {
    editor->CreateTextEntry(control, control->GetText(), kPromptRect, initial,
                            cutoff ? plug.GetParam(kTestCutoff) : param);
    return editor->TextEntryWindow();
  }
  void Type(HWND box, const std::string& text)
  {
    for (char c : text) PostMessageA(box, WM_CHAR, static_cast<unsigned char>(c), 0);
    Pump();
  }
  void Tick() { SendMessageA(window, WM_TIMER, IGraphicsWin::kEditorTimerId, 0); }
  void PostToEditor(UINT message, WPARAM wParam, LPARAM lParam)
  {
    PostMessageA(window, message, wParam, lParam);
    Pump();
  }
  // What the host was told about parameter edits, in order.
  std::vector<std::string> HostEdits() const
  {
    std::vector<std::string> seen;
    for (const BindingCall& c : plug.calls)
      if (c.what == "begin" || c.what == "inform" || c.what == "end") seen.push_back(c.what);
    return seen;
  }

  TestBinding plug;
  std::unique_ptr<IGraphicsWin> editor;
  EntryControl* control = nullptr;
  HWND host = nullptr;
  HWND window = nullptr;
};

TEST_F(IGraphicsWinTextTest, ABoxOpensOverThePromptWithItsTextSelectedAndTheFocus)
{
  struct Case
  {
    int32_t align;
    LONG_PTR alignStyle;
  };
  const Case cases[] = {{kAlignNear, 0}, {kAlignCenter, ES_CENTER}, {kAlignFar, ES_RIGHT}};
  const float s = static_cast<float>(editor->DisplayScale());
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.align);
    control->GetText().align = c.align;
    HWND box = OpenBox("1000");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(GetParent(box), window);
    EXPECT_EQ(GetDlgCtrlID(box), IGraphicsWin::kTextEntryId);
    char className[16] = {};
    GetClassNameA(box, className, sizeof(className));
    EXPECT_STREQ(className, "Edit");
    EXPECT_EQ(WindowText(box), "1000");
    EXPECT_EQ(SendMessageA(box, EM_GETLIMITTEXT, 0, 0), kDefaultLimit);
    DWORD from = 1, to = 0;
    SendMessageA(box, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(from, 0u);
    EXPECT_EQ(to, 4u);
    EXPECT_EQ(GetFocus(), box);
    EXPECT_EQ(editor->TextEntryState(), ITextEntryState::Idle);
    EXPECT_EQ(GetWindowLongPtrA(box, GWL_STYLE) & (ES_CENTER | ES_RIGHT), c.alignStyle);
    RECT r = {};
    GetWindowRect(box, &r);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, static_cast<LONG>(100 * s));
    EXPECT_EQ(r.top, static_cast<LONG>(150 * s));
    EXPECT_EQ(r.right - r.left, static_cast<LONG>(80 * s + 1.0f));
    EXPECT_EQ(r.bottom - r.top, static_cast<LONG>(16 * s + 1.0f));

    // A second prompt while the box is open opens nothing; the first box stays as it is.
    editor->CreateTextEntry(control, control->GetText(), IRECT(0, 0, 50, 20), "5", nullptr);
    EXPECT_EQ(editor->TextEntryWindow(), box);
    EXPECT_EQ(WindowText(box), "1000");

    editor->EndTextEntry();
    Tick();
    EXPECT_FALSE(IsWindow(box));
    EXPECT_EQ(editor->TextEntryWindow(), nullptr);
  }
}

TEST_F(IGraphicsWinTextTest, TypedCharactersPassTheFilterOfTheParametersKind)
{
  // Letters are dropped for every parameter, the point only for whole-numbered ones; backspace
  // always passes; a box without a parameter takes everything.
  const std::string typed = "a1.2\b-+Z9";
  struct Case
  {
    const char* name;
    int32_t param;  // -1: the control's own text
    const char* kept;
  };
  const Case cases[] = {{"number", kTestCutoff, "1.-+9"},
                        {"choice", kTestFilterType, "1-+9"},
                        {"switch", kTestAnalogSaturation, "1-+9"},
                        {"no parameter", -1, "a1.-+Z9"}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    HWND box = OpenBox("", c.param >= 0 ? plug.GetParam(c.param) : nullptr, false);
    ASSERT_NE(box, nullptr);
    Type(box, typed);
    EXPECT_EQ(WindowText(box), c.kept);
    editor->EndTextEntry();
    Tick();
  }
  // The limit holds whatever passes.
  control->SetTextEntryLength(3);
  HWND box = OpenBox("");
  Type(box, "12345");
  EXPECT_EQ(WindowText(box), "123");
}

TEST_F(IGraphicsWinTextTest, EveryWayOfEndingTheBoxAppliesOrDropsItOnTheNextTick)
{
  struct Case
  {
    const char* name;
    std::function<void(IGraphicsWinTextTest&, HWND)> act;
    bool applied;
  };
  const Case cases[] = {
      {"Return", [](auto&, HWND box) { SendMessageA(box, WM_KEYDOWN, VK_RETURN, 0); }, true},
      {"Escape", [](auto&, HWND box) { SendMessageA(box, WM_KEYDOWN, VK_ESCAPE, 0); }, false},
      {"EndTextEntry", [](auto& t, HWND) { t.editor->EndTextEntry(); }, false},
      {"command notification 1",
       [](auto&, HWND box) { SendMessageA(box, WM_COMMAND, MAKEWPARAM(0, 1), 0); }, true},
      {"left press beside the box",
       [](auto& t, HWND) { t.PostToEditor(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5)); }, true},
      {"right press beside the box",
       [](auto& t, HWND) { t.PostToEditor(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5)); }, true},
      {"wheel over the editor",
       [](auto& t, HWND) { t.PostToEditor(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0); }, false},
      {"focus moves to the editor", [](auto& t, HWND) { SetFocus(t.window); }, true},
      {"focus back in the box, then Return",
       [](auto& t, HWND box) {
         SetFocus(t.window);
         SetFocus(box);
         EXPECT_EQ(t.editor->TextEntryState(), ITextEntryState::Focused);
         t.Tick();  // a focused box waits
         EXPECT_TRUE(IsWindow(box));
         SendMessageA(box, WM_KEYDOWN, VK_RETURN, 0);
       },
       true},
      {"focus back in the box, then a press in the editor",
       [](auto& t, HWND box) {
         SetFocus(t.window);
         SetFocus(box);
         t.PostToEditor(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
       },
       false},
  };
  IFxParameter* cutoff = plug.GetParam(kTestCutoff);
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    cutoff->SetFromState(1000.0);
    control->ApplyValueFromPlug(cutoff->ToNormalized());
    plug.calls.clear();
    HWND box = OpenBox("1000");
    ASSERT_NE(box, nullptr);
    const auto font = reinterpret_cast<HGDIOBJ>(SendMessageA(box, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT));
    Type(box, "2000");
    c.act(*this, box);
    EXPECT_TRUE(IsWindow(box)) << "nothing happens before the tick";
    EXPECT_TRUE(HostEdits().empty());
    Tick();
    EXPECT_FALSE(IsWindow(box));
    EXPECT_EQ(editor->TextEntryWindow(), nullptr);
    EXPECT_EQ(editor->TextEntryState(), ITextEntryState::Idle);
    EXPECT_EQ(GetObjectType(font), 0u) << "the box's font is deleted with it";
    if (c.applied)
    {
      EXPECT_EQ(HostEdits(), (std::vector<std::string>{"begin", "inform", "end"}));
      EXPECT_EQ(cutoff->Value(), 2000.0);
    }
    else
    {
      EXPECT_TRUE(HostEdits().empty());
      EXPECT_EQ(cutoff->Value(), 1000.0);
    }
  }
}

TEST_F(IGraphicsWinTextTest, WithoutAParameterTheControlGetsTheTypedText)
{
  HWND box = OpenBox("", nullptr, false);
  Type(box, "Hello");
  SendMessageA(box, WM_KEYDOWN, VK_RETURN, 0);
  Tick();
  EXPECT_EQ(control->typed, std::vector<std::string>{"Hello"});
  EXPECT_TRUE(HostEdits().empty());
}

TEST_F(IGraphicsWinTextTest, EndingNoBoxLeavesTheNextBoxIdleAndTicksRepaintAroundIt)
{
  editor->EndTextEntry();  // no box open: nothing to cancel
  HWND box = OpenBox("1000");
  EXPECT_EQ(editor->TextEntryState(), ITextEntryState::Idle);
  // Opening marked everything dirty: the tick repaints around the idle box, and the next one
  // only returns to idle; the box stays open throughout.
  Tick();
  ASSERT_TRUE(IsWindow(box)) << "the new box survives its first tick";
  EXPECT_EQ(editor->TextEntryState(), ITextEntryState::Repainted);
  Tick();
  EXPECT_EQ(editor->TextEntryState(), ITextEntryState::Idle);
  control->MarkDirty(false);
  Tick();
  EXPECT_EQ(editor->TextEntryState(), ITextEntryState::Repainted);
  EXPECT_TRUE(IsWindow(box));
}

// The box sits where the prompt put it, which need not be over its control (a knob's value box
// sits below the knob). Redraws of the editor, whatever they cover, never paint over it: the
// tick's repaint around it (every parameter change from the host marks every control dirty) and
// a repaint of the whole window. Whenever the box is asked to paint, its own drawing is still
// there.
TEST_F(IGraphicsWinTextTest, TheEditorNeverPaintsOverTheBox)
{
  // The editor draws black everywhere (its controls draw nothing into a cleared back buffer);
  // the box is white with a few dark letters.
  constexpr double kMostlyWhite = 0.6;
  const COLORREF white = RGB(255, 255, 255);
  const IRECT outside(300, 300, 380, 316);
  ASSERT_FALSE(outside.Touches(control->GetRECT()));
  Tick();
  editor->CreateTextEntry(control, control->GetText(), outside, "1", plug.GetParam(kTestCutoff));
  HWND box = editor->TextEntryWindow();
  ASSERT_NE(box, nullptr);
  UpdateWindow(box);
  Pump();
  EXPECT_GT(PaintWatch::ShareOfColour(box, white), kMostlyWhite) << "the box as it drew itself";

  PaintWatch watch(box, white);
  for (int i = 0; i < 3; ++i)
  {
    SCOPED_TRACE(i);
    editor->MarkAllControlsDirty();
    Tick();
    EXPECT_EQ(editor->TextEntryState(), ITextEntryState::Repainted);
    Tick();  // back to idle
  }
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
  Pump();
  for (double share : watch.SharesBeforePaints()) EXPECT_GT(share, kMostlyWhite);
  EXPECT_GT(PaintWatch::ShareOfColour(box, white), kMostlyWhite);
  EXPECT_TRUE(IsWindow(box));
}

TEST_F(IGraphicsWinTextTest, TheBoxIsColouredFromTheControlsTextStyle)
{
  IText& style = control->GetText();
  style.entryBackground = IColor(255, 10, 20, 30);
  style.entryForeground = IColor(255, 200, 210, 220);
  HDC dc = GetDC(window);
  EXPECT_EQ(SendMessageA(window, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), 0), 0)
      << "no box open";

  HWND box = OpenBox("1000");
  SetDCBrushColor(dc, RGB(1, 2, 3));  // whatever the brush held before
  const LRESULT brush = SendMessageA(window, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                                     reinterpret_cast<LPARAM>(box));
  EXPECT_EQ(reinterpret_cast<HGDIOBJ>(brush), GetStockObject(DC_BRUSH));
  EXPECT_EQ(GetDCBrushColor(dc), RGB(10, 20, 30)) << "the margins are painted in the background";
  EXPECT_EQ(GetBkColor(dc), RGB(10, 20, 30));
  EXPECT_EQ(GetTextColor(dc), RGB(200, 210, 220));
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  ReleaseDC(window, dc);
}

TEST_F(IGraphicsWinTextTest, ABoxOpenWhenTheWindowGoesIsDroppedAndTheNextWindowTakesBoxes)
{
  IFxParameter* cutoff = plug.GetParam(kTestCutoff);
  HWND box = OpenBox("1000");
  const auto font = reinterpret_cast<HGDIOBJ>(SendMessageA(box, WM_GETFONT, 0, 0));
  Type(box, "5000");
  SendMessageA(box, WM_KEYDOWN, VK_RETURN, 0);  // pending, but the window goes first
  editor->CloseEditor();
  EXPECT_FALSE(IsWindow(box));
  EXPECT_EQ(editor->TextEntryWindow(), nullptr);
  EXPECT_EQ(editor->TextEntryState(), ITextEntryState::Idle);
  EXPECT_EQ(GetObjectType(font), 0u);
  EXPECT_TRUE(HostEdits().empty());
  EXPECT_EQ(cutoff->Value(), 1000.0);

  // The next window takes a box, which applies what is typed into it.
  OpenWindow();
  box = OpenBox("1000");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(GetParent(box), window);
  Tick();
  EXPECT_TRUE(IsWindow(box));
  Type(box, "2000");
  SendMessageA(box, WM_KEYDOWN, VK_RETURN, 0);
  Tick();
  EXPECT_FALSE(IsWindow(box));
  EXPECT_EQ(cutoff->Value(), 2000.0);

  // Destroying the editor with a box open applies nothing either.
  box = OpenBox("1000");
  Type(box, "300");
  SendMessageA(box, WM_KEYDOWN, VK_RETURN, 0);
  plug.calls.clear();
  editor.reset();
  EXPECT_FALSE(IsWindow(box));
  EXPECT_TRUE(HostEdits().empty());
  EXPECT_EQ(cutoff->Value(), 2000.0);
}

// --- Popup menus ---------------------------------------------------------------------------------

// Top: "Low" (checked), "More" (submenu), "Off" (disabled), a separator, "Modes" (title); the
// submenu, numbered with two digits: "A", "B".
struct TestMenus
{
  IPopupMenu top, sub;
  TestMenus()
  {
    top.AddItem("Low", IPopupMenuEntry::kChecked);
    top.AddItem("More", IPopupMenuEntry::kNoFlags, &sub);
    top.AddItem("Off", IPopupMenuEntry::kDisabled);
    top.AddSeparator();
    top.AddItem("Modes", IPopupMenuEntry::kTitle);
    sub.SetPrefixStyle(IPopupMenu::kPrefixTwoDigits);
    sub.AddItem("A");
    sub.AddItem("B");
  }
};

TEST(IGraphicsWinMenu, NativeMenusNumberEachMenusEntriesInOneBlockDepthFirst)
{
  TestMenus m;
  int32_t base = 0;
  HMENU native = IGraphicsWin::BuildNativeMenu(m.top, base);
  ASSERT_NE(native, nullptr);
  EXPECT_EQ(base, 7);
  struct Item
  {
    const char* text;
    int id;  // -1: a pop-up item (a separator has id 0); neither sends a command
    UINT state;
  };
  const Item topItems[] = {{"Low", 0, MF_CHECKED},
                           {"More", -1, MF_POPUP},
                           {"Off", 2, MF_GRAYED},
                           {"", 0, MF_SEPARATOR},
                           {"Modes", 4, MF_DISABLED}};
  ASSERT_EQ(GetMenuItemCount(native), 5);
  for (int i = 0; i < 5; ++i)
  {
    SCOPED_TRACE(i);
    char text[32] = {};
    GetMenuStringA(native, i, text, sizeof(text), MF_BYPOSITION);
    EXPECT_STREQ(text, topItems[i].text);
    EXPECT_EQ(static_cast<int>(GetMenuItemID(native, i)), topItems[i].id);
    const UINT state = GetMenuState(native, i, MF_BYPOSITION);
    EXPECT_EQ(state & topItems[i].state, topItems[i].state);
  }
  HMENU sub = GetSubMenu(native, 1);
  ASSERT_NE(sub, nullptr);
  ASSERT_EQ(GetMenuItemCount(sub), 2);
  char text[32] = {};
  GetMenuStringA(sub, 1, text, sizeof(text), MF_BYPOSITION);
  EXPECT_STREQ(text, "02: B");
  EXPECT_EQ(GetMenuItemID(sub, 0), 5u);
  EXPECT_EQ(GetMenuItemID(sub, 1), 6u);
  DestroyMenu(native);

  // The ids found again in the same order.
  struct Find
  {
    int32_t id;
    IPopupMenu* owner;
    int32_t index;
  };
  const Find finds[] = {
      {0, &m.top, 0}, {4, &m.top, 4}, {5, &m.sub, 0}, {6, &m.sub, 1}, {7, nullptr, -1}};
  for (const Find& f : finds)
  {
    SCOPED_TRACE(f.id);
    int32_t index = -1, from = 0;
    EXPECT_EQ(IGraphicsWin::FindPopupSubmenu(f.id, index, from, m.top), f.owner);
    EXPECT_EQ(index, f.index);
  }
}

TEST_F(IGraphicsWinTextTest, AChosenEntryIsWrittenIntoItsMenuAndADismissedMenuChoosesNothing)
{
  struct Case
  {
    const char* name;
    std::vector<WPARAM> keys;  // none: dismissed
    bool fromSubmenu;
    int32_t index;  // -1: nothing chosen
  };
  const Case cases[] = {
      {"first entry", {VK_DOWN, VK_RETURN}, false, 0},
      {"submenu's second entry", {VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN}, true, 1},
      {"dismissed", {}, false, -1},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    TestMenus m;
    IPopupMenu* chosen = nullptr;
    {
      MenuPicker picker(c.keys);
      chosen = editor->CreatePopupMenu(m.top, kPromptRect);
      EXPECT_TRUE(picker.Acted());
    }
    Pump();
    if (c.index < 0)
    {
      EXPECT_EQ(chosen, nullptr);
      EXPECT_EQ(m.top.GetChosenItemIdx(), -1);
      EXPECT_EQ(m.sub.GetChosenItemIdx(), -1);
      continue;
    }
    IPopupMenu* expected = c.fromSubmenu ? &m.sub : &m.top;
    EXPECT_EQ(chosen, expected);
    EXPECT_EQ(expected->GetChosenItemIdx(), c.index);
    EXPECT_EQ((c.fromSubmenu ? m.top : m.sub).GetChosenItemIdx(), -1);
  }
  EXPECT_EQ(editor->CaptureIndex(), -1) << "the menu released the mouse";
}

}  // namespace
