// The built AAX bundle through the AAX test host, which reaches it only through the module's
// exported ACF entry points, as an AAX host does (natively the Linux test module, in the Windows
// build the deliverable DLL under Wine): the description, the host parameters, updates, the
// state chunk byte for byte, renders equal to the VST3 bundle's, and the command lines of both
// hosts.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/aax/AAX_Errors.h"
#include "platform/aax/AAX_IParameter.h"
#include "tools/aaxhost/Module.h"
#include "tools/aaxhost/PluginInstance.h"
#include "tools/aaxhost/Renderer.h"
#include "tools/vst3host/Module.h"
#include "tools/vst3host/PluginInstance.h"
#include "tools/vst3host/Renderer.h"
#include "tools/hostkit/AudioFile.h"
#include "BypassSignal.h"

#if defined(_WIN32)
#include <process.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

const std::string kAaxBundle = ZT_ZORVIK_AAX_BUNDLE;
const std::string kVst3Bundle = ZT_ZORVIK_BUNDLE;
constexpr double kRate = 48000.0;

// Noise in -1..1, exact in float, from a fixed seed.
hostkit::AudioData Noise(int64_t frames, int channels, uint32_t seed, double rate = kRate)
{
  hostkit::AudioData a;
  a.sampleRate = rate;
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> dist(-1.0, 1.0);
  a.channels.assign(static_cast<size_t>(channels),
                    std::vector<double>(static_cast<size_t>(frames)));
  for (auto& ch : a.channels)
    for (auto& x : ch) x = static_cast<double>(static_cast<float>(dist(rng)));
  return a;
}

std::string Text(const AAX_IParameter& p, double normalized)
{
  char text[64];
  p.GetValueString(normalized, text, sizeof(text));
  return text;
}

class ZorvikAaxHost : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // A bundle that was not built fails: a host-level suite that skipped would test nothing.
    ASSERT_TRUE(std::filesystem::exists(kAaxBundle)) << "bundle not built: " << kAaxBundle;
    std::string error;
    testing::internal::CaptureStdout();
    module = aaxhost::Module::load(kAaxBundle, log, error);
    describedLines = testing::internal::GetCapturedStdout();
    ASSERT_NE(module, nullptr) << error;
  }
  void TearDown() override
  {
    instances.clear();
    module.reset();
    for (const auto& v : log.violations()) ADD_FAILURE() << "protocol violation: " << v;
  }

  aaxhost::PluginInstance* Create(int32_t channels = 2, double rate = kRate)
  {
    std::string error;
    auto instance = aaxhost::PluginInstance::create(module, channels, rate, error);
    EXPECT_NE(instance, nullptr) << error;
    if (!instance) return nullptr;
    instances.push_back(std::move(instance));
    return instances.back().get();
  }

  hostkit::CallLog log;
  std::shared_ptr<aaxhost::Module> module;
  std::vector<std::unique_ptr<aaxhost::PluginInstance>> instances;
  std::string describedLines;
};

