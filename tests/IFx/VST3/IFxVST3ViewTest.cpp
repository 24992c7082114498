// The editor view through IPlugView, as a host drives it: creation and the plug-in's view list,
// the window types of each build, the size at the display scale, attach and remove opening and
// closing the editor, and the resize hand-shake with the host's frame.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IFx/VST3/IFxVST3View.h"
#include "IFxVST3TestPlugin.h"
#include "TestGraphics.h"
#include "pluginterfaces/gui/iplugview.h"

namespace ifxvst3test {
namespace {

// The test plug-in recording the editor hooks the view calls.
class ViewPlugin : public TestPlugin
{
public:
  void GUIOpened() override { hooks.push_back("opened"); }
  void GUIClosed() override { hooks.push_back("closed"); }
  void GUIResized(const IRECT& r) override
  {
    hooks.push_back("resized " + std::to_string(r.right) + "x" + std::to_string(r.bottom));
  }
  // An editor object that opens no window (TestGraphics) with the given display scale.
  TestGraphics* AttachTestEditor(double scale)
  {
    auto* editor = new TestGraphics(this);
    editor->displayScale = scale;
    AttachGUI(editor);
    return editor;
  }
  uint32 RefCount()
  {
    addRef();
    return release();
  }

  std::vector<std::string> hooks;
};

// A host frame that resizes the view at once, as hosts do: onSize from inside resizeView.
class Frame : public IPlugFrame
{
public:
  tresult PLUGIN_API resizeView(IPlugView* view, ViewRect* newSize) override
  {
    requests.push_back(*newSize);
    return view->onSize(newSize);
  }
  tresult PLUGIN_API queryInterface(const TUID, void** obj) override
  {
    *obj = nullptr;
    return kNoInterface;
  }
  uint32 PLUGIN_API addRef() override { return 1; }
  uint32 PLUGIN_API release() override { return 1; }

  std::vector<ViewRect> requests;
};

struct ViewPluginRef
{
  ViewPluginRef() : plug(new ViewPlugin) {}
  ~ViewPluginRef()
  {
    plug->terminate();
    plug->release();
  }
  ViewPlugin* operator->() const { return plug; }
  ViewPlugin* plug;
};

TEST(IFxVST3View, CreatedForTheEditorNameAndListedUntilDestroyed)
{
  ViewPluginRef plug;
  plug->AttachTestEditor(1.0);
  EXPECT_EQ(plug->createView(nullptr), nullptr);
  EXPECT_EQ(plug->createView("editor2"), nullptr);
  EXPECT_EQ(plug->NViews(), 0);

  const uint32 refsBefore = plug->RefCount();
  IPlugView* first = plug->createView(ViewType::kEditor);
  IPlugView* second = plug->createView(ViewType::kEditor);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(plug->NViews(), 2);
  EXPECT_EQ(plug->RefCount(), refsBefore + 2) << "each view holds the plug-in";

  // Destroying the first leaves the second as the one that gets menus and resize requests.
  EXPECT_EQ(first->release(), 0u);
  ASSERT_EQ(plug->NViews(), 1);
  EXPECT_EQ(static_cast<IPlugView*>(plug->GetView(0)), second);
  EXPECT_EQ(plug->RefCount(), refsBefore + 1);
  EXPECT_EQ(second->release(), 0u);
  EXPECT_EQ(plug->NViews(), 0);
  EXPECT_EQ(plug->RefCount(), refsBefore);
}

// Without an editor object the plug-in offers no view (a host would open an empty window for
// one), and a view made all the same refuses every call.
TEST(IFxVST3View, WithoutAnEditorThereIsNoViewAndEveryCallFails)
{
  ViewPluginRef plug;
  EXPECT_EQ(plug->createView(ViewType::kEditor), nullptr);
  EXPECT_EQ(plug->NViews(), 0);

  IPlugView* view = new IFxVST3View(plug.plug);
  ViewRect size(1, 2, 3, 4);
  EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeHWND), kResultFalse);
  EXPECT_EQ(view->getSize(&size), kResultFalse);
  EXPECT_EQ(size.right, 3) << "untouched";
  int parent = 0;
  EXPECT_EQ(view->attached(&parent, kPlatformTypeHWND), kResultFalse);
  EXPECT_TRUE(plug->hooks.empty());
  view->release();
}

