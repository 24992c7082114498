// Preset makers and the preset list block of the macOS build: which slot a maker fills and
// with what, pruning (with the current index following its slot), selection by name, and the
// list block's bytes, round trip and behaviour on damaged or cut blocks.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "IFx/Core/IFxBase.h"
#include "TestBinding.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::vector<double> DefaultValues()
{
  return {1000, 0, 0, 0, 50, 50, 0, 1, 0, 0, 0, 50, 50, 0, 1, 0, 0, 0, 1, 1};
}

// The values of a slot's state (N float64).
std::vector<double> StateValues(const IPresetSlot& slot)
{
  std::vector<double> out(static_cast<size_t>(slot.mChunk.Size()) / sizeof(double));
  if (!out.empty()) std::memcpy(out.data(), slot.mChunk.Data(), out.size() * sizeof(double));
  return out;
}

std::vector<double> Values(const TestBinding& plug)
{
  std::vector<double> out;
  for (int32_t i = 0; i < plug.NParams(); ++i) out.push_back(plug.GetParam(i)->Value());
  return out;
}

Bytes ToBytes(const IStateChunk& chunk)
{
  return chunk.Size() ? Bytes(chunk.Data(), chunk.Data() + chunk.Size()) : Bytes();
}

void Put(IStateChunk& chunk, const Bytes& bytes)
{
  chunk.PutBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
}

template <class T>
void Append(Bytes& out, T value)
{
  uint8_t raw[sizeof(T)];
  std::memcpy(raw, &value, sizeof(T));
  out.insert(out.end(), raw, raw + sizeof(T));
}

// One slot record of the list block.
Bytes SlotRecord(const std::string& name, bool initialized, const std::vector<double>& values)
{
  Bytes out;
  Append<int32_t>(out, static_cast<int32_t>(name.size()));
  out.insert(out.end(), name.begin(), name.end());
  out.push_back(initialized ? 1 : 0);
  if (initialized)
    for (double v : values) Append(out, v);
  return out;
}

// A plug-in with `n` slots, each uninitialised.
struct Plug : TestBinding
{
  explicit Plug(int32_t n) : TestBinding("1-1 2-2", n) {}
  using IFxBase::mCurrentPreset;

  // Slot `index` becomes the current preset "keep" with the current values, so that the
  // restore that ends every list read leaves the other slots alone.
  void Keep(int32_t index)
  {
    IPresetSlot* slot = GetPreset(index);
    slot->mInitialized = true;
    std::strcpy(slot->mName, "keep");
    SerializeParams(slot->mChunk);
    mCurrentPreset = index;
  }
};

// --- Makers ----------------------------------------------------------------------------------

struct MakerCase
{
  const char* name;
  void (*make)(IFxBase& plug);
};

const MakerCase kMakers[] = {
    {"values",
     [](IFxBase& p) {
       p.MakePresetFromValues("m", 500.0, 10.0, 1, 0, 50.0, 50.0, 0.0, 1.0, 0, 0, 0.0, 50.0, 50.0,
                              0.0, 1.0, 0, 0, 0.0, 1, 1);
     }},
    {"named params", [](IFxBase& p) { p.MakePresetFromNamedParams("m", 1, 0, 500.0); }},
    {"state chunk",
     [](IFxBase& p) {
       IStateChunk chunk;
       chunk.Put(1.0);
       p.MakePresetFromStateChunk("m", chunk);
     }},
    {"blob", [](IFxBase& p) { p.MakePresetFromBlob("m", "AAAAAAAA8D8=", 8); }},
};