TEST_F(ZorvikAaxHost, DescribesOneEffectWithAMonoAndAStereoComponent)
{
  EXPECT_EQ(describedLines, "***** inputs 1 *****\n***** inputs 2 *****\n");
  const aaxhost::Registration& r = module->registration();
  ASSERT_EQ(r.effects.size(), 1u);
  const aaxhost::EffectRecord& e = r.effects[0];
  EXPECT_EQ(e.id, "com.Zorvik.aax.ZorvikTarnavelle");
  EXPECT_EQ(e.names, std::vector<std::string>({"ZorvikTarnavelle"}));
  EXPECT_EQ(r.packageNames, std::vector<std::string>({"ZorvikTarnavelle"}));
  EXPECT_EQ(r.manufacturerNames, std::vector<std::string>({"Zorvik"}));
  EXPECT_EQ(r.packageVersion, 0x10201u);
  ASSERT_EQ(e.procs.size(), 2u);
  EXPECT_NE(e.proc(AAX_eProcPtrID_Create_EffectParameters), nullptr);
  EXPECT_NE(e.proc(AAX_eProcPtrID_Create_EffectGUI), nullptr);
  using P = std::vector<std::pair<AAX_CPropertyID, AAX_CPropertyValue>>;
  const P kProperties[] = {{{56, 0},
                            {51, 1},
                            {52, 1},
                            {60, 1},
                            {11, 0x5A76716B},
                            {12, 0x5A76746C},
                            {13, 0x45464E31},
                            {14, 0x45464131}},
                           {{56, 0},
                            {51, 0x10002},
                            {52, 0x10002},
                            {60, 1},
                            {11, 0x5A76716B},
                            {12, 0x5A76746C},
                            {13, 0x45464E32},
                            {14, 0x45464132}}};
  ASSERT_EQ(e.components.size(), 2u);
  for (size_t i = 0; i < 2; ++i)
  {
    SCOPED_TRACE(i);
    EXPECT_EQ(e.components[i].properties, kProperties[i]);
    ASSERT_NE(e.components[i].field(8), nullptr);
    EXPECT_EQ(e.components[i].field(8)->size, 8);
    EXPECT_NE(e.components[i].processProc, nullptr);
  }
  EXPECT_TRUE(module->services().reports().empty());
}

TEST_F(ZorvikAaxHost, ReportsTheBypassAndTheTwentyParameters)
{
  aaxhost::PluginInstance* instance = Create();
  ASSERT_NE(instance, nullptr);
  constexpr auto D = AAX_eParameterType_Discrete;
  constexpr auto C = AAX_eParameterType_Continuous;
  struct Expected
  {
    const char* id;
    const char* name;
    AAX_EParameterType type;
    uint32_t steps;
    double defaultValue;
    const char* defaultText;
  };
  const Expected kParams[] = {
      {"MasterBypass", "Master Bypass", D, 2, 0.0, "bypass"},
      {"1", "Cutoff", C, 128, std::sqrt(980.0 / 19980.0), "1000.00Hz"},
      {"2", "Resonance", C, 128, 0.0, "0.00%"},
      {"3", "Filter Type", D, 4, 0.0, "Low pass"},
      {"4", "Filter Slope", D, 2, 0.0, "12dB"},
      {"5", "Cutoff Attack", C, 128, 0.5, "50.00%"},
      {"6", "Cutoff Release", C, 128, 0.5, "50.00%"},
      {"7", "Cutoff Env Amount", C, 128, 0.5, "0.00%"},
      {"8", "Cutoff LFO Freq", C, 128, 0.0, "1.00Hz"},
      {"9", "Cutoff LFO sync", D, 8, 0.0, "No Sync"},
      {"10", "Cutoff LFO waveform", D, 4, 0.0, "Sine"},
      {"11", "Cutoff LFO Amount", C, 128, 0.0, "0.00%"},
      {"12", "Resonance Attack", C, 128, 0.5, "50.00%"},
      {"13", "Resonance Release", C, 128, 0.5, "50.00%"},
      {"14", "Resonance Env Amount", C, 128, 0.5, "0.00%"},
      {"15", "Resonance LFO Freq", C, 128, 0.0, "1.00Hz"},
      {"16", "Resonance LFO sync", D, 8, 0.0, "No Sync"},
      {"17", "Resonanace LFO waveform", D, 4, 0.0, "Sine"},
      {"18", "Resonance LFO Amount", C, 128, 0.0, "0.00%"},
      {"19", "Analog saturation", D, 2, 1.0, "on"},
      {"20", "Analog hiss", D, 2, 1.0, "on"},
  };
  AAX_IEffectParameters* effect = instance->effect();
  ASSERT_EQ(effect->NumberOfParameters(), static_cast<int32_t>(std::size(kParams)));
  for (int32_t i = 0; i < effect->NumberOfParameters(); ++i)
  {
    const Expected& e = kParams[i];
    SCOPED_TRACE(e.name);
    const AAX_IParameter* p = effect->ParameterAt(i);
    EXPECT_STREQ(p->Identifier(), e.id);
    EXPECT_STREQ(p->Name(), e.name);
    EXPECT_EQ(p->GetType(), e.type);
    EXPECT_EQ(p->GetNumberOfSteps(), e.steps);
    EXPECT_NEAR(p->GetNormalizedDefaultValue(), e.defaultValue, 1e-15);
    EXPECT_NEAR(p->GetNormalizedValue(), e.defaultValue, 1e-15);
    EXPECT_EQ(Text(*p, p->GetNormalizedValue()), e.defaultText);
    EXPECT_TRUE(p->Automatable());
  }
  // Texts as the host shows them; the law is the plug-in's own (Cutoff's shape 2).
  const AAX_IParameter* cutoff = effect->ParameterWithIdentifier("1");
  EXPECT_EQ(Text(*cutoff, 0.5), "5015.00Hz");
  EXPECT_NEAR(cutoff->RealToNormalized(1000.0), 0.2215, 1e-4);
  EXPECT_EQ(Text(*effect->ParameterWithIdentifier("9"), 3.0 / 7), "8th dot");
  EXPECT_EQ(Text(*effect->ParameterWithIdentifier("3"), 1.0), "Band stop");
}

