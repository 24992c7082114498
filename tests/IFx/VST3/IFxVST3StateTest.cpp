// The saved VST3 state: the plug-in chunk of this build's layout followed by the int32 bypass
// flag, written and restored through host-like streams, with the faults hosts produce.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "IFx/Core/IFxConfig.h"
#include "IFxVST3TestPlugin.h"

namespace ifxvst3test {
namespace {

// The expected bytes: (Windows builds) int32 count, the plain values as float64, the flag.
std::vector<uint8_t> StateBytes(const std::vector<double>& values, int32_t bypass)
{
  std::vector<uint8_t> bytes;
  auto put = [&bytes](const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    bytes.insert(bytes.end(), b, b + n);
  };
#if IFX_STATE_WRITES_COUNT
  const auto count = static_cast<int32_t>(values.size());
  put(&count, sizeof(count));
#endif
  for (double v : values) put(&v, sizeof(v));
  put(&bypass, sizeof(bypass));
  return bytes;
}

// The same state in the other build's layout (the macOS layout has no count).
std::vector<uint8_t> OtherLayoutStateBytes(const std::vector<double>& values, int32_t bypass)
{
  std::vector<uint8_t> bytes;
  auto put = [&bytes](const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    bytes.insert(bytes.end(), b, b + n);
  };
#if !IFX_STATE_WRITES_COUNT
  const auto count = static_cast<int32_t>(values.size());
  put(&count, sizeof(count));
#endif
  for (double v : values) put(&v, sizeof(v));
  put(&bypass, sizeof(bypass));
  return bytes;
}

// Defaults of the test plug-in in parameter order (the undefined parameter holds 0).
const std::vector<double> kDefaults = {1000.0, 0.0, 1.0, 0.0, 0.0};
constexpr size_t kFlagBytes = 4;

class IFxVST3State : public ::testing::Test
{
protected:
  void SetUp() override { ASSERT_EQ(plug->initialize(nullptr), kResultOk); }

  void SetBypass(bool on)
  {
    HostAudio<float> audio(2, 2, 1);
    Changes changes;
    changes.Add(IFxVST3::kBypassParamId, {on ? 1.0 : 0.0});
    ProcessData data = audio.Data(0, &changes);
    ASSERT_EQ(plug->process(data), kResultOk);
    ASSERT_EQ(plug->IsBypassed(), on);
  }

