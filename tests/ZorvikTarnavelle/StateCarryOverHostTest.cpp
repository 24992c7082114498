// A project's saved state goes to whichever build opens it (the class id is the same in every
// build), so each build restores the other layout's state. Tried through the built bundle with
// two committed states of one setting, every parameter off its default and the bypass on: the
// Windows layout, as the Linux bundle and the Windows DLL save it, and the macOS layout, as the
// GNUstep bundle saves it (fixtures/README.md says how they were made). Each build still writes
// exactly its own fixture, and restores the other one to the same setting.
//
// Built into the suite of the native bundle and of the Windows DLL (the Windows layout), and
// with ZT_ZORVIK_MAC_BUNDLE into the GNUstep bundle's (the macOS layout), where the native
// bundle is loaded beside it for a live round trip as well.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "tools/vst3host/Module.h"
#include "tools/vst3host/PluginInstance.h"
#include "tools/vst3host/Renderer.h"
#include "tests/tools/HostTestSupport.h"

using namespace Steinberg;
using namespace vst3host;
using vst3host::testing::BundleHostTest;

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr Vst::ParamID kBypassId = 0x62706173;  // 'bpas'
constexpr Vst::ParamID kCutoff = 0, kFilterType = 2;

const std::string kFixtures = ZT_STATE_FIXTURE_DIR;
const std::string kWindowsLayout = kFixtures + "/state-windows-layout.bin";
const std::string kMacLayout = kFixtures + "/state-macos-layout.bin";
// Where the values begin: the Windows layout puts the int32 count in front of them.
#if defined(ZT_ZORVIK_MAC_BUNDLE)
const std::string& kOwnFixture = kMacLayout;
const std::string& kOtherFixture = kWindowsLayout;
constexpr std::size_t kOwnValuesAt = 0, kOtherValuesAt = 4;
#else
const std::string& kOwnFixture = kWindowsLayout;
const std::string& kOtherFixture = kMacLayout;
constexpr std::size_t kOwnValuesAt = 4, kOtherValuesAt = 0;
#endif

// The fixtures' setting: the normalised value each parameter was set to, the plain value the
// state stores, and what a host shows.
struct Setting
{
  Vst::ParamID id;
  double normalized;
  double plain;
  const char* text;
};
const Setting kSetting[] = {
    {0, 0.5, 5015.0, "5015"},      {1, 0.4, 40.0, "40"},   {2, 1.0, 3.0, "Band stop"},
    {3, 1.0, 1.0, "24dB"},         {4, 0.2, 20.0, "20"},   {5, 0.8, 80.0, "80"},
    {6, 0.25, -50.0, "-50"},       {7, 1.0 / 9, 2.0, "2"}, {8, 3.0 / 7, 3.0, "8th dot"},
    {9, 1.0 / 3, 1.0, "Triangle"}, {10, 0.6, 60.0, "60"},  {11, 0.1, 10.0, "10"},
    {12, 0.9, 90.0, "90"},         {13, 0.75, 50.0, "50"}, {14, 1.0, 10.0, "10"},
    {15, 1.0, 7.0, "1 bar"},       {16, 1.0, 3.0, "Saw"},  {17, 0.3, 30.0, "30"},
    {18, 0.0, 0.0, "off"},         {19, 0.0, 0.0, "off"},
};
constexpr std::size_t kParams = sizeof(kSetting) / sizeof(kSetting[0]);

