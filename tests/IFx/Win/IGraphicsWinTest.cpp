// The Windows editor window on real windows of this program (under Wine): the window class the
// module's editors share, opening into a new parent, the timer, the paint cycle without controls,
// mouse, wheel and keys in window pixels, the cursor kinds, tooltips, resizing and the images
// from the module's resources.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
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

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
  if (message == WM_KEYDOWN || message == WM_KEYUP) gHostMessages.push_back(message);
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

class IGraphicsWinTest : public ::testing::Test
{
protected:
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
  HWND window = Open(editor);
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
