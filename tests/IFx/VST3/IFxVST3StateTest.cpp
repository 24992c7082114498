// The saved VST3 state: the plug-in chunk of this build's layout followed by the int32 bypass
// flag, written and restored through host-like streams, with the faults hosts produce; and the
// other build's layout, which every build reads too.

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

using Bytes = std::vector<uint8_t>;

template <class T>
void Append(Bytes& bytes, T value)
{
  uint8_t raw[sizeof(T)];
  std::memcpy(raw, &value, sizeof(T));
  bytes.insert(bytes.end(), raw, raw + sizeof(T));
}

// The Windows layout: int32 count, the plain values as float64, the flag.
Bytes WindowsState(const std::vector<double>& values, int32_t bypass)
{
  Bytes bytes;
  Append(bytes, static_cast<int32_t>(values.size()));
  for (double v : values) Append(bytes, v);
  Append(bytes, bypass);
  return bytes;
}

// The macOS layout: the values, the flag.
Bytes MacState(const std::vector<double>& values, int32_t bypass)
{
  Bytes bytes;
  for (double v : values) Append(bytes, v);
  Append(bytes, bypass);
  return bytes;
}

// This build's layout, and the other build's.
Bytes StateBytes(const std::vector<double>& values, int32_t bypass)
{
  return IFX_STATE_WRITES_COUNT ? WindowsState(values, bypass) : MacState(values, bypass);
}

Bytes OtherLayoutStateBytes(const std::vector<double>& values, int32_t bypass)
{
  return IFX_STATE_WRITES_COUNT ? MacState(values, bypass) : WindowsState(values, bypass);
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

// A state cut short anywhere, even only in the flag, is refused whole in either layout: no
// value, no bypass and nothing in the editor changes (a restore that set the values but failed
// would leave the editor showing the old ones), whether the bypass was on or off before.
TEST_F(IFxVST3State, TruncatedStatesAreRefusedWhole)
{
  const std::vector<double> values = {5015.0, -6.0, 3.0, 1.0, 0.0};
  const std::pair<const char*, Bytes> kLayouts[] = {
      {"this build's layout", StateBytes(values, 1)},
      {"the other build's layout", OtherLayoutStateBytes(values, 1)},
  };
  for (const auto& [layout, full] : kLayouts)
  {
    for (bool bypassBefore : {false, true})
    {
      for (size_t length = 0; length < full.size(); ++length)
      {
        SCOPED_TRACE(std::string(layout) + ", " + std::to_string(length) + " bytes" +
                     (bypassBefore ? ", bypassed before" : ""));
        PluginRef fresh;
        ASSERT_EQ(fresh->initialize(nullptr), kResultOk);
        fresh->mBypassed = bypassBefore;
        fresh->changes.clear();
        Stream stream(Bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length)));
        EXPECT_EQ(fresh->setState(&stream), kResultFalse);
        EXPECT_EQ(fresh->IsBypassed(), bypassBefore);
        EXPECT_EQ(fresh->GetParam(kGain)->Value(), 0.0);
        EXPECT_TRUE(fresh->changes.empty());
      }
    }
  }
}

// A state of the other build's layout is read only as that build saves it: a stored value that
// is not finite or lies outside its range, or a flag other than 0 or 1, makes it refused whole.
// This build's own states are taken as they always were: such values are limited to the range,
// and any flag but 0 bypasses.
TEST_F(IFxVST3State, OtherLayoutIsReadOnlyAsSaved)
{
  const double inf = std::numeric_limits<double>::infinity();
  struct Case
  {
    const char* name;
    int32_t index;  // -1: the flag
    double stored;
  };
  const Case kCases[] = {
      {"cutoff below its minimum", kCutoff, 19.0},
      {"cutoff above its maximum", kCutoff, 1e9},
      {"gain NaN", kGain, std::nan("")},
      {"type +inf", kType, inf},
      {"saturation -inf", kSaturation, -inf},
      {"flag 2", -1, 2},
      {"flag -1", -1, -1},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    std::vector<double> values = {5015.0, -6.0, 3.0, 1.0, 0.0};
    int32_t flag = 1;
    if (c.index < 0)
      flag = static_cast<int32_t>(c.stored);
    else
      values[static_cast<size_t>(c.index)] = c.stored;

    PluginRef other;
    ASSERT_EQ(other->initialize(nullptr), kResultOk);
    other->changes.clear();
    Stream otherStream(OtherLayoutStateBytes(values, flag));
    EXPECT_EQ(other->setState(&otherStream), kResultFalse);
    EXPECT_FALSE(other->IsBypassed());
    EXPECT_EQ(other->GetParam(kCutoff)->Value(), 1000.0);
    EXPECT_TRUE(other->changes.empty());

    PluginRef own;
    ASSERT_EQ(own->initialize(nullptr), kResultOk);
    Stream ownStream(StateBytes(values, flag));
    EXPECT_EQ(own->setState(&ownStream), kResultOk);
    EXPECT_TRUE(own->IsBypassed());
    EXPECT_EQ(own->GetParam(kGain)->Value(), c.index == kGain ? -12.0 : -6.0);
  }

  // A block that stores no value is no state of a plug-in with parameters, in either layout.
  PluginRef empty;
  ASSERT_EQ(empty->initialize(nullptr), kResultOk);
  Stream noValues(WindowsState({}, 1));
  EXPECT_EQ(empty->setState(&noValues), kResultFalse);
  EXPECT_FALSE(empty->IsBypassed());
}