TEST(IFxVST3View, SupportsTheWindowTypesOfItsBuild)
{
  ViewPluginRef plug;
  plug->AttachTestEditor(1.0);
  IPlugView* view = plug->createView(ViewType::kEditor);
  struct Case
  {
    FIDString type;
    bool supported;
  };
  const Case cases[] = {{kPlatformTypeHWND, IFX_TARGET_WINDOWS != 0},
                        {kPlatformTypeNSView, IFX_TARGET_MACOS != 0},
                        {kPlatformTypeHIView, IFX_TARGET_MACOS != 0},
                        {kPlatformTypeX11EmbedWindowID, false},
                        {"hwnd", false},
                        {nullptr, false}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.type ? c.type : "(null)");
    EXPECT_EQ(view->isPlatformTypeSupported(c.type), c.supported ? kResultOk : kResultFalse);
  }
  view->release();
}

TEST(IFxVST3View, SizeIsTheEditorsAtTheDisplayScale)
{
  struct Case
  {
    double scale;
    int32 width, height;
  };
  // 96, 120 and 144 dots per inch; fractional window sizes are truncated.
  const Case cases[] = {{1.0, 640, 524}, {1.25, 800, 655}, {1.5, 960, 786}, {1.3, 832, 681}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.scale);
    ViewPluginRef plug;
    plug->AttachTestEditor(c.scale);
    IPlugView* view = plug->createView(ViewType::kEditor);
    ViewRect size(7, 7, 7, 7);
    EXPECT_EQ(view->getSize(&size), kResultOk);
    EXPECT_EQ(size.left, 0);
    EXPECT_EQ(size.top, 0);
    EXPECT_EQ(size.right, c.width);
    EXPECT_EQ(size.bottom, c.height);
    EXPECT_EQ(view->getSize(nullptr), kInvalidArgument);
    view->release();
  }
}

TEST(IFxVST3View, AttachOpensAndRemoveClosesTheEditorAroundTheHooks)
{
  ViewPluginRef plug;
  TestGraphics* editor = plug->AttachTestEditor(1.0);
  IPlugView* view = plug->createView(ViewType::kEditor);
  int parent = 0;
#if IFX_TARGET_WINDOWS
  FIDString nativeType = kPlatformTypeHWND, otherType = kPlatformTypeNSView;
#else
  FIDString nativeType = kPlatformTypeNSView, otherType = kPlatformTypeHWND;
#endif
  for (int round = 0; round < 2; ++round)
  {
    SCOPED_TRACE(round);
    EXPECT_EQ(view->attached(&parent, nativeType), kResultOk);
    EXPECT_EQ(editor->NativeView(), &parent);
    EXPECT_EQ(view->removed(), kResultOk);
    EXPECT_EQ(editor->NativeView(), nullptr);
  }
  // Another window type opens nothing, yet the host is told the editor opened.
  EXPECT_EQ(view->attached(&parent, otherType), kResultOk);
  EXPECT_EQ(editor->NativeView(), nullptr);
  EXPECT_EQ(view->removed(), kResultOk);
  const std::vector<std::string> expected = {"opened", "closed", "opened",
                                             "closed", "opened", "closed"};
  EXPECT_EQ(plug->hooks, expected);
  view->release();
}

TEST(IFxVST3View, ResizeRequestsGoThroughTheFirstViewsFrame)
{
  ViewPluginRef plug;
  plug->AttachTestEditor(1.0);
  plug->RequestGUIResize(700, 600);  // no view: nothing

  IPlugView* view = plug->createView(ViewType::kEditor);
  plug->RequestGUIResize(700, 600);  // no frame: nothing reaches a host
  auto* ours = plug->GetView(0);
  EXPECT_TRUE(ours->ResizePending());

  // A host's own onSize only stores the rectangle; the pending request is answered once.
  ViewRect hostSize(0, 0, 300, 200);
  EXPECT_EQ(view->onSize(nullptr), kResultOk);
  EXPECT_EQ(view->onSize(&hostSize), kResultOk);
  EXPECT_EQ(plug->hooks, std::vector<std::string>{"resized 300x200"});
  EXPECT_FALSE(ours->ResizePending());

  Frame frame;
  ASSERT_EQ(view->setFrame(&frame), kResultTrue);
  plug->RequestGUIResize(700, 600);
  ASSERT_EQ(frame.requests.size(), 1u);
  EXPECT_EQ(frame.requests[0].right, 700);
  EXPECT_EQ(frame.requests[0].bottom, 600);
  EXPECT_EQ(plug->hooks, (std::vector<std::string>{"resized 300x200", "resized 700x600"}));
  EXPECT_EQ(ours->getRect().right, 700);
  view->onSize(&hostSize);
  EXPECT_EQ(plug->hooks.size(), 2u) << "no request pending";
  view->setFrame(nullptr);
  view->release();
}

}  // namespace
}  // namespace ifxvst3test
