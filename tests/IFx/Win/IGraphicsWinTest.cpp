// The Windows editor window on real windows of this program (under Wine): the window class the
// module's editors share, opening into a new parent, windows that cannot be made, destroyed by
// the host first or not destroyed at all, the timer, the paint cycle without controls, mouse,
// wheel and keys in window pixels, presses that lose the mouse, keys a host hands back, the
// cursor kinds, tooltips, resizing and the images from the module's resources.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "IFx/Controls/IControl.h"
#include "IFx/Win/IDisplayScale.h"
#include "IFx/Win/IGraphicsWin.h"
#include "TestBinding.h"
#include "platform/lice/LICE_IBitmap.h"
#include "platform/lice/LICE_SysBitmap.h"

namespace {

// Image ids of this program's own resources (IGraphicsWinTest.rc).
constexpr int32_t kButtonResourceId = 7401;
constexpr int32_t kButtonWidth = 24, kButtonHeight = 64;

constexpr const char* kHostClass = "ZtTestHostWindow";

// Messages the host windows received (the keys the editor forwards to the root window).
std::vector<UINT> gHostMessages;
// A host that hands every key it receives back to this window (its focused window), as some
// hosts do with keys they do not use; at most kMostEchoes times in a row, so that an editor
// that forwards the key again makes the test fail instead of running out of stack.
HWND gEchoKeysTo = nullptr;
constexpr int kMostEchoes = 20;
int gEchoDepth = 0;
// A host window that destroys every child window it is told of at once (refusing the editor).
HWND gRefusingHost = nullptr;

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
  if (message == WM_KEYDOWN || message == WM_KEYUP)
  {
    gHostMessages.push_back(message);
    if (gEchoKeysTo && gEchoDepth < kMostEchoes)
    {
      ++gEchoDepth;
      SendMessageA(gEchoKeysTo, message, wParam, lParam);
      --gEchoDepth;
    }
  }
  if (message == WM_PARENTNOTIFY && window == gRefusingHost && LOWORD(wParam) == WM_CREATE)
    DestroyWindow(reinterpret_cast<HWND>(lParam));
  return DefWindowProcA(window, message, wParam, lParam);
}

HINSTANCE ThisProgram() { return GetModuleHandleA(nullptr); }

void RegisterHostClass()
{
  static const bool registered = [] {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = HostProc;
    wc.hInstance = ThisProgram();
    wc.lpszClassName = kHostClass;
    return RegisterClassA(&wc) != 0;
  }();
  (void)registered;
}

// The program's one top-level window, the root of every host window (destroying a visible
// top-level window under Wine without a window manager waits two seconds for the X server;
// child windows go at once). It lives until the program ends.
HWND Desktop()
{
  static const HWND desktop = [] {
    RegisterHostClass();
    return CreateWindowExA(0, kHostClass, "tests", WS_POPUP | WS_VISIBLE, 0, 0, 1200, 1000, nullptr,
                           nullptr, ThisProgram(), nullptr);
  }();
  return desktop;
}

// A window of the host: a plain child of `parent`, or of the program's top-level window.
HWND MakeHostWindow(int x, int y, int w, int h, HWND parent = nullptr)
{
  RegisterHostClass();
  return CreateWindowExA(0, kHostClass, "host", WS_CHILD | WS_VISIBLE, x, y, w, h,
                         parent ? parent : Desktop(), nullptr, ThisProgram(), nullptr);
}

// Dispatches the waiting messages; a window that keeps asking to be painted ends the loop too
// (its test then fails instead of hanging).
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

bool ClassRegistered()
{
  WNDCLASSA wc;
  return GetClassInfoA(ThisProgram(), IGraphicsWin::kWindowClassName, &wc) != 0;
}

