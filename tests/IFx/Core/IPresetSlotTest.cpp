// Preset slots: filling from the current state, selecting, capturing into empty slots, names.

#include "IFx/Core/IPresetSlot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "IFx/Core/IFxBase.h"
#include "TestBinding.h"

namespace {

std::vector<uint8_t> Block(TestBinding& plug)
{
  IStateChunk chunk;
  plug.SerializeParams(chunk);
  return std::vector<uint8_t>(chunk.Data(), chunk.Data() + chunk.Size());
}

std::vector<uint8_t> SlotBytes(const IPresetSlot* slot)
{
  const IStateChunk& c = slot->mChunk;
  return c.Size() ? std::vector<uint8_t>(c.Data(), c.Data() + c.Size()) : std::vector<uint8_t>();
}

TEST(IPresetSlot, StartsUninitialisedNamedEmpty)
{
  const IPresetSlot slot;
  EXPECT_FALSE(slot.mInitialized);
  EXPECT_STREQ(slot.mName, "empty");
  EXPECT_EQ(slot.mChunk.Size(), 0);
}

TEST(IFxBasePresets, FillPresetsFromStateStoresTheCurrentStateInFreeSlots)
{
  TestBinding plug("1-1 2-2", 3);
  plug.FillPresetsFromState("-", 1);
  plug.GetParam(kTestResonance)->SetFromState(40.0);
  plug.FillPresetsFromState(nullptr, 5);  // only two slots are left

  EXPECT_STREQ(plug.PresetNameAt(0), "-");
  EXPECT_STREQ(plug.PresetNameAt(1), "Empty");
  EXPECT_STREQ(plug.PresetNameAt(2), "Empty");
  EXPECT_STREQ(plug.PresetNameAt(-1), "");
  EXPECT_STREQ(plug.PresetNameAt(3), "");
  for (int32_t i = 0; i < 3; ++i) EXPECT_TRUE(plug.GetPreset(i)->mInitialized) << i;

  const std::vector<uint8_t> now = Block(plug);
  plug.GetParam(kTestResonance)->SetFromState(0.0);
  EXPECT_EQ(SlotBytes(plug.GetPreset(0)), Block(plug)) << "slot 0 holds the defaults";
  EXPECT_EQ(SlotBytes(plug.GetPreset(1)), now);
  EXPECT_EQ(SlotBytes(plug.GetPreset(2)), now);
}

TEST(IFxBasePresets, LongNamesAreCutTo255Characters)
{
  TestBinding plug;
  const std::string name(400, 'p');
  plug.FillPresetsFromState(name.c_str(), 1);
  EXPECT_EQ(std::strlen(plug.PresetNameAt(0)), 255u);
}

TEST(IFxBasePresets, SelectingTheDefaultPresetRestoresItAndTellsTheEditor)
{
  TestBinding plug;
  plug.FillPresetsFromState("-", 1);
  plug.GetParam(kTestCutoff)->SetFromState(5000.0);
  plug.GetParam(kTestFilterType)->SetFromState(3.0);
  plug.observeLock = true;

  ASSERT_TRUE(plug.SelectPreset(0));
  EXPECT_EQ(plug.GetParam(kTestCutoff)->Value(), 1000.0);
  EXPECT_EQ(plug.GetParam(kTestFilterType)->Value(), 0.0);
  EXPECT_STREQ(plug.PresetNameAt(0), "-");
  EXPECT_EQ(plug.GetCurrentPresetIdx(), 0);
  EXPECT_EQ(plug.Count("change"), kTestParamCount);
  ASSERT_GE(plug.calls.size(), 2u);
  EXPECT_EQ(plug.calls[plug.calls.size() - 2].what, "presetChanged");
  EXPECT_EQ(plug.calls.back().what, "refresh");
  EXPECT_TRUE(plug.calls.front().lockHeld) << "the restore runs under the plug-in lock";
}

TEST(IFxBasePresets, IndicesOutsideTheSlotsChangeNothing)
{
  TestBinding plug;
  plug.FillPresetsFromState("-", 1);
  plug.GetParam(kTestCutoff)->SetFromState(5000.0);
  for (int32_t index : {1, -1, 100})
  {
    SCOPED_TRACE(index);
    EXPECT_FALSE(plug.SelectPreset(index));
  }
  EXPECT_TRUE(plug.calls.empty());
  EXPECT_EQ(plug.GetParam(kTestCutoff)->Value(), 5000.0);
}

TEST(IFxBasePresets, EmptySlotsCaptureTheCurrentValuesAsNumberedUserPresets)
{
  TestBinding plug("1-1 2-2", 3);
  plug.FillPresetsFromState("-", 1);
  plug.GetParam(kTestResonance)->SetFromState(25.0);

  ASSERT_TRUE(plug.SelectPreset(2));
  EXPECT_STREQ(plug.PresetNameAt(2), "user preset 1");
  EXPECT_EQ(plug.GetCurrentPresetIdx(), 2);
  EXPECT_EQ(plug.GetParam(kTestResonance)->Value(), 25.0) << "capturing changes no value";
  EXPECT_EQ(plug.Count("change"), 0);
  EXPECT_EQ(SlotBytes(plug.GetPreset(2)), Block(plug));

  ASSERT_TRUE(plug.SelectPreset(1));
  EXPECT_STREQ(plug.PresetNameAt(1), "user preset 2");

  // The captured slot now restores what it captured.
  plug.GetParam(kTestResonance)->SetFromState(90.0);
  ASSERT_TRUE(plug.SelectPreset(2));
  EXPECT_EQ(plug.GetParam(kTestResonance)->Value(), 25.0);
}

// A slot can be uninitialised and still hold an old state (a bank that stores it as not
// initialised leaves its state alone). Whatever then fills it replaces that state, so the slot
// restores afterwards; appended behind the old values it would be refused as damaged.
TEST(IFxBasePresets, FillingAnUninitialisedSlotReplacesItsOldState)
{
  struct Case
  {
    const char* name;
    void (*fill)(TestBinding& plug);
  };
  const Case kCases[] = {
      {"FillPresetsFromState", [](TestBinding& plug) { plug.FillPresetsFromState("again", 1); }},
      {"SelectPreset", [](TestBinding& plug) { EXPECT_TRUE(plug.SelectPreset(1)); }},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    TestBinding plug("1-1 2-2", 2);
    plug.FillPresetsFromState("-", 2);
    plug.GetPreset(1)->mInitialized = false;  // its old state (the defaults) stays
    plug.GetParam(kTestResonance)->SetFromState(35.0);

    c.fill(plug);
    EXPECT_TRUE(plug.GetPreset(1)->mInitialized);
    EXPECT_EQ(SlotBytes(plug.GetPreset(1)), Block(plug));
    plug.GetParam(kTestResonance)->SetFromState(0.0);
    ASSERT_TRUE(plug.SelectPreset(1));
    EXPECT_EQ(plug.GetParam(kTestResonance)->Value(), 35.0);
  }
}

TEST(IFxBasePresets, DamagedPresetFailsWithoutChangingValuesButRefreshesTheEditor)
{
  TestBinding plug("1-1 2-2", 2);
  plug.FillPresetsFromState("-", 2);
  IPresetSlot* damaged = plug.GetPreset(1);
  damaged->mChunk.Clear();
  damaged->mChunk.Put<int32_t>(20);  // a count and no values
  plug.GetParam(kTestCutoff)->SetFromState(5000.0);

  EXPECT_FALSE(plug.SelectPreset(1));
  EXPECT_EQ(plug.GetCurrentPresetIdx(), 0);
  EXPECT_EQ(plug.GetParam(kTestCutoff)->Value(), 5000.0);
  EXPECT_EQ(plug.Count("presetChanged"), 0);
  EXPECT_EQ(plug.Count("refresh"), 1) << "the editor shows what the parameters hold";
}

// A plug-in whose restore sets some values and then fails: whatever shows them is refreshed.
TEST(IFxBasePresets, RestoreThatFailsHalfwayStillRefreshesTheEditor)
{
  struct HalfRestore : TestBinding
  {
    using TestBinding::TestBinding;
    int32_t UnserializePluginState(const IStateChunk&, int32_t) override
    {
      GetParam(kTestCutoff)->SetFromState(2000.0);
      return -1;
    }
  };
  HalfRestore plug;
  plug.FillPresetsFromState("-", 1);
  EXPECT_FALSE(plug.SelectPreset(0));
  EXPECT_EQ(plug.Count("refresh"), 1);
  EXPECT_EQ(plug.Count("presetChanged"), 0);
}

}  // namespace
