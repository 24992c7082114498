// libFuzzer target: the built bundle, loaded only through its exported entry points and the VST3
// interfaces (as the test host loads it), driven the way hosts drive a plug-in, with whatever
// the input makes up: set-ups with any sample rate and block size, activation and deactivation
// in any order, process calls with garbage or huge audio, any channel and bus layout, parameter
// queues with values outside 0..1, NaN and infinities, process contexts with any fields, state
// streams of any bytes, and controller calls with any values and any UTF-16 text.
//
// Built with clang by scripts/fuzz.sh (ZT_FUZZ): the bundle and this harness carry
// AddressSanitizer, UndefinedBehaviorSanitizer (float-to-int overflows included) and the
// fuzzer's coverage. Besides the sanitizers' findings, a run fails on
//   - an exception reaching the host (the host boundary answers kInternalError then),
//   - a process call that does not return kResultOk,
//   - non-finite output for finite input, in either sample size,
//   - a host conversion outside its contract (a plain value that is not finite, a normalised
//     value outside 0..1),
//   - a saved state that does not restore to itself,
//   - a value's text that, typed back, shows another text.
//
// The input is read front to back as a sequence of operations (see Op); running out of bytes
// ends the sequence. tools/fuzz/make_seeds.py writes the committed seed corpus in this layout.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "pluginterfaces/base/ibstream.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"
#include "pluginterfaces/vst/ivstunits.h"
#include "pluginterfaces/vst/vstspeaker.h"
#include "tools/hostkit/CallLog.h"
#include "tools/vst3host/HostApplication.h"
#include "tools/vst3host/MemoryStream.h"
#include "tools/vst3host/Module.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// --- Limits that keep one input quick ----------------------------------------------------------

constexpr int kMaxOps = 48;
constexpr int32 kMaxFrames = 20000;  // beyond the plug-in's 8192-frame buffers
constexpr int32 kMaxChannels = 3;
constexpr int32 kMaxBuses = 2;
constexpr int kMaxQueues = 6;
constexpr int kMaxPoints = 4;
constexpr int kMaxStateValues = 24;
constexpr int32 kTextUnits = 128;  // String128

// The plug-in's parameter ids: its twenty parameters, then the binding's bypass and preset.
constexpr ParamID kParamCount = 20;
constexpr ParamID kBypassId = 0x62706173;  // 'bpas'
constexpr ParamID kPresetId = 0x70727374;  // 'prst'

// --- Reading the input -------------------------------------------------------------------------

// The fuzzer's bytes, front to back; past the end every read gives 0.
class Input
{
public:
  Input(const uint8_t* data, size_t size) : mData(data), mSize(size) {}

  bool Empty() const { return mPos >= mSize; }
  uint8_t Byte() { return mPos < mSize ? mData[mPos++] : 0; }
  // Little-endian. (Each read is its own statement: the order in which the operands of one
  // expression are evaluated is unspecified, and an input must mean the same everywhere.)
  uint16_t U16()
  {
    const uint16_t low = Byte();
    const uint16_t high = Byte();
    return static_cast<uint16_t>(low | (high << 8));
  }
  uint32_t U32()
  {
    const uint32_t low = U16();
    const uint32_t high = U16();
    return low | (high << 16);
  }
  uint64_t U64()
  {
    const uint64_t low = U32();
    const uint64_t high = U32();
    return low | (high << 32);
  }
  double RawDouble()
  {
    const uint64_t bits = U64();
    double d;
    std::memcpy(&d, &bits, sizeof(d));
    return d;
  }
  float RawFloat()
  {
    const uint32_t bits = U32();
    float f;
    std::memcpy(&f, &bits, sizeof(f));
    return f;
  }
  // One of the choices, by the next byte.
  template <class T, size_t N>
  T Pick(const T (&choices)[N])
  {
    return choices[Byte() % N];
  }

private:
  const uint8_t* mData;
  size_t mSize;
  size_t mPos = 0;
};

