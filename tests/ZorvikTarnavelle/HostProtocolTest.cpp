// The promises the built bundle keeps to hosts, tried through its entry points and the VST3
// interfaces as a DAW (or a hostile host) uses them: a program change to the current preset keeps
// the settings; every shape in which hosts hand over a state stream is read, and damaged states
// are refused whole; the reported tail covers the longest ring-out; the bypass and the preset
// have texts; an editor view comes only from a build with an editor; a second initialize is
// refused; the host's handler is given back however the instance ends.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "pluginterfaces/base/ibstream.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "tools/vst3host/ComponentHandler.h"
#include "tools/vst3host/HostRefCount.h"
#include "tools/vst3host/PluginInstance.h"
#include "tools/vst3host/Renderer.h"
#include "tools/vst3host/Text.h"
#include "tests/tools/HostTestSupport.h"

using namespace Steinberg;
using namespace hostkit;
using namespace vst3host;
using vst3host::testing::BundleHostTest;

namespace {

const std::string kBundle = ZT_ZORVIK_BUNDLE;

constexpr Vst::ParamID kPresetId = 0x70727374;  // 'prst'
constexpr Vst::ParamID kBypassId = 0x62706173;  // 'bpas'
constexpr Vst::ParamID kCutoff = 0, kResonance = 1, kFilterType = 2, kFilterSlope = 3,
                       kCutoffEnvAmount = 6, kSaturation = 18;
constexpr std::size_t kStateBytes = 168;  // count, twenty values, bypass flag

// A host's state stream that hands its bytes over in a chosen shape: at most `piece` bytes a
// read, and reads reported as failed (their bytes still delivered) as `failing` says.
class ShapedStream final : public IBStream
{
public:
  enum class Failing
  {
    kNone,
    kShortRead,  // a read that delivers fewer bytes than asked for
    kEveryRead,
    kEmptyRead,  // the read at the end, which delivers nothing
  };

  ShapedStream(std::vector<std::uint8_t> bytes, int32 piece, Failing failing)
    : bytes_(std::move(bytes)), piece_(piece), failing_(failing)
  {
  }
  virtual ~ShapedStream() = default;

  std::int64_t position() const { return pos_; }
  int outstandingReferences() const { return refs_.outstanding(); }

  tresult PLUGIN_API read(void* buffer, int32 numBytes, int32* numBytesRead) override
  {
    const std::int64_t left = static_cast<std::int64_t>(bytes_.size()) - pos_;
    const auto n = static_cast<int32>(
        std::max<std::int64_t>(0, std::min<std::int64_t>({left, std::max(numBytes, 0), piece_})));
    if (n > 0) std::memcpy(buffer, bytes_.data() + pos_, static_cast<std::size_t>(n));
    pos_ += n;
    if (numBytesRead) *numBytesRead = n;
    const bool fails = failing_ == Failing::kEveryRead ||
                       (failing_ == Failing::kShortRead && n < numBytes) ||
                       (failing_ == Failing::kEmptyRead && n == 0);
    return fails ? kResultFalse : kResultOk;
  }
  tresult PLUGIN_API write(void*, int32, int32* numBytesWritten) override
  {
    if (numBytesWritten) *numBytesWritten = 0;
    return kResultFalse;
  }
  tresult PLUGIN_API seek(int64 offset, int32 mode, int64* result) override
  {
    const std::int64_t size = static_cast<std::int64_t>(bytes_.size());
    const std::int64_t base = mode == kIBSeekCur ? pos_ : mode == kIBSeekEnd ? size : 0;
    pos_ = std::clamp<std::int64_t>(base + offset, 0, size);
    if (result) *result = pos_;
    return kResultOk;
  }
  tresult PLUGIN_API tell(int64* position) override
  {
    if (position) *position = pos_;
    return kResultOk;
  }

  tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override
  {
    if (FUnknownPrivate::iidEqual(iid, IBStream::iid) ||
        FUnknownPrivate::iidEqual(iid, FUnknown::iid))
    {
      *obj = static_cast<IBStream*>(this);
      addRef();
      return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
  }
  uint32 PLUGIN_API addRef() override { return refs_.add(); }
  uint32 PLUGIN_API release() override { return refs_.remove(); }

private:
  std::vector<std::uint8_t> bytes_;
  std::int64_t pos_ = 0;
  int32 piece_;
  Failing failing_;
  HostRefCount refs_;
};

class ZorvikHostProtocol : public BundleHostTest
{
protected:
  ZorvikHostProtocol() : BundleHostTest(kBundle) {}