// Behind the flag a host or a later version may add data: it is ignored, and the stream is left
// right behind the flag. So in the other build's layout, which is read as well and saved in this
// build's.
TEST_F(IFxVST3State, EitherLayoutIsReadAndBytesBehindTheFlagIgnored)
{
  const std::vector<double> values = {5015.0, -6.0, 3.0, 1.0, 0.0};
  const std::pair<const char*, Bytes> kLayouts[] = {
      {"this build's layout", StateBytes(values, 1)},
      {"the other build's layout", OtherLayoutStateBytes(values, 1)},
  };
  for (const auto& [layout, state] : kLayouts)
  {
    for (size_t extra = 0; extra <= 64; ++extra)
    {
      SCOPED_TRACE(std::string(layout) + ", " + std::to_string(extra) + " bytes behind the flag");
      Bytes bytes = state;
      for (size_t i = 0; i < extra; ++i) bytes.push_back(static_cast<uint8_t>(0xA5 + i));

      PluginRef fresh;
      ASSERT_EQ(fresh->initialize(nullptr), kResultOk);
      fresh->changes.clear();
      Stream stream(bytes);
      ASSERT_EQ(fresh->setState(&stream), kResultOk);
      EXPECT_EQ(stream.pos, static_cast<int64>(state.size()));
      EXPECT_TRUE(fresh->IsBypassed());
      EXPECT_EQ(fresh->changes.size(), static_cast<size_t>(kTestParamCount));
      Stream saved;
      ASSERT_EQ(fresh->getState(&saved), kResultOk);
      EXPECT_EQ(saved.bytes, StateBytes(values, 1));
    }
  }
}

// The stored values, then the current values of the parameters a state holds none for.
std::vector<double> Completed(const std::vector<double>& stored, const std::vector<double>& current)
{
  std::vector<double> out = current;
  for (size_t i = 0; i < stored.size() && i < out.size(); ++i) out[i] = stored[i];
  return out;
}

std::vector<double> DoublesAt(const Bytes& bytes, size_t offset, size_t count)
{
  std::vector<double> out(count);
  for (size_t i = 0; i < count; ++i) std::memcpy(&out[i], bytes.data() + offset + 8 * i, 8);
  return out;
}

uint32_t HighHalf(double v)
{
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof(bits));
  return static_cast<uint32_t>(bits >> 32);
}

double WithLowHalf(double v, uint32_t low)
{
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof(bits));
  bits = (bits & 0xFFFFFFFF00000000u) | low;
  std::memcpy(&v, &bits, sizeof(v));
  return v;
}

Bytes FromWords(const std::vector<uint32_t>& words)
{
  Bytes bytes;
  for (uint32_t w : words) Append(bytes, w);
  return bytes;
}

