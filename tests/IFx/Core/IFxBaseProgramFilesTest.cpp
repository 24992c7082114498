// Program and bank files of the macOS build: the exact bytes this plug-in writes, round trips
// (with empty slots), refusal of files that do not fit, files cut at every length, values out of
// range, banks with more programs than slots, chunk programs and banks, the plug-in lock during
// a load, and a save whose write fails.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "IFx/Core/IFxBase.h"
#include "IFx/Core/IPresetSlot.h"
#include "TestBinding.h"
#include "TestTempDir.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes FromHex(const std::string& hex)
{
  Bytes out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

// The twenty default values normalised, as big-endian float32; made independently with
//   python3: struct.pack('>f', x) for x in the normalised defaults
//   (Cutoff ((1000 - 20) / 19980) ** 0.5 = 0.2214702, the attacks 0.5, switches 1.0, ...)
const char kDefaultNormalizedHex[] =
    "3e62c9150000000000000000000000003f0000003f0000003f000000000000000000000000000000000000003f0000"
    "003f0000003f000000000000000000000000000000000000003f8000003f800000";

void PutBE(Bytes& out, uint32_t v)
{
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void PutTag(Bytes& out, const char (&tag)[5]) { out.insert(out.end(), tag, tag + 4); }

void PutName(Bytes& out, const std::string& name)
{
  Bytes field(28, 0);
  std::memcpy(field.data(), name.data(), std::min<size_t>(name.size(), 28));
  out.insert(out.end(), field.begin(), field.end());
}

uint32_t FloatBits(float v)
{
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof(bits));
  return bits;
}

// A parameter program, as written by hand from the file layout.
Bytes ParamProgram(const std::string& name, const std::vector<float>& values,
                   const char (&kind)[5] = "FxCk", uint32_t version = 1, uint32_t count = 20,
                   const char (&id)[5] = "Zvtl")
{
  Bytes out;
  PutTag(out, "CcnK");
  PutBE(out, 0);
  PutTag(out, kind);
  PutBE(out, version);
  PutTag(out, id);
  PutBE(out, 10201);
  PutBE(out, count);
  PutName(out, name);
  for (float v : values) PutBE(out, FloatBits(v));
  return out;
}

Bytes BankHeader(uint32_t count, uint32_t current, const char (&kind)[5] = "FxBk")
{
  Bytes out;
  PutTag(out, "CcnK");
  PutBE(out, 0);
  PutTag(out, kind);
  PutBE(out, 2);
  PutTag(out, "Zvtl");
  PutBE(out, 10201);
  PutBE(out, count);
  PutBE(out, current);
  out.resize(out.size() + 124, 0);
  return out;
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

std::vector<float> Uniform(float v) { return std::vector<float>(20, v); }

// The first `length` bytes.
Bytes Cut(const Bytes& bytes, size_t length)
{
  return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
}

// The bytes with the one at `at` replaced.
Bytes With(Bytes bytes, size_t at, uint8_t value)
{
  bytes[at] = value;
  return bytes;
}

// A path as the file functions take it.
struct PathText
{
  explicit PathText(const std::string& path) { text.Set(path.c_str()); }
  operator const IGrowString&() const { return text; }
  IGrowString text;
};

PathText Path(const std::string& path) { return PathText(path); }

std::vector<double> Values(const IFxBase& plug)
{
  std::vector<double> out;
  for (int32_t i = 0; i < plug.NParams(); ++i) out.push_back(plug.GetParam(i)->Value());
  return out;
}

// This plug-in's set-up: twenty parameters and `n` presets, the first the default state "-".
struct Plug : TestBinding
{
  explicit Plug(int32_t n = 1) : TestBinding("1-1 2-2", n) { FillPresetsFromState("-", 1); }
  using IFxBase::mCurrentPreset;
  using IFxBase::mMutex;
};

// A plug-in whose state is an opaque chunk in program and bank files.
struct ChunkPlug : Plug
{
  explicit ChunkPlug(int32_t n = 1) : Plug(n) { mStateChunks = true; }
};

class ProgramFiles : public ::testing::Test
{
protected:
  void SetUp() override { ASSERT_TRUE(dir.Ok()); }
  std::string File(const char* name) { return dir.File(name); }

  // Loads `bytes` as a program (or bank) file into `plug`.
  bool LoadProgram(IFxBase& plug, const Bytes& bytes)
  {
    TestTempDir::Write(File("in.fxp"), bytes);
    return plug.LoadProgramFile(Path(File("in.fxp")));
  }
  bool LoadBank(IFxBase& plug, const Bytes& bytes)
  {
    TestTempDir::Write(File("in.fxb"), bytes);
    return plug.LoadBankFile(Path(File("in.fxb")));
  }

  TestTempDir dir;
};

// --- Writing ---------------------------------------------------------------------------------

TEST_F(ProgramFiles, DefaultProgramFileHasTheExactBytes)
{
  Plug plug;
  ASSERT_TRUE(plug.SaveProgramFile(Path(File("default.fxp"))));
  Bytes expected;
  PutTag(expected, "CcnK");
  PutBE(expected, 0);
  PutTag(expected, "FxCk");
  PutBE(expected, 1);
  PutTag(expected, "Zvtl");
  PutBE(expected, 10201);
  PutBE(expected, 20);
  PutName(expected, "-");
  const Bytes values = FromHex(kDefaultNormalizedHex);
  expected.insert(expected.end(), values.begin(), values.end());
  ASSERT_EQ(expected.size(), 136u);
  EXPECT_EQ(TestTempDir::Read(File("default.fxp")), expected);
}

TEST_F(ProgramFiles, DefaultBankFileHoldsOneProgramPerPreset)
{
  Plug plug;
  ASSERT_TRUE(plug.SaveBankFile(Path(File("default.fxb"))));
  const Bytes expected =
      Concat({BankHeader(1, 0), ParamProgram("-", {}), FromHex(kDefaultNormalizedHex)});
  ASSERT_EQ(expected.size(), 292u);
  EXPECT_EQ(TestTempDir::Read(File("default.fxb")), expected);

  // Names are cut to the 28 bytes of their field; the values an empty preset lacks count as
  // 0.0 before normalising (0 for most parameters, 0.5 for the two envelope amounts of
  // -100..100).
  Plug two(2);
  std::strcpy(two.GetPreset(1)->mName, "a name much longer than the field holds");
  ASSERT_TRUE(two.SaveBankFile(Path(File("two.fxb"))));
  const Bytes bytes = TestTempDir::Read(File("two.fxb"));
  ASSERT_EQ(bytes.size(), 156u + 2 * 136u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[156 + 136 + 28]), 28),
            "a name much longer than the ");
  Bytes zeros;
  for (int32_t i = 0; i < 20; ++i) PutBE(zeros, i == 6 || i == 13 ? FloatBits(0.5f) : 0);
  EXPECT_EQ(Bytes(bytes.begin() + 156 + 136 + 56, bytes.end()), zeros);
}

