// The built bundle through the test host, which reaches it only through the module's exported
// entry points and the VST3 interfaces, as a DAW does: factory and class, the host's parameter
// list, buses, parameter queues, bypass, preset, tempo and transport, 32/64-bit processing,
// the whole DAW life cycle with state, and repeatable renders from the command line.
//
// Built twice: for the native bundle (the Windows behaviour), and with ZT_ZORVIK_MAC_BUNDLE for
// the macOS deliverable built against GNUstep (its macOS entry points and its state layout,
// which has no parameter count in front of the values).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/vstspeaker.h"
#include "tools/hostkit/CallLog.h"
#include "tools/vst3host/Module.h"
#include "tools/vst3host/PluginInstance.h"
#include "tools/vst3host/Renderer.h"
#include "tools/vst3host/Text.h"
#include "tests/tools/HostTestSupport.h"
#include "BypassSignal.h"
#if defined(ZT_VST3HOST_EXE)
#include <unistd.h>

#include "tools/hostkit/AudioFile.h"
#endif

using namespace Steinberg;
using namespace hostkit;
using namespace vst3host;
using vst3host::testing::BundleHostTest;
using vst3host::testing::joined;
using vst3host::testing::noise;

namespace {

// Default normalised values: a square root of a ratio, so within one or two rounding steps.
constexpr double kDefaultTolerance = 1e-15;

const std::string kBundle = ZT_ZORVIK_BUNDLE;

constexpr Vst::ParamID kPresetId = 0x70727374;  // 'prst'
constexpr Vst::ParamID kBypassId = 0x62706173;  // 'bpas'
constexpr Vst::ParamID kCutoff = 0, kResonance = 1, kFilterType = 2, kFilterSlope = 3,
                       kCutoffLfoSync = 8, kCutoffLfoWaveform = 9, kCutoffLfoAmount = 10,
                       kCutoffEnvAmount = 6, kResonanceEnvAmount = 13, kResonanceLfoWaveform = 16,
                       kResonanceLfoAmount = 17;

#if defined(_WIN32)
constexpr const char* kClassIdBytes = "0DE7AEF2DE004E4F5A76716B5A76746C";
#else
constexpr const char* kClassIdBytes = "F2AEE70D00DE4F4E5A76716B5A76746C";
#endif

// The saved state: the parameter block (the Windows builds put the int32 parameter count in
// front of the twenty values), then the int32 bypass flag.
#if defined(ZT_ZORVIK_MAC_BUNDLE)
constexpr size_t kValuesOffset = 0;
#else
constexpr size_t kValuesOffset = 4;
#endif
constexpr size_t kStateBytes = kValuesOffset + 20 * 8 + 4;

class ZorvikHost : public BundleHostTest
{
protected:
  ZorvikHost() : BundleHostTest(kBundle) {}

