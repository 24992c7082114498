/*
 * Checks the plug-in base class from outside: how channel text becomes pairs and records, what a
 * new object reports, how editor edits travel, what the default virtual operations do, and in
 * which order they stand in the vtable. TestBinding supplies the concrete plug-in and logs hook
 * calls such as "change", "inform" and "midi" in calls, so a test acts on the plug-in and then
 * reads that log for order, arguments and lock state. Table-driven tests build a new plug-in for a
 * row whenever the row changes its state. The vtable and version tests are compiled only where the
 * ABI or platform macros allow.
 */
#include "IFx/Core/IFxBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "TestBinding.h"

namespace {

// --- Channel-I/O text ----------------------------------------------------------------------------

struct ChannelIOCase
{
  const char* text;
  // Expected pairs in text order. A piece that does not parse still takes a place, as 0-0, so
  // positions match the pieces of the text.
  std::vector<std::pair<int32_t, int32_t>> pairs;
  int32_t inputs;  // channel records
  int32_t outputs;
};

// Record counts take the widest value of each side independently, not from one pair: "1-2 x 4-0"
// gets its 4 inputs from the last pair and its 2 outputs from the first. The saturating row shows
// that the pair keeps the huge count while the input records stay at 0.
const ChannelIOCase kChannelIOCases[] = {
    {"1-1 2-2", {{1, 1}, {2, 2}}, 2, 2},
    {"2-2", {{2, 2}}, 2, 2},
    {"x", {{0, 0}}, 0, 0},
    {"", {{0, 0}}, 0, 0},
    {"1-1 ", {{1, 1}, {0, 0}}, 1, 1},  // a trailing space adds a 0-0 pair
    {"1-2 x 4-0", {{1, 2}, {0, 0}, {4, 0}}, 4, 2},
    {"3-", {{3, 0}}, 3, 0},  // the output count does not parse
    {"-", {{0, 0}}, 0, 0},
    {"2-2,1-1", {{2, 2}}, 2, 2},                // only spaces separate pieces
    {"99999999999-1", {{INT32_MAX, 1}}, 0, 1},  // saturates; no array that large is made
};

TEST(IFxBaseChannelIO, ParsesPairsAndCreatesRecordsForTheWidestCounts)
{
  for (const ChannelIOCase& c : kChannelIOCases)
  {
    SCOPED_TRACE(c.text);
    TestBinding plug(c.text, 1, 0);
    // Must stop the test on a mismatch, because the loop below uses the plug-in's count to index
    // c.pairs.
    ASSERT_EQ(plug.NChannelIO(), static_cast<int32_t>(c.pairs.size()));
    for (int32_t i = 0; i < plug.NChannelIO(); ++i)
    {
      EXPECT_EQ(plug.GetChannelIO(i)->mIn, c.pairs[i].first) << "pair " << i;
      EXPECT_EQ(plug.GetChannelIO(i)->mOut, c.pairs[i].second) << "pair " << i;
    }
    EXPECT_EQ(plug.NInChannels(), c.inputs);
    EXPECT_EQ(plug.NOutChannels(), c.outputs);
    for (int32_t i = 0; i < plug.NInChannels(); ++i)
    {
      EXPECT_FALSE(plug.GetInputChannel(i)->mConnected);
      // mDest is dereferenced next, so a null here has to end the test rather than crash it.
      ASSERT_NE(plug.GetInputChannel(i)->mDest, nullptr);
      EXPECT_EQ(*plug.GetInputChannel(i)->mDest, nullptr) << "empty scratch, nothing attached";
    }
  }
}

// Both sides must fit the same pair: with "1-1 2-2", 1-2 is refused although 1 and 2 each occur. A
// wildcard frees only its own side, so -1 with 3 outputs still fails because no pair has 3.
TEST(IFxBaseChannelIO, LegalIOMatchesPairsWithNegativeAsAny)
{
  struct Case
  {
    int32_t in, out;
    bool legal;
  };
  constexpr Case kCases[] = {{1, 1, true},  {2, 2, true},   {-1, 2, true},
                             {2, -1, true}, {-1, -1, true}, {1, 2, false},
                             {2, 1, false}, {0, 0, false},  {-1, 3, false}};
  TestBinding plug("1-1 2-2", 1, 0);
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(std::to_string(c.in) + "-" + std::to_string(c.out));
    EXPECT_EQ(plug.LegalIO(c.in, c.out), c.legal);
  }
}

// --- Construction and host identification ---------------------------------------------------