// A value as hosts send them, by kind: in range, at and beyond the edges, not finite, or any
// bits at all.
double Value(Input& in)
{
  const double inf = std::numeric_limits<double>::infinity();
  switch (in.Byte() % 8)
  {
    case 0: return in.U16() / 65535.0;  // 0..1
    case 1: return in.Pick({0.0, 1.0, 0.5, -0.0, 1.0 + 1e-12, -1e-12});
    case 2: return std::nan("");
    case 3: return in.Byte() & 1 ? inf : -inf;
    case 4: return in.Pick({2147483648.0, -2147483649.0, 1e300, -1e300, 3.5e38, 1e10});
    case 5: return in.Pick({5e-324, -5e-324, 1e-300, 127.0, -5.0, 20000.0});
    case 6: return static_cast<int32_t>(in.U32()) / 1000.0;
    default: return in.RawDouble();
  }
}

// A parameter id: mostly the plug-in's own, sometimes anything.
ParamID Id(Input& in)
{
  const uint8_t pick = in.Byte();
  if (pick < 160) return pick % kParamCount;
  if (pick < 200) return pick & 1 ? kBypassId : kPresetId;
  if (pick < 230) return in.Pick<ParamID>({kParamCount, 0x7fffffff, kNoParamId, 127});
  return in.U32();
}

bool IsKnownId(ParamID id) { return id < kParamCount || id == kBypassId || id == kPresetId; }

// --- Checks --------------------------------------------------------------------------------------

[[noreturn]] void Fail(const char* what, long long detail)
{
  std::fprintf(stderr, "zorvik_fuzzer: %s (%lld)\n", what, detail);
  std::abort();
}

void Require(bool ok, const char* what, long long detail = 0)
{
  if (!ok) Fail(what, detail);
}

// Every call answers; kInternalError means an exception was caught at the host boundary.
void RequireNoException(tresult result, const char* call)
{
  Require(result != kInternalError, call, result);
}

// --- Host objects --------------------------------------------------------------------------------

#define ZT_FUZZ_FUNKNOWN(I)                                                                      \
  tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override                         \
  {                                                                                              \
    if (FUnknownPrivate::iidEqual(iid, I::iid) || FUnknownPrivate::iidEqual(iid, FUnknown::iid)) \
    {                                                                                            \
      *obj = static_cast<I*>(this);                                                              \
      return kResultOk;                                                                          \
    }                                                                                            \
    *obj = nullptr;                                                                              \
    return kNoInterface;                                                                         \
  }                                                                                              \
  uint32 PLUGIN_API addRef() override { return 1; }                                              \
  uint32 PLUGIN_API release() override { return 1; }

// A queue with its points as given (any order, any offsets, any values).
class Queue final : public IParamValueQueue
{
public:
  ParamID id = 0;
  std::vector<std::pair<int32, double>> points;

  ParamID PLUGIN_API getParameterId() override { return id; }
  int32 PLUGIN_API getPointCount() override { return static_cast<int32>(points.size()); }
  tresult PLUGIN_API getPoint(int32 index, int32& offset, ParamValue& value) override
  {
    if (index < 0 || index >= getPointCount()) return kResultFalse;
    offset = points[static_cast<size_t>(index)].first;
    value = points[static_cast<size_t>(index)].second;
    return kResultOk;
  }
  tresult PLUGIN_API addPoint(int32, ParamValue, int32&) override { return kResultFalse; }
  ZT_FUZZ_FUNKNOWN(IParamValueQueue)
};

// Queues as given, the same id several times included.
class Changes final : public IParameterChanges
{
public:
  std::vector<Queue> queues;

  int32 PLUGIN_API getParameterCount() override { return static_cast<int32>(queues.size()); }
  IParamValueQueue* PLUGIN_API getParameterData(int32 index) override
  {
    if (index < 0 || index >= getParameterCount()) return nullptr;
    return &queues[static_cast<size_t>(index)];
  }
  IParamValueQueue* PLUGIN_API addParameterData(const ParamID&, int32&) override { return nullptr; }
  ZT_FUZZ_FUNKNOWN(IParameterChanges)
};

// --- The plug-in ---------------------------------------------------------------------------------

// The module stays loaded for the whole run, as in a host.
struct Loaded
{
  hostkit::CallLog log;
  std::shared_ptr<vst3host::Module> module;
  vst3host::ClassId cid{};
};

Loaded& Bundle()
{
  static Loaded* loaded = [] {
    auto* l = new Loaded;
    const char* path = std::getenv("ZT_FUZZ_BUNDLE");
    std::string error;
    l->module = vst3host::Module::load(path ? path : ZT_ZORVIK_BUNDLE, l->log, error);
    if (!l->module || l->module->classes().empty())
    {
      std::fprintf(stderr, "zorvik_fuzzer: cannot load the bundle: %s\n", error.c_str());
      std::exit(1);
    }
    l->cid = l->module->classes()[0].cid;
    return l;
  }();
  return *loaded;
}