  AudioData Render(const RenderSettings& s, const AudioData& in)
  {
    auto instance = create();
    if (!instance) return AudioData{};
    return renderOrFail(*instance, s, in);
  }
};

TEST_F(ZorvikHost, FactoryDescribesVendorAndClass)
{
  const FactoryInfo f = module->factoryInfo();
  EXPECT_EQ(f.vendor, "Zorvik");
  EXPECT_EQ(f.flags, PFactoryInfo::kUnicode);
  const ClassInfo c = module->classes()[0];
  EXPECT_EQ(idBytesHex(c.cid.data()), kClassIdBytes);
  EXPECT_EQ(c.name, "ZorvikTarnavelle");
  EXPECT_EQ(c.category, "Audio Module Class");
  EXPECT_EQ(c.subCategories, "Fx");
  EXPECT_EQ(c.vendor, "");
  EXPECT_EQ(c.version, "1.2.1");
  EXPECT_EQ(c.sdkVersion, "VST 3.7.12");
  EXPECT_EQ(c.cardinality, PClassInfo::kManyInstances);
  EXPECT_EQ(c.classFlags, 2u);
}

TEST_F(ZorvikHost, ReportsTheTwentyTwoHostParameters)
{
  auto instance = create();
  ASSERT_NE(instance, nullptr);
  EXPECT_TRUE(instance->singleComponent());
  constexpr int32 kAuto = Vst::ParameterInfo::kCanAutomate;
  constexpr int32 kList = Vst::ParameterInfo::kCanAutomate | Vst::ParameterInfo::kIsList;
  struct Expected
  {
    Vst::ParamID id;
    const char* title;
    const char* units;
    int32 steps;
    double defaultValue;  // normalised
    int32 flags;
  };
  const Expected kParams[] = {
      {kPresetId, "Preset", "", 1, 0.0, Vst::ParameterInfo::kIsProgramChange},
      {kBypassId, "Bypass", "", 1, 0.0, kList | Vst::ParameterInfo::kIsBypass},
      {0, "Cutoff", "Hz", 0, std::sqrt(980.0 / 19980.0), kAuto},
      {1, "Resonance", "%", 0, 0.0, kAuto},
      {2, "Filter Type", "", 3, 0.0, kList},
      {3, "Filter Slope", "", 1, 0.0, kList},
      {4, "Cutoff Attack", "%", 0, 0.5, kAuto},
      {5, "Cutoff Release", "%", 0, 0.5, kAuto},
      {6, "Cutoff Env Amount", "%", 0, 0.5, kAuto},
      {7, "Cutoff LFO Freq", "Hz", 0, 0.0, kAuto},
      {8, "Cutoff LFO sync", "", 7, 0.0, kList},
      {9, "Cutoff LFO waveform", "", 3, 0.0, kList},
      {10, "Cutoff LFO Amount", "%", 0, 0.0, kAuto},
      {11, "Resonance Attack", "%", 0, 0.5, kAuto},
      {12, "Resonance Release", "%", 0, 0.5, kAuto},
      {13, "Resonance Env Amount", "%", 0, 0.5, kAuto},
      {14, "Resonance LFO Freq", "Hz", 0, 0.0, kAuto},
      {15, "Resonance LFO sync", "", 7, 0.0, kList},
      {16, "Resonanace LFO waveform", "", 3, 0.0, kList},
      {17, "Resonance LFO Amount", "%", 0, 0.0, kAuto},
      {18, "Analog saturation", "", 1, 1.0, kList},
      {19, "Analog hiss", "", 1, 1.0, kList},
  };
  ASSERT_EQ(instance->parameters().size(), std::size(kParams));
  for (size_t i = 0; i < std::size(kParams); ++i)
  {
    const Expected& e = kParams[i];
    SCOPED_TRACE(e.title);
    const ParameterDesc& p = instance->parameters()[i];
    EXPECT_EQ(p.id, e.id);
    EXPECT_EQ(p.title, e.title);
    EXPECT_EQ(p.units, e.units);
    EXPECT_EQ(p.stepCount, e.steps);
    EXPECT_NEAR(p.defaultNormalized, e.defaultValue, kDefaultTolerance);
    EXPECT_EQ(p.flags, e.flags);
    EXPECT_EQ(p.unitId, 0);
    if (e.id < 20)
    {
      EXPECT_NEAR(instance->getParamNormalized(e.id), e.defaultValue, kDefaultTolerance);
    }
  }
  // Texts as hosts show them.
  EXPECT_EQ(instance->paramText(kCutoff, std::sqrt(980.0 / 19980.0)), "1000");
  EXPECT_EQ(instance->paramText(kFilterType, 1.0), "Band stop");
  EXPECT_EQ(instance->paramText(kCutoffLfoSync, 3.0 / 7), "8th dot");
}

TEST_F(ZorvikHost, AcceptsMonoAndStereoPairsOnly)
{
  struct Case
  {
    const char* name;
    Vst::SpeakerArrangement in, out;
    tresult expected;
  };
  const Case kCases[] = {
      {"mono to mono", Vst::SpeakerArr::kMono, Vst::SpeakerArr::kMono, kResultOk},
      {"stereo to stereo", Vst::SpeakerArr::kStereo, Vst::SpeakerArr::kStereo, kResultOk},
      {"mono to stereo", Vst::SpeakerArr::kMono, Vst::SpeakerArr::kStereo, kResultFalse},
      {"stereo to mono", Vst::SpeakerArr::kStereo, Vst::SpeakerArr::kMono, kResultFalse},
  };
  auto instance = create();
  ASSERT_NE(instance, nullptr);
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    Vst::SpeakerArrangement in = c.in, out = c.out;
    EXPECT_EQ(instance->processor()->setBusArrangements(&in, 1, &out, 1), c.expected);
  }