TEST(IFxBase, StartsWithItsStartValuesAndIdentifiesTheHostLater)
{
  TestBinding plug;
  EXPECT_EQ(plug.GetHostId(), kHostUninit);
  EXPECT_EQ(plug.GetPluginApi(), kApiVST3);
  EXPECT_EQ(plug.GetSampleRate(), 44100.0);
  EXPECT_EQ(plug.GetBlockSize(), 0);
  EXPECT_EQ(plug.GetCurrentPresetIdx(), 0);
  EXPECT_FALSE(plug.IsBypassed());
  EXPECT_EQ(plug.GetGUI(), nullptr);
  EXPECT_STREQ(plug.GetEffectName(), "ZorvikTarnavelle");
  EXPECT_STREQ(plug.GetMfrName(), "Zorvik");
  EXPECT_EQ(plug.GetUniqueId(), 0x5A76746C);  // 'Zvtl', first character in the top byte
  EXPECT_EQ(plug.NParams(), kTestParamCount);
  // Fatal on purpose, since preset 0 is read right after.
  ASSERT_EQ(plug.NPresets(), 1);
  EXPECT_FALSE(plug.GetPreset(0)->mInitialized);
  EXPECT_STREQ(plug.PresetNameAt(0), "empty");

  // The name is recognised although a version number follows it. Before this call the id is
  // kHostUninit, which differs from the kHostUnknown given to a name that is not recognised.
  plug.SetHost("Cubase 12", 0);
  EXPECT_EQ(plug.GetHostId(), kHostCubase);
  plug.SetHost("Some Other Host", 7);
  EXPECT_EQ(plug.GetHostId(), kHostUnknown);
  // The version is stored even when the host's name is not recognised.
  EXPECT_EQ(plug.GetHostVersion(), 7);
}

TEST(IFxBase, BusNamesReplaceByIndexAndInputsTakeOnlyMainAndAux)
{
  TestBinding plug;
  plug.SetInputBusName(0, "Main Input");
  plug.SetInputBusName(1, "Aux Input");
  plug.SetInputBusName(2, "ignored");
  plug.SetInputBusName(-1, "ignored");
  // Second write to index 0: it must replace "Main Input", not append a further name.
  plug.SetInputBusName(0, "Input");
  plug.SetOutputBusName(0, "Output");
  EXPECT_STREQ(plug.GetInputBusName(0), "Input");
  EXPECT_STREQ(plug.GetInputBusName(1), "Aux Input");
  // An index without a name reads back as an empty string, not null, so callers can use the result
  // as text directly.
  EXPECT_STREQ(plug.GetInputBusName(2), "");
  EXPECT_STREQ(plug.GetOutputBusName(0), "Output");
  EXPECT_STREQ(plug.GetOutputBusName(1), "");
}

// --- Edits from the editor -------------------------------------------------------------------

// The value is set and handled under the lock; the host is told after it is released, so its
// handler never holds up a block.
TEST(IFxBaseEdit, SetParameterFromGUISetsAndHandlesUnderTheLockThenInformsWithoutIt)
{
  struct Case
  {
    const char* name;
    int32_t index;
    // Normalized editor position, which the parameter's own mapping turns into the plain value.
    double x;
    double stored;  // plain value afterwards
  };
  // A switch keeps 0.5 (read as off); Cutoff's shape-2 mapping rounds to whole hertz.
  const Case kCases[] = {
      {"switch at 0.5", kTestAnalogSaturation, 0.5, 0.5},
      {"switch at 0.951", kTestAnalogSaturation, 0.951, 1.0},
      {"cutoff", kTestCutoff, 0.2215, std::round(20.0 + 0.2215 * 0.2215 * 19980.0)},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    TestBinding plug;
    // Has to be on before the edit, so that the log entries carry the lock state seen during the
    // calls.
    plug.observeLock = true;
    plug.SetParameterFromGUI(c.index, c.x);
    EXPECT_EQ(plug.GetParam(c.index)->Value(), c.stored);
    // Exactly one change and one inform; the fixed indices below rely on this count and on their
    // order.
    ASSERT_EQ(plug.calls.size(), 2u);
    EXPECT_EQ(plug.calls[0].what, "change");
    EXPECT_EQ(plug.calls[0].value, kChangeFromGUI);
    EXPECT_TRUE(plug.calls[0].lockHeld);
    EXPECT_EQ(plug.calls[1].what, "inform");
    EXPECT_EQ(plug.calls[1].index, c.index);
    EXPECT_EQ(plug.calls[1].value, c.x) << "the host gets the editor's value, not the snapped one";
    EXPECT_FALSE(plug.calls[1].lockHeld) << "the host's handler runs without the plug-in lock";
    EXPECT_FALSE(plug.LockHeldElsewhere());
  }
}