TEST_F(ZorvikAaxHost, TheDefaultChunkByteForByteAndItsRoundTrip)
{
  aaxhost::PluginInstance* first = Create();
  ASSERT_NE(first, nullptr);
  std::vector<uint8_t> chunk;
  std::string error;
  ASSERT_TRUE(first->saveChunk(chunk, error)) << error;
  EXPECT_EQ(first->chunkId(), 0x5A76746Cu);  // 'Zvtl'
  const double kDefaults[20] = {1000, 0, 0, 0, 50, 50, 0, 1, 0, 0, 0, 50, 50, 0, 1, 0, 0, 0, 1, 1};
  std::vector<uint8_t> expected(164);
  const int32_t count = 20;
  std::memcpy(expected.data(), &count, 4);
  std::memcpy(expected.data() + 4, kDefaults, sizeof(kDefaults));
  EXPECT_EQ(chunk, expected);

  // Set, saved, restored into a fresh instance: the same values, and the records compare equal.
  ASSERT_EQ(first->setParameter("1", 0.5), AAX_SUCCESS);
  ASSERT_EQ(first->setParameter("9", 3.0 / 7), AAX_SUCCESS);
  ASSERT_TRUE(first->saveChunk(chunk, error)) << error;
  aaxhost::PluginInstance* second = Create();
  ASSERT_NE(second, nullptr);
  bool equal = true;
  ASSERT_TRUE(second->compareChunk(chunk, equal, error)) << error;
  EXPECT_FALSE(equal);
  const int32_t changes = second->changeCount();
  ASSERT_TRUE(second->restoreChunk(chunk, error)) << error;
  EXPECT_EQ(second->changeCount(), changes + 1);
  EXPECT_EQ(second->parameterValue("1"), 0.5);
  EXPECT_NEAR(second->parameterValue("9"), 3.0 / 7, 1e-15);
  ASSERT_TRUE(second->compareChunk(chunk, equal, error)) << error;
  EXPECT_TRUE(equal);
}

