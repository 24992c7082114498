// Silence through the built AAX bundle, as an AAX host plays a track whose music has stopped: no
// subnormal sample comes out of its 32-bit render, and each render call runs with flush-to-zero
// and denormals-are-zero on while handing the host back its own floating-point mode.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "AaxBundleHostTest.h"
#include "IFx/AAX/IFxAAXRenderContext.h"
#include "platform/aax/AAX_Errors.h"
#include "platform/aax/AAX_IMIDINode.h"
#include "platform/aax/AAX_ITransport.h"
#include "tools/aaxhost/Module.h"
#include "tools/aaxhost/PluginInstance.h"
#include "tools/aaxhost/Renderer.h"

#if defined(__x86_64__) || defined(_M_X64)
#include <xmmintrin.h>
#endif

namespace {

constexpr double kRate = 48000.0;

using ZorvikAaxSilence = zorviktest::AaxBundleHostTest;

// After the music stops, with saturation and hiss off, the filter's decay passed into the
// subnormal numbers; at 32 bits its output was subnormal from well under a second into the
// silence (the conversion to single precision reaches them long before the engine's doubles).
TEST_F(ZorvikAaxSilence, NoSubnormalOutputAfterTheMusicStops)
{
  constexpr std::uint32_t kSeed = 4712;
  hostkit::AudioData in;
  in.sampleRate = kRate;
  std::mt19937 rng(kSeed);
  std::uniform_real_distribution<double> dist(-1.0, 1.0);
  in.channels.assign(2, std::vector<double>(13 * static_cast<std::size_t>(kRate), 0.0));
  for (auto& channel : in.channels)
    for (std::size_t i = 0; i < static_cast<std::size_t>(kRate); ++i)
      channel[i] = static_cast<double>(static_cast<float>(dist(rng)));
  struct Case
  {
    const char* name;
    double resonance;  // normalised
    double slope;
  };
  const Case kCases[] = {{"resonance 0 %, 12 dB", 0.0, 0.0}, {"resonance 90 %, 24 dB", 0.9, 1.0}};
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    aaxhost::RenderSettings s;
    s.blockSize = 512;
    // Identifiers are the parameter indices + 1: resonance, slope, saturation, hiss.
    s.initial = {{"2", c.resonance}, {"4", c.slope}, {"19", 0.0}, {"20", 0.0}};
    hostkit::AudioData out;
    std::string error;
    testing::internal::CaptureStdout();  // a line per render call
    const bool rendered = aaxhost::render(module, s, in, out, error);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(rendered) << error;
    ASSERT_EQ(out.channels.size(), 2u);
    for (std::size_t ch = 0; ch < 2; ++ch)
    {
      for (std::size_t i = 0; i < out.channels[ch].size(); ++i)
        ASSERT_NE(std::fpclassify(static_cast<float>(out.channels[ch][i])), FP_SUBNORMAL)
            << "channel " << ch << ", " << i / kRate << " s: " << out.channels[ch][i] << " (seed "
            << kSeed << ")";
    }
  }
}

#if defined(__x86_64__) || defined(_M_X64)
constexpr unsigned kFlushBits = 0x8040;  // MXCSR flush-to-zero (bit 15), denormals-are-zero (6)
constexpr unsigned kDefaultMxcsr = 0x1F80;

// The host's transport, which the plug-in asks inside its render call: it notes the
// floating-point mode the call runs in.
class ModeProbe final : public AAX_ITransport, public AAX_IMIDINode
{
public:
  AAX_Result GetCurrentTempo(double* beatsPerMinute) const override
  {
    seen = _mm_getcsr();
    ++reads;
    *beatsPerMinute = 120.0;
    return AAX_SUCCESS;
  }
  AAX_Result GetCurrentMeter(int32_t*, int32_t*) const override { return AAX_ERROR_NULL_OBJECT; }
  AAX_Result IsTransportPlaying(bool*) const override { return AAX_ERROR_NULL_OBJECT; }
  AAX_Result GetCurrentTickPosition(int64_t*) const override { return AAX_ERROR_NULL_OBJECT; }
  AAX_Result GetCurrentLoopPosition(bool*, int64_t*, int64_t*) const override
  {
    return AAX_ERROR_NULL_OBJECT;
  }
  AAX_Result GetCurrentNativeSampleLocation(int64_t*) const override
  {
    return AAX_ERROR_NULL_OBJECT;
  }
  AAX_SMidiStream* GetNodeBuffer() override { return nullptr; }
  AAX_ITransport* GetTransport() override { return this; }

  mutable unsigned seen = 0;
  mutable int reads = 0;
};

// Inside the render call the plug-in flushes subnormals; on return the host's word is as it was:
// its own flush bits, rounding mode and exception flags, not the flags the plug-in raised.
TEST_F(ZorvikAaxSilence, RenderFlushesSubnormalsAndGivesTheHostItsModeBack)
{
  std::string error;
  auto instance = aaxhost::PluginInstance::create(module, 2, kRate, error);
  ASSERT_NE(instance, nullptr) << error;
  ModeProbe probe;
  instance->contextSlots()[kIFxAAXFieldTransport] = static_cast<AAX_IMIDINode*>(&probe);
  std::vector<float> in[2] = {std::vector<float>(512, 0.25f), std::vector<float>(512, 0.0f)};
  std::vector<float> out[2] = {std::vector<float>(512), std::vector<float>(512)};
  float* inputs[2] = {in[0].data(), in[1].data()};
  float* outputs[2] = {out[0].data(), out[1].data()};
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
  testing::internal::CaptureStdout();  // a line per render call
  for (const Case& c : kCases)
  {
    probe.reads = 0;
    _mm_setcsr(c.word);
    instance->render(inputs, outputs, 512);
    const unsigned after = _mm_getcsr();
    _mm_setcsr(saved);
    SCOPED_TRACE(c.name);
    ASSERT_GE(probe.reads, 1);
    EXPECT_EQ(probe.seen & kFlushBits, kFlushBits) << std::hex << "MXCSR 0x" << probe.seen;
    EXPECT_EQ(after, c.word) << std::hex << "MXCSR 0x" << after;
  }
  testing::internal::GetCapturedStdout();
  EXPECT_NE(out[0][511], 0.0f);  // the block went through the plug-in
}
#endif

}  // namespace