// A control that records what the editor delivers to it.
class RecordingControl : public IControl
{
public:
  RecordingControl(IFxBase* plug, const IRECT& rect, int32_t paramIdx = -1)
    : IControl(plug, rect, paramIdx)
  {
  }
  bool Paint(IGraphics*) override
  {
    ++paints;
    return true;
  }
  void HandleMouseDown(int32_t x, int32_t y, const IMouseModifiers& mod) override
  {
    events.push_back("down " + Point(x, y) + (mod.right ? " right" : ""));
  }
  void HandleMouseUp(int32_t x, int32_t y, const IMouseModifiers&) override
  {
    events.push_back("up " + Point(x, y));
  }
  void HandleMouseDrag(int32_t x, int32_t y, int32_t dx, int32_t dy,
                       const IMouseModifiers&) override
  {
    events.push_back("drag " + Point(x, y) + " by " + Point(dx, dy));
  }
  void HandleDoubleClick(int32_t x, int32_t y, const IMouseModifiers&) override
  {
    events.push_back("double " + Point(x, y));
  }
  void HandleWheel(int32_t x, int32_t y, const IMouseModifiers&, int32_t notches) override
  {
    events.push_back("wheel " + Point(x, y) + " " + std::to_string(notches));
  }
  bool HandleKey(int32_t, int32_t, IKeyCode key) override
  {
    events.push_back("key " + std::to_string(key));
    return takeKeys;
  }

  static std::string Point(int32_t x, int32_t y)
  {
    return std::to_string(x) + "," + std::to_string(y);
  }

  int32_t paints = 0;
  bool takeKeys = true;
  std::vector<std::string> events;
};

// A plug-in base whose format the tests choose.
class ApiBinding : public TestBinding
{
public:
  void SetApi(IFxApiKind api) { mPlugApi = api; }
};

// Public members: the tables of cases work the fixture from lambdas.
class IGraphicsWinTest : public ::testing::Test
{
public:
  void SetUp() override
  {
    host = MakeHostWindow(0, 0, 1000, 900);
    ASSERT_NE(host, nullptr);
    gHostMessages.clear();
  }
  void TearDown() override
  {
    editors.clear();
    DestroyWindow(host);
    Pump();
    EXPECT_EQ(IGraphicsWin::OpenWindowCount(), 0);
    EXPECT_FALSE(ClassRegistered());
  }

  // An editor (640 x 524) on its own plug-in base, with a control at editor (100, 50, 200, 150)
  // bound to parameter 0 unless `withControls` is false.
  IGraphicsWin* MakeEditor(bool withControls = true)
  {
    plugs.push_back(std::make_unique<ApiBinding>());
    auto editor = std::make_unique<IGraphicsWin>(plugs.back().get(), 640, 524);
    editor->SetHInstance(ThisProgram());
    if (withControls)
    {
      control = new RecordingControl(plugs.back().get(), IRECT(100, 50, 200, 150), 0);
      editor->AddControl(new RecordingControl(plugs.back().get(), IRECT(0, 0, 640, 524)));
      editor->AddControl(control);
    }
    editor->CreateBackBuffer();
    editors.push_back(std::move(editor));
    return editors.back().get();
  }

  HWND Open(IGraphicsWin* editor, HWND parent = nullptr)
  {
    HWND window = static_cast<HWND>(editor->OpenEditor(parent ? parent : host));
    EXPECT_NE(window, nullptr);
    Pump();
    return window;
  }

  // The smallest window pixel whose editor pixel is v.
  int32_t ToWindow(IGraphicsWin* editor, int32_t v)
  {
    const double s = editor->DisplayScale();
    int32_t w = static_cast<int32_t>(v * s);
    while (static_cast<int32_t>(w / s) < v) ++w;
    return w;
  }

  void Post(HWND window, UINT message, WPARAM wParam, int x, int y)
  {
    PostMessageA(window, message, wParam,
                 MAKELPARAM(static_cast<WORD>(static_cast<short>(x)),
                            static_cast<WORD>(static_cast<short>(y))));
    Pump();
  }

  HWND host = nullptr;
  RecordingControl* control = nullptr;
  std::vector<std::unique_ptr<ApiBinding>> plugs;
  std::vector<std::unique_ptr<IGraphicsWin>> editors;
};

