// What no host may be able to do to the binding: make an exception leave a VST3 method, or make
// a conversion work on a value outside its contract (NaN, normalised values beyond 0..1, text the
// SDK cannot convert).

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "IFxVST3TestPlugin.h"

namespace ifxvst3test {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

class IFxVST3HostBoundary : public ::testing::Test
{
protected:
  void SetUp() override { ASSERT_EQ(plug->initialize(nullptr), kResultOk); }
  IEditController* Controller() { return static_cast<IEditController*>(plug.plug); }

  PluginRef plug;
};

// A user typing into the host's parameter field: a lone UTF-16 surrogate made the SDK's number
// scanning throw std::range_error into the host. Such text is refused; a well-formed pair is
// merely not a number.
TEST_F(IFxVST3HostBoundary, TextThatCannotBeConvertedIsRefused)
{
  struct Case
  {
    const char* name;
    std::vector<char16> text;  // zero-terminated
  };
  const Case kCases[] = {
      {"lone high surrogate", {0xD800, u'1', 0}},
      {"lone low surrogate", {u'5', 0xDC00, 0}},
      {"high surrogate at the end", {u'1', u'2', 0xD83D, 0}},
      {"two high surrogates", {0xD83D, 0xD83D, 0xDE00, 0}},
      {"well-formed pair", {0xD83D, 0xDE00, 0}},
  };
  const ParamID kIds[] = {
      kCutoff, kGain, kType, kSaturation, IFxVST3::kBypassParamId, IFxVST3::kPresetParamId};
  for (const Case& c : kCases)
  {
    for (ParamID id : kIds)
    {
      SCOPED_TRACE(testing::Message() << c.name << ", parameter " << id);
      std::vector<char16> text = c.text;
      ParamValue value = -1.0;
      EXPECT_EQ(Controller()->getParamValueByString(id, text.data(), value), kResultFalse);
      EXPECT_EQ(value, -1.0);
    }
  }
  // Text that does not start with a number is refused on every platform (the SDK's scanning
  // reports success for any text on Windows and macOS); a number followed by a unit is read.
  struct Typed
  {
    ParamID id;
    const char* text;
    tresult result;
    double normalized;
  };
  const Typed kTyped[] = {
      {kCutoff, "abc", kResultFalse, -1.0},
      {kCutoff, "", kResultFalse, -1.0},
      {kCutoff, "inf", kResultFalse, -1.0},
      {kGain, "nan", kResultFalse, -1.0},
      {kGain, "-", kResultFalse, -1.0},
      {IFxVST3::kPresetParamId, "nan", kResultFalse, -1.0},
      {IFxVST3::kPresetParamId, "x1", kResultFalse, -1.0},
      {kCutoff, "20000 Hz", kResultOk, 1.0},
      {kGain, " -12.0dB", kResultOk, 0.0},
      {kGain, "1e9", kResultOk, 1.0},
      {IFxVST3::kPresetParamId, ".5", kResultOk, 0.5},
  };
  for (const Typed& t : kTyped)
  {
    SCOPED_TRACE(testing::Message() << '"' << t.text << "\", parameter " << t.id);
    std::basic_string<char16> text = Wide(t.text);
    ParamValue value = -1.0;
    EXPECT_EQ(Controller()->getParamValueByString(t.id, text.data(), value), t.result);
    EXPECT_EQ(value, t.normalized);
  }
}

// The binding's own parameters (bypass, preset) convert like the plug-in's: normalised values
// within 0..1, NaN converting nothing. 2^31 went through a float-to-int overflow.
TEST_F(IFxVST3HostBoundary, OutOfContractValuesAreClampedInEveryConversion)
{
  const double kTwo31 = 2147483648.0;
  struct ToPlain
  {
    ParamID id;
    double normalized;
    double plain;
  };
  const ToPlain kToPlain[] = {
      {IFxVST3::kBypassParamId, kTwo31, 1.0},
      {IFxVST3::kBypassParamId, 1.5, 1.0},
      {IFxVST3::kBypassParamId, -kTwo31, 0.0},
      {IFxVST3::kBypassParamId, kInf, 1.0},
      {IFxVST3::kBypassParamId, std::nan(""), 0.0},
      {IFxVST3::kPresetParamId, kTwo31, 1.0},
      {IFxVST3::kPresetParamId, -3.0, 0.0},
      {IFxVST3::kPresetParamId, std::nan(""), 0.0},
      {kType, kTwo31, 3.0},
      {kType, -kInf, 0.0},
      {kCutoff, 7.0, 20000.0},
  };
  for (const ToPlain& c : kToPlain)
  {
    SCOPED_TRACE(testing::Message() << "to plain: " << c.id << " " << c.normalized);
    EXPECT_EQ(Controller()->normalizedParamToPlain(c.id, c.normalized), c.plain);
  }

  struct ToNormalized
  {
    ParamID id;
    double plain;
    double normalized;
  };
  const ToNormalized kToNormalized[] = {
      {IFxVST3::kBypassParamId, 1e300, 1.0},        {IFxVST3::kBypassParamId, -5.0, 0.0},
      {IFxVST3::kBypassParamId, std::nan(""), 0.0}, {IFxVST3::kPresetParamId, 7.0, 1.0},
      {IFxVST3::kPresetParamId, -kInf, 0.0},        {kType, 1e12, 1.0},
  };
  for (const ToNormalized& c : kToNormalized)
  {
    SCOPED_TRACE(testing::Message() << "to normalised: " << c.id << " " << c.plain);
    EXPECT_EQ(Controller()->plainParamToNormalized(c.id, c.plain), c.normalized);
  }

  // A number typed for the preset is a normalised value, kept within 0..1.
  std::basic_string<char16> five = Wide("5");
  ParamValue value = -1.0;
  ASSERT_EQ(Controller()->getParamValueByString(IFxVST3::kPresetParamId, five.data(), value),
            kResultOk);
  EXPECT_EQ(value, 1.0);
  std::basic_string<char16> on = Wide("on");
  ASSERT_EQ(Controller()->getParamValueByString(IFxVST3::kBypassParamId, on.data(), value),
            kResultOk);
  EXPECT_EQ(value, 1.0);

  // Unknown ids still get the host's value back.
  EXPECT_EQ(Controller()->normalizedParamToPlain(0x7fff0000, 5.0), 5.0);
}

// Plug-in code that throws (a library, a container running out of memory) never reaches the
// host: the method answers kInternalError, the lock is free again, and the instance goes on.
TEST_F(IFxVST3HostBoundary, ExceptionsBecomeInternalErrors)
{
  plug->throwOnChange = true;
  Stream state;
  ASSERT_EQ(plug->getState(&state), kResultOk);
  state.pos = 0;
  EXPECT_EQ(plug->setState(&state), kInternalError);
  EXPECT_EQ(plug->terminate(), kResultOk);
  EXPECT_EQ(plug->initialize(nullptr), kInternalError) << "restoring preset 0 throws";
  ActivateAudioBuses(*plug);

  ProcessSetup setup = MakeSetup(kSample32, 32);
  ASSERT_EQ(plug->setupProcessing(setup), kResultOk);
  HostAudio<float> audio(2, 2, 32);
  Changes changes;
  changes.Add(kGain, {1.0});
  ProcessData data = audio.Data(32, &changes);
  EXPECT_EQ(plug->process(data), kInternalError);
  EXPECT_TRUE(plug->GetMutex().TryEnter()) << "the lock was released by the unwinding";
  plug->GetMutex().Leave();

  // A block cut short by an exception leaves silence, not half-written outputs.
  plug->throwOnChange = false;
  plug->throwOnProcess = true;
  data = audio.Data(32);
  EXPECT_EQ(plug->process(data), kInternalError);
  for (const auto& channel : audio.out)
    for (float v : channel) ASSERT_EQ(v, 0.0f);

  plug->throwOnProcess = false;
  ASSERT_EQ(plug->process(data), kResultOk);
  EXPECT_EQ(audio.out[0][31], 0.5f * audio.in[0][31]);
}

}  // namespace
}  // namespace ifxvst3test
