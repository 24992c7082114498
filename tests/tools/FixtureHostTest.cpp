// The host against the fixture plug-in, in-process: listing, the DAW call order, gain in 32-
// and 64-bit, automation delivered into the right blocks, state round trips, reproducible
// output, and the host refusing its own out-of-order calls.

#include <cstring>
#include <fstream>
#include <functional>

#include "HostTestSupport.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "tools/vst3host/Text.h"

using namespace Steinberg;
using namespace hostkit;
using namespace vst3host;
using namespace vst3host::testing;

namespace {

// The fixture's class id INLINE_UID (0x5A746667, 0x4761696E, 0x9B3C4E21, 0x7D0A51C4) in
// memory: COM GUID layout on Windows (first field little-endian, the second number as two
// little-endian halves), the four numbers big-endian elsewhere.
#if defined(_WIN32)
constexpr const char* kFixtureClassIdBytes = "6766745A61476E699B3C4E217D0A51C4";
// The names under which the call log lists the module's entry and exit functions. They differ by
// platform, so the lifecycle test uses these constants instead of literals.
constexpr const char* kModuleInit = "InitDll";
constexpr const char* kModuleExit = "ExitDll";
#else
constexpr const char* kFixtureClassIdBytes = "5A7466674761696E9B3C4E217D0A51C4";
constexpr const char* kModuleInit = "ModuleEntry";
constexpr const char* kModuleExit = "ModuleExit";
#endif

TEST_F(FixtureHost, ListsFactoryClassAndParameters)
{
  const FactoryInfo f = module->factoryInfo();
  EXPECT_EQ(f.vendor, "Zorvik Test");
  EXPECT_EQ(f.flags, PFactoryInfo::kUnicode);
  const auto classes = module->classes();
  // Fatal on a mismatch, because classes[0] is read next and an empty list would be indexed out of
  // range.
  ASSERT_EQ(classes.size(), 1u);
  const ClassInfo& c = classes[0];
  EXPECT_EQ(c.name, "FixtureGain");
  EXPECT_EQ(c.category, "Audio Module Class");
  EXPECT_EQ(c.subCategories, "Fx");
  EXPECT_EQ(c.version, "1.0.0");
  EXPECT_EQ(c.sdkVersion, "VST 3.7.12");
  // The hex text follows the bytes as they lie in memory, so the expected value depends on the
  // platform: the first number 0x5A746667 reads 6766745A on Windows and 5A746667 elsewhere.
  EXPECT_EQ(idBytesHex(c.cid.data()), kFixtureClassIdBytes);

  auto instance = create();
  ASSERT_NE(instance, nullptr);
  // One object is both component and controller, which is why the lifecycle list below has a
  // createInstance for the component and none for a controller.
  EXPECT_TRUE(instance->singleComponent());
  struct Expected
  {
    Vst::ParamID id;
    const char* title;
    const char* units;
    // Zero steps means a continuous parameter, and one step means a switch with two states.
    int32 steps;
    double defaultValue;
    int32 flags;
  };
  // Defaults are normalised. The automation test expects a factor of 0.6 from the value 0.3, so
  // the gain range ends at 2 and the default of 0.5 leaves the signal as it is.
  static constexpr Expected kParams[] = {
      {kGainId, "Gain", "x", 0, 0.5, Vst::ParameterInfo::kCanAutomate},
      {kBypassId, "Bypass", "", 1, 0.0,
       Vst::ParameterInfo::kCanAutomate | Vst::ParameterInfo::kIsBypass},
  };
  // The loop indexes both lists by the same i, so their lengths must agree first.
  ASSERT_EQ(instance->parameters().size(), std::size(kParams));
  for (std::size_t i = 0; i < std::size(kParams); ++i)
  {
    SCOPED_TRACE(kParams[i].title);
    const ParameterDesc& p = instance->parameters()[i];
    EXPECT_EQ(p.id, kParams[i].id);
    EXPECT_EQ(p.title, kParams[i].title);
    EXPECT_EQ(p.units, kParams[i].units);
    EXPECT_EQ(p.stepCount, kParams[i].steps);
    EXPECT_EQ(p.defaultNormalized, kParams[i].defaultValue);
    EXPECT_EQ(p.flags, kParams[i].flags);
  }
}

// The inner scope destroys the instance before module.reset() lets go of the module. The expected
// order rests on this: terminate and release of the component have to be logged before the factory
// is released and the module's exit function runs.
TEST_F(FixtureHost, WholeLifecycleRunsInDawOrder)
{
  {
    auto instance = create();
    ASSERT_NE(instance, nullptr);
    RenderSettings s;
    s.initial = {{kGainId, 0.25}};
    renderOrFail(*instance, s, noise(1000, 2, 7));
    std::vector<std::uint8_t> state;
    std::string error;
    // The state is read and written back after the render has stopped, which is why getState and
    // setState stand behind setActive(0) in the expected list.
    ASSERT_TRUE(instance->getState(state, error)) << error;
    ASSERT_TRUE(instance->setState(state, error)) << error;
  }
  module.reset();
  // The list has three parts: loading the module, the life of the instance, and the end of the
  // module after reset(). The handler is set to null before terminate, so the controller has let
  // go of the host's object by then.
  const std::vector<std::string> expected = {kModuleInit,
                                             "GetPluginFactory",
                                             "factory.createInstance(component)",
                                             "component.initialize",
                                             "controller.setComponentHandler",
                                             "processor.setBusArrangements",
                                             "component.activateBus",
                                             "processor.setupProcessing",
                                             "component.setActive(1)",
                                             "processor.setProcessing(1)",
                                             "processor.process",
                                             "processor.setProcessing(0)",
                                             "component.setActive(0)",
                                             "component.getState",
                                             "component.setState",
                                             "controller.setComponentHandler(null)",
                                             "component.terminate",
                                             "component.release",
                                             "factory.release",
                                             kModuleExit};
  EXPECT_TRUE(inOrder(log.calls(), expected)) << "calls:\n" << joined(log.calls());
  const auto entries = log.entries();
  // Repeated process calls share one log entry with a counter, so the first match already holds
  // the number of blocks.
  const auto process = std::find_if(entries.begin(), entries.end(), [](const CallLog::Entry& e) {
    return e.call == "processor.process";
  });
  ASSERT_NE(process, entries.end());
  // 1000 = 512 + 488, so the second block is a short one.
  EXPECT_EQ(process->count, 2) << "1000 frames in blocks of 512";
}

TEST_F(FixtureHost, GainIsAppliedIn32And64Bit)
{
  struct Case
  {
    const char* name;
    bool use64;
    int32 block;
    double gain;  // normalised
    int channels;
    std::int64_t frames;
  };
  // The block sizes cover the ways a length can divide: 1234 frames in blocks of 100 give 12 full
  // blocks and one of 34, 300 frames in blocks of 1 give 300 calls, and 777 frames in a block of
  // 4096 give a single short call.
  static constexpr Case kCases[] = {
      {"32-bit stereo", false, 512, 0.25, 2, 2000},
      {"64-bit stereo, block not dividing the length", true, 100, 0.8, 2, 1234},
      {"32-bit mono, one-sample blocks", false, 1, 0.6, 1, 300},
      {"64-bit mono, block longer than the file", true, 4096, 1.0, 1, 777},
  };
  for (const auto& c : kCases)
  {
    SCOPED_TRACE(c.name);
    auto instance = create();
    ASSERT_NE(instance, nullptr);
    RenderSettings s;
    s.use64 = c.use64;
    s.blockSize = c.block;
    s.initial = {{kGainId, c.gain}};
    const AudioData in = noise(c.frames, c.channels, 42);
    const AudioData out = renderOrFail(*instance, s, in);
    ASSERT_EQ(out.channels.size(), in.channels.size());
    ASSERT_EQ(out.frames(), in.frames());
    for (std::size_t ch = 0; ch < in.channels.size(); ++ch)
    {
      for (std::size_t i = 0; i < in.channels[ch].size(); ++i)
      {
        // Held as double for both cases. In 32-bit, sample and factor must each be rounded to
        // float before multiplying: with gain 0.6 the factor 1.2 has no exact float, so a product
        // computed in double would differ in its last bits.
        const double x = in.channels[ch][i];
        // The plug-in multiplies in the block's sample type.
        const double expected = c.use64
                                    ? x * (c.gain * kGainMax)
                                    : static_cast<double>(static_cast<float>(x) *
                                                          static_cast<float>(c.gain * kGainMax));
        // Compared exactly, because the expectation repeats the plug-in's own arithmetic. A
        // mismatch ends the test at the first wrong sample instead of printing thousands.
        ASSERT_EQ(out.channels[ch][i], expected)
            << "channel " << ch << " sample " << i << ", seed 42";
      }
    }
  }
}

TEST_F(FixtureHost, AutomationLastPointOfEachBlockWins)
{
  // A point belongs to block sample / 64, so sample 63 still falls into block 0 while sample 64
  // opens block 1. The two gain points on either side of that edge would expose an error of one.
  constexpr int32 kBlock = 64;
  // Given out of order on purpose; the host sorts by sample.
  const std::vector<AutomationPoint> points = {
      {kGainId, 250, 0.2}, {kGainId, 63, 0.3},    {kGainId, 10, 0.1},
      {kGainId, 64, 0.7},  {kBypassId, 130, 1.0}, {kBypassId, 200, 0.0},
  };
  // Block: 0 → last gain 0.3; 1 → 0.7; 2 → bypassed (input exactly); 3 → bypass off, gain 0.2.
  const double kFactor[] = {0.6, 1.4, 1.0, 0.4};
  for (const bool use64 : {false, true})
  {
    SCOPED_TRACE(use64 ? "64-bit" : "32-bit");
    auto instance = create();
    ASSERT_NE(instance, nullptr);
    RenderSettings s;
    s.use64 = use64;
    s.blockSize = kBlock;
    // Normalised 0.5 is a factor of 1.0, which differs from the 0.6 expected in block 0, so an
    // initial value that overrode the automation would show at once.
    s.initial = {{kGainId, 0.5}};
    // The last gain entry in list order is 0.7 at sample 64, but the latest by position is 0.2 at
    // sample 250. The controller must show 0.2 at the end, so a host that skipped the sorting
    // would fail.
    s.automation = points;
    const AudioData in = noise(4 * kBlock, 2, 3);
    const AudioData out = renderOrFail(*instance, s, in);
    ASSERT_EQ(out.frames(), in.frames());
    for (std::size_t ch = 0; ch < 2; ++ch)
    {
      for (std::size_t i = 0; i < static_cast<std::size_t>(in.frames()); ++i)
      {
        // One factor holds for a whole block: block 0 is multiplied by 0.6 from its first sample,
        // although its points lie at samples 10 and 63.
        const double f = kFactor[i / kBlock];
        const double x = in.channels[ch][i];
        const double expected =
            use64 ? x * f : static_cast<double>(static_cast<float>(x) * static_cast<float>(f));
        ASSERT_EQ(out.channels[ch][i], expected) << "channel " << ch << " sample " << i;
      }
    }
    // The controller follows the automation, as a DAW keeps it.
    EXPECT_EQ(instance->getParamNormalized(kGainId), 0.2);
    EXPECT_EQ(instance->getParamNormalized(kBypassId), 0.0);
  }
}

TEST_F(FixtureHost, StateRoundTripsThroughAnotherInstance)
{
  std::vector<std::uint8_t> saved;
  std::string error;
  {
    auto a = create();
    ASSERT_NE(a, nullptr);
    // No audio is rendered here, so the new values can be in the saved state only if
    // applyParameters hands them to the processor and not just to the controller.
    ASSERT_TRUE(applyParameters(*a, {{kGainId, 0.3}, {kBypassId, 1.0}}, error)) << error;
    ASSERT_TRUE(a->getState(saved, error)) << error;
  }
  // Fatal on a mismatch, because the copies below read exactly 12 bytes: the gain as a double at
  // offset 0 and the bypass flag as a 32-bit integer at offset 8.
  ASSERT_EQ(saved.size(), 12u);
  double gain = 0;
  std::int32_t bypass = 0;
  // Copied with memcpy because a byte buffer must not be read through a double pointer, which
  // would break the aliasing rules and possibly the alignment.
  std::memcpy(&gain, saved.data(), 8);
  std::memcpy(&bypass, saved.data() + 8, 4);
  EXPECT_EQ(gain, 0.3) << "the flush reached the processor";
  EXPECT_EQ(bypass, 1);

  auto b = create();
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(b->setState(saved, error)) << error;
  EXPECT_EQ(b->getParamNormalized(kGainId), 0.3);
  EXPECT_EQ(b->getParamNormalized(kBypassId), 1.0);
  std::vector<std::uint8_t> again;
  ASSERT_TRUE(b->getState(again, error)) << error;
  // The two checks above ask the controller; saving again asks the component, so both sides must
  // have taken over the state.
  EXPECT_EQ(again, saved);
  const AudioData in = noise(300, 2, 11);
  // The restored gain of 0.3 would scale the input by 0.6, so output equal to the input shows that
  // bypass was restored and takes precedence.
  EXPECT_EQ(renderOrFail(*b, RenderSettings{}, in).channels, in.channels)
      << "restored bypass passes input";

  // A truncated state is refused and changes nothing.
  auto c = create();
  ASSERT_NE(c, nullptr);
  std::vector<std::uint8_t> defaults;
  ASSERT_TRUE(c->getState(defaults, error)) << error;
  // Eleven of the twelve bytes hold a complete gain but an incomplete bypass flag. The comparison
  // with the defaults below therefore fails if the gain is taken over before the whole state has
  // been read.
  EXPECT_FALSE(c->setState(std::vector<std::uint8_t>(saved.begin(), saved.end() - 1), error));
  std::vector<std::uint8_t> after;
  ASSERT_TRUE(c->getState(after, error)) << error;
  EXPECT_EQ(after, defaults);
}

TEST_F(FixtureHost, IdenticalRunsGiveBitIdenticalOutput)
{
  constexpr std::uint32_t kSeed = 20261217;
  const AudioData in = noise(60 * 44100, 2, kSeed);  // one minute of stereo
  RenderSettings s;
  s.initial = {{kGainId, 0.45}};
  // The first point, sample 441017, lies 185 samples into a block of 512, so the runs also cover
  // automation that does not start on a block edge.
  s.automation = {
      {kGainId, 44100 * 10 + 17, 0.9}, {kBypassId, 44100 * 30, 1.0}, {kBypassId, 44100 * 31, 0.0}};
  // While playing, the transport position handed to the plug-in changes from block to block, and
  // it has to change in the same way in both runs.
  s.transport.playing = true;
  // Declared outside the two scopes below so that the results outlive their instances. The first
  // instance is gone before the second is created, and the two runs share only the loaded module.
  AudioData first, second;
  {
    auto instance = create();
    ASSERT_NE(instance, nullptr);
    first = renderOrFail(*instance, s, in);
  }
  {
    auto instance = create();
    ASSERT_NE(instance, nullptr);
    second = renderOrFail(*instance, s, in);
  }
  ASSERT_EQ(first.channels.size(), 2u);
  for (std::size_t ch = 0; ch < 2; ++ch)
  {
    // memcmp reads the length of the first buffer from both, so the lengths must match before it
    // runs.
    ASSERT_EQ(first.channels[ch].size(), second.channels[ch].size());
    // Bytes are compared instead of values: == would treat 0.0 and -0.0 as the same and would
    // reject a NaN that is identical in both runs.
    EXPECT_EQ(std::memcmp(first.channels[ch].data(), second.channels[ch].data(),
                          first.channels[ch].size() * sizeof(double)),
              0)
        << "channel " << ch << ", seed " << kSeed;
  }
  EXPECT_NE(first.channels, in.channels) << "the run must actually process";
}

TEST_F(FixtureHost, RefusedRendersLeaveTheInstanceUsable)
{
  struct Case
  {
    const char* name;
    // Puts a single fault into settings and stereo input that are otherwise valid, so the refusal
    // can be traced to that fault.
    std::function<void(RenderSettings&, AudioData&)> spoil;
  };
  const std::vector<Case> cases = {
      {"unknown parameter id",
       [](RenderSettings& s, AudioData&) {
         s.initial = {{77, 0.5}};
       }},
      {"value above 1",
       [](RenderSettings& s, AudioData&) {
         s.automation = {{kGainId, 5, 1.5}};
       }},
      {"negative automation position",
       [](RenderSettings& s, AudioData&) {
         s.automation = {{kGainId, -1, 0.5}};
       }},
      {"three channels",
       [](RenderSettings&, AudioData& a) { a.channels.push_back(a.channels[0]); }},
      {"channels of different length",
       [](RenderSettings&, AudioData& a) { a.channels[1].pop_back(); }},
      {"zero tempo", [](RenderSettings& s, AudioData&) { s.transport.tempo = 0.0; }},
  };
  // One instance serves all the cases, so a refused render that left it half set up would show in
  // a later case or in the valid renders after the loop.
  auto instance = create();
  ASSERT_NE(instance, nullptr);
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    RenderSettings s;
    AudioData in = noise(100, 2, 5);
    c.spoil(s, in);
    AudioData out;
    std::string error;
    EXPECT_FALSE(render(*instance, s, in, out, error));
    EXPECT_FALSE(error.empty());
    // An instance left active could not be set up for the next render, because setupProcessing is
    // refused while active, as the test below checks.
    EXPECT_NE(instance->stage(), PluginInstance::Stage::Active);
    EXPECT_NE(instance->stage(), PluginInstance::Stage::Processing);
  }
  const AudioData in = noise(100, 2, 5);
  EXPECT_EQ(renderOrFail(*instance, RenderSettings{}, in).frames(), 100);
  // The channels stay and only their samples go. Zero frames is valid input, unlike the cases
  // above: the render must succeed and give zero frames back.
  AudioData empty = in;
  for (auto& ch : empty.channels) ch.clear();
  EXPECT_EQ(renderOrFail(*instance, RenderSettings{}, empty).frames(), 0);
}