// Every maker fills the first free slot and nothing else; with every slot taken it changes
// nothing. No maker touches the parameters or the current preset.
TEST(IFxBasePresetList, MakersFillTheFirstFreeSlotOnly)
{
  for (const MakerCase& c : kMakers)
  {
    SCOPED_TRACE(c.name);
    Plug plug(3);
    plug.GetPreset(0)->mInitialized = true;
    plug.mCurrentPreset = 2;
    c.make(plug);
    EXPECT_TRUE(plug.GetPreset(1)->mInitialized);
    EXPECT_STREQ(plug.PresetNameAt(1), "m");
    EXPECT_GT(plug.GetPreset(1)->mChunk.Size(), 0);
    EXPECT_FALSE(plug.GetPreset(2)->mInitialized);
    EXPECT_EQ(plug.GetPreset(2)->mChunk.Size(), 0);
    EXPECT_EQ(plug.GetCurrentPresetIdx(), 2);
    EXPECT_EQ(Values(plug), DefaultValues());
    EXPECT_TRUE(plug.calls.empty());

    Plug full(1);
    full.FillPresetsFromState("-", 1);
    const Bytes before = ToBytes(full.GetPreset(0)->mChunk);
    c.make(full);
    EXPECT_STREQ(full.PresetNameAt(0), "-");
    EXPECT_EQ(ToBytes(full.GetPreset(0)->mChunk), before);
  }
}

TEST(IFxBasePresetList, MakePresetFromValuesStoresTheValuesAsGiven)
{
  Plug plug(1);
  // Out of range (50000 Hz, resonance -3) and between choices: stored unchanged. Switches,
  // choices are ints; everything else doubles.
  plug.MakePresetFromValues("wide", 50000.0, -3.0, 2, 1, 10.0, 20.0, -100.0, 10.0, 7, 3, 100.0, 1.0,
                            2.0, 3.0, 4.0, 5, 2, 99.0, 0, 1);
  EXPECT_EQ(StateValues(*plug.GetPreset(0)),
            (std::vector<double>{50000, -3, 2, 1, 10, 20, -100, 10, 7, 3,
                                 100,   1,  2, 3, 4,  5,  2,    99, 0, 1}));
}

TEST(IFxBasePresetList, MakePresetFromNamedParamsFillsTheRestFromTheCurrentValues)
{
  Plug plug(1);
  plug.GetParam(kTestResonance)->SetFromState(42.0);
  // (0, 500.0) and (18, 0); an index outside the parameters is taken (a double) and ignored;
  // a value of exactly the "not given" marker counts as not given.
  plug.MakePresetFromNamedParams("named", 4, 0, 500.0, 18, 0, 25, 7.0, 4, 9.999e-08);
  std::vector<double> expected = DefaultValues();
  expected[0] = 500.0;
  expected[kTestResonance] = 42.0;
  expected[kTestAnalogSaturation] = 0.0;
  EXPECT_EQ(StateValues(*plug.GetPreset(0)), expected);
}

TEST(IFxBasePresetList, MakePresetFromBlobDecodesSizeBytes)
{
  struct Case
  {
    const char* text;
    int32_t size;
    Bytes expected;
  };
  const Case kCases[] = {
      {"AAAAAAAA8D8=", 8, {0, 0, 0, 0, 0, 0, 0xf0, 0x3f}},         // the double 1.0
      {"AAAAAAAA8D8=", 4, {0, 0, 0, 0}},                           // cut to the size
      {"AAAAAAAA8D8=", 10, {0, 0, 0, 0, 0, 0, 0xf0, 0x3f, 0, 0}},  // short text: zeros
      {"8D8", 3, {0xf0, 0x3f, 0}},  // a partial group gives its completed bytes
      {"", 2, {0, 0}},
      {"AAAA*AAA", 6, {0, 0, 0, 0, 0, 0}},  // stops at a character outside the alphabet
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(testing::Message() << c.text << " " << c.size);
    Plug plug(1);
    plug.MakePresetFromBlob("blob", c.text, c.size);
    EXPECT_EQ(ToBytes(plug.GetPreset(0)->mChunk), c.expected);
  }
  Plug plug(1);
  plug.MakePresetFromBlob("negative", "AAAA", -1);
  EXPECT_FALSE(plug.GetPreset(0)->mInitialized);
}

