// The layer's editor-container base: when it calls the plug-in's hooks as the host initialises
// it, sets, replaces and removes view containers, and lets it go.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/aax/AAX_CEffectGUI.h"
#include "platform/aax/AAX_CEffectParameters.h"
#include "tools/aaxhost/ViewContainer.h"

namespace {

std::vector<std::string>* gHooks = nullptr;

// Records its hooks with the container each one sees.
class RecordingGUI : public AAX_CEffectGUI
{
public:
  ~RecordingGUI() override { DiscardViewContainer(); }

protected:
  AAX_Result BindGraphics() override
  {
    gHooks->push_back("bind");
    return AAX_SUCCESS;
  }
  void* AttachViewContainer() override
  {
    gHooks->push_back("attach " + Name());
    return nullptr;
  }
  AAX_Result DetachViewContainer() override
  {
    gHooks->push_back("detach " + Name());
    return AAX_SUCCESS;
  }

private:
  std::string Name() const
  {
    return ViewContainer() ? static_cast<const char*>(ViewContainer()->GetNativeWindow()) : "none";
  }
};

class AaxEffectGUI : public ::testing::Test
{
protected:
  void SetUp() override { gHooks = &hooks; }
  void TearDown() override
  {
    if (gui) gui->Release();
    effect->Release();
    gHooks = nullptr;
  }

  std::vector<std::string> hooks;
  char nameA[2] = "A";
  char nameB[2] = "B";
  aaxhost::ViewContainer a{nameA};
  aaxhost::ViewContainer b{nameB};
  AAX_CEffectParameters* effect = new AAX_CEffectParameters();
  RecordingGUI* gui = new RecordingGUI();
};

TEST_F(AaxEffectGUI, AttachesAndDetachesEveryContainerOnce)
{
  EXPECT_EQ(gui->Initialize(nullptr, effect, nullptr), AAX_SUCCESS);
  EXPECT_EQ(gui->EffectParameters(), effect);
  EXPECT_EQ(gui->SetViewContainer(&a), AAX_SUCCESS);
  EXPECT_EQ(gui->SetViewContainer(&a), AAX_SUCCESS);  // the same one again: nothing
  EXPECT_EQ(gui->SetViewContainer(&b), AAX_SUCCESS);  // replaced: the old one goes first
  EXPECT_EQ(gui->SetViewContainer(nullptr), AAX_SUCCESS);
  EXPECT_EQ(gui->SetViewContainer(nullptr), AAX_SUCCESS);
  EXPECT_EQ(gui->ViewContainer(), nullptr);
  gui->SetViewContainer(&a);
  EXPECT_EQ(gui->Uninitialize(), AAX_SUCCESS);  // a container still set is detached
  EXPECT_EQ(gui->EffectParameters(), nullptr);
  gui->Release();
  gui = nullptr;
  EXPECT_EQ(hooks, std::vector<std::string>({"bind", "attach A", "detach A", "attach B", "detach B",
                                             "attach A", "detach A"}));
}

TEST_F(AaxEffectGUI, ReleasedWithAContainerDetachesIt)
{
  gui->Initialize(nullptr, effect, nullptr);
  gui->SetViewContainer(&b);
  EXPECT_EQ(gui->Release(), 0u);
  gui = nullptr;
  EXPECT_EQ(hooks, std::vector<std::string>({"bind", "attach B", "detach B"}));
}

// The container holds one reference to the effect-parameters object from Initialize until
// Uninitialize or its own release, so the host may release the instance first.
TEST_F(AaxEffectGUI, HoldsTheEffectParametersWhileInitialised)
{
  // The references besides the fixture's own, seen through an extra one.
  auto held = [this] {
    const uint32_t count = effect->AddRef();
    effect->Release();
    return count - 2;
  };
  ASSERT_EQ(gui->Initialize(nullptr, effect, nullptr), AAX_SUCCESS);
  EXPECT_EQ(held(), 1u);
  ASSERT_EQ(gui->Initialize(nullptr, effect, nullptr), AAX_SUCCESS);  // again: still one
  EXPECT_EQ(held(), 1u);
  EXPECT_EQ(gui->Uninitialize(), AAX_SUCCESS);
  EXPECT_EQ(held(), 0u);
  ASSERT_EQ(gui->Initialize(nullptr, effect, nullptr), AAX_SUCCESS);
  gui->Release();  // released while initialised
  gui = nullptr;
  EXPECT_EQ(held(), 0u);
}

TEST_F(AaxEffectGUI, NeedsTheInstancesEffectParameters)
{
  EXPECT_EQ(gui->Initialize(nullptr, nullptr, nullptr), AAX_ERROR_NULL_OBJECT);
  EXPECT_TRUE(hooks.empty());
  AAX_Point size{1.0f, 2.0f};
  EXPECT_EQ(gui->ViewSize(&size), AAX_SUCCESS);  // the base leaves the size alone
  EXPECT_EQ(size.vert, 1.0f);
  EXPECT_EQ(size.horz, 2.0f);
}

}  // namespace
