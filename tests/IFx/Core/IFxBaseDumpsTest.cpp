// The macOS build's dumps and small IFxBase extras: the preset source texts, escaped slot
// names, states longer than one base64 work text, re-sending the parameters, channel labels
// and MIDI lists.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "IFx/Core/IBase64.h"
#include "IFx/Core/IFxBase.h"
#include "TestBinding.h"
#include "TestTempDir.h"

namespace {

// The state of the twenty default values in base64; made independently with
//   python3: base64.b64encode(b''.join(struct.pack('<d', v) for v in defaults))
const char kDefaultStateBase64[] =
    "AAAAAABAj0AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAABJQAAAAAAAAElAAAAAAAAAAAAAAAAAAADwPwAAAAAA"
    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAElAAAAAAAAASUAAAAAAAAAAAAAAAAAAAPA/AAAAAAAAAAAAAAAAAAAAAAAA"
    "AAAAAAAAAAAAAAAA8D8AAAAAAADwPw==";

// The plug-in's parameter enumerator names, as a caller would pass them.
const char* const kParamNames[] = {
    "kParamCutoff",           "kParamResonance",          "kParamFilterType",
    "kParamFilterSlope",      "kParamCutoffAttack",       "kParamCutoffRelease",
    "kParamCutoffEnvAmount",  "kParamCutoffLfoFreq",      "kParamCutoffLfoSync",
    "kParamCutoffLfoWave",    "kParamCutoffLfoAmount",    "kParamResonanceAttack",
    "kParamResonanceRelease", "kParamResonanceEnvAmount", "kParamResonanceLfoFreq",
    "kParamResonanceLfoSync", "kParamResonanceLfoWave",   "kParamResonanceLfoAmount",
    "kParamAnalogSaturation", "kParamAnalogHiss"};
static_assert(sizeof(kParamNames) / sizeof(kParamNames[0]) == kTestParamCount, "one per parameter");

struct Plug : TestBinding
{
  explicit Plug(int32_t presets = 1, int32_t params = kTestParamCount)
    : TestBinding("1-1 2-2", presets, params)
  {
    FillPresetsFromState("-", 1);
  }
};

class Dumps : public ::testing::Test
{
protected:
  void SetUp() override { ASSERT_TRUE(dir.Ok()); }
  TestTempDir dir;
};

TEST_F(Dumps, PresetSourceListsEveryParameterByKind)
{
  Plug plug;
  plug.GetParam(kTestFilterType)->SetFromState(2.6);  // choices print their integer part
  plug.GetParam(kTestAnalogHiss)->SetFromState(0.4);  // switches print true from 0.5 up
  const std::string path = dir.File("preset.cpp");
  ASSERT_TRUE(plug.WritePresetSource(path.c_str(), kParamNames));
  const std::string expected =
      "  MakePresetFromNamedParams(\"name\", 20,\n"
      "    kParamCutoff, 1000.000000,\n"
      "    kParamResonance, 0.000000,\n"
      "    kParamFilterType, 2,\n"
      "    kParamFilterSlope, 0,\n"
      "    kParamCutoffAttack, 50.000000,\n"
      "    kParamCutoffRelease, 50.000000,\n"
      "    kParamCutoffEnvAmount, 0.000000,\n"
      "    kParamCutoffLfoFreq, 1.000000,\n"
      "    kParamCutoffLfoSync, 0,\n"
      "    kParamCutoffLfoWave, 0,\n"
      "    kParamCutoffLfoAmount, 0.000000,\n"
      "    kParamResonanceAttack, 50.000000,\n"
      "    kParamResonanceRelease, 50.000000,\n"
      "    kParamResonanceEnvAmount, 0.000000,\n"
      "    kParamResonanceLfoFreq, 1.000000,\n"
      "    kParamResonanceLfoSync, 0,\n"
      "    kParamResonanceLfoWave, 0,\n"
      "    kParamResonanceLfoAmount, 0.000000,\n"
      "    kParamAnalogSaturation, true,\n"
      "    kParamAnalogHiss, false);\n";
  EXPECT_EQ(TestTempDir::ReadText(path), expected);
  EXPECT_FALSE(plug.WritePresetSource(path.c_str(), nullptr));
  EXPECT_FALSE(plug.WritePresetSource(dir.File("missing/x.cpp").c_str(), kParamNames));
}

TEST_F(Dumps, BlobSourcesCarryTheStatesInBase64)
{
  Plug plug;
  const std::string bank = dir.File("bank.cpp");
  const std::string current = dir.File("current.cpp");
  ASSERT_TRUE(plug.WriteBankBlobSource(bank.c_str()));
  ASSERT_TRUE(plug.WritePresetBlobSource(current.c_str()));
  ASSERT_EQ(std::strlen(kDefaultStateBase64), 216u);
  EXPECT_EQ(TestTempDir::ReadText(bank),
            std::string("MakePresetFromBlob(\"-\", \"") + kDefaultStateBase64 + "\", 160);\n");
  EXPECT_EQ(TestTempDir::ReadText(current),
            std::string("MakePresetFromBlob(\"name\", \"") + kDefaultStateBase64 + "\", 160);\n");

  // The printed call recreates the preset.
  Plug other(2);
  other.MakePresetFromBlob("copy", kDefaultStateBase64, 160);
  EXPECT_EQ(other.GetPreset(1)->mChunk.Size(), 160);
  EXPECT_EQ(std::memcmp(other.GetPreset(1)->mChunk.Data(), plug.GetPreset(0)->mChunk.Data(), 160),
            0);
}

// Slot names come from files and hosts: in the generated source they stay one string literal.
TEST_F(Dumps, SlotNamesAreEscapedInTheSource)
{
  Plug plug;
  std::strcpy(plug.GetPreset(0)->mName, "say \"hi\"\\\n\t\xe9);");
  const std::string path = dir.File("bank.cpp");
  ASSERT_TRUE(plug.WriteBankBlobSource(path.c_str()));
  const std::string text = TestTempDir::ReadText(path);
  const std::string expected = "MakePresetFromBlob(\"say \\\"hi\\\"\\\\\\012\\011\\351);\", \"";
  EXPECT_EQ(text.substr(0, expected.size()), expected) << text;
  EXPECT_EQ(text.find('\n'), text.size() - 1);  // one line per slot
}

// A state longer than 765 bytes (here 100 parameters, 800 bytes) is encoded whole.
TEST_F(Dumps, LongStatesAreEncodedWhole)
{
  Plug plug(1, 100);
  for (int32_t i = 0; i < 100; ++i) plug.GetParam(i)->SetFromState(i / 100.0);
  plug.ModifyCurrentPreset();
  ASSERT_EQ(plug.GetPreset(0)->mChunk.Size(), 800);
  const std::string path = dir.File("long.cpp");
  ASSERT_TRUE(plug.WritePresetBlobSource(path.c_str()));
  const std::string text = TestTempDir::ReadText(path);
  const std::string head = "MakePresetFromBlob(\"name\", \"";
  const std::string tail = "\", 800);\n";
  ASSERT_EQ(text.size(), head.size() + 1068 + tail.size());
  const std::string encoded = text.substr(head.size(), 1068);
  std::vector<uint8_t> decoded(800);
  EXPECT_EQ(Base64Decode(encoded.c_str(), decoded.data(), 800), 800);
  EXPECT_EQ(std::memcmp(decoded.data(), plug.GetPreset(0)->mChunk.Data(), 800), 0);
}

// The host hears every parameter once, in order, with its normalised value, and never while
// the plug-in lock is held.
TEST(IFxBaseExtras, ResendParamsToHostInformsEveryParameter)
{
  Plug plug;
  plug.calls.clear();
  plug.observeLock = true;
  plug.ResendParamsToHost();
  ASSERT_EQ(plug.calls.size(), static_cast<size_t>(kTestParamCount));
  for (int32_t i = 0; i < kTestParamCount; ++i)
  {
    EXPECT_EQ(plug.calls[i].what, "inform");
    EXPECT_EQ(plug.calls[i].index, i);
    EXPECT_DOUBLE_EQ(plug.calls[i].value, plug.GetParam(i)->ToNormalized());
    EXPECT_FALSE(plug.calls[i].lockHeld);
  }
}

TEST(IFxBaseExtras, ChannelLabelsOnlyForExistingChannels)
{
  Plug plug;
  plug.SetInputChannelLabel(1, "Right in");
  plug.SetOutputChannelLabel(0, "Left out");
  plug.SetOutputChannelLabel(1, "x");
  plug.SetOutputChannelLabel(1, nullptr);
  plug.SetInputChannelLabel(2, "none");
  plug.SetOutputChannelLabel(-1, "none");
  EXPECT_STREQ(plug.GetInputChannel(0)->mLabel.Get(), "");
  EXPECT_STREQ(plug.GetInputChannel(1)->mLabel.Get(), "Right in");
  EXPECT_STREQ(plug.GetOutputChannel(0)->mLabel.Get(), "Left out");
  EXPECT_STREQ(plug.GetOutputChannel(1)->mLabel.Get(), "");
}

// A binding whose host takes note-on messages only.
struct MidiPlug : Plug
{
  bool SendMidiToHost(const IMidiMessage& message) override
  {
    Plug::SendMidiToHost(message);
    return (message.mStatus >> 4) == 9;
  }
};

TEST(IFxBaseExtras, MidiListSendsEveryMessageInOrder)
{
  MidiPlug plug;
  IGrowBuffer list;
  EXPECT_TRUE(plug.SendMidiMessageList(list));

  const IMidiMessage messages[] = {{0, 0x90, 60, 100}, {12, 0x91, 64, 90}};
  list.Resize(sizeof(messages) + 3, false);  // and a partial record that is not sent
  std::memcpy(list.Get(), messages, sizeof(messages));
  EXPECT_TRUE(plug.SendMidiMessageList(list));
  EXPECT_EQ(plug.Count("midi"), 2);

  const IMidiMessage withOff[] = {{0, 0x80, 60, 0}, {5, 0x90, 62, 1}};
  std::memcpy(list.Get(), withOff, sizeof(withOff));
  plug.calls.clear();
  EXPECT_FALSE(plug.SendMidiMessageList(list));
  ASSERT_EQ(plug.Count("midi"), 2);  // the refused message does not stop the list
  EXPECT_EQ(plug.calls[0].index, 0x80);
  EXPECT_EQ(plug.calls[1].index, 0x90);
}

}  // namespace