TEST_F(IGraphicsWinTest, ChildWindowOfTheScaledSizeInAClassTheModulesEditorsShare)
{
  IGraphicsWin* a = MakeEditor();
  IGraphicsWin* b = MakeEditor();
  EXPECT_FALSE(a->IsWindowOpen());
  EXPECT_STREQ(a->GuiApiName(), "Windows GDI");
  HWND wa = Open(a);
  EXPECT_TRUE(a->IsWindowOpen());
  EXPECT_EQ(a->NativeView(), wa);
  EXPECT_EQ(GetParent(wa), host);
  EXPECT_EQ(GetWindowLongPtrA(wa, GWL_STYLE) & (WS_CHILD | WS_VISIBLE), WS_CHILD | WS_VISIBLE);
  char title[16] = {};
  GetWindowTextA(wa, title, sizeof(title));
  EXPECT_STREQ(title, "IFx");
  RECT client = {};
  GetClientRect(wa, &client);
  const double s = a->DisplayScale();
  EXPECT_EQ(client.right, ScaledSize(640, s));
  EXPECT_EQ(client.bottom, ScaledSize(524, s));
  EXPECT_EQ(IGraphicsWin::OpenWindowCount(), 1);
  EXPECT_TRUE(ClassRegistered());

  // A second plug-in's editor shares the class; the class goes with the last window.
  HWND other = MakeHostWindow(0, 0, 700, 600);
  Open(b, other);
  EXPECT_EQ(IGraphicsWin::OpenWindowCount(), 2);
  a->CloseEditor();
  EXPECT_FALSE(IsWindow(wa));
  EXPECT_TRUE(ClassRegistered());
  b->CloseEditor();
  EXPECT_EQ(IGraphicsWin::OpenWindowCount(), 0);
  EXPECT_FALSE(ClassRegistered());
  DestroyWindow(other);
}