  // Both accepted layouts process: a mono file comes out filtered in its one channel.
  for (const int channels : {1, 2})
  {
    SCOPED_TRACE(channels);
    const AudioData in = noise(2048, channels, 11);
    const AudioData out = Render(RenderSettings{}, in);
    ASSERT_EQ(out.channels.size(), in.channels.size());
    for (size_t ch = 0; ch < in.channels.size(); ++ch)
    {
      EXPECT_NE(out.channels[ch], in.channels[ch]);
      EXPECT_TRUE(std::all_of(out.channels[ch].begin(), out.channels[ch].end(),
                              [](double x) { return std::isfinite(x) && std::fabs(x) < 2; }));
    }
  }
}

TEST_F(ZorvikHost, LastPointOfAQueueAppliesToTheWholeBlock)
{
  const AudioData in = noise(4096, 2, 5);
  RenderSettings several;
  several.blockSize = 512;
  several.automation = {{kCutoff, 10, 0.1},
                        {kFilterType, 100, 1.0},
                        {kCutoff, 300, 0.6},
                        {kFilterType, 400, 1.0 / 3}};
  RenderSettings last;
  last.blockSize = 512;
  last.automation = {{kCutoff, 0, 0.6}, {kFilterType, 0, 1.0 / 3}};
  const AudioData a = Render(several, in), b = Render(last, in);
  EXPECT_EQ(a.channels, b.channels);

  RenderSettings none;
  none.blockSize = 512;
  EXPECT_NE(Render(none, in).channels, a.channels) << "the automation changed the sound";
}

TEST_F(ZorvikHost, BypassAboveHalfPassesInputThroughExactly)
{
  const AudioData in = noise(3000, 2, 9);
  struct Case
  {
    double bypass;
    bool use64;
    bool passes;
  };
  constexpr Case kCases[] = {
      {0.5, true, false}, {0.51, true, true}, {1.0, false, true}, {0.0, false, false}};
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(::testing::Message()
                 << "bypass " << c.bypass << (c.use64 ? ", 64-bit" : ", 32-bit"));
    RenderSettings s;
    s.use64 = c.use64;
    s.initial = {{kBypassId, c.bypass}, {kCutoff, 0.1}};
    const AudioData out = Render(s, in);
    EXPECT_EQ(out.channels == in.channels, c.passes);
  }
}

// A bypassed plug-in passes every sample through with its bits, subnormal samples and negative
// zeros included, in 32 and 64 bits (null tests against the dry track rely on it).
TEST_F(ZorvikHost, TheBypassCopiesEverySampleWithItsBits)
{
  for (const bool use64 : {false, true})
  {
    SCOPED_TRACE(use64 ? "64-bit" : "32-bit");
    const AudioData in = zorviktest::SamplesOfEveryKind(5000, use64);
    ASSERT_GT(zorviktest::SubnormalCount(in, use64), 1000u);
    RenderSettings s;
    s.use64 = use64;
    s.initial = {{kBypassId, 1.0}, {kCutoff, 0.1}};
    EXPECT_EQ(zorviktest::FirstBitDifference(Render(s, in), in), "");
  }
}

// The one preset is always the current one: neither the top value (which names no preset) nor
// a change to preset 0 throws the settings away.
TEST_F(ZorvikHost, PresetValuesKeepTheCurrentSettings)
{
  auto instance = create();
  ASSERT_NE(instance, nullptr);
  std::string error;
  const std::vector<ParamSetting> changed = {
      {kCutoff, 0.7}, {kResonance, 0.4}, {kFilterType, 1.0}, {kCutoffEnvAmount, 0.9}, {18, 0.0}};
  ASSERT_TRUE(applyParameters(*instance, changed, error)) << error;
  std::vector<double> before;
  for (const ParameterDesc& p : instance->parameters())
    before.push_back(instance->getParamNormalized(p.id));

  for (const double preset : {1.0, 0.0})
  {
    SCOPED_TRACE(preset);
    ASSERT_TRUE(applyParameters(*instance, {{kPresetId, preset}}, error)) << error;
    for (size_t i = 0; i < before.size(); ++i)
      EXPECT_EQ(instance->getParamNormalized(instance->parameters()[i].id), before[i]);
  }
}