// Streams a layout alone does not tell apart, read the same way in every build. A macOS state
// begins with the low half of the cutoff, which is 0 for a whole number but can be anything,
// also a count; a Windows state read as macOS values puts every value 4 bytes off. Which layout
// is read is decided by which reading holds a state this plug-in could have saved (values finite
// and in range, flag 0 or 1); when both do, by which one ends the stream.
TEST_F(IFxVST3State, LayoutsAreToldApartTheSameWayInEveryBuild)
{
  const std::vector<double> values = {5015.0, -6.0, 3.0, 1.0, 0.0};
  const std::vector<double> before = {20.0, 12.0, 0.0, 0.0, 1.0};  // all off the values above
  const Bytes four = {0x14, 0, 0, 0};
  auto plus = [](Bytes bytes, const Bytes& tail) {
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
  };
  std::vector<double> oddCutoff = values;
  oddCutoff[kCutoff] = WithLowHalf(5015.0, kTestParamCount);  // begins as a Windows state does
  std::vector<double> lowCount = values;
  lowCount[kCutoff] = WithLowHalf(5015.0, 2);
  std::vector<double> fraction = values;
  fraction[kCutoff] = 1234.567;

  // 32-bit words that read plausibly both ways: as macOS values 1000, 6, 2, 0.5, 0.5 (each with
  // a low half of its own) and flag 1; as a Windows count, values 5015, -6, 1, 0.5 and a tiny
  // last value, and the flag: the macOS flag is the high half of the last Windows value.
  const Bytes bothWays =
      FromWords({kTestParamCount, HighHalf(1000.0), HighHalf(5015.0), HighHalf(6.0), HighHalf(-6.0),
                 HighHalf(2.0), HighHalf(1.0), HighHalf(0.5), HighHalf(0.5), HighHalf(0.5), 1, 0});
  // The same with four Windows values, so that the macOS reading (flag 0) ends the stream and
  // the Windows flag is the high half of the last macOS value.
  const Bytes bothWaysMacEnds =
      FromWords({kTestParamCount - 1, HighHalf(1000.0), HighHalf(5015.0), HighHalf(6.0),
                 HighHalf(-6.0), HighHalf(2.0), HighHalf(1.0), HighHalf(0.5), HighHalf(0.5), 1, 0});

  enum class Read
  {
    kWindows,
    kMac
  };
  struct Case
  {
    const char* name;
    Bytes bytes;
    Read read;
  };
  const Case kCases[] = {
      {"macOS state beginning with the count, 4 bytes behind", plus(MacState(oddCutoff, 1), four),
       Read::kMac},
      {"macOS state beginning with a lower count", MacState(lowCount, 0), Read::kMac},
      {"macOS state beginning with a lower count, 4 bytes behind",
       plus(MacState(lowCount, 0), four), Read::kMac},
      {"Windows state of three values", WindowsState({5015.0, -6.0, 3.0}, 1), Read::kWindows},
      {"Windows state with a cutoff of a fraction", WindowsState(fraction, 0), Read::kWindows},
      {"both readings plausible, the Windows one ends the stream", bothWays, Read::kWindows},
      {"both readings plausible, the macOS one ends the stream", bothWaysMacEnds, Read::kMac},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    // What the case's layout holds.
    int32_t count = kTestParamCount;
    if (c.read == Read::kWindows) std::memcpy(&count, c.bytes.data(), 4);
    const size_t valuesAt = c.read == Read::kWindows ? 4 : 0;
    const size_t flagAt = valuesAt + 8 * static_cast<size_t>(count);
    int32_t flag = -1;
    ASSERT_LE(flagAt + 4, c.bytes.size());
    std::memcpy(&flag, c.bytes.data() + flagAt, 4);
    const std::vector<double> expected =
        Completed(DoublesAt(c.bytes, valuesAt, static_cast<size_t>(count)), before);

    PluginRef fresh;
    ASSERT_EQ(fresh->initialize(nullptr), kResultOk);
    for (int32_t i = 0; i < kTestParamCount; ++i) fresh->GetParam(i)->SetFromState(before[i]);
    Stream stream(c.bytes);
    ASSERT_EQ(fresh->setState(&stream), kResultOk);
    EXPECT_EQ(stream.pos, static_cast<int64>(flagAt + 4));
    for (int32_t i = 0; i < kTestParamCount; ++i)
      EXPECT_EQ(fresh->GetParam(i)->Value(), expected[i]) << "parameter " << i;
    EXPECT_EQ(fresh->IsBypassed(), flag != 0);
    Stream saved;
    ASSERT_EQ(fresh->getState(&saved), kResultOk);
    EXPECT_EQ(saved.bytes, StateBytes(expected, flag));
  }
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