// A slot that a preset list left uninitialised still holds its old state: a maker replaces it
// rather than appending to it (a doubled state would no longer restore).
TEST(IFxBasePresetList, MakerReplacesTheOldStateOfAnUninitialisedSlot)
{
  Plug plug(2);
  plug.FillPresetsFromState("-", 2);
  IStateChunk block;
  Put(block, SlotRecord("-", true, DefaultValues()));
  Put(block, SlotRecord("-", false, {}));
  plug.UnserializePresets(block, 0);
  ASSERT_FALSE(plug.GetPreset(1)->mInitialized);
  ASSERT_EQ(plug.GetPreset(1)->mChunk.Size(), 160);
  plug.MakePresetFromNamedParams("again", 1, 0, 300.0);
  EXPECT_EQ(plug.GetPreset(1)->mChunk.Size(), 160);
  EXPECT_TRUE(plug.SelectPreset(1));
  EXPECT_EQ(plug.GetParam(kTestCutoff)->Value(), 300.0);
}

TEST(IFxBasePresetList, DefaultUserPresetNameCountsTheUserPresets)
{
  Plug plug(3);
  IGrowString name;
  plug.MakeDefaultUserPresetName(name);
  EXPECT_STREQ(name.Get(), "user preset 1");
  std::strcpy(plug.GetPreset(2)->mName, "my user preset 1");
  plug.MakeDefaultUserPresetName(name);
  EXPECT_STREQ(name.Get(), "user preset 2");
  // The name SelectPreset then gives an empty slot.
  EXPECT_TRUE(plug.SelectPreset(1));
  EXPECT_STREQ(plug.PresetNameAt(1), "user preset 2");
}

// --- List operations -------------------------------------------------------------------------

// Pruning keeps the initialised slots in order; the current index stays on its slot (or, when
// its slot went, on the one that took its place) and on the list.
TEST(IFxBasePresetList, PruningKeepsTheOrderAndTheCurrentSlot)
{
  struct Case
  {
    const char* name;
    std::string pattern;  // one letter per slot: upper case initialised, '-' empty
    int32_t current;
    std::string left;
    int32_t expectedCurrent;
  };
  const Case kCases[] = {
      {"current behind removed slots", "A-B-C", 4, "ABC", 2},
      {"current between", "A-B-C", 2, "ABC", 1},
      {"current on a removed slot", "A-B-C", 1, "ABC", 1},
      {"current on the last, removed slot", "AB-", 2, "AB", 1},
      {"nothing removed", "ABC", 1, "ABC", 1},
      {"everything removed", "--", 1, "", 0},
      {"initialised, empty, initialised", "A-B", 0, "AB", 0},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    Plug plug(static_cast<int32_t>(c.pattern.size()));
    for (size_t i = 0; i < c.pattern.size(); ++i)
    {
      IPresetSlot* slot = plug.GetPreset(static_cast<int32_t>(i));
      slot->mInitialized = c.pattern[i] != '-';
      slot->mName[0] = c.pattern[i];
      slot->mName[1] = '\0';
    }
    plug.mCurrentPreset = c.current;
    plug.PruneUninitializedPresets();
    std::string left;
    for (int32_t i = 0; i < plug.NPresets(); ++i) left += plug.PresetNameAt(i);
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(plug.GetCurrentPresetIdx(), c.expectedCurrent);
  }
}

TEST(IFxBasePresetList, RestorePresetSelectsTheFirstExactName)
{
  Plug plug(3);
  plug.FillPresetsFromState("-", 1);
  plug.MakePresetFromNamedParams("Bright", 1, 0, 8000.0);
  plug.MakePresetFromNamedParams("Bright", 1, 0, 9000.0);
  EXPECT_TRUE(plug.RestorePreset("Bright"));
  EXPECT_EQ(plug.GetCurrentPresetIdx(), 1);
  EXPECT_EQ(plug.GetParam(kTestCutoff)->Value(), 8000.0);
  EXPECT_TRUE(plug.RestorePreset("-"));
  EXPECT_EQ(plug.GetCurrentPresetIdx(), 0);
  EXPECT_FALSE(plug.RestorePreset("bright"));
  EXPECT_FALSE(plug.RestorePreset(""));
  EXPECT_FALSE(plug.RestorePreset(nullptr));
  EXPECT_EQ(plug.GetCurrentPresetIdx(), 0);
}