  PluginRef plug;
};

TEST_F(IFxVST3State, SavedStateIsTheChunkThenTheBypassFlag)
{
  Stream saved;
  ASSERT_EQ(plug->getState(&saved), kResultOk);
  EXPECT_EQ(saved.bytes, StateBytes(kDefaults, 0));
#if IFX_STATE_WRITES_COUNT
  EXPECT_EQ(saved.bytes.size(), 4u + 5u * 8u + 4u);
#else
  EXPECT_EQ(saved.bytes.size(), 5u * 8u + 4u);
#endif

  SetBypass(true);
  ASSERT_EQ(plug->setParamNormalized(kGain, 1.0), kResultOk);
  Stream bypassed;
  ASSERT_EQ(plug->getState(&bypassed), kResultOk);
  EXPECT_EQ(bypassed.bytes, StateBytes({1000.0, 12.0, 1.0, 0.0, 0.0}, 1));
}

TEST_F(IFxVST3State, RestoresValuesAndBypassThroughEveryEntry)
{
  const std::vector<uint8_t> state = StateBytes({5015.0, -6.0, 3.0, 1.0, 0.0}, 1);
  using Restore = tresult (*)(TestPlugin&, IBStream*);
  const std::pair<const char*, Restore> kEntries[] = {
      {"component setState",
       [](TestPlugin& p, IBStream* s) { return static_cast<IComponent&>(p).setState(s); }},
      {"controller setState",
       [](TestPlugin& p, IBStream* s) { return static_cast<IEditController&>(p).setState(s); }},
      {"setComponentState", [](TestPlugin& p, IBStream* s) { return p.setComponentState(s); }},
  };
  for (const auto& [name, restore] : kEntries)
  {
    SCOPED_TRACE(name);
    PluginRef fresh;
    ASSERT_EQ(fresh->initialize(nullptr), kResultOk);
    fresh->changes.clear();
    Stream stream(state);
    ASSERT_EQ(restore(*fresh, &stream), kResultOk);
    EXPECT_EQ(stream.pos, static_cast<int64>(state.size())) << "left right behind the state";
    EXPECT_TRUE(fresh->IsBypassed());
    EXPECT_EQ(fresh->GetParam(kCutoff)->Value(), 5015.0);
    EXPECT_EQ(fresh->GetParam(kGain)->Value(), -6.0);
    EXPECT_EQ(fresh->GetParam(kType)->Value(), 3.0);
    EXPECT_EQ(fresh->GetParam(kSaturation)->Value(), 1.0);
    EXPECT_EQ(fresh->changes.size(), static_cast<size_t>(kTestParamCount));
    EXPECT_EQ(fresh->getParamNormalized(IFxVST3::kBypassParamId), 1.0);

    // The same stream, rewound, restores the same again; saving gives the same bytes.
    stream.seek(0, IBStream::kIBSeekSet, nullptr);
    ASSERT_EQ(fresh->setComponentState(&stream), kResultOk);
    Stream saved;
    ASSERT_EQ(fresh->getState(&saved), kResultOk);
    EXPECT_EQ(saved.bytes, state);
  }
}

// A state cut short anywhere, even only in the flag, is refused whole: no value, no bypass and
// nothing in the editor changes (a restore that set the values but failed would leave the
// editor showing the old ones), whether the bypass was on or off before.
TEST_F(IFxVST3State, TruncatedStatesAreRefusedWhole)
{
  const std::vector<uint8_t> full = StateBytes({5015.0, -6.0, 3.0, 1.0, 0.0}, 1);
  for (bool bypassBefore : {false, true})
  {
    for (size_t length = 0; length < full.size(); ++length)
    {
      SCOPED_TRACE(std::to_string(length) + " bytes" + (bypassBefore ? ", bypassed before" : ""));
      PluginRef fresh;
      ASSERT_EQ(fresh->initialize(nullptr), kResultOk);
      fresh->mBypassed = bypassBefore;
      fresh->changes.clear();
      Stream stream(std::vector<uint8_t>(full.begin(), full.begin() + length));
      EXPECT_EQ(fresh->setState(&stream), kResultFalse);
      EXPECT_EQ(fresh->IsBypassed(), bypassBefore);
      EXPECT_EQ(fresh->GetParam(kGain)->Value(), 0.0);
      EXPECT_TRUE(fresh->changes.empty());
    }
  }
}

// Behind the flag a host or a later version may add data: it is ignored, and the stream is left
// right behind the flag. States of another layout stay refused, with or without such data.
TEST_F(IFxVST3State, BytesBehindTheFlagAreIgnoredButOtherLayoutsRefused)
{
  const std::vector<double> values = {5015.0, -6.0, 3.0, 1.0, 0.0};
  const std::vector<uint8_t> state = StateBytes(values, 1);
  for (size_t extra = 0; extra <= 64; ++extra)
  {
    SCOPED_TRACE(std::to_string(extra) + " bytes behind the flag");
    std::vector<uint8_t> bytes = state;
    for (size_t i = 0; i < extra; ++i) bytes.push_back(static_cast<uint8_t>(0xA5 + i));

    PluginRef fresh;
    ASSERT_EQ(fresh->initialize(nullptr), kResultOk);
    Stream stream(bytes);
    ASSERT_EQ(fresh->setState(&stream), kResultOk);
    EXPECT_EQ(stream.pos, static_cast<int64>(state.size()));
    EXPECT_TRUE(fresh->IsBypassed());
    Stream saved;
    ASSERT_EQ(fresh->getState(&saved), kResultOk);
    EXPECT_EQ(saved.bytes, state);

    PluginRef other;
    ASSERT_EQ(other->initialize(nullptr), kResultOk);
    std::vector<uint8_t> otherBytes = OtherLayoutStateBytes(values, 1);
    otherBytes.insert(otherBytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(state.size()),
                      bytes.end());
    Stream otherStream(otherBytes);
    EXPECT_EQ(other->setState(&otherStream), kResultFalse) << "the other build's layout";
    EXPECT_FALSE(other->IsBypassed());
    EXPECT_EQ(other->GetParam(kCutoff)->Value(), 1000.0);
  }

#if IFX_STATE_WRITES_COUNT
  // A block that stores no value is no state of a plug-in with parameters.
  PluginRef empty;
  ASSERT_EQ(empty->initialize(nullptr), kResultOk);
  Stream noValues(StateBytes({}, 1));
  EXPECT_EQ(empty->setState(&noValues), kResultFalse);
  EXPECT_FALSE(empty->IsBypassed());
#endif
}

// Stored infinities restore to the ends of the range, as hosts then show them: +inf above the
// maximum ("Band stop" for the type), -inf below the minimum; NaN is taken as the minimum.
TEST_F(IFxVST3State, StoredInfinitiesRestoreToTheEndsOfTheRange)
{
  const double inf = std::numeric_limits<double>::infinity();
  struct Case
  {
    const char* name;
    double stored;
    double normalized;
    const char* text;
  };
  const Case kCases[] = {
      {"+inf", inf, 1.0, "Band stop"},
      {"-inf", -inf, 0.0, "Low pass"},
      {"NaN", std::nan(""), 0.0, "Low pass"},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    Stream stream(StateBytes({1000.0, 0.0, c.stored, 0.0, 0.0}, 0));
    ASSERT_EQ(plug->setState(&stream), kResultOk);
    EXPECT_EQ(plug->getParamNormalized(kType), c.normalized);
    String128 text{};
    ASSERT_EQ(plug->getParamStringByValue(kType, plug->getParamNormalized(kType), text), kResultOk);
    EXPECT_EQ(Narrow(text), c.text);
  }
}

TEST_F(IFxVST3State, StreamFaultsAreReported)
{
  // A host stream that stops taking bytes, at once or midway, makes the save fail.
  for (int64 limit : {0, 10, 40})
  {
    SCOPED_TRACE(limit);
    Stream full;
    full.writeLimit = limit;
    EXPECT_EQ(plug->getState(&full), kResultFalse);
  }
  EXPECT_EQ(plug->getState(nullptr), kInvalidArgument);
  EXPECT_EQ(plug->setState(nullptr), kInvalidArgument);

  // A stream that never ends is read only up to the bound, then refused.
  Stream endless;
  endless.endless = true;
  EXPECT_EQ(plug->setState(&endless), kResultFalse);
  EXPECT_LE(endless.bytesRead, IFxVST3::kMaxStateBytes);
  EXPECT_FALSE(plug->IsBypassed());
}

// Reads that report a failure but deliver their bytes (some hosts answer the last, short read
// so; WaveLab every read) are read on, whatever the host's name.
TEST(IFxVST3StateHosts, FailingReadsThatDeliverBytesCountInEveryHost)
{
  const std::vector<uint8_t> state = StateBytes({5015.0, -6.0, 3.0, 1.0, 0.0}, 1);
  for (const char* name : {"WaveLab 11", "Some Other Host"})
  {
    SCOPED_TRACE(name);
    HostApplication host(name);  // outlives the plug-in, which holds it
    PluginRef plug;
    ASSERT_EQ(plug->initialize(&host), kResultOk);
    Stream stream(state);
    stream.readsFail = true;
    EXPECT_EQ(plug->setState(&stream), kResultOk);
    EXPECT_TRUE(plug->IsBypassed());
    EXPECT_EQ(plug->GetParam(kGain)->Value(), -6.0);
  }
}

}  // namespace
}  // namespace ifxvst3test