template <class I>
I* Query(FUnknown* object)
{
  void* obj = nullptr;
  if (!object || object->queryInterface(I::iid, &obj) != kResultOk) return nullptr;
  return static_cast<I*>(obj);
}

class Plugin
{
public:
  explicit Plugin(vst3host::HostApplication& host)
  {
    Loaded& bundle = Bundle();
    void* obj = nullptr;
    Require(bundle.module->factory()->createInstance(bundle.cid.data(), IComponent::iid, &obj) ==
                kResultOk,
            "createInstance");
    component = static_cast<IComponent*>(obj);
    RequireNoException(component->initialize(&host), "initialize");
    processor = Query<IAudioProcessor>(component);
    controller = Query<IEditController>(component);
    units = Query<IUnitInfo>(component);
    Require(processor && controller && units, "interfaces");
  }
  ~Plugin()
  {
    component->setActive(false);
    component->terminate();
    units->release();
    controller->release();
    processor->release();
    component->release();
  }
  Plugin(const Plugin&) = delete;
  Plugin& operator=(const Plugin&) = delete;

  IComponent* component = nullptr;
  IAudioProcessor* processor = nullptr;
  IEditController* controller = nullptr;
  IUnitInfo* units = nullptr;
};

// --- Operations ----------------------------------------------------------------------------------

enum Op : uint8_t
{
  kOpSetup,
  kOpActivate,
  kOpProcessing,
  kOpProcess,
  kOpSaveAndRestore,
  kOpRestore,
  kOpValueCalls,
  kOpTextCall,
  kOpQueries,
  kOpArrangement,
  kOpRestart,
  kOpCount
};

void Setup(Plugin& p, Input& in)
{
  ProcessSetup setup{};
  setup.processMode = in.Pick<int32>({kRealtime, kPrefetch, kOffline, 7});
  setup.symbolicSampleSize = in.Pick<int32>({kSample32, kSample64, kSample32, 2, -1});
  const int32 anyBlock = static_cast<int32>(in.U32());
  setup.maxSamplesPerBlock =
      in.Pick<int32>({64, 512, 4096, 8192, 8193, 33554432, 0x7fffffff, anyBlock});
  setup.sampleRate = in.Pick({44100.0, 48000.0, 96000.0, 8000.0, 192000.0, 1.0, 0.0});
  if (in.Byte() == 0xff) setup.sampleRate = Value(in);
  RequireNoException(p.processor->setupProcessing(setup), "setupProcessing");
}

// Host audio for one call: its buffers, filled from the input, and whether every sample is finite.
template <typename Sample>
struct Audio
{
  std::vector<std::vector<Sample>> in, out;
  std::vector<Sample*> inPtrs, outPtrs;
  std::vector<AudioBusBuffers> inBuses, outBuses;
  bool finiteInput = true;
};