// --- Reading ---------------------------------------------------------------------------------

TEST_F(ProgramFiles, ProgramRoundTripRestoresValuesAndName)
{
  Plug plug;
  plug.GetParam(kTestCutoff)->SetFromState(5000.0);
  plug.GetParam(kTestFilterType)->SetFromState(2.0);
  plug.GetParam(kTestAnalogHiss)->SetFromState(0.0);
  const std::vector<double> saved = Values(plug);
  std::strcpy(plug.GetPreset(0)->mName, "Saved");
  ASSERT_TRUE(plug.SaveProgramFile(Path(File("p.fxp"))));

  Plug other;
  other.calls.clear();
  ASSERT_TRUE(other.LoadProgramFile(Path(File("p.fxp"))));
  for (int32_t i = 0; i < kTestParamCount; ++i)
    EXPECT_NEAR(other.GetParam(i)->Value(), saved[i], 1e-9 * std::max(1.0, saved[i])) << i;
  EXPECT_STREQ(other.PresetNameAt(0), "Saved");
  EXPECT_EQ(other.Count("change"), kTestParamCount);
  EXPECT_EQ(other.Count("presetInform"), 1);
  EXPECT_EQ(other.Count("refresh"), 1);
  // The current preset holds the loaded values: selecting it again keeps them.
  EXPECT_TRUE(other.SelectPreset(0));
  EXPECT_NEAR(other.GetParam(kTestCutoff)->Value(), 5000.0, 1e-6);
}

TEST_F(ProgramFiles, BankRoundTripRestoresEveryPreset)
{
  Plug plug(3);
  plug.MakePresetFromNamedParams("Low", 1, 0, 200.0);
  plug.MakePresetFromNamedParams("High", 2, 0, 12000.0, 2, 3);
  plug.mCurrentPreset = 2;
  ASSERT_TRUE(plug.SaveBankFile(Path(File("b.fxb"))));

  Plug other(3);
  ASSERT_TRUE(other.LoadBankFile(Path(File("b.fxb"))));
  EXPECT_STREQ(other.PresetNameAt(0), "-");
  EXPECT_STREQ(other.PresetNameAt(1), "Low");
  EXPECT_STREQ(other.PresetNameAt(2), "High");
  EXPECT_EQ(other.GetCurrentPresetIdx(), 2);
  EXPECT_NEAR(other.GetParam(kTestCutoff)->Value(), 12000.0, 1e-6 * 12000);
  EXPECT_EQ(other.GetParam(kTestFilterType)->Value(), 3.0);
  EXPECT_TRUE(other.SelectPreset(1));
  EXPECT_NEAR(other.GetParam(kTestCutoff)->Value(), 200.0, 1e-6 * 200);
  EXPECT_EQ(other.Count("presetInform"), 1);
}

