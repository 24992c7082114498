// What no host may be able to see: an exception of the plug-in leaving an AAX call. Plug-in code
// that throws (a library, a container running out of memory) gives AAX_ERROR_PLUGIN_FAILURE, a
// render call silences its outputs, the plug-in lock is free again, and the instance goes on.

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <vector>

#include "IFx/AAX/AAX_CEffectGUI_IFX.h"
#include "IFxAAXTestHost.h"
#include "TestGraphics.h"
#include "tools/aaxhost/ChunkRecord.h"
#include "tools/aaxhost/Controller.h"
#include "tools/aaxhost/ViewContainer.h"

namespace ifxaaxtest {
namespace {

constexpr AAX_CTypeID kChunkId = static_cast<AAX_CTypeID>(kTestUniqueId);
constexpr int32_t kChunkBytes = 4 + 8 * kTestParamCount;

class AaxHostBoundary : public AaxHostFixture
{
protected:
  void SetUp() override
  {
    AaxHostFixture::SetUp();
    instance = Create();
    ASSERT_NE(instance, nullptr);
    plug = Plug(instance);
    effect = instance->effect();
  }

  void ExpectLockFree()
  {
    EXPECT_TRUE(plug->GetMutex().TryEnter()) << "the lock was released by the unwinding";
    plug->GetMutex().Leave();
  }

  aaxhost::PluginInstance* instance = nullptr;
  TestPlugin* plug = nullptr;
  AAX_IEffectParameters* effect = nullptr;
};

TEST_F(AaxHostBoundary, ParameterAndChunkCallsAnswerAFailure)
{
  plug->throwOnChange = true;
  EXPECT_EQ(effect->SetParameterFromHost("1", 0.5), AAX_ERROR_PLUGIN_FAILURE);
  ExpectLockFree();

  aaxhost::ChunkRecord record(kChunkId, kChunkBytes);
  plug->throwOnChange = false;
  ASSERT_EQ(effect->FillChunk(kChunkId, record.get()), AAX_SUCCESS);
  plug->throwOnChange = true;
  EXPECT_EQ(effect->ApplyChunk(kChunkId, record.get()), AAX_ERROR_PLUGIN_FAILURE);
  ExpectLockFree();
  plug->throwOnChange = false;

  plug->throwOnSerialize = true;
  int32_t size = -1;
  EXPECT_EQ(effect->ChunkSize(kChunkId, &size), AAX_ERROR_PLUGIN_FAILURE);
  EXPECT_EQ(size, 0) << "a failed state has no size";
  aaxhost::ChunkRecord fresh(kChunkId, kChunkBytes);
  EXPECT_EQ(effect->FillChunk(kChunkId, fresh.get()), AAX_ERROR_PLUGIN_FAILURE);
  EXPECT_EQ(fresh.get()->fSize, 0);
  plug->throwOnSerialize = false;

  // The instance goes on: the same calls succeed again.
  EXPECT_EQ(effect->SetParameterFromHost("1", 0.5), AAX_SUCCESS);
  EXPECT_EQ(effect->ApplyChunk(kChunkId, record.get()), AAX_SUCCESS);
  bool equal = false;
  EXPECT_EQ(effect->CompareChunk(record.get(), &equal), AAX_SUCCESS);
  EXPECT_TRUE(equal);
}

TEST_F(AaxHostBoundary, AFailedRenderLeavesSilenceAndTheNextOneRenders)
{
  HostAudio audio(2, 2, 64);
  testing::internal::CaptureStdout();
  plug->throwOnProcess = true;
  audio.Render(*instance, 64);
  for (const auto& channel : audio.out)
    for (float v : channel) ASSERT_EQ(v, 0.0f) << "half-written outputs reached the host";
  ExpectLockFree();

  plug->throwOnProcess = false;
  audio.Render(*instance, 64);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(audio.out[1][63], kProcessGain * audio.in[1][63]);
}

// The set-up applies the defaults (every parameter handled): a plug-in failing there fails the
// host's Initialize instead of unwinding into it.
TEST_F(AaxHostBoundary, AFailedSetUpIsAnInitializeFailure)
{
  AAX_IEffectParameters* fresh = NewEffectParameters();
  ASSERT_NE(fresh, nullptr);
  auto* freshPlug = dynamic_cast<TestPlugin*>(fresh);
  ASSERT_NE(freshPlug, nullptr);
  freshPlug->throwOnChange = true;
  aaxhost::Controller controller(48000.0f, 0, 0);
  EXPECT_EQ(fresh->Initialize(&controller, nullptr, nullptr), AAX_ERROR_PLUGIN_FAILURE);
  EXPECT_TRUE(freshPlug->GetMutex().TryEnter());
  freshPlug->GetMutex().Leave();
  EXPECT_EQ(fresh->Uninitialize(), AAX_SUCCESS);
  EXPECT_EQ(fresh->Release(), 0u);
}

// An editor whose window cannot be opened or closed (the window system refusing, memory running
// out).
class FailingGraphics : public TestGraphics
{
public:
  using TestGraphics::TestGraphics;
  INativeView OpenEditor(INativeView parent) override
  {
    if (failOpen) throw std::bad_alloc();
    return TestGraphics::OpenEditor(parent);
  }
  void CloseEditor() override
  {
    TestGraphics::CloseEditor();
    if (failClose) throw std::runtime_error("close");
  }
  bool failOpen = false;
  bool failClose = false;
};

TEST_F(AaxHostBoundary, EditorFailuresStayInTheContainer)
{
  auto* gui = new FailingGraphics(plug);
  plug->AttachGUI(gui);
  char window[1] = {};
  aaxhost::ViewContainer container(window);
  std::string error;

  // An attach that fails keeps no container, in the container object or in the editor.
  gui->failOpen = true;
  EXPECT_FALSE(instance->openEditor(container, error));
  EXPECT_NE(error.find(std::to_string(AAX_ERROR_PLUGIN_FAILURE)), std::string::npos) << error;
  auto* editorContainer = static_cast<AAX_CEffectGUI_IFX*>(instance->gui());
  ASSERT_NE(editorContainer, nullptr);
  EXPECT_EQ(editorContainer->ViewContainer(), nullptr);
  EXPECT_EQ(gui->ViewContainer(), nullptr);
  gui->failOpen = false;

  // A detach that fails still lets go of the container: it is the host's no more.
  ASSERT_TRUE(instance->openEditor(container, error)) << error;
  EXPECT_EQ(gui->NativeView(), static_cast<void*>(window));
  gui->failClose = true;
  EXPECT_EQ(editorContainer->SetViewContainer(nullptr), AAX_ERROR_PLUGIN_FAILURE);
  EXPECT_EQ(editorContainer->ViewContainer(), nullptr);
  EXPECT_EQ(gui->ViewContainer(), nullptr);
  gui->failClose = false;

  ASSERT_TRUE(instance->openEditor(container, error)) << error;
  instance->closeEditor();
}

}  // namespace
}  // namespace ifxaaxtest