template <typename Sample>
void FillAudio(Audio<Sample>& a, Input& in, int32 frames)
{
  const int32 inBuses = in.Byte() % (kMaxBuses + 1);
  const int32 outBuses = in.Byte() % (kMaxBuses + 1);
  const uint8_t source = in.Byte() % 4;
  // A finite amplitude for the generated signals, up to the float maximum.
  double amplitude = std::fabs(Value(in));
  if (!(amplitude <= 3.4e38)) amplitude = 1.0;
  uint32_t noise = in.U32() | 1u;
  a.finiteInput = true;
  for (int32 b = 0; b < inBuses + outBuses; ++b)
  {
    const bool input = b < inBuses;
    const int32 channels = in.Byte() % (kMaxChannels + 1);
    for (int32 c = 0; c < channels; ++c)
    {
      std::vector<Sample> samples(static_cast<size_t>(frames), Sample(0));
      if (input)
      {
        for (int32 i = 0; i < frames; ++i)
        {
          double x = 0.0;
          if (source == 1)
          {
            x = sizeof(Sample) == sizeof(float) ? static_cast<double>(in.RawFloat())
                                                : in.RawDouble();
          }
          else if (source == 2)
          {
            x = amplitude * std::sin(0.0625 * (i + 1) * (c + 1));
          }
          else if (source == 3)
          {
            noise = noise * 1664525u + 1013904223u;
            x = amplitude * (static_cast<int32_t>(noise) / 2147483648.0);
          }
          samples[static_cast<size_t>(i)] = static_cast<Sample>(x);
          if (!std::isfinite(samples[static_cast<size_t>(i)])) a.finiteInput = false;
        }
        a.in.push_back(std::move(samples));
      }
      else
      {
        a.out.push_back(std::move(samples));
      }
    }
    AudioBusBuffers bus{};
    bus.numChannels = channels;
    (input ? a.inBuses : a.outBuses).push_back(bus);
  }
  for (auto& v : a.in) a.inPtrs.push_back(v.data());
  for (auto& v : a.out) a.outPtrs.push_back(v.data());
  // A host may pass a bus whose table is missing, or a null channel in it.
  const uint8_t holes = in.Byte();
  size_t inNext = 0, outNext = 0;
  for (size_t b = 0; b < a.inBuses.size() + a.outBuses.size(); ++b)
  {
    const bool input = b < a.inBuses.size();
    AudioBusBuffers& bus = input ? a.inBuses[b] : a.outBuses[b - a.inBuses.size()];
    size_t& next = input ? inNext : outNext;
    Sample** table = (input ? a.inPtrs.data() : a.outPtrs.data()) + next;
    next += static_cast<size_t>(bus.numChannels);
    if (holes == 0xfe) table = nullptr;
    if (holes == 0xfd && bus.numChannels > 0) table[0] = nullptr;
    if constexpr (sizeof(Sample) == sizeof(float))
      bus.channelBuffers32 = table;
    else
      bus.channelBuffers64 = table;
  }
}

void FillContext(ProcessContext& context, Input& in)
{
  context.state = in.Byte() & 1 ? in.U32()
                                : (ProcessContext::kPlaying | ProcessContext::kTempoValid |
                                   ProcessContext::kProjectTimeMusicValid);
  context.sampleRate = Value(in);
  context.projectTimeSamples = static_cast<TSamples>(in.U64());
  context.projectTimeMusic = Value(in);
  context.barPositionMusic = Value(in);
  context.cycleStartMusic = Value(in);
  context.cycleEndMusic = Value(in);
  context.tempo = in.Byte() & 1 ? Value(in) : 120.0 + in.Byte();
  context.timeSigNumerator = static_cast<int32>(in.U32());
  context.timeSigDenominator = static_cast<int32>(in.U32());
}

template <typename Sample>
void ProcessBlock(Plugin& p, Input& in, int32 frames)
{
  Audio<Sample> audio;
  FillAudio(audio, in, frames);

  Changes changes;
  const int queues = in.Byte() % (kMaxQueues + 1);
  for (int q = 0; q < queues; ++q)
  {
    Queue queue;
    queue.id = Id(in);
    const int points = in.Byte() % (kMaxPoints + 1);
    for (int k = 0; k < points; ++k)
    {
      const int32 offset = static_cast<int32>(in.U16()) - 100;
      queue.points.emplace_back(offset, Value(in));
    }
    changes.queues.push_back(std::move(queue));
  }
  ProcessContext context{};
  const bool withContext = in.Byte() & 1;
  if (withContext) FillContext(context, in);

  ProcessData data{};
  data.processMode = kRealtime;
  data.symbolicSampleSize = sizeof(Sample) == sizeof(float) ? kSample32 : kSample64;
  data.numSamples = frames;
  data.numInputs = static_cast<int32>(audio.inBuses.size());
  data.numOutputs = static_cast<int32>(audio.outBuses.size());
  data.inputs = audio.inBuses.empty() ? nullptr : audio.inBuses.data();
  data.outputs = audio.outBuses.empty() ? nullptr : audio.outBuses.data();
  data.inputParameterChanges = queues > 0 || (in.Byte() & 1) ? &changes : nullptr;
  data.processContext = withContext ? &context : nullptr;

  const tresult result = p.processor->process(data);
  Require(result == kResultOk, "process did not return kResultOk", result);
  if (audio.finiteInput)
  {
    // Finite input gives finite output: every sample the plug-in may have written.
    for (const auto& channel : audio.out)
      for (Sample x : channel) Require(std::isfinite(x), "non-finite output for finite input");
  }
}

