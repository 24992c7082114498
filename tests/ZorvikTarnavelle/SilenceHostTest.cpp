// Silence through the built bundle, as a DAW plays a track whose music has stopped: no subnormal
// number comes out of it at 64 bits, and each process call runs with flush-to-zero and
// denormals-are-zero on while handing the host back its own floating-point mode.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"
#include "tests/tools/HostTestSupport.h"
#include "tools/vst3host/PluginInstance.h"
#include "tools/vst3host/Renderer.h"

#if defined(__x86_64__) || defined(_M_X64)
#include <xmmintrin.h>
#endif

using namespace Steinberg;
using namespace hostkit;
using namespace vst3host;
using vst3host::testing::BundleHostTest;
using vst3host::testing::noise;

namespace {

const std::string kBundle = ZT_ZORVIK_BUNDLE;

constexpr double kRate = 48000.0;
constexpr Vst::ParamID kResonance = 1, kFilterSlope = 3, kAnalogSaturation = 18, kAnalogHiss = 19;

class ZorvikSilenceHost : public BundleHostTest
{
protected:
  ZorvikSilenceHost() : BundleHostTest(kBundle) {}
};

// After the music stops, with saturation and hiss off, the filter's histories used to settle
// into a subnormal limit cycle: from about 7 s into the silence every 64-bit output sample was
// subnormal, at resonance 0 % and 90 %. At 32 bits the conversion to single precision reached
// the subnormals well before that.
TEST_F(ZorvikSilenceHost, NoSubnormalOutputAfterTheMusicStops)
{
  constexpr std::uint32_t kSeed = 4711;
  AudioData in = noise(static_cast<std::int64_t>(kRate), 2, kSeed, kRate);
  for (auto& channel : in.channels) channel.resize(13 * static_cast<std::size_t>(kRate), 0.0);
  struct Case
  {
    const char* name;
    double resonance;  // normalised
    double slope;
    bool use64;
  };
  const Case kCases[] = {{"resonance 0 %, 12 dB", 0.0, 0.0, true},
                         {"resonance 0 %, 24 dB", 0.0, 1.0, true},
                         {"resonance 90 %, 12 dB", 0.9, 0.0, true},
                         {"resonance 90 %, 24 dB", 0.9, 1.0, true},
                         {"resonance 90 %, 24 dB, 32-bit", 0.9, 1.0, false}};
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    auto instance = create();
    ASSERT_NE(instance, nullptr);
    RenderSettings s;
    s.blockSize = 512;
    s.use64 = c.use64;
    s.initial = {{kResonance, c.resonance},
                 {kFilterSlope, c.slope},
                 {kAnalogSaturation, 0.0},
                 {kAnalogHiss, 0.0}};
    const AudioData out = renderOrFail(*instance, s, in);
    ASSERT_EQ(out.channels.size(), 2u);
    for (std::size_t ch = 0; ch < 2; ++ch)
    {
      for (std::size_t i = 0; i < out.channels[ch].size(); ++i)
      {
        const double v = out.channels[ch][i];
        ASSERT_NE(c.use64 ? std::fpclassify(v) : std::fpclassify(static_cast<float>(v)),
                  FP_SUBNORMAL)
            << "channel " << ch << ", " << i / kRate << " s: " << v << " (seed " << kSeed << ")";
      }
    }
  }
}

#if defined(__x86_64__) || defined(_M_X64)
constexpr unsigned kFlushBits = 0x8040;  // MXCSR flush-to-zero (bit 15), denormals-are-zero (6)
constexpr unsigned kDefaultMxcsr = 0x1F80;

// The host's input parameter changes, which the plug-in reads inside its process call: they
// note the floating-point mode the call runs in.
class ModeProbe final : public Vst::IParameterChanges
{
public:
  tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override
  {
    if (obj == nullptr) return kInvalidArgument;
    if (FUnknownPrivate::iidEqual(iid, Vst::IParameterChanges::iid) ||
        FUnknownPrivate::iidEqual(iid, FUnknown::iid))
    {
      *obj = static_cast<Vst::IParameterChanges*>(this);
      return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
  }
  uint32 PLUGIN_API addRef() override { return 1; }  // on the test's stack
  uint32 PLUGIN_API release() override { return 1; }
  int32 PLUGIN_API getParameterCount() override
  {
    seen = _mm_getcsr();
    ++reads;
    return 0;
  }
  Vst::IParamValueQueue* PLUGIN_API getParameterData(int32) override { return nullptr; }
  Vst::IParamValueQueue* PLUGIN_API addParameterData(const Vst::ParamID&, int32&) override
  {
    return nullptr;
  }

  unsigned seen = 0;
  int reads = 0;
};

// Inside the call the plug-in flushes subnormals; on return the host's word is as it was: its
// own flush bits, rounding mode and exception flags, not the flags the plug-in raised.
TEST_F(ZorvikSilenceHost, ProcessFlushesSubnormalsAndGivesTheHostItsModeBack)
{
  auto instance = create();
  ASSERT_NE(instance, nullptr);
  std::string error;
  ASSERT_TRUE(instance->setMainChannels(2, error)) << error;
  ASSERT_TRUE(instance->setupProcessing(kRate, 512, Vst::kSample64, error)) << error;
  ASSERT_TRUE(instance->setActive(true, error)) << error;
  ASSERT_TRUE(instance->setProcessing(true, error)) << error;

  std::vector<double> samples[2] = {std::vector<double>(512, 0.25), std::vector<double>(512, 0.0)};
  double* channels[2] = {samples[0].data(), samples[1].data()};
  Vst::AudioBusBuffers bus{};
  bus.numChannels = 2;
  bus.channelBuffers64 = channels;  // in place, as hosts may
  ModeProbe probe;
  Vst::ProcessData data{};
  data.processMode = Vst::kRealtime;
  data.symbolicSampleSize = Vst::kSample64;
  data.numSamples = 512;
  data.numInputs = 1;
  data.numOutputs = 1;
  data.inputs = &bus;
  data.outputs = &bus;
  data.inputParameterChanges = &probe;

  struct Case
  {
    const char* name;
    unsigned word;
  };
  const Case kCases[] = {{"default", kDefaultMxcsr},
                         {"flushing already", kDefaultMxcsr | kFlushBits},
                         {"rounding towards zero", kDefaultMxcsr | 0x6000},
                         {"invalid-operation flag raised", kDefaultMxcsr | 0x0001}};
  const unsigned saved = _mm_getcsr();
  for (const Case& c : kCases)
  {
    probe.reads = 0;
    _mm_setcsr(c.word);
    const tresult result = instance->process(data);
    const unsigned after = _mm_getcsr();
    _mm_setcsr(saved);
    SCOPED_TRACE(c.name);
    EXPECT_EQ(result, kResultOk);
    ASSERT_EQ(probe.reads, 1);
    EXPECT_EQ(probe.seen & kFlushBits, kFlushBits) << std::hex << "MXCSR 0x" << probe.seen;
    EXPECT_EQ(after, c.word) << std::hex << "MXCSR 0x" << after;
  }
  ASSERT_TRUE(instance->setProcessing(false, error)) << error;
  ASSERT_TRUE(instance->setActive(false, error)) << error;
}
#endif

}  // namespace
