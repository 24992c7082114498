// The Windows AAX DLL's editor on screen, driven as Pro Tools drives it (under Wine, on real
// windows): the editor container made through the effect's creation procedure, its view size at
// the display's dots per inch, the editor opened as a child of the view container's window and
// closed again (twice), the picture it draws (the same as the VST3 DLL's editor), and presses
// offered to the container that is attached now, never to one that was detached, with the edit
// reaching the host's automation.
//
// The program runs once per Wine prefix, each set to one display setting (ZT_EXPECTED_DPI names
// it); the picture it takes is written as a PNG file into the build tree.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tools/aaxhost/HostWindow.h"
#include "tools/aaxhost/Module.h"
#include "tools/aaxhost/PluginInstance.h"
#include "tools/aaxhost/ViewContainer.h"
#include "tools/vst3host/EditorWindow.h"
#include "tools/vst3host/Module.h"
#include "tools/hostkit/Picture.h"
#include "tools/hostkit/WindowsScreen.h"
#include "tools/vst3host/PluginInstance.h"

namespace {

constexpr int32_t kEditorWidth = 640, kEditorHeight = 524;
constexpr const char* kCutoffId = "1";
// The big Cutoff knob (164 x 164 at (39, 42)): a point on it, in editor pixels.
constexpr int32_t kCutoffX = 120, kCutoffY = 124;
// Editor pixels a drag moves up (the knob turns towards higher values).
constexpr int32_t kDragUp = 20;
// The redraw timer of the framework's editor windows.
constexpr UINT_PTR kEditorTimerId = vst3host::EditorWindow::kEditorTimerId;

// The program's one top-level window, holding every host window the tests make (destroying a
// visible top-level window under Wine without a window manager waits for the X server; child
// windows go at once). It lives until the program ends.
HWND Desktop()
{
  static const HWND desktop = [] {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ZtAaxEditorTestDesktop";
    RegisterClassA(&wc);
    return CreateWindowExA(0, wc.lpszClassName, "tests", WS_POPUP | WS_VISIBLE, 0, 0, 2000, 1000,
                           nullptr, nullptr, wc.hInstance, nullptr);
  }();
  return desktop;
}

LPARAM PointParam(int x, int y)
{
  return static_cast<LPARAM>((static_cast<uint32_t>(y) << 16) |
                             (static_cast<uint32_t>(x) & 0xffff));
}

class AaxEditorHost : public ::testing::Test
{
protected:
  void SetUp() override
  {
    hostkit::becomeDpiAware();
    dpi = hostkit::screenDpi();
    if (const char* expected = std::getenv("ZT_EXPECTED_DPI"))
    {
      ASSERT_EQ(dpi, std::atoi(expected)) << "the Wine prefix is not set to the expected dpi";
    }
    scale = std::max(1.0, dpi / 96.0);
    ASSERT_NE(Desktop(), nullptr);
    std::string error;
    module = aaxhost::Module::load(ZT_ZORVIK_AAX_BUNDLE, log, error);
    ASSERT_NE(module, nullptr) << error;
    instance = aaxhost::PluginInstance::create(module, 2, 48000.0, error);
    ASSERT_NE(instance, nullptr) << error;
  }

  void TearDown() override
  {
    instance.reset();
    module.reset();  // ACFCanUnloadNow must find every object released
    for (const auto& v : log.violations()) ADD_FAILURE() << "protocol violation: " << v;
  }

  int windowSize(int32_t v) const { return static_cast<int>(v * scale); }
  // The window pixel whose editor pixel (int(X / scale)) is v.
  int toWindow(int32_t v) const
  {
    int w = static_cast<int>(std::ceil(v * scale - 1e-9));
    while (static_cast<int32_t>(w / scale) < v) ++w;
    return w;
  }

  // A host window of the editor's size inside the program's window.
  std::unique_ptr<aaxhost::HostWindow> hostWindow()
  {
    auto window = std::make_unique<aaxhost::HostWindow>(windowSize(kEditorWidth),
                                                        windowSize(kEditorHeight), Desktop());
    EXPECT_NE(window->handle(), nullptr);
    return window;
  }

  static void Post(HWND window, UINT message, WPARAM wParam, int x, int y)
  {
    PostMessageA(window, message, wParam, PointParam(x, y));
    vst3host::EditorWindow::pump();
  }