TEST(IFxBasePresetList, ModifyCurrentPresetStoresTheCurrentValues)
{
  Plug plug(2);
  plug.FillPresetsFromState("-", 1);
  plug.GetParam(kTestCutoff)->SetFromState(440.0);
  plug.ModifyCurrentPreset(nullptr);
  EXPECT_STREQ(plug.PresetNameAt(0), "-");
  EXPECT_EQ(StateValues(*plug.GetPreset(0))[0], 440.0);
  plug.ModifyCurrentPreset("");
  EXPECT_STREQ(plug.PresetNameAt(0), "-");
  plug.ModifyCurrentPreset(std::string(300, 'n').c_str());
  EXPECT_EQ(std::string(plug.PresetNameAt(0)), std::string(255, 'n'));

  // The flag stays as it is; an index that names no slot changes nothing.
  plug.mCurrentPreset = 1;
  plug.ModifyCurrentPreset("x");
  EXPECT_FALSE(plug.GetPreset(1)->mInitialized);
  EXPECT_STREQ(plug.PresetNameAt(1), "x");
  plug.mCurrentPreset = 5;
  plug.ModifyCurrentPreset("y");
  EXPECT_STREQ(plug.PresetNameAt(0), std::string(255, 'n').c_str());
}

// --- The list block --------------------------------------------------------------------------

TEST(IFxBasePresetList, OneDefaultSlotSerialisesTo166Bytes)
{
  Plug plug(1);
  plug.FillPresetsFromState("-", 1);
  IStateChunk block;
  ASSERT_TRUE(plug.SerializePresets(block));
  EXPECT_EQ(block.Size(), 166);
  EXPECT_EQ(ToBytes(block), SlotRecord("-", true, DefaultValues()));

  Plug none(0);
  IStateChunk empty;
  EXPECT_TRUE(none.SerializePresets(empty));
  EXPECT_EQ(empty.Size(), 0);
}

TEST(IFxBasePresetList, ListBlockRoundTrip)
{
  Plug source(3);
  source.MakePresetFromNamedParams("Low", 1, 0, 200.0);
  source.GetPreset(1)->mInitialized = true;  // keeps the next maker off slot 1
  source.MakePresetFromNamedParams("High", 2, 0, 12000.0, 2, 3);
  source.GetPreset(1)->mInitialized = false;  // stored as not initialised
  std::strcpy(source.GetPreset(1)->mName, "unused");
  IStateChunk block;
  ASSERT_TRUE(source.SerializePresets(block));

  Plug target(3);
  target.MakePresetFromNamedParams("old", 1, 0, 777.0);
  target.MakePresetFromNamedParams("old 2", 1, 0, 888.0);
  const Bytes oldSecond = ToBytes(target.GetPreset(1)->mChunk);
  target.mCurrentPreset = 2;
  target.calls.clear();
  EXPECT_EQ(target.UnserializePresets(block, 0), block.Size());

  EXPECT_STREQ(target.PresetNameAt(0), "Low");
  EXPECT_TRUE(target.GetPreset(0)->mInitialized);
  EXPECT_EQ(StateValues(*target.GetPreset(0))[0], 200.0);
  // Stored as not initialised: the name and flag come from the block, the old state stays.
  EXPECT_STREQ(target.PresetNameAt(1), "unused");
  EXPECT_FALSE(target.GetPreset(1)->mInitialized);
  EXPECT_EQ(ToBytes(target.GetPreset(1)->mChunk), oldSecond);
  EXPECT_STREQ(target.PresetNameAt(2), "High");
  // Ends by restoring the current preset (slot 2) through the plug-in.
  EXPECT_EQ(target.GetParam(kTestCutoff)->Value(), 12000.0);
  EXPECT_EQ(target.GetParam(kTestFilterType)->Value(), 3.0);
  EXPECT_EQ(target.calls.back().what, "refresh");
  EXPECT_EQ(target.Count("change"), 3 * kTestParamCount);  // slots 0 and 2, then the selection
}