TEST_F(IGraphicsWinTest, OpeningAgainMovesTheWindowIntoTheNewParentAtItsPlace)
{
  IGraphicsWin* editor = MakeEditor();
  HWND first = Open(editor);
  SetWindowPos(first, nullptr, 30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  RECT old = {};
  GetWindowRect(first, &old);
  HWND newParent = MakeHostWindow(10, 20, 900, 800);
  RECT parentRect = {};
  GetWindowRect(newParent, &parentRect);

  HWND second = Open(editor, newParent);
  EXPECT_FALSE(IsWindow(first));
  EXPECT_EQ(GetParent(second), newParent);
  RECT now = {};
  GetWindowRect(second, &now);
  EXPECT_EQ(now.left - parentRect.left, old.left - parentRect.left);
  EXPECT_EQ(now.top - parentRect.top, old.top - parentRect.top);
  EXPECT_EQ(now.right - now.left, old.right - old.left);
  EXPECT_EQ(IGraphicsWin::OpenWindowCount(), 1);
  editor->CloseEditor();
  DestroyWindow(newParent);
}

TEST_F(IGraphicsWinTest, OnlyTheEditorsTimerRepaintsAndOnlyWhatIsDirty)
{
  IGraphicsWin* editor = MakeEditor();
  // The window's own timer stopped before any of its ticks can run: only the test's ticks paint.
  auto window = static_cast<HWND>(editor->OpenEditor(host));
  ASSERT_NE(window, nullptr);
  KillTimer(window, IGraphicsWin::kEditorTimerId);
  Pump();
  control->paints = 0;
  SendMessageA(window, WM_TIMER, IGraphicsWin::kEditorTimerId + 5, 0);
  EXPECT_EQ(control->paints, 0) << "another timer's tick";
  SendMessageA(window, WM_TIMER, IGraphicsWin::kEditorTimerId, 0);
  EXPECT_GT(control->paints, 0) << "opening marks everything dirty";
  // Once for the change, once more (a changed control is drawn twice), then clean.
  SendMessageA(window, WM_TIMER, IGraphicsWin::kEditorTimerId, 0);
  const int32_t settled = control->paints;
  SendMessageA(window, WM_TIMER, IGraphicsWin::kEditorTimerId, 0);
  EXPECT_EQ(control->paints, settled);
  RECT update = {};
  EXPECT_FALSE(GetUpdateRect(window, &update, FALSE));
}

TEST_F(IGraphicsWinTest, APaintWithNoControlToDrawStillEndsItsCycle)
{
  // Without a control PaintRect copies nothing; the window must still be validated, or the
  // system asks it to paint again at once, for ever.
  IGraphicsWin* editor = MakeEditor(false);
  HWND window = Open(editor);
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
  RECT update = {};
  EXPECT_FALSE(GetUpdateRect(window, &update, FALSE));
  // And a paint message sent with nothing to paint does nothing.
  SendMessageA(window, WM_PAINT, 0, 0);
  EXPECT_FALSE(GetUpdateRect(window, &update, FALSE));
}

TEST_F(IGraphicsWinTest, MouseReachesTheControlInEditorPixelsWithItsEditGesture)
{
  IGraphicsWin* editor = MakeEditor();
  HWND window = Open(editor);
  auto* plug = plugs.back().get();
  const int32_t x = ToWindow(editor, 150), y = ToWindow(editor, 100);
  Post(window, WM_LBUTTONDOWN, MK_LBUTTON, x, y);
  EXPECT_EQ(GetCapture(), window);
  Post(window, WM_MOUSEMOVE, MK_LBUTTON, ToWindow(editor, 150), ToWindow(editor, 90));
  Post(window, WM_LBUTTONUP, 0, ToWindow(editor, 150), ToWindow(editor, 90));
  EXPECT_NE(GetCapture(), window);
  const std::vector<std::string> expected = {"down 150,100", "drag 150,90 by 0,-10", "up 150,90"};
  EXPECT_EQ(control->events, expected);
  EXPECT_EQ(plug->Count("begin"), 1);
  EXPECT_EQ(plug->Count("end"), 1);

  // A move without a button is hovering, not a drag; the right button's double click reaches no
  // control; the left one's does.
  control->events.clear();
  Post(window, WM_MOUSEMOVE, 0, x, y);
  Post(window, WM_RBUTTONDBLCLK, MK_RBUTTON, x, y);
  EXPECT_TRUE(control->events.empty());
  Post(window, WM_LBUTTONDBLCLK, MK_LBUTTON, x, y);
  Post(window, WM_LBUTTONUP, 0, x, y);
  EXPECT_EQ(control->events, (std::vector<std::string>{"double 150,100", "up 150,100"}));
}

TEST_F(IGraphicsWinTest, WheelNotchesTruncateTowardZeroAndTheScreenPositionIsConverted)
{
  IGraphicsWin* editor = MakeEditor();
  HWND window = Open(editor);
  POINT p = {ToWindow(editor, 120), ToWindow(editor, 60)};
  ClientToScreen(window, &p);
  struct Case
  {
    short delta;
    int32_t notches;
  };
  const Case cases[] = {{120, 1}, {60, 0}, {-240, -2}, {-119, 0}, {360, 3}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.delta);
    control->events.clear();
    PostMessageA(window, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(c.delta)),
                 MAKELPARAM(p.x, p.y));
    Pump();
    EXPECT_EQ(control->events,
              std::vector<std::string>{"wheel 120,60 " + std::to_string(c.notches)});
  }
}

TEST_F(IGraphicsWinTest, KeysGoToTheEditorWhenTakenAndOtherwiseToTheHostsWindow)
{
  IGraphicsWin* editor = MakeEditor(false);
  auto* catcher = new RecordingControl(plugs.back().get(), IRECT());
  editor->SetKeyCatcher(catcher);
  HWND window = Open(editor);

  struct Case
  {
    WPARAM key;
    const char* seen;  // what the key catcher receives, "" for nothing
  };
  const Case cases[] = {{'A', "key 15"},     {'Z', "key 40"},     {'0', "key 5"}, {'9', "key 14"},
                        {VK_SPACE, "key 0"}, {VK_RIGHT, "key 4"}, {VK_F1, ""},    {VK_NUMPAD1, ""}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.key);
    catcher->events.clear();
    gHostMessages.clear();
    SendMessageA(window, WM_KEYDOWN, c.key, 0);
    if (*c.seen)
    {
      EXPECT_EQ(catcher->events, std::vector<std::string>{c.seen});
      EXPECT_TRUE(gHostMessages.empty()) << "a taken key stays in the editor";
    }
    else
    {
      EXPECT_TRUE(catcher->events.empty());
      EXPECT_EQ(gHostMessages, std::vector<UINT>{WM_KEYDOWN}) << "forwarded to the root window";
    }
  }
  // A key nobody takes, and every key release, go on to the host.
  catcher->takeKeys = false;
  gHostMessages.clear();
  SendMessageA(window, WM_KEYDOWN, 'B', 0);
  SendMessageA(window, WM_KEYUP, 'B', 0);
  EXPECT_EQ(gHostMessages, (std::vector<UINT>{WM_KEYDOWN, WM_KEYUP}));
}

