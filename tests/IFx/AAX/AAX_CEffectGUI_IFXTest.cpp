// The editor container: bound to the plug-in's editor, it opens the editor in the host's view
// container and closes it again, tells the host its size at the display scale, and carries the
// plug-in's resize requests and the editor's press offers to the host only while attached.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IFx/AAX/AAX_CEffectGUI_IFX.h"
#include "IFxAAXTestHost.h"
#include "platform/aax/CACFUnknown.h"
#include "TestGraphics.h"
#include "tools/aaxhost/ViewContainer.h"

namespace ifxaaxtest {
namespace {

class AaxEditorContainer : public AaxHostFixture
{
protected:
  void SetUp() override
  {
    AaxHostFixture::SetUp();
    instance = Create();
    ASSERT_NE(instance, nullptr);
    plug = Plug(instance);
    gui = new TestGraphics(plug);
    gui->AddControl(new TestControl(plug, IRECT(0, 0, 100, 100), kType));
    plug->AttachGUI(gui);
  }

  // A press on the control of "Type", in window pixels.
  void Press()
  {
    IMouseModifiers mod;
    mod.left = true;
    gui->HandleMouseDown(10, 10, mod);
    gui->HandleMouseUp(10, 10, mod);
  }

  aaxhost::PluginInstance* instance = nullptr;
  TestPlugin* plug = nullptr;
  TestGraphics* gui = nullptr;
  char window[1] = {};  // the "native window" the host hands over
  aaxhost::ViewContainer container{window};
};

TEST_F(AaxEditorContainer, OpensTheEditorInTheContainersWindowAndClosesItAgain)
{
  std::string error;
  for (int round = 0; round < 2; ++round)  // attach and detach may repeat
  {
    SCOPED_TRACE(round);
    ASSERT_TRUE(instance->openEditor(container, error)) << error;
    EXPECT_EQ(gui->NativeView(), static_cast<void*>(window));
    EXPECT_EQ(gui->ViewContainer(), &container);
    Press();
    instance->closeEditor();
    EXPECT_EQ(gui->NativeView(), nullptr);
    // The container is the host's no more: the editor lets go of it.
    EXPECT_EQ(gui->ViewContainer(), nullptr);
    Press();
  }
  // Only the presses while attached were offered (to the host: identifier, modifiers).
  EXPECT_EQ(container.offers, std::vector<std::string>({"3 0", "3 0"}));
}

// The host may release the instance before its editor container or after it. The container
// holds the instance for as long as it may use its editor: released first, the instance lives on
// until the container lets go (the size still reads the editor, the window closes), then both
// end; released second, it ends with its own release.
TEST_F(AaxEditorContainer, EitherReleaseOrderEndsBothAndUsesNothingFreed)
{
  for (const bool instanceFirst : {true, false})
  {
    SCOPED_TRACE(instanceFirst ? "instance first" : "container first");
    aaxhost::PluginInstance* other = Create();
    ASSERT_NE(other, nullptr);
    TestPlugin* otherPlug = Plug(other);
    auto* otherGui = new TestGraphics(otherPlug);
    otherGui->AddControl(new TestControl(otherPlug, IRECT(0, 0, 100, 100), kType));
    otherPlug->AttachGUI(otherGui);
    std::string error;
    ASSERT_TRUE(other->openEditor(container, error)) << error;
    const int32_t alive = CACFUnknown::LiveObjects();
    if (instanceFirst)
    {
      EXPECT_EQ(other->releaseEffect(), 1u) << "the container does not hold the instance";
      EXPECT_EQ(CACFUnknown::LiveObjects(), alive);
      const AAX_Point size = other->viewSize();
      EXPECT_EQ(size.vert, 524.0f);
      EXPECT_EQ(size.horz, 640.0f);
      other->closeEditor();
      EXPECT_EQ(otherGui->NativeView(), nullptr);
      other->releaseGui();
    }
    else
    {
      other->closeEditor();
      other->releaseGui();
      EXPECT_EQ(CACFUnknown::LiveObjects(), alive - 1);
      EXPECT_EQ(other->releaseEffect(), 0u);
    }
    EXPECT_EQ(CACFUnknown::LiveObjects(), alive - 2);
  }
}

TEST_F(AaxEditorContainer, WithoutAWindowOrAnEditorNothingOpens)
{
  aaxhost::ViewContainer noWindow(nullptr);
  std::string error;
  ASSERT_TRUE(instance->openEditor(noWindow, error)) << error;
  EXPECT_EQ(gui->NativeView(), nullptr);
  EXPECT_EQ(gui->ViewContainer(), nullptr);
  instance->closeEditor();

  // An effect-parameters object of another kind has no editor of ours.
  auto* other = new AAX_CEffectParameters();
  AAX_IEffectGUI* container2 = NewEffectGUI();
  ASSERT_NE(container2, nullptr);
  EXPECT_EQ(container2->Initialize(nullptr, other, nullptr), AAX_SUCCESS);
  EXPECT_EQ(static_cast<AAX_CEffectGUI_IFX*>(container2)->Graphics(), nullptr);
  AAX_Point size{3.0f, 4.0f};
  EXPECT_EQ(container2->SetViewContainer(&container), AAX_SUCCESS);
  EXPECT_EQ(container2->ViewSize(&size), AAX_SUCCESS);
  EXPECT_EQ(size.vert, 3.0f);
  EXPECT_EQ(size.horz, 4.0f);
  EXPECT_EQ(container2->SetViewContainer(nullptr), AAX_SUCCESS);
  EXPECT_EQ(container2->Release(), 0u);
  EXPECT_EQ(other->Release(), 0u);
}

TEST_F(AaxEditorContainer, ViewSizeIsTheEditorAtTheDisplayScale)
{
  struct Case
  {
    double scale;
    float vert;
    float horz;
  };
  const Case kCases[] = {{1.0, 524.0f, 640.0f}, {1.25, 655.0f, 800.0f}, {1.1, 576.0f, 704.0f}};
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.scale);
    gui->displayScale = c.scale;
    const AAX_Point size = instance->viewSize();
    EXPECT_EQ(size.vert, c.vert);
    EXPECT_EQ(size.horz, c.horz);
  }
}

TEST_F(AaxEditorContainer, ResizeRequestsReachTheHostOnlyWhileAttached)
{
  std::string error;
  ASSERT_TRUE(instance->openEditor(container, error)) << error;
  plug->RequestGUIResize(700, 600);
  instance->closeEditor();
  plug->RequestGUIResize(800, 650);
  ASSERT_EQ(container.sizes.size(), 1u);
  EXPECT_EQ(container.sizes[0].vert, 600.0f);
  EXPECT_EQ(container.sizes[0].horz, 700.0f);
  EXPECT_EQ(plug->Count("resized"), 2);
  EXPECT_EQ(plug->events.back().index, 800);
  EXPECT_EQ(plug->events.back().value, 650.0);
}

}  // namespace
}  // namespace ifxaaxtest