TEST_F(ZorvikHost, TempoAndTransportDriveSyncedLfos)
{
  // A saw LFO on the cutoff at full depth, synced to half a bar after a few blocks: the sync
  // takes the cycle length from the host tempo and aligns the saw to the song position.
  const AudioData in = noise(8192, 2, 21, 48000);
  auto settings = [](double tempo, bool playing, double songPosition) {
    RenderSettings s;
    s.blockSize = 256;
    // Cutoff about 7.2 kHz, so the LFO's +-4.8 kHz never reach the clamps.
    s.initial = {{kCutoff, 0.6}, {kCutoffLfoAmount, 1.0}, {kCutoffLfoWaveform, 1.0}};
    s.automation = {{kCutoffLfoSync, 1024, 6.0 / 7}};
    s.transport.tempo = tempo;
    s.transport.playing = playing;
    s.transport.songPosition = songPosition;
    return s;
  };
  const AudioData base = Render(settings(120, true, 0.0), in);
  EXPECT_NE(Render(settings(150, true, 0.0), in).channels, base.channels) << "tempo";
  EXPECT_NE(Render(settings(120, true, 0.5), in).channels, base.channels) << "song position";
  // Stopped, the song position is not read.
  EXPECT_EQ(Render(settings(120, false, 0.0), in).channels,
            Render(settings(120, false, 0.5), in).channels);

  auto instance = create();
  ASSERT_NE(instance, nullptr);
  EXPECT_NE(instance->processContextRequirements(), 0u) << "tempo and transport are read";
}

TEST_F(ZorvikHost, ThirtyTwoBitOutputIsTheRoundedDoubleOutput)
{
  // Inputs exact in float: both roads process the same doubles; the 32-bit one rounds at the end.
  const AudioData in = noise(5000, 2, 33);
  RenderSettings s;
  s.blockSize = 480;
  s.initial = {{kResonance, 0.6}, {kCutoffEnvAmount, 0.8}, {kCutoffLfoAmount, 0.5}};
  s.use64 = true;
  const AudioData out64 = Render(s, in);
  s.use64 = false;
  const AudioData out32 = Render(s, in);
  ASSERT_EQ(out64.channels.size(), 2u);
  ASSERT_EQ(out32.channels.size(), 2u);
  for (size_t ch = 0; ch < 2; ++ch)
    for (size_t i = 0; i < out64.channels[ch].size(); ++i)
      ASSERT_EQ(out32.channels[ch][i],
                static_cast<double>(static_cast<float>(out64.channels[ch][i])))
          << "channel " << ch << " sample " << i << ", seed 33";
}

// The same bits from every build: a fixed automated scenario rendered through the bundle must
// hash to the committed value, natively (the Linux bundle) and in the Windows preset (the
// Windows bundle under Wine). The engine computes its own sin, tanh, exp and pow, so no C
// library enters the result; a change of any output bit in any build fails here.
TEST_F(ZorvikHost, AutomatedRenderHasTheSameBitsInEveryBuild)
{
  constexpr std::uint32_t kSeed = 2024;
  // The synced LFO runs at the song's 132 BPM from the first block on (it ran at the rate of
  // 120 BPM before: the division was chosen before the block's tempo reached it).
  constexpr std::uint64_t kExpectedHash = 0xcf27b5e152d2ec51ull;
  const AudioData in = noise(3 * 44100 + 123, 2, kSeed);
  RenderSettings s;
  s.blockSize = 512;
  s.use64 = true;
  // Full modulation, 24 dB, saturation and hiss (on by default), a synced triangle on the
  // cutoff, a square on the resonance, then the cutoff, type and slope automated.
  s.initial = {{kResonance, 0.4},
               {kFilterSlope, 1.0},
               {kCutoffEnvAmount, 1.0},
               {kResonanceEnvAmount, 1.0},
               {kCutoffLfoAmount, 1.0},
               {kResonanceLfoAmount, 1.0},
               {kCutoffLfoWaveform, 1.0 / 3},
               {kCutoffLfoSync, 4.0 / 7},
               {kResonanceLfoWaveform, 2.0 / 3}};
  s.automation = {{kCutoff, 30000, 0.6},
                  {kFilterType, 60000, 1.0 / 3},
                  {kFilterSlope, 90000, 0.0},
                  {kFilterType, 110000, 1.0}};
  s.transport.playing = true;
  s.transport.tempo = 132;
  s.transport.songPosition = 2.5;
  const AudioData out = Render(s, in);
  ASSERT_EQ(out.channels.size(), 2u);
  std::uint64_t hash = 0xcbf29ce484222325ull;  // FNV-1a over the output doubles
  for (const auto& channel : out.channels)
  {
    for (const double v : channel)
    {
      unsigned char bytes[sizeof v];
      std::memcpy(bytes, &v, sizeof v);
      for (unsigned char b : bytes) hash = (hash ^ b) * 0x100000001b3ull;
    }
  }
  EXPECT_EQ(hash, kExpectedHash) << std::hex << "render hash 0x" << hash << " (noise seed "
                                 << std::dec << kSeed << ")";
}