TEST_F(IGraphicsWinTest, AKeyTheHostHandsBackIsNotForwardedAgain)
{
  IGraphicsWin* editor = MakeEditor(false);  // no control and no key catcher takes keys
  HWND window = Open(editor);
  gEchoKeysTo = window;
  struct Case
  {
    UINT message;
    WPARAM key;
  };
  const Case cases[] = {{WM_KEYDOWN, VK_F1}, {WM_KEYDOWN, 'B'}, {WM_KEYUP, 'B'}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.key);
    gHostMessages.clear();
    SendMessageA(window, c.message, c.key, 0);
    EXPECT_EQ(gHostMessages, std::vector<UINT>{c.message}) << "the root gets each key once";
  }
  gEchoKeysTo = nullptr;
  // Once the echo is over, keys are forwarded again.
  gHostMessages.clear();
  SendMessageA(window, WM_KEYDOWN, VK_F2, 0);
  EXPECT_EQ(gHostMessages, std::vector<UINT>{WM_KEYDOWN});
}

// Every way a press can lose the mouse before its release: the edit the press began ends at once,
// and nothing of the gesture follows (no drag reaches the control, the release ends nothing) --
// except when the value box takes the mouse.
TEST_F(IGraphicsWinTest, APressThatLosesTheMouseEndsItsEdit)
{
  struct Case
  {
    const char* name;
    std::function<void(IGraphicsWinTest&, IGraphicsWin*, HWND window, HWND container)> cut;
    bool ends;         // the edit ends at the cut
    bool windowStays;  // the editor window is still open afterwards
  };
  const Case cases[] = {
      {"another window takes the mouse", [](auto& t, auto*, HWND, HWND) { SetCapture(t.host); },
       true, true},
      {"the system cancels modes",
       [](auto&, auto*, HWND window, HWND) { SendMessageA(window, WM_CANCELMODE, 0, 0); }, true,
       true},
      {"the window closes", [](auto&, IGraphicsWin* editor, HWND, HWND) { editor->CloseEditor(); },
       true, false},
      {"the host destroys its window",
       [](auto&, auto*, HWND, HWND container) { DestroyWindow(container); }, true, false},
      {"the value box takes the mouse",
       [](auto& t, IGraphicsWin* editor, HWND, HWND) {
         editor->CreateTextEntry(t.control, t.control->GetText(), IRECT(300, 300, 380, 316), "1",
                                 nullptr);
         SetCapture(editor->TextEntryWindow());
       },
       false, true},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    HWND container = MakeHostWindow(0, 0, 900, 800, host);
    IGraphicsWin* editor = MakeEditor();
    auto* plug = plugs.back().get();
    HWND window = Open(editor, container);
    const int32_t x = ToWindow(editor, 150), y = ToWindow(editor, 100);
    Post(window, WM_LBUTTONDOWN, MK_LBUTTON, x, y);
    Post(window, WM_MOUSEMOVE, MK_LBUTTON, x, ToWindow(editor, 90));
    ASSERT_EQ(GetCapture(), window);
    ASSERT_EQ(plug->Count("begin"), 1);

    c.cut(*this, editor, window, container);
    Pump();
    EXPECT_EQ(plug->Count("end"), c.ends ? 1 : 0);
    EXPECT_EQ(editor->IsWindowOpen(), c.windowStays);
    EXPECT_NE(GetCapture(), window);
    if (c.windowStays)
    {
      control->events.clear();
      Post(window, WM_MOUSEMOVE, MK_LBUTTON, x, ToWindow(editor, 80));
      Post(window, WM_LBUTTONUP, 0, x, ToWindow(editor, 80));
      if (c.ends)
      {
        EXPECT_EQ(control->events, std::vector<std::string>{"up 150,80"}) << "no drag";
      }
    }
    EXPECT_EQ(plug->Count("end"), 1) << "ended once";
    ReleaseCapture();
    editor->CloseEditor();
    DestroyWindow(container);
    Pump();
  }
}