// The engine is shared: the same settings give the same samples through either format.
TEST_F(ZorvikAaxHost, RendersTheSameSamplesAsTheVst3Bundle)
{
  ASSERT_TRUE(std::filesystem::exists(kVst3Bundle)) << "bundle not built: " << kVst3Bundle;
  struct Param
  {
    int32_t index;  // plug-in parameter; VST3 id = index, AAX identifier = index + 1
    double value;
  };
  struct Case
  {
    const char* name;
    int channels;
    double rate;
    int32_t block;
    std::vector<Param> params;
    hostkit::Transport transport;
  };
  hostkit::Transport playing;
  playing.tempo = 128.0;
  playing.playing = true;
  playing.songPosition = 3.5;
  const Case kCases[] = {
      {"stereo defaults", 2, 48000.0, 512, {}, {}},
      {"mono defaults", 1, 44100.0, 256, {}, {}},
      {"modulated, synced and playing",
       2,
       48000.0,
       512,
       {{0, 0.3}, {1, 0.6}, {6, 0.9}, {8, 4.0 / 7}, {10, 0.7}, {17, 0.4}, {2, 2.0 / 3}},
       playing},
      {"24 dB band stop, hiss off", 2, 44100.0, 100, {{3, 1.0}, {2, 1.0}, {19, 0.0}}, {}},
  };
  hostkit::CallLog vst3Log;
  std::string error;
  auto vst3Module = vst3host::Module::load(kVst3Bundle, vst3Log, error);
  ASSERT_NE(vst3Module, nullptr) << error;
  const vst3host::ClassId cid = vst3Module->classes().at(0).cid;
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    // An odd length: the AAX host pads its last block, the VST3 host plays a short one.
    const hostkit::AudioData in = Noise(12345, c.channels, 77, c.rate);
    vst3host::RenderSettings vs;
    vs.blockSize = c.block;
    vs.transport = c.transport;
    aaxhost::RenderSettings as;
    as.blockSize = c.block;
    as.transport = c.transport;
    for (const Param& p : c.params)
    {
      vs.initial.push_back({static_cast<Steinberg::Vst::ParamID>(p.index), p.value});
      as.initial.push_back({std::to_string(p.index + 1), p.value});
    }
    auto vst3 = vst3host::PluginInstance::create(vst3Module, cid, error);
    ASSERT_NE(vst3, nullptr) << error;
    hostkit::AudioData viaVst3, viaAax;
    ASSERT_TRUE(vst3host::render(*vst3, vs, in, viaVst3, error)) << error;
    ASSERT_TRUE(aaxhost::render(module, as, in, viaAax, error)) << error;
    EXPECT_EQ(viaAax.channels, viaVst3.channels);
    EXPECT_NE(viaAax.channels, in.channels);
  }
  EXPECT_TRUE(vst3Log.clean());
}

TEST_F(ZorvikAaxHost, TheMasterBypassPassesTheInputExactly)
{
  const hostkit::AudioData in = Noise(4096, 2, 9);
  aaxhost::RenderSettings s;
  s.initial = {{"MasterBypass", 1.0}, {"1", 0.1}};
  hostkit::AudioData out;
  std::string error;
  ASSERT_TRUE(aaxhost::render(module, s, in, out, error)) << error;
  EXPECT_EQ(out.channels, in.channels);
}

// The master bypass passes every sample through with its bits, subnormal samples and negative
// zeros included (the render runs with flush-to-zero, which the bypass must not apply).
TEST_F(ZorvikAaxHost, TheMasterBypassCopiesEverySampleWithItsBits)
{
  const hostkit::AudioData in = zorviktest::SamplesOfEveryKind(5000, false);
  ASSERT_GT(zorviktest::SubnormalCount(in, false), 1000u);
  aaxhost::RenderSettings s;
  s.initial = {{"MasterBypass", 1.0}, {"1", 0.1}};
  hostkit::AudioData out;
  std::string error;
  ASSERT_TRUE(aaxhost::render(module, s, in, out, error)) << error;
  EXPECT_EQ(zorviktest::FirstBitDifference(out, in), "");
}