// One preset slot as a test sets it up: its name, whether it holds a preset and, when it does,
// the cutoff the preset stores (every other value at its default).
struct SlotSetUp
{
  const char* name;
  bool initialized;
  double cutoff;
};

void SetSlot(Plug& plug, int32_t index, const SlotSetUp& set)
{
  IPresetSlot* slot = plug.GetPreset(index);
  slot->mInitialized = set.initialized;
  std::strcpy(slot->mName, set.name);
  slot->mChunk.Clear();
  if (!set.initialized) return;
  plug.ResetParams();
  plug.GetParam(kTestCutoff)->SetFromState(set.cutoff);
  plug.SerializePluginState(slot->mChunk);
}

// The values a slot's state stores (N float64).
std::vector<double> StoredValues(const IPresetSlot& slot)
{
  std::vector<double> out(static_cast<size_t>(slot.mChunk.Size()) / sizeof(double));
  if (!out.empty()) std::memcpy(out.data(), slot.mChunk.Data(), out.size() * sizeof(double));
  return out;
}

std::unique_ptr<Plug> MakePlug(bool chunks, int32_t n)
{
  if (chunks) return std::make_unique<ChunkPlug>(n);
  return std::make_unique<Plug>(n);
}

// Save, load into a fresh plug-in, save again: the presets come back with their names, flags
// and values, and the second file has the bytes of the first. A program loaded into an empty
// slot makes it a preset of that name, restored through the plug-in (it used to be renamed
// "user preset N" and to capture the values); an empty slot in a bank comes back empty and keeps
// its name, and an empty current preset leaves the values as they were (in a chunk bank it used
// to come back as an initialised "user preset 1").
TEST_F(ProgramFiles, SaveLoadSaveKeepsPresetsAndBytes)
{
  const SlotSetUp kEmpty = {"empty", false, 0.0};
  struct Case
  {
    const char* name;
    bool chunks;
    bool bank;  // else a program file
    std::vector<SlotSetUp> slots;
    int32_t current;       // of the saving plug-in
    int32_t freshCurrent;  // of the loading one, whose slot 0 is "-" and the others empty
  };
  const Case kCases[] = {
      {"program into an empty slot", false, false, {{"Saved", true, 5000.0}, kEmpty}, 0, 1},
      {"chunk program into an empty slot", true, false, {{"Saved", true, 5000.0}, kEmpty}, 0, 1},
      {"bank whose current slot is empty", false, true, {kEmpty, {"Low", true, 200.0}}, 0, 0},
      {"bank of presets and empty slots",
       false,
       true,
       {{"Low", true, 200.0}, kEmpty, {"High", true, 12000.0}, kEmpty},
       2,
       0},
      {"chunk bank whose current slot is empty", true, true, {kEmpty, {"Low", true, 200.0}}, 0, 0},
      {"chunk bank of presets and empty slots",
       true,
       true,
       {kEmpty, {"Low", true, 200.0}, kEmpty, {"High", true, 12000.0}},
       0,
       0},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    const auto n = static_cast<int32_t>(c.slots.size());
    std::unique_ptr<Plug> source = MakePlug(c.chunks, n);
    for (int32_t i = 0; i < n; ++i) SetSlot(*source, i, c.slots[i]);
    source->mCurrentPreset = c.current;
    source->ResetParams();
    if (c.slots[c.current].initialized)
    {
      ASSERT_TRUE(source->SelectPreset(c.current));
    }
    const std::string first = File("first"), second = File("second");
    ASSERT_TRUE(c.bank ? source->SaveBankFile(Path(first)) : source->SaveProgramFile(Path(first)));

    std::unique_ptr<Plug> fresh = MakePlug(c.chunks, n);
    fresh->mCurrentPreset = c.freshCurrent;
    fresh->GetParam(kTestResonance)->SetFromState(35.0);  // shows whether values stay
    const std::vector<double> before = Values(*fresh);
    fresh->calls.clear();
    ASSERT_TRUE(c.bank ? fresh->LoadBankFile(Path(first)) : fresh->LoadProgramFile(Path(first)));
    ASSERT_TRUE(c.bank ? fresh->SaveBankFile(Path(second)) : fresh->SaveProgramFile(Path(second)));
    EXPECT_EQ(TestTempDir::Read(second), TestTempDir::Read(first));

    // The slots compared: every slot of a bank, the current one of a program.
    const int32_t from = c.bank ? 0 : c.current, count = c.bank ? n : 1;
    const int32_t shift = c.bank ? 0 : c.freshCurrent - c.current;
    for (int32_t i = from; i < from + count; ++i)
    {
      SCOPED_TRACE(i);
      const IPresetSlot& want = *source->GetPreset(i);
      const IPresetSlot& got = *fresh->GetPreset(i + shift);
      EXPECT_STREQ(got.mName, want.mName);
      EXPECT_EQ(got.mInitialized, want.mInitialized);
      if (!want.mInitialized) continue;
      const std::vector<double> wantValues = StoredValues(want);
      const std::vector<double> gotValues = StoredValues(got);
      EXPECT_EQ(gotValues.size(), wantValues.size());
      for (size_t v = 0; v < std::min(wantValues.size(), gotValues.size()); ++v)
        EXPECT_NEAR(gotValues[v], wantValues[v], 1e-6 * std::max(1.0, wantValues[v])) << v;
    }
    const int32_t current = fresh->GetCurrentPresetIdx();
    EXPECT_EQ(current, c.current + shift);
    if (fresh->GetPreset(current)->mInitialized)
    {
      // The current preset was restored through the plug-in: every value reported just before
      // the last preset change (a captured preset reports none).
      const std::vector<double> stored = StoredValues(*fresh->GetPreset(current));
      ASSERT_EQ(stored.size(), static_cast<size_t>(kTestParamCount));
      EXPECT_EQ(Values(*fresh), stored);
      int32_t reported = 0;
      bool changed = false;
      for (auto call = fresh->calls.rbegin(); call != fresh->calls.rend(); ++call)
      {
        if (!changed)
        {
          changed = call->what == "presetChanged";
          continue;
        }
        if (call->what != "change") break;
        ++reported;
      }
      EXPECT_GE(reported, kTestParamCount);
    }
    else
    {
      EXPECT_EQ(Values(*fresh), before);
    }
  }
}