// The host destroys its own window, with the editor in it, before it removes the view: the
// editor lets the window go as closing it would (no longer open, not counted, its tooltip and
// value box gone), removing the view then closes nothing, and the editor opens again.
TEST_F(IGraphicsWinTest, AWindowTheHostDestroysFirstIsLetGo)
{
  IGraphicsWin* editor = MakeEditor();
  editor->EnableTooltips(true);
  HWND container = MakeHostWindow(0, 0, 900, 800, host);
  HWND window = Open(editor, container);
  HWND tooltip = editor->TooltipWindow();
  ASSERT_NE(tooltip, nullptr);
  editor->CreateTextEntry(control, control->GetText(), IRECT(300, 300, 380, 316), "1", nullptr);
  ASSERT_NE(editor->TextEntryWindow(), nullptr);
  EXPECT_EQ(IGraphicsWin::OpenWindowCount(), 1);

  DestroyWindow(container);
  Pump();
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(editor->IsWindowOpen());
  EXPECT_EQ(editor->NativeView(), nullptr);
  EXPECT_EQ(editor->TextEntryWindow(), nullptr);
  EXPECT_FALSE(IsWindow(tooltip));
  EXPECT_EQ(editor->TooltipWindow(), nullptr);
  EXPECT_EQ(IGraphicsWin::OpenWindowCount(), 0);

  editor->CloseEditor();  // the view is removed afterwards
  EXPECT_FALSE(ClassRegistered());

  window = Open(editor);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(IGraphicsWin::OpenWindowCount(), 1);
  // The new window repaints on its tick (what is dirty: the window's own timer may have painted
  // everything already while the opening's messages were dispatched).
  control->MarkDirty(false);
  control->paints = 0;
  SendMessageA(window, WM_TIMER, IGraphicsWin::kEditorTimerId, 0);
  EXPECT_GT(control->paints, 0);
}

// A window that cannot be destroyed (closing it on a thread that does not own it) is let go all
// the same: it no longer points at the editor, so nothing it receives later reaches the editor,
// even once the editor is gone. The class goes at a later close.
TEST_F(IGraphicsWinTest, AWindowThatCannotBeDestroyedNoLongerReachesTheEditor)
{
  IGraphicsWin* editor = MakeEditor();
  HWND window = Open(editor);
  std::thread other([editor] { editor->CloseEditor(); });
  other.join();
  ASSERT_TRUE(IsWindow(window)) << "only the owning thread destroys a window";
  EXPECT_FALSE(editor->IsWindowOpen());
  EXPECT_EQ(GetWindowLongPtrA(window, GWLP_USERDATA), 0);
  EXPECT_EQ(IGraphicsWin::OpenWindowCount(), 0);

  editors.clear();  // the plug-in and its editor go; the window stays
  SendMessageA(window, WM_TIMER, IGraphicsWin::kEditorTimerId, 0);
  Post(window, WM_LBUTTONDOWN, MK_LBUTTON, 10, 10);
  Post(window, WM_LBUTTONUP, 0, 10, 10);
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
  DestroyWindow(window);

  // The next editor to close takes the class away.
  IGraphicsWin* next = MakeEditor();
  Open(next);
  next->CloseEditor();
  EXPECT_FALSE(ClassRegistered());
}