void Process(Plugin& p, Input& in)
{
  const int32 anyFrames = in.U16() % (kMaxFrames + 1);
  const int32 frames = in.Pick<int32>({0, 1, 64, 511, 4096, 8193, anyFrames});
  if (in.Byte() & 1)
    ProcessBlock<double>(p, in, frames);
  else
    ProcessBlock<float>(p, in, frames);
}

// A saved state restores to itself: the same bytes when saved again.
void SaveAndRestore(Plugin& p)
{
  vst3host::MemoryStream saved;
  RequireNoException(p.component->getState(&saved), "getState");
  if (saved.bytes().empty()) return;
  vst3host::MemoryStream restore(saved.bytes());
  Require(p.component->setState(&restore) == kResultOk, "a saved state is refused");
  vst3host::MemoryStream again;
  Require(p.component->getState(&again) == kResultOk, "getState after a restore");
  Require(again.bytes() == saved.bytes(), "a restored state saves differently");
}

// A state from the input: a count, values of every kind, a flag (or any bytes at all).
void Restore(Plugin& p, Input& in)
{
  std::vector<uint8_t> bytes;
  auto put = [&bytes](const void* data, size_t n) {
    const auto* b = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), b, b + n);
  };
  if (in.Byte() & 1)
  {
    const int32_t count =
        in.Byte() & 1 ? static_cast<int32_t>(kParamCount) : static_cast<int32_t>(in.U32() % 40) - 8;
    put(&count, sizeof(count));
    const int values = in.Byte() % (kMaxStateValues + 1);
    for (int i = 0; i < values; ++i)
    {
      const double v = Value(in);
      put(&v, sizeof(v));
    }
    const int32_t flag = static_cast<int32_t>(in.U32());
    put(&flag, in.Byte() % 5);  // all, some or none of the flag's bytes
  }
  else
  {
    const size_t n = in.U16() % 400;
    for (size_t i = 0; i < n; ++i) bytes.push_back(in.Byte());
  }
  vst3host::MemoryStream stream(bytes);
  const bool component = in.Byte() & 1;
  RequireNoException(
      component ? p.component->setState(&stream) : p.controller->setComponentState(&stream),
      "setState");
}

// Conversions and values as a host's parameter field and automation lanes use them.
void ValueCalls(Plugin& p, Input& in)
{
  const ParamID id = Id(in);
  const double v = Value(in);
  const bool known = IsKnownId(id);
  switch (in.Byte() % 5)
  {
    case 0:
    {
      const ParamValue plain = p.controller->normalizedParamToPlain(id, v);
      if (known) Require(std::isfinite(plain), "normalizedParamToPlain: not finite", id);
      break;
    }
    case 1:
    {
      const ParamValue normalized = p.controller->plainParamToNormalized(id, v);
      if (known)
        Require(normalized >= 0.0 && normalized <= 1.0, "plainParamToNormalized: not in 0..1", id);
      break;
    }
    case 2:
    {
      String128 text{};
      // A value's text, typed back into the host's field, shows the same text again.
      const tresult shown = p.controller->getParamStringByValue(id, v, text);
      RequireNoException(shown, "getParamStringByValue");
      ParamValue typed = 0.0;
      if (shown == kResultOk && p.controller->getParamValueByString(id, text, typed) == kResultOk)
      {
        String128 again{};
        Require(p.controller->getParamStringByValue(id, typed, again) == kResultOk,
                "no text for a typed value", id);
        Require(std::memcmp(text, again, sizeof(text)) == 0, "a typed value shows another text",
                id);
      }
      break;
    }
    case 3:
      RequireNoException(p.controller->setParamNormalized(id, v), "setParamNormalized");
      break;
    default:
    {
      const ParamValue normalized = p.controller->getParamNormalized(id);
      if (known)
        Require(normalized >= 0.0 && normalized <= 1.0, "getParamNormalized: not in 0..1", id);
      break;
    }
  }
}

// Text a user types into a host's parameter field: any UTF-16 code units, lone surrogates
// included, zero-terminated within a String128.
void TextCall(Plugin& p, Input& in)
{
  const ParamID id = Id(in);
  String128 text{};
  const int32 units = in.Byte() % kTextUnits;
  for (int32 i = 0; i < units; ++i)
  {
    const uint8_t kind = in.Byte();
    text[i] = kind < 128 ? static_cast<TChar>(kind) : static_cast<TChar>(in.U16());
    if (text[i] == 0) text[i] = u'0';
  }
  ParamValue value = -1.0;
  const tresult result = p.controller->getParamValueByString(id, text, value);
  RequireNoException(result, "getParamValueByString");
  if (result == kResultOk && IsKnownId(id))
    Require(value >= 0.0 && value <= 1.0, "getParamValueByString: not in 0..1", id);
}