TEST_F(FixtureHost, OutOfOrderHostCallsAreRefusedAndRecorded)
{
  struct Case
  {
    const char* name;
    std::function<bool(PluginInstance&)> misuse;  // returns the result of the misplaced call
  };
  // Sends a block without any buffers, since data{} leaves the bus counts and pointers at zero.
  // The misplaced call has to be refused for its order or size before the plug-in would need
  // audio.
  auto process = [](PluginInstance& p, int32 samples) {
    Vst::ProcessData data{};
    data.processMode = Vst::kRealtime;
    data.symbolicSampleSize = Vst::kSample32;
    data.numSamples = samples;
    return p.process(data) == kResultOk;
  };
  // Allows blocks of up to 64 samples, so the case that processes 65 is one above the limit.
  auto setUp = [](PluginInstance& p) {
    std::string e;
    return p.setupProcessing(44100.0, 64, Vst::kSample32, e);
  };
  // The lambdas capture this string by reference, so it has to live as long as the cases. Its text
  // is not checked.
  std::string e;
  // Each chain first takes the legal steps and ends with the misplaced call. For the bus
  // arrangement these are set up, activate and start processing, and only setMainChannels may be
  // refused.
  const std::vector<Case> cases = {
      {"process before setupProcessing", [&](PluginInstance& p) { return process(p, 0); }},
      {"setActive before setupProcessing", [&](PluginInstance& p) { return p.setActive(true, e); }},
      {"setProcessing while inactive",
       [&](PluginInstance& p) { return setUp(p) && p.setProcessing(true, e); }},
      {"process while active but not processing",
       [&](PluginInstance& p) { return setUp(p) && p.setActive(true, e) && process(p, 0); }},
      {"setupProcessing while active",
       [&](PluginInstance& p) { return setUp(p) && p.setActive(true, e) && setUp(p); }},
      {"bus arrangement while processing",
       [&](PluginInstance& p) {
         return setUp(p) && p.setActive(true, e) && p.setProcessing(true, e) &&
                p.setMainChannels(2, e);
       }},
      {"block larger than set up",
       [&](PluginInstance& p) {
         return setUp(p) && p.setActive(true, e) && p.setProcessing(true, e) && process(p, 65);
       }},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    {
      auto instance = create();
      ASSERT_NE(instance, nullptr);
      EXPECT_FALSE(c.misuse(*instance));
    }  // the instance still tears down in order
    // A false result could also come from a legal step that failed, so the recorded violation is
    // what identifies the misuse. The instance is already destroyed here, so a teardown out of
    // order would raise the count above 1.
    EXPECT_EQ(log.violations().size(), 1u) << joined(log.violations());
    // The log belongs to the fixture and is shared by the cases; without this the second case
    // would already count two violations.
    log.clear();
  }
}