// A file that does not fit this plug-in is refused before anything changes.
TEST_F(ProgramFiles, ForeignOrDamagedFilesChangeNothing)
{
  const std::vector<float> half = Uniform(0.5f);
  struct Case
  {
    const char* name;
    Bytes bytes;
    bool bank;
  };
  const Case kCases[] = {
      {"program of another plug-in", ParamProgram("x", half, "FxCk", 1, 20, "Othr"), false},
      {"program for 19 parameters", ParamProgram("x", std::vector<float>(19, 0.5f), "FxCk", 1, 19),
       false},
      {"program of format version 2", ParamProgram("x", half, "FxCk", 2), false},
      {"chunk program for a plug-in without chunks", ParamProgram("x", half, "FPCh"), false},
      {"program of an unknown kind", ParamProgram("x", half, "Junk"), false},
      {"program with a wrong magic", With(ParamProgram("x", half), 0, 'X'), false},
      {"bank of 20 bytes", Cut(BankHeader(1, 0), 20), true},
      {"parameter bank of 100 bytes whose program does not fit", Cut(BankHeader(1, 0), 100), true},
      {"bank of another plug-in",
       With(Concat({BankHeader(1, 0), ParamProgram("x", half)}), 16, 'O'), true},
      {"bank with a wrong magic", With(Concat({BankHeader(1, 0), ParamProgram("x", half)}), 0, 'X'),
       true},
      {"chunk bank for a plug-in without chunks", Concat({BankHeader(1, 0, "FBCh"), Bytes(8, 0)}),
       true},
      {"bank whose program is for 19 parameters",
       Concat({BankHeader(1, 0), ParamProgram("x", std::vector<float>(19, 0.5f), "FxCk", 1, 19)}),
       true},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    Plug plug;
    plug.calls.clear();
    const std::vector<double> before = Values(plug);
    EXPECT_FALSE(c.bank ? LoadBank(plug, c.bytes) : LoadProgram(plug, c.bytes));
    EXPECT_EQ(Values(plug), before);
    EXPECT_STREQ(plug.PresetNameAt(0), "-");
    EXPECT_TRUE(plug.calls.empty());
  }
  Plug plug;
  EXPECT_FALSE(plug.LoadProgramFile(Path("")));
  EXPECT_FALSE(plug.LoadProgramFile(Path(File("missing.fxp"))));
  EXPECT_FALSE(plug.LoadBankFile(Path(File("missing.fxb"))));
  EXPECT_FALSE(plug.SaveProgramFile(Path("")));
  EXPECT_FALSE(plug.SaveBankFile(Path(File("no-such-folder/b.fxb"))));
}