// The host shows what the plug-in uses, also after the state went through a saved chunk into
// another instance: a value the plug-in snaps (Resonance to whole percent) is shown snapped, and
// a switch or choice between its steps shows the choice the plug-in reads (the integer part of
// the value the chunk stores), where rounding showed the next one.
TEST_F(ZorvikAaxHost, TheHostShowsWhatThePluginUsesAlsoAfterARestore)
{
  const char* kTypes[] = {"Low pass", "High pass", "Band pass", "Band stop"};
  struct Case
  {
    const char* id;
    double sent;
    double stored;  // the plug-in's value, as the chunk holds it
    const char* text;
  };
  const Case kCases[] = {
      {"2", 0.2018, 20.0, "20.00%"},  // Resonance, 20.18 % sent
      {"5", 0.333, 33.0, "33.00%"},   // Cutoff Attack
      {"3", 0.5, 1.5, "High pass"},   // Filter Type half way: rounding said "Band pass"
      {"3", 0.98, 2.9, "Band pass"},  // just below "Band stop"
      {"9", 0.5, 3.5, "8th dot"},     // Cutoff LFO sync
      {"19", 0.5, 0.5, "off"},        // Analog saturation half way: rounding said "on"
      {"20", 0.95, 0.9, "off"},       // Analog hiss
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(std::string(c.id) + " at " + std::to_string(c.sent));
    aaxhost::PluginInstance* first = Create();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->setParameter(c.id, c.sent), AAX_SUCCESS);
    std::vector<uint8_t> chunk;
    std::string error;
    ASSERT_TRUE(first->saveChunk(chunk, error)) << error;
    const int32_t index = std::stoi(c.id) - 1;
    double stored = 0.0;
    std::memcpy(&stored, chunk.data() + 4 + 8 * index, sizeof(stored));
    EXPECT_NEAR(stored, c.stored, 1e-12);

    aaxhost::PluginInstance* second = Create();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(second->restoreChunk(chunk, error)) << error;
    for (aaxhost::PluginInstance* instance : {first, second})
    {
      const AAX_IParameter* p = instance->effect()->ParameterWithIdentifier(c.id);
      EXPECT_EQ(Text(*p, p->GetNormalizedValue()), c.text);
    }
    EXPECT_EQ(first->parameterValue(c.id), second->parameterValue(c.id));
    if (std::string(c.id) == "3")
    {
      EXPECT_EQ(std::string(c.text), kTypes[static_cast<int>(c.stored)]);
    }
  }
}

// A chunk body that is not a whole parameter block, at every length it can be cut to, or
// damaged, is refused whole: the call fails and the instance keeps its values.
TEST_F(ZorvikAaxHost, AShortOrDamagedChunkIsRefusedWhole)
{
  aaxhost::PluginInstance* source = Create();
  ASSERT_NE(source, nullptr);
  ASSERT_EQ(source->setParameter("1", 0.5), AAX_SUCCESS);
  ASSERT_EQ(source->setParameter("3", 1.0), AAX_SUCCESS);
  std::vector<uint8_t> whole;
  std::string error;
  ASSERT_TRUE(source->saveChunk(whole, error)) << error;
  ASSERT_EQ(whole.size(), 164u);

  aaxhost::PluginInstance* target = Create();
  ASSERT_NE(target, nullptr);
  std::vector<uint8_t> before;
  ASSERT_TRUE(target->saveChunk(before, error)) << error;
  std::vector<std::vector<uint8_t>> bodies;
  for (size_t n = 0; n < whole.size(); ++n)
    bodies.emplace_back(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
  bodies.push_back({0x01, 0x02, 0x03});
  bodies.push_back(std::vector<uint8_t>(40, 0xFF));
  const int32_t changes = target->changeCount();
  for (const auto& body : bodies)
  {
    SCOPED_TRACE(std::to_string(body.size()) + " bytes");
    EXPECT_FALSE(target->restoreChunk(body, error));
    EXPECT_EQ(error, "ApplyChunk failed with " + std::to_string(AAX_ERROR_INVALID_ARGUMENT));
    std::vector<uint8_t> after;
    ASSERT_TRUE(target->saveChunk(after, error)) << error;
    EXPECT_EQ(after, before);
    EXPECT_EQ(target->parameterValue("1"), std::sqrt(980.0 / 19980.0));
    EXPECT_EQ(target->changeCount(), changes);
  }
  ASSERT_TRUE(target->restoreChunk(whole, error)) << error;
  EXPECT_EQ(target->parameterValue("1"), 0.5);
}

// A private data block of another size than the component registered is refused at set-up (the
// host does not use that instance), and the bytes the host gave are cleared, so the render
// callback follows nothing that was left in them; the instance renders silence until a block is
// accepted again.
TEST_F(ZorvikAaxHost, AMisSizedPrivateBlockIsRefusedAndRendersNothing)
{
  aaxhost::PluginInstance* instance = Create();
  ASSERT_NE(instance, nullptr);
  AAX_IEffectParameters* effect = instance->effect();
  std::vector<uint8_t> garbage(16, 0xA5);
  EXPECT_EQ(effect->InitContextField(8, garbage.data(), 16), AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(garbage, std::vector<uint8_t>(16, 0));
  const auto reports = module->services().reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].expression, "iDataSize == sizeof(AAX_SIFxPrivateData)");
  module->services().clear();

  const hostkit::AudioData in = Noise(256, 2, 5);
  std::vector<std::vector<float>> inBuffers(2), outBuffers(2, std::vector<float>(256, 9.0f));
  for (size_t c = 0; c < 2; ++c) inBuffers[c].assign(in.channels[c].begin(), in.channels[c].end());
  float* inPointers[] = {inBuffers[0].data(), inBuffers[1].data()};
  float* outPointers[] = {outBuffers[0].data(), outBuffers[1].data()};
  // A context holding the refused block: no instance is found, nothing is written.
  std::vector<void*> context = instance->contextSlots();
  int32_t frames = 256;
  context[0] = inPointers;
  context[1] = outPointers;
  context[3] = &frames;
  context[8] = garbage.data();
  void* batch[] = {context.data()};
  instance->component().processProc(batch, batch + 1);
  EXPECT_EQ(outBuffers[0][0], 9.0f);
  // The instance's own context from the set-up: silence.
  instance->render(inPointers, outPointers, 256);
  EXPECT_EQ(outBuffers, std::vector<std::vector<float>>(2, std::vector<float>(256, 0.0f)));
  // Accepted again, it renders.
  std::vector<uint8_t>* block = instance->privateBlock(8);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(effect->InitContextField(8, block->data(), 8), AAX_SUCCESS);
  instance->render(inPointers, outPointers, 256);
  EXPECT_NE(outBuffers[0], std::vector<float>(256, 0.0f));

  // A host that checks the result does not use an instance whose block was refused.
  aaxhost::ComponentRecord odd = *module->effect()->componentFor(2);
  for (auto& field : odd.fields)
    if (field.field == 8) field.size = 12;
  std::string error;
  EXPECT_EQ(aaxhost::PluginInstance::create(*module->effect(), odd, kRate, log, error, module),
            nullptr);
  EXPECT_EQ(error, "InitContextField 8 failed with " + std::to_string(AAX_ERROR_INVALID_ARGUMENT));
  module->services().clear();
}