TEST(IFxBaseEdit, SetParameterFromGUIIgnoresBadIndicesAndNaN)
{
  TestBinding plug;
  plug.SetParameterFromGUI(-1, 0.5);
  // kTestParamCount is one past the last valid index, the nearest value that must be refused.
  plug.SetParameterFromGUI(kTestParamCount, 0.5);
  plug.SetParameterFromGUI(kTestResonance, std::nan(""));
  // A refused edit leaves no trace: neither the parameter handler nor the host is called.
  EXPECT_TRUE(plug.calls.empty());
  EXPECT_EQ(plug.GetParam(kTestResonance)->Value(), 0.0);
}

// --- Defaults of the other slots -------------------------------------------------------------

TEST(IFxBase, DefaultSlotsDoTheirDocumentedLittle)
{
  TestBinding plug;
  IFxBase& base = plug;

  IMidiMessage message;
  message.mStatus = 0x90;
  message.mData1 = 60;
  base.HandleMidiMessage(message);
  ASSERT_EQ(plug.Count("midi"), 1) << "MIDI is handed on to SendMidiToHost";
  EXPECT_EQ(plug.calls.back().index, 0x90);

  // Filled beforehand so that the empty string checked below proves the call cleared the buffer,
  // not that it was empty already.
  char text[8] = "garbage";
  EXPECT_FALSE(base.GetIndexedText(0, text));
  EXPECT_STREQ(text, "");
  EXPECT_FALSE(base.GetIndexedText(0, nullptr));
  EXPECT_FALSE(base.SpareQueryA());
  EXPECT_FALSE(base.SpareQueryB());
  EXPECT_FALSE(base.IsOfflineRender());

  // Editor hooks without an editor.
  base.AttachGUI(nullptr);
  EXPECT_EQ(plug.GetGUI(), nullptr);
  // The qualified name bypasses virtual dispatch, so the base class's own body runs even if
  // TestBinding overrides it. HandleParamChange is called the same way below.
  base.IFxBase::RefreshGUIFromParams();

  // The lock-only defaults give the lock back.
  base.PrepareForProcessing();
  base.ActivationChanged(true);
  base.IFxBase::HandleParamChange(0, kChangeFromHost);
  EXPECT_FALSE(plug.LockHeldElsewhere());
}

TEST(IFxBase, HostTimeInfoStartsAt120Bpm44Stopped)
{
  const IHostTimeInfo info;
  EXPECT_EQ(info.mTempo, 120.0);
  // The five positions start at -1 rather than 0, because 0 is itself a valid position.
  for (double position :
       {info.mSamplePos, info.mPPQPos, info.mLastBar, info.mCycleStart, info.mCycleEnd})
    EXPECT_EQ(position, -1.0);
  EXPECT_EQ(info.mNumerator, 4);
  EXPECT_EQ(info.mDenominator, 4);
  EXPECT_FALSE(info.mTransportIsRunning);
  EXPECT_FALSE(info.mTransportLoopEnabled);
}

// --- Virtual slot order ----------------------------------------------------------------------

#if defined(__GXX_ABI_VERSION) && defined(__x86_64__)
// In the Itanium C++ ABI a pointer to a virtual member function holds 1 + the byte offset of its
// vtable entry; the destructor takes two entries (complete and deleting) at the front.
template <class F>
int32_t VtableEntry(F member)
{
  // Mirrors the two words of an Itanium member pointer, in this order: the function word, then the
  // adjustment to this.
  struct Representation
  {
    uintptr_t ptr;
    ptrdiff_t adj;
  } r;
  static_assert(sizeof(member) == sizeof(r), "Itanium member pointer layout");
  std::memcpy(&r, &member, sizeof(r));
  // The low bit marks a virtual function. With 8-byte pointers, a word of 17 means byte offset 16
  // and so entry 2. A non-virtual member gives -1, which cannot match an expected entry, as those
  // start at 2.
  return (r.ptr & 1) ? static_cast<int32_t>((r.ptr - 1) / sizeof(void*)) : -1;
}

// Pairs the operation's name with its entry, so that a failure can print which operation moved.
#define IFX_SLOT(name)                 \
  {                                    \
#name, VtableEntry(&IFxBase::name) \
  }

