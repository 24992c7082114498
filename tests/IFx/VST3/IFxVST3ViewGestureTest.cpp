// The editor view and the host's edit gestures: a host that closes the view in the middle of a
// press (removing it, or releasing it without removing it first) hears the end of the press's
// edit, in both VST3 builds. The macOS editor closes its view without ending anything itself, so
// the view does it for every build.

#include <gtest/gtest.h>

#include <vector>

#include "IFx/VST3/IFxVST3View.h"
#include "IFxVST3TestPlugin.h"
#include "TestGraphics.h"
#include "pluginterfaces/gui/iplugview.h"

namespace ifxvst3test {
namespace {

constexpr IMouseModifiers kLeftButton(true, false, false, false, false);

#if IFX_TARGET_WINDOWS
const FIDString kWindowType = kPlatformTypeHWND;
#else
const FIDString kWindowType = kPlatformTypeNSView;
#endif

TEST(IFxVST3ViewGesture, ClosingTheViewDuringAPressEndsItsEdit)
{
  struct Case
  {
    const char* name;
    bool removedFirst;  // else the host releases the view while it is attached
  };
  const Case cases[] = {{"removed", true}, {"released without removed", false}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    auto* plug = new TestPlugin;
    ASSERT_EQ(plug->initialize(nullptr), kResultOk);
    ComponentHandler handler;
    plug->setComponentHandler(&handler);
    auto* editor = new TestGraphics(plug);
    editor->AddControl(new TestControl(plug, IRECT(10, 10, 100, 100), kCutoff));
    plug->AttachGUI(editor);
    IPlugView* view = plug->createView(ViewType::kEditor);
    ASSERT_NE(view, nullptr);
    int parent = 0;
    ASSERT_EQ(view->attached(&parent, kWindowType), kResultOk);

    editor->HandleMouseDown(50, 50, kLeftButton);
    ASSERT_EQ(handler.calls.size(), 1u);
    if (c.removedFirst)
    {
      EXPECT_EQ(view->removed(), kResultOk);
    }
    view->release();
    const std::vector<ComponentHandler::Call> expected = {{"begin", kCutoff, 0.0},
                                                          {"end", kCutoff, 0.0}};
    EXPECT_EQ(handler.calls, expected);
    EXPECT_EQ(editor->CaptureIndex(), -1);
    plug->terminate();
    plug->release();
  }
}

}  // namespace
}  // namespace ifxvst3test