// Values beyond the ranges are stored as the parameters take them; names are cut to the slot
// and end at a zero byte; the empty name is a name.
TEST(IFxBasePresetList, StoredSlotsAreMadeToFit)
{
  std::vector<double> wild = DefaultValues();
  wild[0] = 1e9;
  wild[1] = -5;
  Bytes bytes = SlotRecord(std::string(300, 'x'), true, wild);
  const Bytes second = SlotRecord(std::string("ab\0cd", 5), false, {});
  const Bytes third = SlotRecord("", false, {});
  bytes.insert(bytes.end(), second.begin(), second.end());
  bytes.insert(bytes.end(), third.begin(), third.end());
  IStateChunk block;
  Put(block, bytes);
  Plug plug(3);
  EXPECT_EQ(plug.UnserializePresets(block, 0), block.Size());
  EXPECT_EQ(std::string(plug.PresetNameAt(0)), std::string(255, 'x'));
  EXPECT_EQ(StateValues(*plug.GetPreset(0))[0], 20000.0);
  EXPECT_EQ(StateValues(*plug.GetPreset(0))[1], 0.0);
  EXPECT_STREQ(plug.PresetNameAt(1), "ab");
  EXPECT_STREQ(plug.PresetNameAt(2), "");
}

// A block cut anywhere never leaves a slot marked initialised without the state it names: the
// slots read completely are taken, the rest stay as they were, and the result is -1 unless the
// cut falls between two records. Damaged lengths are refused the same way.
TEST(IFxBasePresetList, CutOrDamagedBlocksCommitOnlyCompleteSlots)
{
  Bytes full = SlotRecord("first", true, std::vector<double>(20, 5.0));
  const Bytes second = SlotRecord("second", true, DefaultValues());
  full.insert(full.end(), second.begin(), second.end());
  const size_t firstEnd = full.size() - second.size();

  for (size_t length = 0; length <= full.size(); ++length)
  {
    SCOPED_TRACE(length);
    Plug plug(3);
    plug.Keep(2);
    IStateChunk block;
    Put(block, Bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length)));
    const int32_t end = plug.UnserializePresets(block, 0);
    const bool firstDone = length >= firstEnd;
    const bool allDone = length == full.size();
    // A block that ends between two records is a shorter list.
    const bool atRecordEnd = length == 0 || length == firstEnd || allDone;
    EXPECT_EQ(end, atRecordEnd ? static_cast<int32_t>(length) : -1);
    EXPECT_EQ(plug.GetPreset(0)->mInitialized, firstDone);
    EXPECT_STREQ(plug.PresetNameAt(0), firstDone ? "first" : "empty");
    EXPECT_EQ(plug.GetPreset(1)->mInitialized, allDone);
    EXPECT_STREQ(plug.PresetNameAt(1), allDone ? "second" : "empty");
    EXPECT_STREQ(plug.PresetNameAt(2), "keep");
    for (int32_t i = 0; i < 2; ++i)
    {
      if (!plug.GetPreset(i)->mInitialized) continue;
      EXPECT_EQ(plug.GetPreset(i)->mChunk.Size(), 160);
      EXPECT_TRUE(plug.SelectPreset(i));
    }
  }

  for (const int32_t length : {-1, INT32_MIN, INT32_MAX, 1 << 20})
  {
    SCOPED_TRACE(length);
    Bytes bad;
    Append<int32_t>(bad, length);
    bad.insert(bad.end(), {'a', 'b', 1});
    IStateChunk block;
    Put(block, bad);
    Plug plug(2);
    plug.Keep(1);
    EXPECT_EQ(plug.UnserializePresets(block, 0), -1);
    EXPECT_FALSE(plug.GetPreset(0)->mInitialized);
    EXPECT_STREQ(plug.PresetNameAt(0), "empty");
  }
  Plug plug(1);
  IStateChunk block;
  Put(block, full);
  EXPECT_EQ(plug.UnserializePresets(block, -4), -1);
  EXPECT_EQ(plug.UnserializePresets(block, INT32_MAX), -1);
}

}  // namespace