// Finite input gives finite output in both sample sizes: a 3e38 sine through 90 % resonance
// without saturation drives the double engine beyond the float range, which the conversion to
// 32 bits turned into infinities.
TEST_F(ZorvikHost, FiniteInputGivesFiniteOutputInBothSampleSizes)
{
  AudioData in;
  in.channels.assign(2, std::vector<double>(8192));
  for (size_t i = 0; i < in.channels[0].size(); ++i)
    in.channels[0][i] = in.channels[1][i] =
        3e38 * std::sin(2 * 3.141592653589793 * 1000.0 * i / 44100);
  for (const bool use64 : {false, true})
  {
    SCOPED_TRACE(use64 ? "64-bit" : "32-bit");
    RenderSettings s;
    s.use64 = use64;
    s.initial = {{kResonance, 0.9}, {kCutoff, std::sqrt(980.0 / 19980.0)}, {18, 0.0}};
    const AudioData out = Render(s, in);
    ASSERT_EQ(out.channels.size(), 2u);
    double peak = 0.0;
    for (const auto& channel : out.channels)
      for (double x : channel)
      {
        ASSERT_TRUE(std::isfinite(x));
        peak = std::max(peak, std::fabs(x));
      }
    EXPECT_GT(peak, 3e38) << "the resonance does lift the tone";
  }
}

// What a user types into the host's parameter field and what a project stores reach the bundle
// without ending the host: a lone UTF-16 surrogate is refused (the SDK's scanning threw
// std::range_error), and a Filter Type stored as +inf comes back as its last entry.
TEST_F(ZorvikHost, TypedTextAndStoredInfinitiesAreHandled)
{
  auto instance = create();
  ASSERT_NE(instance, nullptr);
  for (Vst::ParamID id : {kCutoff, kFilterType, kBypassId, kPresetId})
  {
    SCOPED_TRACE(id);
    Vst::String128 text{};
    text[0] = 0xD800;  // a high surrogate without its low half, then a digit
    text[1] = u'1';
    Vst::ParamValue value = -1.0;
    EXPECT_EQ(instance->controller()->getParamValueByString(id, text, value), kResultFalse);
    EXPECT_EQ(value, -1.0);
  }

  std::vector<std::uint8_t> state;
  std::string error;
  ASSERT_TRUE(instance->getState(state, error)) << error;
  const double inf = std::numeric_limits<double>::infinity();
  std::memcpy(state.data() + kValuesOffset + 8 * kFilterType, &inf, sizeof(inf));
  ASSERT_TRUE(instance->setState(state, error)) << error;
  EXPECT_EQ(instance->getParamNormalized(kFilterType), 1.0);
  EXPECT_EQ(instance->paramText(kFilterType, instance->getParamNormalized(kFilterType)),
            "Band stop");
}

// Two offline bounces of the same project through one instance (each a set-up, an activation,
// the render and a deactivation) are identical, and identical to a new instance's bounce.
TEST_F(ZorvikHost, SecondBounceEqualsTheFirst)
{
  const AudioData in = noise(20000, 2, 91);
  RenderSettings s;
  s.blockSize = 500;
  s.initial = {{kResonance, 0.7},
               {kCutoffEnvAmount, 0.9},
               {kCutoffLfoAmount, 0.5},
               {kCutoffLfoSync, 3.0 / 7}};
  s.transport.playing = true;
  s.transport.tempo = 128;
  s.transport.songPosition = 2.5;
  auto instance = create();
  ASSERT_NE(instance, nullptr);
  std::string error;
  AudioData first, second;
  ASSERT_TRUE(render(*instance, s, in, first, error)) << error;
  ASSERT_TRUE(render(*instance, s, in, second, error)) << error;
  EXPECT_TRUE(second.channels == first.channels);
  EXPECT_TRUE(Render(s, in).channels == first.channels);
}