TEST(IFxBaseSlots, VirtualOperationsStandInThisBuildsOrder)
{
  // The order of this list is the expectation itself. The Mac order drops SpareHookA and
  // SpareHookC but adds SerializeParams and UnserializeParams, so both lists have equal length
  // while entries between shift: GUIIdle stands at entry 8 with SpareHookA before it and at 7
  // without.
  const std::vector<std::pair<std::string, int32_t>> slots = {
    IFX_SLOT(PrepareForProcessing),
    IFX_SLOT(HandleParamChange),
    IFX_SLOT(ProcessSampleBlock),
    IFX_SLOT(GUIOpened),
    IFX_SLOT(GUIClosed),
#if !IFX_BASE_MAC_SLOTS
    IFX_SLOT(SpareHookA),
#endif
    IFX_SLOT(GUIIdle),
    IFX_SLOT(ActivationChanged),
    IFX_SLOT(HandleMidiMessage),
    IFX_SLOT(SpareHookB),
    IFX_SLOT(GetIndexedText),
    IFX_SLOT(SerializePluginState),
    IFX_SLOT(UnserializePluginState),
    IFX_SLOT(CompareParamsWithChunk),
    IFX_SLOT(GUIResized),
#if !IFX_BASE_MAC_SLOTS
    IFX_SLOT(SpareHookC),
#endif
    IFX_SLOT(SpareQueryA),
    IFX_SLOT(HostIdentified),
    IFX_SLOT(ShowHostParamMenu),
    IFX_SLOT(SetParameterFromGUI),
    IFX_SLOT(BeginInformHostOfParamChange),
    IFX_SLOT(InformHostOfParamChange),
    IFX_SLOT(EndInformHostOfParamChange),
    IFX_SLOT(InformHostOfPresetChange),
    IFX_SLOT(IsOfflineRender),
    IFX_SLOT(GetHostSamplePos),
    IFX_SLOT(GetHostTempo),
    IFX_SLOT(GetHostTimeSignature),
    IFX_SLOT(GetHostTimeInfo),
    IFX_SLOT(GetHostId),
    IFX_SLOT(GetPluginApi),
    IFX_SLOT(RequestGUIResize),
    IFX_SLOT(SpareHookD),
    IFX_SLOT(AttachGUI),
    IFX_SLOT(ChangeLatency),
    IFX_SLOT(SendMidiToHost),
    IFX_SLOT(SpareQueryB),
#if IFX_BASE_MAC_SLOTS
    IFX_SLOT(SerializeParams),
    IFX_SLOT(UnserializeParams),
#endif
    IFX_SLOT(RefreshGUIFromParams),
    IFX_SLOT(NoteStateChange),
    IFX_SLOT(CurrentPresetChanged),
    IFX_SLOT(ChangeBlockSize),
  };
  // Both orders have 41 operations after the destructor (ChangeBlockSize last, at slot 41);
  // entry 0 and 1 of the table are the destructor's.
  EXPECT_EQ(slots.size(), 41u);
  // The first operation is expected at entry 2 and the last, at index 40, at entry 42. One
  // inserted or removed virtual shifts everything behind it, so the first failure reported points
  // at the place of the change.
  for (size_t i = 0; i < slots.size(); ++i)
    EXPECT_EQ(slots[i].second, static_cast<int32_t>(i) + 2) << slots[i].first;
}

#undef IFX_SLOT
#endif

// --- macOS extras ----------------------------------------------------------------------------

#if IFX_MAC_EXTRAS
TEST(IFxBaseMacExtras, VersionHelpersAndApiName)
{
  TestBinding plug;
  int32_t major = 0, minor = 0, patch = 0;
  IFxBase::GetVersionParts(plug.GetVersion(), &major, &minor, &patch);
  EXPECT_EQ(major, 1);
  EXPECT_EQ(minor, 2);
  EXPECT_EQ(patch, 1);
  // Two decimal digits per part: 1 * 10000 + 2 * 100 + 1 = 10201, which happens to show the same
  // digits as the hexadecimal input.
  EXPECT_EQ(IFxBase::GetDecimalVersion(0x10201), 10201);
  char text[IFxBase::kVersionTextSize];
  plug.GetVersionText(text);
  EXPECT_STREQ(text, "v1.2.1");
  // One byte per part, read as a number and not as digits: 0x0A prints as 10.
  plug.SetHost("Logic Pro", 0x0A0403);
  plug.GetHostVersionText(text);
  EXPECT_STREQ(text, "v10.4.3");
  EXPECT_STREQ(plug.GetPluginApiName(), "VST3");
}
#endif

}  // namespace