  // The saved state after the values are set (through a parameter flush, as automation).
  std::vector<std::uint8_t> StateWith(PluginInstance& instance,
                                      const std::vector<ParamSetting>& values)
  {
    std::string error;
    std::vector<std::uint8_t> state;
    EXPECT_TRUE(applyParameters(instance, values, error)) << error;
    EXPECT_TRUE(instance.getState(state, error)) << error;
    return state;
  }

  std::vector<std::uint8_t> SavedState(PluginInstance& instance)
  {
    std::string error;
    std::vector<std::uint8_t> state;
    EXPECT_TRUE(instance.getState(state, error)) << error;
    return state;
  }
};

// Hosts send the current program after loading a project: the restored settings stay.
TEST_F(ZorvikHostProtocol, ProgramChangeToTheCurrentPresetAfterARestoreKeepsTheSettings)
{
  auto source = create();
  ASSERT_NE(source, nullptr);
  const std::vector<std::uint8_t> saved =
      StateWith(*source, {{kCutoff, 0.7}, {kResonance, 0.4}, {kFilterType, 1.0}, {kBypassId, 1.0}});

  auto instance = create();
  ASSERT_NE(instance, nullptr);
  std::string error;
  ASSERT_TRUE(instance->setState(saved, error)) << error;
  ASSERT_TRUE(applyParameters(*instance, {{kPresetId, 0.0}}, error)) << error;
  EXPECT_EQ(SavedState(*instance), saved);
}

// Every shape in which hosts hand a state over is read: the state alone or followed by up to 64
// bytes of a host's or a later version's data, in one read or in pieces, with the last short
// read, every read or the empty read at the end reported as failed. The stream is left right
// behind the state.
TEST_F(ZorvikHostProtocol, StateStreamsOfEveryShapeAreRead)
{
  auto instance = create();
  ASSERT_NE(instance, nullptr);
  const std::vector<std::uint8_t> defaults = SavedState(*instance);
  const std::vector<std::uint8_t> state = StateWith(
      *instance, {{kCutoff, 0.3}, {kFilterSlope, 1.0}, {kSaturation, 0.0}, {kBypassId, 1.0}});
  ASSERT_EQ(state.size(), kStateBytes);
  ASSERT_NE(state, defaults);

  struct Shape
  {
    const char* name;
    int32 piece;
    ShapedStream::Failing failing;
  };
  constexpr int32 kWhole = 1 << 20;
  const Shape kShapes[] = {
      {"one read", kWhole, ShapedStream::Failing::kNone},
      {"last short read reported failed", kWhole, ShapedStream::Failing::kShortRead},
      {"every read reported failed", kWhole, ShapedStream::Failing::kEveryRead},
      {"empty read at the end reported failed", kWhole, ShapedStream::Failing::kEmptyRead},
      {"a byte a read", 1, ShapedStream::Failing::kNone},
      {"seven bytes a read, each reported failed", 7, ShapedStream::Failing::kEveryRead},
  };
  for (const Shape& shape : kShapes)
  {
    for (std::size_t extra = 0; extra <= 64; ++extra)
    {
      SCOPED_TRACE(std::string(shape.name) + ", " + std::to_string(extra) + " bytes behind");
      std::vector<std::uint8_t> bytes = state;
      for (std::size_t i = 0; i < extra; ++i) bytes.push_back(static_cast<std::uint8_t>(i * 37));
      ShapedStream stream(bytes, shape.piece, shape.failing);
      ASSERT_EQ(instance->component()->setState(&stream), kResultOk);
      EXPECT_EQ(stream.position(), static_cast<std::int64_t>(kStateBytes));
      EXPECT_EQ(stream.outstandingReferences(), 0);
      EXPECT_EQ(SavedState(*instance), state);
      EXPECT_EQ(instance->getParamNormalized(kBypassId), 1.0);

      std::string error;
      ASSERT_TRUE(instance->setState(defaults, error)) << error;
    }
  }
}

// A state cut short anywhere (even in its flag) or damaged is refused whole: the values, the
// bypass and what the host reads back stay as they were. So is a state of the macOS layout
// (which is read too) cut short, or holding what no build saves.
TEST_F(ZorvikHostProtocol, ShortOrDamagedStatesAreRefusedWhole)
{
  auto instance = create();
  ASSERT_NE(instance, nullptr);
  const std::vector<std::uint8_t> state =
      StateWith(*instance, {{kCutoff, 0.3}, {kCutoffEnvAmount, 0.9}, {kBypassId, 1.0}});
  auto fresh = create();
  ASSERT_NE(fresh, nullptr);
  const std::vector<std::uint8_t> before = SavedState(*fresh);

  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> cases;
  for (std::size_t length = 0; length < kStateBytes; ++length)
    cases.emplace_back("cut to " + std::to_string(length) + " bytes",
                       std::vector<std::uint8_t>(state.begin(), state.begin() + length));
  for (const std::int32_t count : {0, 21, -1})
  {
    std::vector<std::uint8_t> bytes = state;
    std::memcpy(bytes.data(), &count, sizeof(count));
    cases.emplace_back("count " + std::to_string(count), bytes);
  }
  // The macOS layout: the values and the flag without the count.
  const std::vector<std::uint8_t> macOs(state.begin() + 4, state.end());
  for (std::size_t length = 0; length < macOs.size(); ++length)
    cases.emplace_back("macOS layout cut to " + std::to_string(length) + " bytes",
                       std::vector<std::uint8_t>(macOs.begin(), macOs.begin() + length));
  const double outOfRange[] = {-1.0, std::nan(""), 1e300};
  for (const double value : outOfRange)
  {
    std::vector<std::uint8_t> bytes = macOs;
    std::memcpy(bytes.data() + 8 * kFilterType, &value, sizeof(value));
    cases.emplace_back("macOS layout, filter type " + std::to_string(value), bytes);
  }
  std::vector<std::uint8_t> macOsFlag2 = macOs;
  macOsFlag2[macOsFlag2.size() - 4] = 2;
  cases.emplace_back("macOS layout, flag 2", macOsFlag2);

  for (const auto& [name, bytes] : cases)
  {
    SCOPED_TRACE(name);
    ShapedStream stream(bytes, 1 << 20, ShapedStream::Failing::kNone);
    EXPECT_EQ(fresh->component()->setState(&stream), kResultFalse);
    EXPECT_EQ(SavedState(*fresh), before);
    EXPECT_EQ(fresh->getParamNormalized(kBypassId), 0.0);
  }
}

// The tail a host reads covers the longest ring-out: the lowest cutoff at full resonance through
// both passes, saturation off, after two seconds of a full-scale square at the cutoff (which
// leaves about the most a full-scale input can in the filter). Measured below the plug-in's own
// hiss level (-100 dBFS), at three sample rates; the tail scales with the rate.
TEST_F(ZorvikHostProtocol, TailCoversTheLongestRingOut)
{
  constexpr double kRingHz = 20.0;
  constexpr double kDriveSeconds = 2.0, kListenSeconds = 3.0;
  constexpr double kHissLevel = 1e-5;   // -100 dBFS
  constexpr double kQuietLevel = 1e-4;  // -80 dBFS, for the record
  struct Case
  {
    const char* name;
    double type;
  };
  const Case kTypes[] = {{"low pass", 0.0}, {"high pass", 1.0 / 3}};
  double tailSeconds = -1.0;
  for (const double rate : {44100.0, 48000.0, 96000.0})
  {
    for (const Case& type : kTypes)
    {
      SCOPED_TRACE(::testing::Message() << type.name << " at " << rate << " Hz");
      const auto drive = static_cast<std::size_t>(kDriveSeconds * rate);
      AudioData in;
      in.sampleRate = rate;
      in.channels.assign(
          2, std::vector<double>(drive + static_cast<std::size_t>(kListenSeconds * rate)));
      for (auto& channel : in.channels)
        for (std::size_t i = 0; i < drive; ++i)
          channel[i] = std::sin(2 * 3.141592653589793 * kRingHz * i / rate) >= 0 ? 1.0 : -1.0;
      RenderSettings s;
      s.use64 = true;
      s.initial = {{kCutoff, 0.0},
                   {kResonance, 1.0},
                   {kFilterSlope, 1.0},
                   {kFilterType, type.type},
                   {kSaturation, 0.0}};
      auto instance = create();
      ASSERT_NE(instance, nullptr);
      const AudioData out = renderOrFail(*instance, s, in);
      ASSERT_EQ(out.channels.size(), 2u);
      const double tail = instance->processor()->getTailSamples();

      auto lastAbove = [&](double level) {
        std::size_t last = 0;
        for (const auto& channel : out.channels)
          for (std::size_t i = drive; i < channel.size(); ++i)
            if (std::fabs(channel[i]) > level) last = std::max(last, i - drive + 1);
        return last;
      };
      const std::size_t ring = lastAbove(kHissLevel);
      EXPECT_GT(ring, 0u) << "the filter rings";
      EXPECT_LT(static_cast<double>(ring), tail)
          << "rings " << ring / rate << " s, tail " << tail / rate << " s";
      EXPECT_LT(ring + static_cast<std::size_t>(0.1 * rate),
                static_cast<std::size_t>(kListenSeconds * rate))
          << "listened long enough";
      std::printf(
          "[ tail ] %s at %.0f Hz: above -80 dBFS for %.3f s, above -100 dBFS for %.3f s; "
          "tail %.3f s\n",
          type.name, rate, lastAbove(kQuietLevel) / rate, ring / rate, tail / rate);
      if (tailSeconds < 0) tailSeconds = tail / rate;
      EXPECT_NEAR(tail / rate, tailSeconds, 1.0 / rate) << "the tail scales with the sample rate";
    }
  }
}

// The bypass and the preset have texts as hosts show them, and each text reads back.
TEST_F(ZorvikHostProtocol, BypassAndPresetHaveTextsThatReadBack)
{
  auto instance = create();
  ASSERT_NE(instance, nullptr);
  struct Case
  {
    Vst::ParamID id;
    double value;
    const char* text;
  };
  const Case kCases[] = {
      {kBypassId, 0.0, "off"}, {kBypassId, 0.5, "off"}, {kBypassId, 0.51, "on"},
      {kBypassId, 1.0, "on"},  {kPresetId, 0.0, "-"},   {kPresetId, 0.5, "-"},
      {kPresetId, 1.0, ""},  // the top value names no preset
  };
  Vst::IEditController* controller = instance->controller();
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(::testing::Message() << c.id << " at " << c.value);
    Vst::String128 text{};
    ASSERT_EQ(controller->getParamStringByValue(c.id, c.value, text), kResultOk);
    EXPECT_EQ(toUtf8(text, 128), c.text);
    Vst::ParamValue back = -1.0;
    ASSERT_EQ(controller->getParamValueByString(c.id, text, back), kResultOk);
    Vst::String128 again{};
    ASSERT_EQ(controller->getParamStringByValue(c.id, back, again), kResultOk);
    EXPECT_EQ(toUtf8(again, 128), c.text);
  }
}

// Hosts open a window for every editor view a plug-in hands them: the Linux bundle, which has no
// editor, hands none (hosts opened an empty 10 x 10 window for the view it used to give); the
// Windows DLL hands its editor's view. No build has a view of another name.
TEST_F(ZorvikHostProtocol, AnEditorViewOnlyFromABuildWithAnEditor)
{
  auto instance = create();
  ASSERT_NE(instance, nullptr);
  Vst::IEditController* controller = instance->controller();
  IPlugView* view = controller->createView(Vst::ViewType::kEditor);
#if defined(_WIN32)
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeHWND), kResultOk);
  view->release();