// OpenEditor whose window cannot be made (an invalid parent, or a host that destroys the new
// child at once) returns null and leaves everything as it was: the editor closed, the module's
// count of windows and its class as the other editors need them; the editor opens again later.
TEST_F(IGraphicsWinTest, AWindowThatCannotBeMadeLeavesTheEditorClosed)
{
  struct Case
  {
    const char* name;
    bool refusingHost;  // else the parent is a window that no longer exists
    bool otherEditorOpen;
    bool alreadyOpen;  // the editor had a window, which the new one was to replace
  };
  const Case cases[] = {{"an invalid parent", false, false, false},
                        {"a host that destroys the new window", true, false, false},
                        {"an invalid parent, another editor open", false, true, false},
                        {"a refusing host, another editor open", true, true, false},
                        {"an invalid parent for an open editor", false, false, true}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    IGraphicsWin* other = MakeEditor();
    if (c.otherEditorOpen) Open(other);
    IGraphicsWin* editor = MakeEditor();
    if (c.alreadyOpen) Open(editor);
    HWND parent = MakeHostWindow(0, 0, 900, 800, host);
    if (c.refusingHost)
      gRefusingHost = parent;
    else
      DestroyWindow(parent);

    EXPECT_EQ(editor->OpenEditor(parent), nullptr);
    gRefusingHost = nullptr;
    Pump();
    EXPECT_FALSE(editor->IsWindowOpen());
    EXPECT_EQ(IGraphicsWin::OpenWindowCount(), c.otherEditorOpen ? 1 : 0);
    EXPECT_EQ(ClassRegistered(), c.otherEditorOpen);
    if (c.refusingHost)
    {
      EXPECT_EQ(GetWindow(parent, GW_CHILD), nullptr);
    }

    // Nothing was counted or registered twice: the editor opens and closes as before.
    HWND window = Open(editor);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(IGraphicsWin::OpenWindowCount(), c.otherEditorOpen ? 2 : 1);
    control->MarkDirty(false);  // its own timer may have painted everything already
    control->paints = 0;
    SendMessageA(window, WM_TIMER, IGraphicsWin::kEditorTimerId, 0);
    EXPECT_GT(control->paints, 0);
    editor->CloseEditor();
    other->CloseEditor();
    EXPECT_EQ(IGraphicsWin::OpenWindowCount(), 0);
    EXPECT_FALSE(ClassRegistered());
    if (IsWindow(parent)) DestroyWindow(parent);
  }
}

TEST_F(IGraphicsWinTest, CursorKindsLoadTheirSystemCursors)
{
  IGraphicsWin* editor = MakeEditor();
  Open(editor);
  struct Case
  {
    int32_t kind;
    LPCTSTR cursor;
  };
  const Case cases[] = {{kCursorArrow, IDC_ARROW},
                        {kCursorIBeam, IDC_IBEAM},
                        {kCursorWait, IDC_WAIT},
                        {kCursorCross, IDC_CROSS},
                        {kCursorUpArrow, IDC_UPARROW},
                        {kCursorSizeNWSE, IDC_SIZENWSE},
                        {kCursorSizeNESW, IDC_SIZENESW},
                        {kCursorSizeWE, IDC_SIZEWE},
                        {kCursorSizeNS, IDC_SIZENS},
                        {kCursorSizeAll, IDC_SIZEALL},
                        {kCursorNo, IDC_NO},
                        {kCursorHand, IDC_HAND},
                        {kCursorAppStarting, IDC_APPSTARTING},
                        {kCursorHelp, IDC_HELP},
                        {14, IDC_ARROW},
                        {-1, IDC_ARROW}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.kind);
    editor->SetCursorKind(static_cast<ICursorKind>(c.kind));
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, c.cursor));
  }
}

TEST_F(IGraphicsWinTest, TooltipWindowLivesWithTheEditorWindowWhenEnabled)
{
  IGraphicsWin* plain = MakeEditor();
  Open(plain);
  EXPECT_EQ(plain->TooltipWindow(), nullptr);
  plain->CloseEditor();

  IGraphicsWin* editor = MakeEditor();
  editor->EnableTooltips(true);
  HWND window = Open(editor);
  HWND tooltip = editor->TooltipWindow();
  ASSERT_NE(tooltip, nullptr);
  EXPECT_TRUE(editor->TooltipsEnabled());
  char className[64] = {};
  GetClassNameA(tooltip, className, sizeof(className));
  EXPECT_STREQ(className, "tooltips_class32");
  // Owned by the editor window's top-level ancestor (a child window cannot own one).
  EXPECT_EQ(GetWindow(tooltip, GW_OWNER), GetAncestor(window, GA_ROOT));
  editor->ShowTooltip("Cutoff");
  editor->HideTooltip();
  editor->CloseEditor();
  EXPECT_FALSE(IsWindow(tooltip));
  EXPECT_EQ(editor->TooltipWindow(), nullptr);
}