  // One tick of the editor's redraw timer, then its client area as it is on screen.
  static hostkit::Picture Shot(HWND editor)
  {
    SendMessageA(editor, WM_TIMER, kEditorTimerId, 0);
    vst3host::EditorWindow::pump();
    hostkit::Picture p;
    EXPECT_TRUE(hostkit::captureClient(editor, p));
    return p;
  }

  int dpi = 96;
  double scale = 1.0;
  hostkit::CallLog log;
  std::shared_ptr<aaxhost::Module> module;
  std::unique_ptr<aaxhost::PluginInstance> instance;
};

TEST_F(AaxEditorHost, ViewSizeIsTheEditorAtTheDisplaySetting)
{
  const AAX_Point size = instance->viewSize();
  EXPECT_EQ(size.vert, static_cast<float>(windowSize(kEditorHeight))) << dpi << " dpi";
  EXPECT_EQ(size.horz, static_cast<float>(windowSize(kEditorWidth))) << dpi << " dpi";
  if (dpi == 96)
  {
    EXPECT_EQ(size.vert, 524.0f);
    EXPECT_EQ(size.horz, 640.0f);
  }
  if (dpi == 144)
  {
    EXPECT_EQ(size.vert, 786.0f);
    EXPECT_EQ(size.horz, 960.0f);
  }
}

TEST_F(AaxEditorHost, AttachOpensTheEditorInTheContainersWindowAndDetachClosesIt)
{
  std::string error;
  for (int round = 0; round < 2; ++round)  // attach and detach may repeat
  {
    SCOPED_TRACE(round);
    auto host = hostWindow();
    aaxhost::ViewContainer container(host->handle());
    ASSERT_TRUE(instance->openEditor(container, error)) << error;
    auto* editor = static_cast<HWND>(host->firstChild());
    ASSERT_NE(editor, nullptr) << "no editor window inside the container's window";
    EXPECT_EQ(GetParent(editor), static_cast<HWND>(host->handle()));
    char className[64] = {};
    GetClassNameA(editor, className, sizeof(className));
    EXPECT_STREQ(className, "IFxWndClass");
    EXPECT_TRUE(IsWindowVisible(editor));
    int32_t width = 0, height = 0;
    ASSERT_TRUE(aaxhost::HostWindow::clientSize(editor, &width, &height));
    EXPECT_EQ(width, windowSize(kEditorWidth));
    EXPECT_EQ(height, windowSize(kEditorHeight));
    // The size the container tells the host is the window the editor made.
    const AAX_Point size = instance->viewSize();
    EXPECT_EQ(size.horz, static_cast<float>(width));
    EXPECT_EQ(size.vert, static_cast<float>(height));

    instance->closeEditor();
    vst3host::EditorWindow::pump();
    EXPECT_FALSE(IsWindow(editor));
    EXPECT_EQ(host->firstChild(), nullptr);
  }
}

// The host may release the instance while its editor is open and close the editor afterwards:
// the container still holds the instance, so the window goes on drawing, closes cleanly, and
// everything ends with the container's release (TearDown checks that the module can unload).
TEST_F(AaxEditorHost, TheInstanceMayBeReleasedWhileItsEditorIsOpen)
{
  std::string error;
  auto host = hostWindow();
  aaxhost::ViewContainer container(host->handle());
  ASSERT_TRUE(instance->openEditor(container, error)) << error;
  auto* editor = static_cast<HWND>(host->firstChild());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(instance->releaseEffect(), 1u) << "the container does not hold the instance";
  const hostkit::Picture picture = Shot(editor);
  EXPECT_EQ(picture.width, windowSize(kEditorWidth));
  EXPECT_EQ(instance->viewSize().horz, static_cast<float>(windowSize(kEditorWidth)));
  instance->closeEditor();
  vst3host::EditorWindow::pump();
  EXPECT_FALSE(IsWindow(editor));
  instance->releaseGui();
}

// The AAX DLL carries the editor's images and layout as the VST3 DLL does: both editors of a
// fresh instance draw the same pixels.
TEST_F(AaxEditorHost, DrawsWhatTheVst3EditorDraws)
{
  std::string error;
  hostkit::Picture aax;
  {
    auto host = hostWindow();
    aaxhost::ViewContainer container(host->handle());
    ASSERT_TRUE(instance->openEditor(container, error)) << error;
    aax = Shot(static_cast<HWND>(host->firstChild()));
    instance->closeEditor();
  }
  ASSERT_EQ(aax.width, windowSize(kEditorWidth));
  ASSERT_EQ(aax.height, windowSize(kEditorHeight));
  EXPECT_TRUE(hostkit::writePng(
      std::string(ZT_SCREENSHOT_DIR) + "/aax-editor-" + std::to_string(dpi) + "dpi.png", aax,
      error))
      << error;

  hostkit::CallLog vst3Log;
  auto vst3Module = vst3host::Module::load(ZT_ZORVIK_BUNDLE, vst3Log, error);
  ASSERT_NE(vst3Module, nullptr) << error;
  const auto classes = vst3Module->classes();
  ASSERT_EQ(classes.size(), 1u);
  auto vst3 = vst3host::PluginInstance::create(vst3Module, classes[0].cid, error);
  ASSERT_NE(vst3, nullptr) << error;
  auto window = vst3host::EditorWindow::open(vst3->controller(), error, 0, 0, Desktop());
  ASSERT_NE(window, nullptr) << error;
  window->tick();
  hostkit::Picture reference;
  ASSERT_TRUE(window->capture(reference));
  window.reset();
  vst3.reset();

  ASSERT_EQ(reference.width, aax.width);
  ASSERT_EQ(reference.height, aax.height);
  int32_t differing = 0;
  for (size_t i = 0; i < aax.pixels.size(); ++i) differing += aax.pixels[i] != reference.pixels[i];
  EXPECT_EQ(differing, 0) << "pixels that differ from the VST3 editor's";
  // Not an empty window: the background image has many colours.
  std::vector<uint32_t> colours(aax.pixels.begin(), aax.pixels.end());
  std::sort(colours.begin(), colours.end());
  EXPECT_GT(std::unique(colours.begin(), colours.end()) - colours.begin(), 100);
}

// A detached container is the host's no more: after the editor moved to another container,
// presses are offered to that one only (the first one was kept here to see it stay untouched),
// and the drag that follows is one edit through the host's automation.
TEST_F(AaxEditorHost, PressesGoToTheAttachedContainerAndEditThroughTheHostsAutomation)
{
  std::string error;
  auto firstHost = hostWindow();
  aaxhost::ViewContainer first(firstHost->handle());
  ASSERT_TRUE(instance->openEditor(first, error)) << error;
  instance->closeEditor();
  firstHost.reset();

  auto host = hostWindow();
  aaxhost::ViewContainer second(host->handle());
  ASSERT_TRUE(instance->openEditor(second, error)) << error;
  auto* editor = static_cast<HWND>(host->firstChild());
  ASSERT_NE(editor, nullptr);
  const double before = instance->parameterValue(kCutoffId);
  instance->automation().events.clear();

  const int x = toWindow(kCutoffX), y = toWindow(kCutoffY);
  Post(editor, WM_LBUTTONDOWN, MK_LBUTTON, x, y);
  Post(editor, WM_MOUSEMOVE, MK_LBUTTON, x, toWindow(kCutoffY - kDragUp));
  Post(editor, WM_LBUTTONUP, 0, x, toWindow(kCutoffY - kDragUp));

  EXPECT_TRUE(first.offers.empty()) << "a press reached a detached container";
  EXPECT_EQ(second.offers, std::vector<std::string>({std::string(kCutoffId) + " 0"}));
  const auto& events = instance->automation().events;
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events.front().kind, aaxhost::AutomationEvent::Kind::Touch);
  EXPECT_EQ(events.back().kind, aaxhost::AutomationEvent::Kind::Release);
  for (const auto& e : events) EXPECT_EQ(e.id, kCutoffId);
  EXPECT_TRUE(instance->automation().touched.empty());
  const double after = instance->parameterValue(kCutoffId);
  EXPECT_GT(after, before);
  EXPECT_EQ(events[events.size() - 2].value, after) << "the host's value is the last edit's";

  // When the host takes the press (0), the plug-in leaves it alone: no edit, no automation.
  second.pressAnswer = 0;
  instance->automation().events.clear();
  Post(editor, WM_LBUTTONDOWN, MK_LBUTTON, x, y);
  Post(editor, WM_MOUSEMOVE, MK_LBUTTON, x, toWindow(kCutoffY - 2 * kDragUp));
  Post(editor, WM_LBUTTONUP, 0, x, toWindow(kCutoffY - 2 * kDragUp));
  EXPECT_EQ(second.offers.size(), 2u);
  EXPECT_TRUE(instance->automation().events.empty());
  EXPECT_EQ(instance->parameterValue(kCutoffId), after);
  instance->closeEditor();
}

}  // namespace