Bytes FileBytes(const std::string& path)
{
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

std::vector<ParamSetting> SettingWithBypass()
{
  std::vector<ParamSetting> values;
  for (const Setting& s : kSetting) values.push_back({s.id, s.normalized});
  values.push_back({kBypassId, 1.0});
  return values;
}

// What a host reads back from an instance that holds the fixtures' setting.
void ExpectTheSetting(PluginInstance& instance)
{
  for (const Setting& s : kSetting)
  {
    SCOPED_TRACE(::testing::Message() << "parameter " << s.id);
    const double value = instance.getParamNormalized(s.id);
    EXPECT_NEAR(value, s.normalized, 1e-12);
    EXPECT_EQ(instance.paramText(s.id, value), s.text);
  }
  EXPECT_EQ(instance.getParamNormalized(kBypassId), 1.0);
}

class ZorvikStateCarryOver : public BundleHostTest
{
protected:
  ZorvikStateCarryOver() : BundleHostTest(ZT_ZORVIK_BUNDLE) {}

  void SetUp() override
  {
    BundleHostTest::SetUp();
    own = FileBytes(kOwnFixture);
    other = FileBytes(kOtherFixture);
    ASSERT_EQ(own.size(), kOwnValuesAt + 8 * kParams + 4) << kOwnFixture;
    ASSERT_EQ(other.size(), kOtherValuesAt + 8 * kParams + 4) << kOtherFixture;
  }

  Bytes SavedState(PluginInstance& instance)
  {
    std::string error;
    Bytes state;
    EXPECT_TRUE(instance.getState(state, error)) << error;
    return state;
  }

  Bytes own, other;
};

// The fixture holds the setting (the table, then the flag 1), and this build writes exactly it.
TEST_F(ZorvikStateCarryOver, WritesExactlyItsOwnFixture)
{
  for (std::size_t i = 0; i < kParams; ++i)
  {
    double stored = 0.0;
    std::memcpy(&stored, own.data() + kOwnValuesAt + 8 * i, 8);
    EXPECT_EQ(stored, kSetting[i].plain) << "parameter " << i;
  }
  std::int32_t flag = 0;
  std::memcpy(&flag, own.data() + own.size() - 4, 4);
  EXPECT_EQ(flag, 1);

  auto instance = create();
  ASSERT_NE(instance, nullptr);
  std::string error;
  ASSERT_TRUE(applyParameters(*instance, SettingWithBypass(), error)) << error;
  ExpectTheSetting(*instance);
  EXPECT_EQ(SavedState(*instance), own);
}

// The other build's state, alone or with a host's data behind it, gives the same setting, which
// this build then saves in its own layout.
TEST_F(ZorvikStateCarryOver, RestoresTheOtherBuildsStateToTheSameSetting)
{
  for (const std::size_t extra : {0, 4, 16})
  {
    SCOPED_TRACE(::testing::Message() << extra << " bytes behind the state");
    Bytes bytes = other;
    for (std::size_t i = 0; i < extra; ++i) bytes.push_back(static_cast<std::uint8_t>(0x14 + i));
    auto instance = create();
    ASSERT_NE(instance, nullptr);
    std::string error;
    ASSERT_TRUE(instance->setState(bytes, error)) << error;
    ExpectTheSetting(*instance);
    EXPECT_EQ(SavedState(*instance), own);
  }
}

// The other build's state cut short, or holding what no build saves (a value outside its range,
// a flag other than 0 or 1), is refused whole: the instance keeps its values and bypass.
TEST_F(ZorvikStateCarryOver, TheOtherBuildsStateCutShortOrDamagedIsRefusedWhole)
{
  auto instance = create();
  ASSERT_NE(instance, nullptr);
  const Bytes before = SavedState(*instance);

  std::vector<std::pair<std::string, Bytes>> cases;
  for (std::size_t length = 0; length < other.size(); ++length)
    cases.emplace_back("cut to " + std::to_string(length) + " bytes",
                       Bytes(other.begin(), other.begin() + static_cast<std::ptrdiff_t>(length)));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::pair<const char*, std::pair<std::size_t, double>> kValues[] = {
      {"cutoff 19 Hz", {kCutoff, 19.0}},
      {"filter type NaN", {kFilterType, nan}},
  };
  for (const auto& [name, value] : kValues)
  {
    Bytes bytes = other;
    std::memcpy(bytes.data() + kOtherValuesAt + 8 * value.first, &value.second, 8);
    cases.emplace_back(name, bytes);
  }
  Bytes flag2 = other;
  flag2[flag2.size() - 4] = 2;
  cases.emplace_back("flag 2", flag2);

  for (const auto& [name, bytes] : cases)
  {
    SCOPED_TRACE(name);
    std::string error;
    EXPECT_FALSE(instance->setState(bytes, error));
    EXPECT_EQ(SavedState(*instance), before);
    EXPECT_EQ(instance->getParamNormalized(kBypassId), 0.0);
  }
}

#if defined(ZT_ZORVIK_WINDOWS_LAYOUT_BUNDLE)
// The native bundle (the Windows layout) and the GNUstep bundle in one process: a state saved by
// either restores in the other to the same setting, and saved again comes back as it was.
TEST_F(ZorvikStateCarryOver, LiveRoundTripWithTheNativeBundle)
{
  std::string error;
  auto native = Module::load(ZT_ZORVIK_WINDOWS_LAYOUT_BUNDLE, log, error);
  ASSERT_NE(native, nullptr) << error;
  ASSERT_EQ(native->classes().size(), 1u);
  const ClassId nativeCid = native->classes()[0].cid;
  auto nativeInstance = PluginInstance::create(native, nativeCid, error);
  ASSERT_NE(nativeInstance, nullptr) << error;
  auto macInstance = create();
  ASSERT_NE(macInstance, nullptr);

  ASSERT_TRUE(applyParameters(*nativeInstance, SettingWithBypass(), error)) << error;
  const Bytes windowsState = SavedState(*nativeInstance);
  EXPECT_EQ(windowsState, other);
  ASSERT_TRUE(macInstance->setState(windowsState, error)) << error;
  ExpectTheSetting(*macInstance);
  const Bytes macState = SavedState(*macInstance);
  EXPECT_EQ(macState, own);

  auto nativeAgain = PluginInstance::create(native, nativeCid, error);
  ASSERT_NE(nativeAgain, nullptr) << error;
  ASSERT_TRUE(nativeAgain->setState(macState, error)) << error;
  ExpectTheSetting(*nativeAgain);
  EXPECT_EQ(SavedState(*nativeAgain), windowsState);
}
#endif

}  // namespace