// Queries with any index, type and direction.
void Queries(Plugin& p, Input& in)
{
  const int32 index = in.Byte() & 1 ? static_cast<int32>(in.U32()) : in.Byte() % 26 - 2;
  switch (in.Byte() % 8)
  {
    case 0:
    {
      ParameterInfo info{};
      RequireNoException(p.controller->getParameterInfo(index, info), "getParameterInfo");
      break;
    }
    case 1:
    {
      UnitInfo info{};
      RequireNoException(p.units->getUnitInfo(index, info), "getUnitInfo");
      break;
    }
    case 2:
    {
      ProgramListInfo info{};
      RequireNoException(p.units->getProgramListInfo(index, info), "getProgramListInfo");
      String128 name{};
      const auto list = static_cast<ProgramListID>(in.Byte() & 1 ? 0x70727374 : in.U32());
      RequireNoException(p.units->getProgramName(list, index, name), "getProgramName");
      break;
    }
    case 3:
    case 4:
    {
      // Media types and directions one below, at and one above the enumerations.
      const MediaType type = in.Byte() % 4 - 1;
      const BusDirection dir = in.Byte() % 4 - 1;
      BusInfo info{};
      RequireNoException(p.component->getBusInfo(type, dir, index, info), "getBusInfo");
      RequireNoException(p.component->activateBus(type, dir, index, in.Byte() & 1), "activateBus");
      break;
    }
    case 5:
      RequireNoException(p.processor->canProcessSampleSize(index), "canProcessSampleSize");
      p.processor->getLatencySamples();
      p.processor->getTailSamples();
      break;
    case 6:
    {
      SpeakerArrangement arrangement = 0;
      const BusDirection dir = in.Byte() % 4 - 1;
      RequireNoException(p.processor->getBusArrangement(dir, index, arrangement),
                         "getBusArrangement");
      break;
    }
    default:
      p.controller->getParameterCount();
      p.units->getUnitCount();
      p.units->getProgramListCount();
      break;
  }
}

void Arrangement(Plugin& p, Input& in)
{
  const SpeakerArrangement choices[] = {SpeakerArr::kMono, SpeakerArr::kStereo, SpeakerArr::kEmpty,
                                        SpeakerArr::k51};
  SpeakerArrangement ins[3], outs[3];
  for (int i = 0; i < 3; ++i)
  {
    ins[i] = in.Byte() == 0xff ? in.U64() : in.Pick(choices);
    outs[i] = in.Pick(choices);
  }
  const int32 numIns = in.Byte() % 4;
  const int32 numOuts = in.Byte() % 4;
  RequireNoException(p.processor->setBusArrangements(numIns ? ins : nullptr, numIns,
                                                     numOuts ? outs : nullptr, numOuts),
                     "setBusArrangements");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  Loaded& bundle = Bundle();
  bundle.log.clear();  // the host's record of calls would grow over millions of inputs
  vst3host::HostApplication host(bundle.log, "zorvik_fuzzer");
  Input in(data, size);
  {
    Plugin p(host);
    for (int ops = 0; ops < kMaxOps && !in.Empty(); ++ops)
    {
      switch (static_cast<Op>(in.Byte() % kOpCount))
      {
        case kOpSetup: Setup(p, in); break;
        case kOpActivate:
          RequireNoException(p.component->setActive(in.Byte() & 1), "setActive");
          break;
        case kOpProcessing: p.processor->setProcessing(in.Byte() & 1); break;
        case kOpProcess: Process(p, in); break;
        case kOpSaveAndRestore: SaveAndRestore(p); break;
        case kOpRestore: Restore(p, in); break;
        case kOpValueCalls: ValueCalls(p, in); break;
        case kOpTextCall: TextCall(p, in); break;
        case kOpQueries: Queries(p, in); break;
        case kOpArrangement: Arrangement(p, in); break;
        case kOpRestart:
          RequireNoException(p.component->terminate(), "terminate");
          RequireNoException(p.component->initialize(&host), "initialize again");
          break;
        default: break;
      }
    }
  }
  Require(host.outstandingReferences() == 0, "the plug-in kept the host context");
  return 0;
}