TEST_F(IGraphicsWinTest, ResizingGrowsTheWindowOrItsParentsByTheFormat)
{
  struct Case
  {
    IFxApiKind api;
    bool windowGrows, parentsGrow;
  };
  const Case cases[] = {{kApiVST3, true, false}, {kApiAAX, false, true}, {kApiVST2, true, true}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.api);
    HWND container = MakeHostWindow(0, 0, 800, 700, host);
    IGraphicsWin* editor = MakeEditor();
    auto* plug = plugs.back().get();
    plug->SetApi(c.api);
    HWND window = Open(editor, container);
    const double s = editor->DisplayScale();
    RECT before = {}, containerBefore = {}, hostBefore = {};
    GetWindowRect(window, &before);
    GetWindowRect(container, &containerBefore);
    GetWindowRect(host, &hostBefore);

    // To the current size: nothing at all.
    editor->ResizeEditor(640, 524);
    EXPECT_EQ(plug->Count("resize"), 0);

    // 20 editor pixels wider: the host is asked for the window's size.
    editor->ResizeEditor(660, 534);
    ASSERT_EQ(plug->Count("resize"), 1);
    EXPECT_EQ(plug->calls.back().index, ScaledSize(660, s));
    EXPECT_EQ(plug->calls.back().value, ScaledSize(534, s));
    RECT after = {}, containerAfter = {}, hostAfter = {};
    GetWindowRect(window, &after);
    GetWindowRect(container, &containerAfter);
    GetWindowRect(host, &hostAfter);
    const int dw = ScaledSize(660, s) - ScaledSize(640, s);
    const int grow = c.windowGrows ? dw : 0, parentGrow = c.parentsGrow ? dw : 0;
    EXPECT_EQ(after.right - after.left, before.right - before.left + grow);
    EXPECT_EQ(containerAfter.right - containerAfter.left,
              containerBefore.right - containerBefore.left + parentGrow);
    // The container is a plain child, so its parent (the host window) grows too, as the
    // grandparent.
    EXPECT_EQ(hostAfter.right - hostAfter.left, hostBefore.right - hostBefore.left + parentGrow);
    editor->CloseEditor();
    DestroyWindow(container);
  }
}

TEST_F(IGraphicsWinTest, ImagesComeFromTheModulesPngResourcesByExtension)
{
  IGraphicsWin* editor = MakeEditor(false);
  struct Case
  {
    int32_t id;
    const char* name;
    bool loads;
  };
  const Case cases[] = {{kButtonResourceId, "resources/img/button.png", true},
                        {kButtonResourceId, "BUTTON.PNG", true},
                        {kButtonResourceId, "button.Png", true},
                        {kButtonResourceId, "button.jpg", false},
                        {kButtonResourceId, "button.pngx", false},
                        {kButtonResourceId, "png", false},
                        {kButtonResourceId, nullptr, false},
                        {kButtonResourceId + 1, "missing.png", false}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name ? c.name : "(null)");
    std::unique_ptr<LICE_IBitmap> bitmap(editor->LoadBitmapResource(c.id, c.name));
    ASSERT_EQ(bitmap != nullptr, c.loads);
    if (bitmap)
    {
      EXPECT_EQ(bitmap->getWidth(), kButtonWidth);
      EXPECT_EQ(bitmap->getHeight(), kButtonHeight);
    }
  }
}

TEST_F(IGraphicsWinTest, DisplayScaleFollowsTheScreenAndIsNeverBelowOne)
{
  IGraphicsWin* editor = MakeEditor(false);
  HDC screen = GetDC(nullptr);
  const int dpi = std::max(GetDeviceCaps(screen, LOGPIXELSX), GetDeviceCaps(screen, LOGPIXELSY));
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(editor->DisplayScale(), std::max(1.0, dpi / 96.0));
  // The back buffer holds the editor at that scale.
  EXPECT_EQ(editor->BackBuffer()->getWidth(), ScaledSize(640, editor->DisplayScale()));
}

}  // namespace