// Normalised values from a file are limited to [0, 1], a NaN taken as 0, before they reach the
// parameters.
TEST_F(ProgramFiles, OutOfRangeValuesAreLimited)
{
  constexpr float kInf = std::numeric_limits<float>::infinity();
  // Parameters whose defaults differ from what the limited values give, so a value that did
  // not arrive shows.
  constexpr int32_t kAttack = 4, kRelease = 5, kLfoSync = 8;
  std::vector<float> values = Uniform(0.5f);
  values[kTestCutoff] = std::numeric_limits<float>::quiet_NaN();  // default 1000 Hz
  values[kAttack] = -0.5f;                                        // default 50
  values[kRelease] = -kInf;                                       // default 50
  values[kTestFilterType] = 2.0f;                                 // default 0
  values[kLfoSync] = kInf;                                        // default 0
  for (const bool bank : {false, true})
  {
    SCOPED_TRACE(bank ? "bank" : "program");
    Plug plug;
    const Bytes program = ParamProgram("wild", values);
    ASSERT_TRUE(bank ? LoadBank(plug, Concat({BankHeader(1, 0), program}))
                     : LoadProgram(plug, program));
    EXPECT_EQ(plug.GetParam(kTestCutoff)->Value(), 20.0);
    EXPECT_EQ(plug.GetParam(kAttack)->Value(), 0.0);
    EXPECT_EQ(plug.GetParam(kRelease)->Value(), 0.0);
    EXPECT_EQ(plug.GetParam(kTestFilterType)->Value(), 3.0);
    EXPECT_EQ(plug.GetParam(kLfoSync)->Value(), 7.0);
    for (int32_t i = 0; i < kTestParamCount; ++i)
      EXPECT_TRUE(std::isfinite(plug.GetParam(i)->Value())) << i;
  }
}

// Files cut at every length: a program file is all or nothing; a bank keeps the programs read
// before the cut and reports false.
TEST_F(ProgramFiles, FilesCutAtEveryLength)
{
  const Bytes program = ParamProgram("cut", Uniform(1.0f));
  for (size_t length = 0; length < program.size(); ++length)
  {
    SCOPED_TRACE(length);
    Plug plug;
    const std::vector<double> before = Values(plug);
    EXPECT_FALSE(LoadProgram(plug, Cut(program, length)));
    EXPECT_EQ(Values(plug), before);
    EXPECT_STREQ(plug.PresetNameAt(0), "-");
  }

  const Bytes bank = Concat(
      {BankHeader(2, 1), ParamProgram("one", Uniform(1.0f)), ParamProgram("two", Uniform(0.0f))});
  const size_t firstEnd = 156 + 136;
  for (size_t length = 0; length <= bank.size(); ++length)
  {
    SCOPED_TRACE(length);
    Plug plug(2);
    const bool complete = length == bank.size();
    EXPECT_EQ(LoadBank(plug, Cut(bank, length)), complete);
    EXPECT_STREQ(plug.PresetNameAt(0), length >= firstEnd ? "one" : "-");
    EXPECT_STREQ(plug.PresetNameAt(1), complete ? "two" : "empty");
    EXPECT_EQ(plug.GetParam(kTestCutoff)->Value(), complete             ? 20.0
                                                   : length >= firstEnd ? 20000.0
                                                                        : 1000.0);
  }
}

// A bank with more programs than the plug-in has slots applies one program per slot; the
// extra programs do not overwrite the last slot.
TEST_F(ProgramFiles, ExtraProgramsOfABankAreNotApplied)
{
  Plug plug(2);
  const Bytes bank =
      Concat({BankHeader(3, 0), ParamProgram("one", Uniform(0.1f)),
              ParamProgram("two", Uniform(0.2f)), ParamProgram("three", Uniform(0.3f))});
  ASSERT_TRUE(LoadBank(plug, bank));
  EXPECT_STREQ(plug.PresetNameAt(0), "one");
  EXPECT_STREQ(plug.PresetNameAt(1), "two");
  EXPECT_EQ(plug.GetCurrentPresetIdx(), 0);
  EXPECT_TRUE(plug.SelectPreset(1));
  EXPECT_DOUBLE_EQ(plug.GetParam(kTestResonance)->Value(), 20.0);

  // A current preset the file names outside the slots leaves the last one loaded current.
  Plug other(2);
  const Bytes wild = Concat(
      {BankHeader(2, 7), ParamProgram("one", Uniform(0.1f)), ParamProgram("two", Uniform(0.2f))});
  ASSERT_TRUE(LoadBank(other, wild));
  EXPECT_EQ(other.GetCurrentPresetIdx(), 1);
  EXPECT_DOUBLE_EQ(other.GetParam(kTestResonance)->Value(), 20.0);
  // A negative or zero program count applies nothing.
  Plug none(2);
  ASSERT_TRUE(LoadBank(none, Concat({BankHeader(0xffffffffu, 0), ParamProgram("x", Uniform(1)),
                                     ParamProgram("y", Uniform(1))})));
  EXPECT_STREQ(none.PresetNameAt(0), "-");
  EXPECT_EQ(none.GetParam(kTestCutoff)->Value(), 1000.0);
}