TEST_F(ZorvikHost, WholeDawLifeCycleWithAutomationAndState)
{
  const AudioData in = noise(44100, 2, 77);
  RenderSettings s;
  s.blockSize = 441;
  s.initial = {{kResonance, 0.3}, {kCutoffLfoAmount, 0.4}};
  s.automation = {{kCutoff, 10000, 0.5}, {kFilterType, 20000, 2.0 / 3}, {kResonance, 30000, 0.8}};
  s.transport.playing = true;
  s.transport.tempo = 128;
  std::vector<std::uint8_t> saved;
  AudioData first;
  {
    auto instance = create();
    ASSERT_NE(instance, nullptr);
    std::string error;
    ASSERT_TRUE(instance->setMainChannels(2, error)) << error;
    ASSERT_TRUE(render(*instance, s, in, first, error)) << error;
    ASSERT_TRUE(instance->getState(saved, error)) << error;
  }
  // 20 parameter values (behind their count in the Windows layout), and the bypass flag.
  ASSERT_EQ(saved.size(), kStateBytes);
  double cutoff = 0, resonance = 0;
  std::memcpy(&cutoff, saved.data() + kValuesOffset, 8);
  std::memcpy(&resonance, saved.data() + kValuesOffset + 8, 8);
  EXPECT_EQ(cutoff, std::round(20 + 0.25 * 19980));  // 0.5 normalised through the shape
  EXPECT_EQ(resonance, 80.0);

  {
    auto restored = create();
    ASSERT_NE(restored, nullptr);
    std::string error;
    ASSERT_TRUE(restored->setState(saved, error)) << error;
    std::vector<std::uint8_t> again;
    ASSERT_TRUE(restored->getState(again, error)) << error;
    EXPECT_EQ(again, saved);
    EXPECT_EQ(restored->getParamNormalized(kFilterType), 2.0 / 3);
  }
  module.reset();
#if defined(_WIN32)
  const char *kEntry = "InitDll", *kExit = "ExitDll";
#elif defined(ZT_ZORVIK_MAC_BUNDLE)
  const char *kEntry = "bundleEntry", *kExit = "bundleExit";
#else
  const char *kEntry = "ModuleEntry", *kExit = "ModuleExit";
#endif
  const std::vector<std::string> expected = {kEntry,
                                             "GetPluginFactory",
                                             "factory.createInstance(component)",
                                             "component.initialize",
                                             "processor.setupProcessing",
                                             "component.setActive(1)",
                                             "processor.process",
                                             "component.setActive(0)",
                                             "component.getState",
                                             "component.terminate",
                                             "component.release",
                                             "factory.createInstance(component)",
                                             "component.setState",
                                             "component.getState",
                                             "component.terminate",
                                             "factory.release",
                                             kExit};
  const std::vector<std::string> calls = log.calls();
  size_t k = 0;
  for (const std::string& c : calls)
    if (k < expected.size() && c == expected[k]) ++k;
  EXPECT_EQ(k, expected.size()) << "calls:\n" << joined(calls);
}

#if defined(ZT_VST3HOST_EXE)
std::vector<char> FileBytes(const std::filesystem::path& p)
{
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

int RunCli(const std::string& args)
{
  const std::string command =
      std::string("'") + ZT_VST3HOST_EXE + "' " + args + " > /dev/null 2>&1";
  return std::system(command.c_str());
}

TEST(ZorvikCli, OneMinuteStereoRenderIsBitIdenticalOnEveryRun)
{
  ASSERT_TRUE(std::filesystem::exists(kBundle)) << "bundle not built: " << kBundle;
  // Unique per process: several build trees may run this suite at once.
  const auto dir = std::filesystem::path(::testing::TempDir()) /
                   ("zorvik-cli-" + std::to_string(static_cast<long>(getpid())));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto input = dir / "in.wav";
  std::string error;
  ASSERT_TRUE(writeWavFile(input.string(), noise(60 * 44100, 2, 1234), false, error)) << error;

  // Modulation, sync, saturation, hiss, tempo, transport and automation all take part.
  const std::string args =
      "process '" + kBundle + "' '" + input.string() + "' '%s'" +
      " --param 1=0.5 --param 6=0.8 --param 10=0.6 --param 8=0.5714285714"
      " --param 17=0.3 --automate 0@441000=0.4 --automate 2@1323000=0.3333333333"
      " --tempo 128 --playing --song-pos 3.5 --block 512";
  std::vector<std::vector<char>> outputs;
  for (const char* name : {"out1.wav", "out2.wav"})
  {
    std::string a = args;
    a.replace(a.find("%s"), 2, (dir / name).string());
    ASSERT_EQ(RunCli(a), 0) << a;
    outputs.push_back(FileBytes(dir / name));
  }
  EXPECT_GT(outputs[0].size(), 60u * 44100 * 2 * 4);
  EXPECT_TRUE(outputs[0] == outputs[1]) << "two runs differ";
  std::filesystem::remove_all(dir);
}
#endif

}  // namespace