#else
  EXPECT_EQ(view, nullptr);
#endif
  EXPECT_EQ(controller->createView("other"), nullptr);
}

// A second initialize is refused and adds nothing; the host's handler gets every reference
// back when the instance is released without terminate, or was given the handler after it.
TEST_F(ZorvikHostProtocol, SecondInitializeIsRefusedAndTheHandlerIsGivenBack)
{
  for (const bool terminateFirst : {false, true})
  {
    SCOPED_TRACE(terminateFirst ? "handler given after terminate" : "released without terminate");
    void* obj = nullptr;
    ASSERT_EQ(module->factory()->createInstance(cid.data(), Vst::IComponent::iid, &obj), kResultOk);
    auto* component = static_cast<Vst::IComponent*>(obj);
    ASSERT_EQ(component->initialize(nullptr), kResultOk);
    Vst::IEditController* controller = nullptr;
    ASSERT_EQ(
        component->queryInterface(Vst::IEditController::iid, reinterpret_cast<void**>(&controller)),
        kResultOk);
    const int32 parameters = controller->getParameterCount();
    EXPECT_EQ(component->initialize(nullptr), kResultFalse);
    EXPECT_EQ(controller->getParameterCount(), parameters);
    EXPECT_EQ(component->getBusCount(Vst::kAudio, Vst::kOutput), 1);
    EXPECT_EQ(component->getBusCount(Vst::kAudio, Vst::kInput), 1);

    ComponentHandler handler(log);
    if (terminateFirst)
    {
      EXPECT_EQ(component->terminate(), kResultOk);
    }
    EXPECT_EQ(controller->setComponentHandler(&handler), kResultOk);
    EXPECT_EQ(handler.outstandingReferences(), 1);
    controller->release();
    component->release();
    EXPECT_EQ(handler.outstandingReferences(), 0);
  }
}

}  // namespace