// The audio thread reads the parameters under the plug-in lock: a load waits for it and writes
// nothing while another thread holds it.
TEST_F(ProgramFiles, LoadingWaitsForThePluginLock)
{
  for (const bool bank : {false, true})
  {
    SCOPED_TRACE(bank ? "bank" : "program");
    Plug plug;
    const Bytes program = ParamProgram("locked", Uniform(1.0f));
    const Bytes bytes = bank ? Concat({BankHeader(1, 0), program}) : program;
    TestTempDir::Write(File("locked"), bytes);
    const PathText path = Path(File("locked"));

    plug.mMutex.Enter();  // the "audio thread" is inside a block
    std::atomic<bool> done{false};
    std::thread loader([&] {
      if (bank)
        plug.LoadBankFile(path);
      else
        plug.LoadProgramFile(path);
      done = true;
    });
    // Long enough for an unlocked load to finish many times over; a locked one cannot start
    // writing at all.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(done);
    EXPECT_EQ(plug.GetParam(kTestCutoff)->Value(), 1000.0);
    plug.mMutex.Leave();
    loader.join();
    EXPECT_EQ(plug.GetParam(kTestCutoff)->Value(), 20000.0);
  }
}

TEST_F(ProgramFiles, ChunkProgramsAndBanksRoundTrip)
{
  ChunkPlug plug(2);
  plug.MakePresetFromNamedParams("Second", 1, 0, 3000.0);
  plug.GetParam(kTestCutoff)->SetFromState(750.0);
  ASSERT_TRUE(plug.SaveProgramFile(Path(File("c.fxp"))));
  ASSERT_TRUE(plug.SaveBankFile(Path(File("c.fxb"))));

  const Bytes program = TestTempDir::Read(File("c.fxp"));
  const int32_t chunkBytes = 8 + 160;  // "tffp", version, the twenty values
  ASSERT_EQ(program.size(), 60u + chunkBytes);
  EXPECT_EQ(Bytes(program.begin() + 4, program.begin() + 12),
            (Bytes{0, 0, 0, 60 + chunkBytes, 'F', 'P', 'C', 'h'}));
  EXPECT_EQ(Bytes(program.begin() + 56, program.begin() + 68),
            (Bytes{0, 0, 0, chunkBytes, 't', 'f', 'f', 'p', 0, 0, 1, 0}));
  const Bytes bank = TestTempDir::Read(File("c.fxb"));
  const int32_t listBytes = 8 + 166 + (4 + 6 + 1 + 160);
  ASSERT_EQ(bank.size(), 160u + listBytes);
  EXPECT_EQ(Bytes(bank.begin() + 8, bank.begin() + 12), (Bytes{'F', 'B', 'C', 'h'}));

  ChunkPlug other(2);
  ASSERT_TRUE(other.LoadProgramFile(Path(File("c.fxp"))));
  EXPECT_EQ(other.GetParam(kTestCutoff)->Value(), 750.0);
  ASSERT_TRUE(other.LoadBankFile(Path(File("c.fxb"))));
  EXPECT_STREQ(other.PresetNameAt(0), "-");
  EXPECT_STREQ(other.PresetNameAt(1), "Second");
  EXPECT_TRUE(other.SelectPreset(1));
  EXPECT_EQ(other.GetParam(kTestCutoff)->Value(), 3000.0);

  // A chunk without its "tffp" header is read from where the header would start.
  Bytes bare(program.begin(), program.begin() + 60);
  bare.insert(bare.end(), program.begin() + 68, program.end());
  ChunkPlug third;
  ASSERT_TRUE(LoadProgram(third, bare));
  EXPECT_EQ(third.GetParam(kTestCutoff)->Value(), 750.0);
  // A chunk bank cut anywhere: refused inside its header; otherwise the slots read completely
  // are taken and every initialised slot still restores.
  for (size_t length = 0; length < bank.size(); ++length)
  {
    SCOPED_TRACE(length);
    ChunkPlug cutBank(2);
    EXPECT_EQ(LoadBank(cutBank, Cut(bank, length)), length >= 160);
    for (int32_t i = 0; i < 2; ++i)
    {
      if (cutBank.GetPreset(i)->mInitialized)
      {
        EXPECT_TRUE(cutBank.SelectPreset(i)) << i;
      }
    }
    EXPECT_STREQ(cutBank.PresetNameAt(1), "empty");  // its record is the last, never complete
  }
  // A chunk program cut inside its state is refused and changes nothing: the values stay as
  // they were, not as the current preset holds them.
  ChunkPlug cut;
  cut.GetParam(kTestCutoff)->SetFromState(1234.0);
  cut.calls.clear();
  EXPECT_FALSE(LoadProgram(cut, Cut(program, program.size() - 3)));
  EXPECT_EQ(cut.GetParam(kTestCutoff)->Value(), 1234.0);
  EXPECT_TRUE(cut.calls.empty());
}