#if defined(__linux__)
TEST(ModuleLoading, FailuresAreReportedWithoutLoadingAnything)
{
  namespace fs = std::filesystem;
  const fs::path root = freshTempDir("vst3host-load");
  // Creates a bundle's folders and returns the path where its binary belongs, without creating
  // that file. Called on its own, as for Empty, it leaves a bundle that has no binary.
  auto bundle = [&](const std::string& name) {
    const fs::path bin = root / (name + ".vst3") / "Contents" / "x86_64-linux";
    fs::create_directories(bin);
    return bin / (name + ".so");
  };
  std::ofstream(bundle("Junk")) << "not a shared library";
  bundle("Empty");
  std::ofstream(root / "plain.so") << "x";

  struct Case
  {
    const char* name;
    fs::path path;
    const char* message;
  };
  // Each case gets one step further into loading than the one before: the path exists, it is a
  // folder, it holds a binary, the binary loads, and it exports the entry function.
  const std::vector<Case> cases = {
      {"missing", root / "Missing.vst3", "does not exist"},
      {"plain file", root / "plain.so", "not a VST3 bundle folder"},
      {"no binary", root / "Empty.vst3", "no binary"},
      {"not a library", root / "Junk.vst3", "cannot load"},
      {"no module entry", ZT_NOENTRY_BUNDLE, "ModuleEntry"},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    // A new log per case, so the check for no calls covers this load alone.
    CallLog log;
    std::string error;
    EXPECT_EQ(Module::load(c.path.string(), log, error), nullptr);
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_TRUE(log.calls().empty()) << "no entry point may run for a refused module";
  }
  // Only non-fatal checks come before this line, so the folder is removed even when a case has
  // failed.
  fs::remove_all(root);
}
#endif

}  // namespace