// The host may release the instance before its editor container: the container still holds the
// instance, so it goes on using the editor (its size; the Windows DLL's editor, the native module
// has none) until it is released itself.
TEST_F(ZorvikAaxHost, TheInstanceMayBeReleasedBeforeItsEditorContainer)
{
  aaxhost::PluginInstance* instance = Create();
  ASSERT_NE(instance, nullptr);
  const AAX_Point before = instance->viewSize();  // makes the container
#if defined(_WIN32)
  EXPECT_GT(before.horz, 0.0f);
#endif
  EXPECT_EQ(instance->releaseEffect(), 1u) << "the container does not hold the instance";
  const AAX_Point after = instance->viewSize();
  EXPECT_EQ(after.vert, before.vert);
  EXPECT_EQ(after.horz, before.horz);
  instance->releaseGui();  // the last reference: the module can be unloaded (TearDown checks)
}

std::vector<char> FileBytes(const std::filesystem::path& p)
{
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

long ProcessId()
{
#if defined(_WIN32)
  return static_cast<long>(_getpid());
#else
  return static_cast<long>(getpid());
#endif
}

#if defined(_WIN32)
std::string Quoted(const std::string& s) { return "\"" + s + "\""; }
#else
std::string Quoted(const std::string& s) { return "'" + s + "'"; }
#endif

// Runs a command line; its exit code, and its standard output and error in `output`.
int RunCli(const std::string& exe, const std::string& args, std::string* output = nullptr)
{
  std::string command = Quoted(exe) + " " + args + " 2>&1";
#if defined(_WIN32)
  command = "\"" + command + "\"";  // cmd.exe strips one pair of outer quotes
  FILE* pipe = _popen(command.c_str(), "rb");
#else
  FILE* pipe = popen(command.c_str(), "r");
#endif
  if (!pipe) return -1;
  char buf[4096];
  size_t n = 0;
  std::string text;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) text.append(buf, n);
  if (output) *output = text;
#if defined(_WIN32)
  return _pclose(pipe);
#else
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

class ZorvikAaxCli : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(std::filesystem::exists(kAaxBundle)) << "bundle not built: " << kAaxBundle;
    ASSERT_TRUE(std::filesystem::exists(kVst3Bundle)) << "bundle not built: " << kVst3Bundle;
    // Unique per process: several build trees may run these suites at once.
    dir = std::filesystem::path(::testing::TempDir()) /
          ("zorvik-aax-cli-" + std::to_string(ProcessId()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override
  {
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }
  std::string Path(const char* name) const { return Quoted((dir / name).string()); }

  std::filesystem::path dir;
};

// The two command lines with the same settings write the same file.
TEST_F(ZorvikAaxCli, ProcessGivesTheSameFileAsVst3host)
{
  std::string error;
  ASSERT_TRUE(hostkit::writeWavFile((dir / "in.wav").string(),
                                    Noise(5 * 44100 + 17, 2, 4321, 44100.0), false, error))
      << error;
  const std::string common = " --tempo 128 --playing --song-pos 3.5 --block 512";
  const std::string vst3 =
      "process " + Quoted(kVst3Bundle) + " " + Path("in.wav") + " " + Path("vst3.wav") +
      " --param 1=0.5 --param 6=0.8 --param 10=0.6 --param 8=0.5714285714" + common;
  const std::string aax =
      "process " + Quoted(kAaxBundle) + " " + Path("in.wav") + " " + Path("aax.wav") +
      " --param 2=0.5 --param 7=0.8 --param 11=0.6 --param 9=0.5714285714" + common;
  std::string output;
  ASSERT_EQ(RunCli(ZT_VST3HOST_EXE, vst3, &output), 0) << vst3 << "\n" << output;
  ASSERT_EQ(RunCli(ZT_AAXHOST_EXE, aax, &output), 0) << aax << "\n" << output;
  EXPECT_NE(output.find("processed 220517 frames, 2 channel(s), 44100 Hz, 32-bit, blocks of 512"),
            std::string::npos);
  const auto a = FileBytes(dir / "aax.wav");
  EXPECT_GT(a.size(), 5u * 44100 * 2 * 4);
  EXPECT_TRUE(a == FileBytes(dir / "vst3.wav"));
}

TEST_F(ZorvikAaxCli, SavedStateRestoresAndBadInputFails)
{
  std::string output;
  ASSERT_EQ(
      RunCli(ZT_AAXHOST_EXE,
             "save-state " + Quoted(kAaxBundle) + " " + Path("s.bin") + " --param 3=1", &output),
      0)
      << output;
  EXPECT_NE(output.find("saved 164 bytes"), std::string::npos) << output;
  ASSERT_EQ(
      RunCli(ZT_AAXHOST_EXE, "restore-state " + Quoted(kAaxBundle) + " " + Path("s.bin"), &output),
      0)
      << output;
  EXPECT_NE(output.find("\"3\" \"Filter Type\" 1 \"Band stop\""), std::string::npos) << output;

  struct Case
  {
    const char* name;
    std::string args;
    int exitCode;
  };
  const Case kCases[] = {
      {"unknown identifier",
       "save-state " + Quoted(kAaxBundle) + " " + Path("t.bin") + " --param 21=0.5", 1},
      {"value outside 0..1",
       "save-state " + Quoted(kAaxBundle) + " " + Path("t.bin") + " --param 1=1.5", 1},
      {"missing state file", "restore-state " + Quoted(kAaxBundle) + " " + Path("none.bin"), 1},
      {"bad option", "describe " + Quoted(kAaxBundle) + " --block 4", 2},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RunCli(ZT_AAXHOST_EXE, c.args, &output), c.exitCode) << output;
  }
}

}  // namespace