// --- Files that the loaders once handled wrongly (tests/IFx/Core/fixtures, made by
// make_preset_files.py there) ------------------------------------------------------------------

Bytes Fixture(const char* name)
{
  return TestTempDir::Read(std::string(ZT_CORE_FIXTURES) + "/" + name);
}

// A chunk program whose chunk length is 0 holds no state: it is refused, and the parameters
// keep their values (they used to fall back to the current preset's: a knob at 35 went to 0).
TEST_F(ProgramFiles, RefusedChunkProgramChangesNothing)
{
  const Bytes file = Fixture("chunk-program-empty-state.fxp");
  ASSERT_EQ(file.size(), 60u);
  ChunkPlug plug;
  plug.GetParam(kTestResonance)->SetFromState(35.0);
  const std::vector<double> before = Values(plug);
  plug.calls.clear();
  EXPECT_FALSE(LoadProgram(plug, file));
  EXPECT_EQ(Values(plug), before);
  EXPECT_STREQ(plug.PresetNameAt(0), "-");
  EXPECT_TRUE(plug.calls.empty());
  // The current preset still holds the defaults.
  EXPECT_TRUE(plug.SelectPreset(0));
  EXPECT_EQ(plug.GetParam(kTestResonance)->Value(), 0.0);
}

// A plug-in whose own reader sets values as it reads them, and so may have set part of a state
// it then refuses: the values from before the load are put back and shown.
struct PartialReaderPlug : ChunkPlug
{
  int32_t UnserializePluginState(const IStateChunk& chunk, int32_t startPos) override
  {
    int32_t pos = startPos;
    for (int32_t i = 0; i < NParams() && pos >= 0; ++i)
    {
      double v = 0.0;
      pos = chunk.Get(&v, pos);
      if (pos >= 0) GetParam(i)->SetFromState(v);
    }
    return pos;
  }
};

TEST_F(ProgramFiles, ChunkProgramRefusedHalfwayIsUndone)
{
  PartialReaderPlug writer;
  writer.GetParam(kTestCutoff)->SetFromState(750.0);
  writer.GetParam(kTestResonance)->SetFromState(80.0);
  ASSERT_TRUE(writer.SaveProgramFile(Path(File("c.fxp"))));
  const Bytes program = TestTempDir::Read(File("c.fxp"));

  PartialReaderPlug plug;
  plug.GetParam(kTestResonance)->SetFromState(35.0);
  const std::vector<double> before = Values(plug);
  plug.calls.clear();
  // Cut inside the third value: the reader has set the first two.
  EXPECT_FALSE(LoadProgram(plug, Cut(program, 68 + 2 * 8 + 3)));
  EXPECT_EQ(Values(plug), before);
  EXPECT_EQ(plug.Count("refresh"), 1);
  EXPECT_STREQ(plug.PresetNameAt(0), "-");
}

// A chunk bank that stores the current slot as not initialised: the slot comes back empty under
// its stored name and the values stay as they were (the second slot's state went through them).
// Selecting the slot later replaces its old state by the values it captures, not appended to,
// so it restores afterwards, and the bank saved from it loads back with every preset (the
// second one used to be lost).
TEST_F(ProgramFiles, ChunkBankWithAnUninitialisedCurrentSlotRoundTrips)
{
  ChunkPlug plug(2);
  plug.GetParam(kTestResonance)->SetFromState(35.0);
  const std::vector<double> before = Values(plug);
  ASSERT_TRUE(LoadBank(plug, Fixture("chunk-bank-uninitialised-first.fxb")));
  EXPECT_FALSE(plug.GetPreset(0)->mInitialized);
  EXPECT_STREQ(plug.PresetNameAt(0), "-");
  EXPECT_EQ(Values(plug), before);
  EXPECT_TRUE(plug.SelectPreset(0));
  EXPECT_EQ(plug.GetPreset(0)->mChunk.Size(), 160);
  EXPECT_TRUE(plug.SelectPreset(1));
  EXPECT_EQ(plug.GetParam(kTestCutoff)->Value(), 3000.0);

  ASSERT_TRUE(plug.SaveBankFile(Path(File("again.fxb"))));
  ChunkPlug other(2);
  ASSERT_TRUE(other.LoadBankFile(Path(File("again.fxb"))));
  EXPECT_STREQ(other.PresetNameAt(1), "Second");
  ASSERT_TRUE(other.SelectPreset(1));
  EXPECT_EQ(other.GetParam(kTestCutoff)->Value(), 3000.0);
  EXPECT_TRUE(other.SelectPreset(0));
}

