// The saved parameter block: exact bytes, restore rules, refusal of blocks that do not fit this
// build's layout, and the comparison with a chunk.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "IFx/Core/IFxBase.h"
#include "TestBinding.h"

#if defined(__linux__)
#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#endif

namespace {

using Bytes = std::vector<uint8_t>;

// The twenty default values as little-endian doubles; made independently with
//   python3 -c "import struct; print(b''.join(struct.pack('<d', x) for x in
//     [1000,0,0,0,50,50,0,1,0,0,0,50,50,0,1,0,0,0,1,1]).hex())"
const char kDefaultValuesHex[] =
    "0000000000408f40000000000000000000000000000000000000000000000000"
    "000000000000494000000000000049400000000000000000000000000000f03f"
    "0000000000000000000000000000000000000000000000000000000000004940"
    "00000000000049400000000000000000000000000000f03f0000000000000000"
    "00000000000000000000000000000000000000000000f03f000000000000f03f";

Bytes FromHex(const std::string& hex)
{
  Bytes out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

Bytes ToBytes(const IStateChunk& chunk)
{
  return chunk.Size() ? Bytes(chunk.Data(), chunk.Data() + chunk.Size()) : Bytes();
}

std::unique_ptr<IStateChunk> ToChunk(const Bytes& bytes)
{
  auto chunk = std::make_unique<IStateChunk>();
  chunk->PutBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
  return chunk;
}

template <class T>
void Append(Bytes& out, T value)
{
  uint8_t raw[sizeof(T)];
  std::memcpy(raw, &value, sizeof(T));
  out.insert(out.end(), raw, raw + sizeof(T));
}

std::vector<double> DefaultValues()
{
  return {1000, 0, 0, 0, 50, 50, 0, 1, 0, 0, 0, 50, 50, 0, 1, 0, 0, 0, 1, 1};
}

// Windows layout: int32 count, then the values.
Bytes WindowsBlock(const std::vector<double>& values, int32_t count)
{
  Bytes out;
  Append<int32_t>(out, count);
  for (double v : values) Append(out, v);
  return out;
}

// macOS layout: the values alone.
Bytes MacBlock(const std::vector<double>& values)
{
  Bytes out;
  for (double v : values) Append(out, v);
  return out;
}

// This build's block, and the other build's.
Bytes OwnBlock(const std::vector<double>& values)
{
#if IFX_STATE_WRITES_COUNT
  return WindowsBlock(values, static_cast<int32_t>(values.size()));
#else
  return MacBlock(values);
#endif
}

Bytes OtherLayoutBlock(const std::vector<double>& values)
{
#if IFX_STATE_WRITES_COUNT
  return MacBlock(values);
#else
  return WindowsBlock(values, static_cast<int32_t>(values.size()));
#endif
}

Bytes WithFlag(Bytes block, int32_t flag)
{
  Append<int32_t>(block, flag);
  return block;
}

// Values that differ from every default, to see what a restore touched.
void MoveAwayFromDefaults(TestBinding& plug)
{
  for (int32_t i = 0; i < plug.NParams(); ++i)
  {
    IFxParameter* p = plug.GetParam(i);
    p->SetFromState(p->Default() == p->Max() ? p->Min() : p->Max());
  }
}

std::vector<double> Values(const TestBinding& plug)
{
  std::vector<double> out;
  for (int32_t i = 0; i < plug.NParams(); ++i) out.push_back(plug.GetParam(i)->Value());
  return out;
}

constexpr int32_t kBlockBytes = (IFX_STATE_WRITES_COUNT ? 4 : 0) + 8 * kTestParamCount;

// --- Writing ---------------------------------------------------------------------------------

TEST(IFxBaseState, DefaultBlockHasTheExactBytesOfThisBuildsLayout)
{
  TestBinding plug;
  IStateChunk chunk;
  ASSERT_TRUE(plug.SerializeParams(chunk));
  const Bytes values = FromHex(kDefaultValuesHex);
  ASSERT_EQ(values.size(), 160u);
#if IFX_STATE_WRITES_COUNT
  Bytes expected = {0x14, 0x00, 0x00, 0x00};  // the count, 20
  expected.insert(expected.end(), values.begin(), values.end());
  EXPECT_EQ(chunk.Size(), 164);
#else
  const Bytes& expected = values;
  EXPECT_EQ(chunk.Size(), 160);
#endif
  EXPECT_EQ(ToBytes(chunk), expected);
}

TEST(IFxBaseState, SerializeAppendsBehindWhatTheChunkHolds)
{
  TestBinding plug;
  IStateChunk chunk;
  chunk.Put<uint8_t>(0xAB);
  ASSERT_TRUE(plug.SerializePluginState(chunk));
  const Bytes bytes = ToBytes(chunk);
  ASSERT_EQ(bytes.size(), 1u + kBlockBytes);
  EXPECT_EQ(bytes[0], 0xAB);
  EXPECT_EQ(Bytes(bytes.begin() + 1, bytes.end()), OwnBlock(DefaultValues()));
}

#if defined(__linux__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// Makes the chunk unable to grow midway through the block: the chunk is filled to just below its
// allocation, then the address space is capped so that the next reallocation fails. The write
// must then report failure, although the chunk is not empty. Runs in a child process; exit code
// 2 means the reallocation was not refused (the set-up failed), 3 that the chunk did not grow
// partly, 1 that the write reported success.
TEST(IFxBaseStateDeathTest, SerializeThatCannotWriteEveryValueFails)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: a known heap
  EXPECT_EXIT(
      {
        mallopt(M_MMAP_THRESHOLD, 64 * 1024);  // large blocks are mapped: growing needs more
        TestBinding plug;
        IStateChunk chunk;
        // Larger than all free heap memory, so that the grown block cannot come from there;
        // zeros straight from the kernel, so that the source costs no memory.
        malloc_trim(0);
        const size_t kFill = mallinfo2().fordblks + (size_t{8} << 20);
        void* zeros = mmap(nullptr, kFill, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (zeros == MAP_FAILED) std::exit(2);
        chunk.PutBytes(zeros, static_cast<int32_t>(kFill));
        // Top the chunk up to its allocation minus 20 bytes: the count and one value still fit.
        IGrowBuffer probe;
        probe.Resize(chunk.Size(), false);
        chunk.PutBytes(zeros, probe.Allocated() - chunk.Size() - 20);
        const int32_t before = chunk.Size();
        long pages = 0;
        if (FILE* f = std::fopen("/proc/self/statm", "r"))
        {
          if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
          std::fclose(f);
        }
        rlimit cap{};
        getrlimit(RLIMIT_AS, &cap);
        cap.rlim_cur = static_cast<rlim_t>(pages) * 4096 + (1 << 20);
        setrlimit(RLIMIT_AS, &cap);
        const bool ok = plug.SerializeParams(chunk);
        const bool grewPartly = chunk.Size() > before && chunk.Size() < before + kBlockBytes;
        if (chunk.Size() == before + kBlockBytes) std::exit(2);
        std::exit(ok ? 1 : grewPartly ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "");
}
#endif

// --- Reading ---------------------------------------------------------------------------------

TEST(IFxBaseState, RoundTripRestoresEveryValueAndReportsEachUnderTheLock)
{
  TestBinding plug;
  IStateChunk chunk;
  ASSERT_TRUE(plug.SerializeParams(chunk));
  MoveAwayFromDefaults(plug);
  plug.observeLock = true;

  EXPECT_EQ(plug.UnserializePluginState(chunk, 0), kBlockBytes);
  EXPECT_EQ(Values(plug), DefaultValues());
  ASSERT_EQ(plug.calls.size(), static_cast<size_t>(kTestParamCount));
  for (int32_t i = 0; i < kTestParamCount; ++i)
  {
    EXPECT_EQ(plug.calls[i].what, "change");
    EXPECT_EQ(plug.calls[i].index, i);
    EXPECT_EQ(plug.calls[i].value, kChangeFromState);
    EXPECT_TRUE(plug.calls[i].lockHeld) << i;
  }
  EXPECT_FALSE(plug.LockHeldElsewhere());
}

TEST(IFxBaseState, ReadsAtAStartPositionAndPointsBehindTheValues)
{
  TestBinding plug;
  Bytes bytes = {1, 2, 3};
  const Bytes block = OwnBlock(DefaultValues());
  bytes.insert(bytes.end(), block.begin(), block.end());
  const Bytes withFlag = WithFlag(bytes, 1);  // the VST3 bypass flag follows
  MoveAwayFromDefaults(plug);
  EXPECT_EQ(plug.UnserializeParams(*ToChunk(withFlag), 3), 3 + kBlockBytes);
  EXPECT_EQ(Values(plug), DefaultValues());
}

TEST(IFxBaseState, StoredValuesAreRangeLimitedAndNeverNonFinite)
{
  struct Case
  {
    const char* name;
    int32_t index;
    double stored;
    double restored;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case kCases[] = {
      {"below the minimum", kTestCutoff, -5.0, 20.0},
      {"above the maximum", kTestCutoff, 1e9, 20000.0},
      {"choice between values stays", kTestFilterType, 1.5, 1.5},
      {"switch at 0.5 stays", kTestAnalogSaturation, 0.5, 0.5},
      {"no snapping to the step", kTestResonance, 12.25, 12.25},
      {"NaN", kTestCutoff, std::nan(""), 20.0},
      {"+infinity is above the maximum", kTestCutoff, inf, 20000.0},
      {"+infinity choice is its last value", kTestFilterType, inf, 3.0},
      {"-infinity", kTestCutoffLfoFreq, -inf, 1.0},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    TestBinding plug;
    std::vector<double> values = DefaultValues();
    values[c.index] = c.stored;
    EXPECT_EQ(plug.UnserializeParams(*ToChunk(OwnBlock(values)), 0), kBlockBytes);
    EXPECT_EQ(plug.GetParam(c.index)->Value(), c.restored);
  }
}

#if IFX_STATE_WRITES_COUNT
TEST(IFxBaseState, FewerStoredValuesLeaveTheRestAndPointAtTheFlag)
{
  // A state from a build with 19 parameters, followed by the VST3 bypass flag.
  TestBinding plug;
  MoveAwayFromDefaults(plug);
  const double hiss = plug.GetParam(kTestAnalogHiss)->Value();
  const std::vector<double> defaults = DefaultValues();
  const std::vector<double> values(defaults.begin(), defaults.end() - 1);
  const Bytes bytes = WithFlag(WindowsBlock(values, 19), 1);
  const auto chunk = ToChunk(bytes);
  const int32_t end = plug.UnserializeParams(*chunk, 0);
  ASSERT_EQ(end, 156);
  int32_t flag = 0;
  EXPECT_EQ(chunk->Get(&flag, end), 160);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(plug.GetParam(kTestAnalogHiss)->Value(), hiss);
  EXPECT_EQ(plug.GetParam(kTestCutoff)->Value(), 1000.0);
  EXPECT_EQ(plug.Count("change"), kTestParamCount) << "every parameter is reported";
}
#endif

// Blocks that do not fit this build's layout are refused whole: no parameter and no report.
TEST(IFxBaseState, ImplausibleBlocksAreRefusedBeforeAnythingIsWritten)
{
  struct Case
  {
    std::string name;
    Bytes bytes;
    int32_t start;
  };
  const Bytes own = OwnBlock(DefaultValues());
  const Bytes shortByOne(own.begin(), own.end() - 1);
  Bytes longTail = own;
  longTail.insert(longTail.end(), 8, 0);
  std::vector<Case> cases = {
      {"empty chunk", {}, 0},
      {"three bytes", {0x14, 0, 0}, 0},
      {"last value cut short", shortByOne, 0},
      {"read at -1", own, -1},
      {"start behind the end", own, static_cast<int32_t>(own.size()) + 1},
      {"more than a flag behind the values", longTail, 0},
      {"the other build's state with its flag", WithFlag(OtherLayoutBlock(DefaultValues()), 0), 0},
  };
#if IFX_STATE_WRITES_COUNT
  const std::vector<double> defaults = DefaultValues();
  const std::vector<double> ten(defaults.begin(), defaults.begin() + 10);
  std::vector<double> more = DefaultValues();
  more.push_back(0.0);
  cases.push_back({"count 20 with ten values (84 bytes)", WindowsBlock(ten, 20), 0});
  cases.push_back({"count above the parameter count", WithFlag(WindowsBlock(more, 21), 0), 0});
  cases.push_back({"negative count", WindowsBlock(DefaultValues(), -1), 0});
  cases.push_back({"macOS state of non-round values",
                   WithFlag(MacBlock(std::vector<double>(20, 1234.567)), 1), 0});
#endif
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    TestBinding plug;
    MoveAwayFromDefaults(plug);
    const std::vector<double> before = Values(plug);
    EXPECT_EQ(plug.UnserializePluginState(*ToChunk(c.bytes), c.start), -1);
    EXPECT_EQ(Values(plug), before);
    EXPECT_EQ(plug.Count("change"), 0);
  }
}

// --- Comparison ------------------------------------------------------------------------------

// An exact-size heap copy, so that a read past its end is caught by the address sanitizer.
struct HeapBytes
{
  explicit HeapBytes(const Bytes& b) : data(new uint8_t[b.size()]), size(b.size())
  {
    if (!b.empty()) std::memcpy(data.get(), b.data(), b.size());
  }
  std::unique_ptr<uint8_t[]> data;
  size_t size;
  int32_t Length() const { return static_cast<int32_t>(size); }
};

TEST(IFxBaseCompare, MatchesTheChunkJustWrittenWithinSinglePrecision)
{
  TestBinding plug;
  IStateChunk chunk;
  ASSERT_TRUE(plug.SerializeParams(chunk));
  EXPECT_TRUE(plug.CompareParamsWithChunk(chunk.Data(), chunk.Size(), 0));

  struct Case
  {
    const char* name;
    int32_t index;
    double current;
    double stored;
    bool equal;
  };
  const Case kCases[] = {
      {"same value", kTestCutoff, 1000.0, 1000.0, true},
      // Floats near 20000 are 0.00195 apart: 20000.0009 rounds to 20000 (equal), while
      // 20000.001 rounds up to 20000.00195 (not equal).
      {"rounds to the same float at 20000", kTestCutoff, 20000.0, 20000.0009, true},
      {"rounds to the next float at 20000", kTestCutoff, 20000.0, 20000.001, false},
      {"resonance moved by 1", kTestResonance, 0.0, 1.0, false},
      {"moved by 2e-5 near 0", kTestResonance, 0.0, 2e-5, false},
      {"stored NaN", kTestResonance, 0.0, std::nan(""), false},
      {"stored beyond the float range", kTestResonance, 0.0, 1e300, false},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    TestBinding p;
    p.GetParam(c.index)->SetFromState(c.current);
    std::vector<double> values = Values(p);
    values[c.index] = c.stored;
    const HeapBytes bytes(OwnBlock(values));
    EXPECT_EQ(p.CompareParamsWithChunk(bytes.data.get(), bytes.Length(), 0), c.equal);
  }
}

TEST(IFxBaseCompare, ShortOrMisplacedChunksNeverMatch)
{
  TestBinding plug;
  const Bytes own = OwnBlock(DefaultValues());
  Bytes prefixed = {9, 9};
  prefixed.insert(prefixed.end(), own.begin(), own.end());
  const Bytes shortByOne(own.begin(), own.end() - 1);

  const HeapBytes whole(own), shorter(shortByOne), offset(prefixed);
  EXPECT_TRUE(plug.CompareParamsWithChunk(offset.data.get(), offset.Length(), 2));
  EXPECT_FALSE(plug.CompareParamsWithChunk(shorter.data.get(), shorter.Length(), 0));
  EXPECT_FALSE(plug.CompareParamsWithChunk(whole.data.get(), whole.Length(), 1));
  EXPECT_FALSE(plug.CompareParamsWithChunk(whole.data.get(), -1, 0));
  EXPECT_FALSE(plug.CompareParamsWithChunk(whole.data.get(), whole.Length(), -1));
  EXPECT_FALSE(plug.CompareParamsWithChunk(nullptr, whole.Length(), 0));
#if IFX_STATE_WRITES_COUNT
  // Twenty matching values under a count of 19: not this plug-in's block.
  Bytes wrongCount = own;
  wrongCount[0] = 19;
  const HeapBytes miscounted(wrongCount);
  EXPECT_FALSE(plug.CompareParamsWithChunk(miscounted.data.get(), miscounted.Length(), 0));
#endif
}

}  // namespace