// A name that fills all 28 bytes of its field is read whole and written back whole, in program
// and bank files alike.
TEST_F(ProgramFiles, NameOf28CharactersSurvivesARoundTrip)
{
  const Bytes file = Fixture("program-28-character-name.fxp");
  ASSERT_EQ(file.size(), 136u);
  const Bytes nameField(file.begin() + 28, file.begin() + 56);
  Plug plug;
  ASSERT_TRUE(LoadProgram(plug, file));
  EXPECT_EQ(std::string(plug.PresetNameAt(0)), std::string(nameField.begin(), nameField.end()));

  ASSERT_TRUE(plug.SaveProgramFile(Path(File("p.fxp"))));
  ASSERT_TRUE(plug.SaveBankFile(Path(File("b.fxb"))));
  const Bytes program = TestTempDir::Read(File("p.fxp"));
  const Bytes bank = TestTempDir::Read(File("b.fxb"));
  ASSERT_EQ(program.size(), 136u);
  ASSERT_EQ(bank.size(), 292u);
  EXPECT_EQ(Bytes(program.begin() + 28, program.begin() + 56), nameField);
  EXPECT_EQ(Bytes(bank.begin() + 156 + 28, bank.begin() + 156 + 56), nameField);
  // Shorter names are still padded with zeros.
  std::strcpy(plug.GetPreset(0)->mName, "Short");
  ASSERT_TRUE(plug.SaveProgramFile(Path(File("short.fxp"))));
  Bytes shortField(28, 0);
  std::memcpy(shortField.data(), "Short", 5);
  const Bytes shortProgram = TestTempDir::Read(File("short.fxp"));
  EXPECT_EQ(Bytes(shortProgram.begin() + 28, shortProgram.begin() + 56), shortField);
}

TEST(ChunkHeader, StartAndRead)
{
  IStateChunk chunk;
  chunk.Put(7.0);
  IFxBase::StartChunkWithVersion(chunk);
  ASSERT_EQ(chunk.Size(), 8);
  EXPECT_EQ(Bytes(chunk.Data(), chunk.Data() + 8), (Bytes{'t', 'f', 'f', 'p', 0, 0, 1, 0}));
  int32_t pos = 0;
  EXPECT_EQ(IFxBase::ReadChunkVersion(chunk, &pos), 0x10000);
  EXPECT_EQ(pos, 8);
  // Not at a header, or no position: 0 and the position as it was.
  EXPECT_EQ(IFxBase::ReadChunkVersion(chunk, &pos), 0);
  EXPECT_EQ(pos, 8);
  pos = -1;
  EXPECT_EQ(IFxBase::ReadChunkVersion(chunk, &pos), 0);
  EXPECT_EQ(pos, -1);
  // The magic without its version: -1.
  IStateChunk bare;
  bare.PutBytes("tffp", 4);
  pos = 0;
  EXPECT_EQ(IFxBase::ReadChunkVersion(bare, &pos), 0);
  EXPECT_EQ(pos, -1);
}

// A save whose write fails (here: the process's file-size limit) answers false and leaves no
// partial file. Run in a child process, which alone gets the limit.
TEST_F(ProgramFiles, FailedWriteReportsFalseAndRemovesThePartialFile)
{
  const std::string program = File("limited.fxp");
  const std::string bank = File("limited.fxb");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0)
  {
    // Writing past the limit fails with EFBIG instead of ending the process.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit = {100, 100};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(10);
    Plug plug;
    const bool programSaved = plug.SaveProgramFile(Path(program));
    const bool bankSaved = plug.SaveBankFile(Path(bank));
    _exit((programSaved ? 1 : 0) | (bankSaved ? 2 : 0) | (TestTempDir::Exists(program) ? 4 : 0) |
          (TestTempDir::Exists(bank) ? 8 : 0));
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1 program saved, 2 bank saved, 4 program file left, 8 "
                                       "bank file left, 10 no limit";
  EXPECT_FALSE(TestTempDir::Exists(program));
  EXPECT_FALSE(TestTempDir::Exists(bank));

  // Without the limit the same saves succeed.
  Plug plug;
  EXPECT_TRUE(plug.SaveProgramFile(Path(program)));
  EXPECT_TRUE(plug.SaveBankFile(Path(bank)));
  EXPECT_EQ(TestTempDir::Read(program).size(), 136u);
  EXPECT_EQ(TestTempDir::Read(bank).size(), 292u);
}

}  // namespace
