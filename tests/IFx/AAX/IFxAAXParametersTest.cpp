// The binding's instance set-up and parameters: what InitEffect registers and applies, the value
// law the host gets, host updates with their checks, and the private data of the render context.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "IFx/AAX/AAX_CIFxStepTaperDelegate.h"
#include "IFx/AAX/AAX_CIFxTaperDelegate.h"
#include "IFx/AAX/AAX_SIFxPrivateData.h"
#include "IFxAAXTestHost.h"
#include "TestGraphics.h"
#include "platform/aax/AAX_IParameter.h"

namespace ifxaaxtest {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kCutoffDefault = std::sqrt(980.0 / 19980.0);  // 1000 Hz on 20..20000, shape 2

std::string Text(const AAX_IParameter& p, double normalized)
{
  char text[64];
  p.GetValueString(normalized, text, sizeof(text));
  return text;
}

using AaxInstance = AaxHostFixture;

TEST_F(AaxInstance, RegistersTheBypassThenOneParameterPerDefinedKind)
{
  aaxhost::PluginInstance* instance = Create();
  ASSERT_NE(instance, nullptr);
  struct Expected
  {
    const char* id;
    const char* name;
    AAX_EParameterType type;
    uint32_t steps;
    double defaultValue;
    const char* lowest;
    const char* highest;
    bool automatable;
  };
  const Expected kParams[] = {
      {"MasterBypass", "Master Bypass", AAX_eParameterType_Discrete, 2, 0.0, "bypass", "on", true},
      {"1", "Cutoff", AAX_eParameterType_Continuous, 128, kCutoffDefault, "20.00Hz", "20000.00Hz",
       true},
      {"2", "Gain", AAX_eParameterType_Continuous, 128, 0.5, "-12.00dB", "12.00dB", true},
      {"3", "Type", AAX_eParameterType_Discrete, 4, 1.0 / 3, "Low pass", "Band stop", true},
      {"4", "Saturation", AAX_eParameterType_Discrete, 2, 0.0, "off", "on", false},
  };
  AAX_IEffectParameters* effect = instance->effect();
  ASSERT_EQ(effect->NumberOfParameters(), 5);  // the undefined parameter has none
  for (int32_t i = 0; i < 5; ++i)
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
    EXPECT_EQ(Text(*p, 0.0), e.lowest);
    EXPECT_EQ(Text(*p, 1.0), e.highest);
    EXPECT_EQ(p->Automatable(), e.automatable);
  }
  EXPECT_EQ(Text(*effect->ParameterAt(3), 2.0 / 3), "Band pass");
  // Every plug-in parameter has its identifier, also one without a host parameter.
  TestPlugin* plug = Plug(instance);
  EXPECT_STREQ(plug->ParamIdentifier(kUnused), "5");
  EXPECT_STREQ(plug->ParamIdentifier(kTestParamCount), "");
  EXPECT_EQ(plug->GetHostId(), HostIdFromName("ProTools"));
  EXPECT_EQ(plug->GetPluginApi(), kApiAAX);
  EXPECT_TRUE(module->services().reports().empty());
}

// A fresh instance runs with the values it shows: the defaults reach the plug-in (as preset 0
// restores them) before it is prepared, at the host's sample rate.
TEST_F(AaxInstance, AppliesTheDefaultsBeforePreparing)
{
  aaxhost::PluginInstance* instance = Create(2, 96000.0);
  ASSERT_NE(instance, nullptr);
  const std::vector<Event>& events = Plug(instance)->events;
  ASSERT_EQ(events.size(), static_cast<size_t>(kTestParamCount) + 1);
  for (int32_t i = 0; i < kTestParamCount; ++i)
  {
    EXPECT_EQ(events[i].what, "change");
    EXPECT_EQ(events[i].index, i);
    EXPECT_EQ(events[i].value, kChangeFromState);
  }
  EXPECT_EQ(events.back().what, "prepare");
  EXPECT_EQ(events.back().value, 96000.0);
  EXPECT_EQ(events.back().extra, IFxAAX::kInitialBlockSize);
}

TEST_F(AaxInstance, HostLawIsThePluginsOwnWithoutSnapping)
{
  const AAX_CIFxTaperDelegate<double> taper(20.0, 20000.0, 2.0);
  IFxParameter cutoff;
  cutoff.DefineRange("Cutoff", 1000.0, 20.0, 20000.0, 1.0, "Hz", "", 2.0);
  // The same normalised value for every value in range, both ways.
  for (const double hz : {20.0, 20.5, 1000.0, 5015.0, 12345.678, 20000.0})
  {
    SCOPED_TRACE(hz);
    EXPECT_DOUBLE_EQ(taper.ValueToNormalized(hz), cutoff.ToNormalized(hz));
    EXPECT_NEAR(taper.NormalizedToValue(taper.ValueToNormalized(hz)), hz, 1e-9);
  }
  EXPECT_NEAR(taper.ValueToNormalized(1000.0), 0.2215, 1e-4);
  EXPECT_EQ(taper.ValueToNormalized(-5.0), 0.0);
  EXPECT_EQ(taper.ValueToNormalized(1e9), 1.0);
  EXPECT_EQ(taper.NormalizedToValue(1.5), 20000.0);
  EXPECT_EQ(taper.NormalizedToValue(0.5), 5015.0);  // no snapping: the plug-in snaps itself
  EXPECT_EQ(taper.UpperBound(), 20000.0);
  EXPECT_EQ(taper.LowerBound(), 20.0);
  AAX_ITaperDelegate<double>* copy = taper.Duplicate();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->NormalizedToValue(0.5), 5015.0);
  delete copy;
}

// A switch or choice shows the host the choice the plug-in reads for a normalised value: the
// parameter's value snapped to its step, then its integer part. So a choice moves on only above
// k + 0.95 (not at k + 0.5, where rounding would move it), and every choice's own normalised
// value comes back as that choice.
TEST_F(AaxInstance, SwitchesAndChoicesShowTheChoiceThePluginReads)
{
  for (const int32_t count : {2, 4, 8})
  {
    SCOPED_TRACE(count);
    IFxParameter param;
    if (count == 2)
      param.DefineBool("Switch", false);
    else
      param.DefineChoice("Choice", 0, count);
    const AAX_CIFxStepTaperDelegate taper(param);
    EXPECT_EQ(taper.LowerBound(), 0);
    EXPECT_EQ(taper.UpperBound(), count - 1);
    for (int32_t i = 0; i <= 10000; ++i)
    {
      const double x = i / 10000.0;
      ASSERT_TRUE(param.SetFromNormalized(x));
      ASSERT_EQ(taper.NormalizedToValue(x), param.IntValue()) << "x = " << x;
    }
    for (int32_t k = 0; k < count; ++k)
    {
      EXPECT_EQ(taper.NormalizedToValue(taper.ValueToNormalized(k)), k);
      EXPECT_DOUBLE_EQ(taper.ValueToNormalized(k), static_cast<double>(k) / (count - 1));
    }
    EXPECT_EQ(taper.ValueToNormalized(count + 3), 1.0);
    EXPECT_EQ(taper.NormalizedToValue(-1.0), 0);
  }
}

// What the host shows is what the plug-in uses. The plug-in snaps a host value to its step (the
// Cutoff to whole hertz) and the host's parameter takes the snapped value; between the steps of
// a switch or choice both read the integer part.
TEST_F(AaxInstance, TheHostShowsTheValueThePluginUses)
{
  aaxhost::PluginInstance* instance = Create();
  ASSERT_NE(instance, nullptr);
  TestPlugin* plug = Plug(instance);
  auto* gui = new TestGraphics(plug);
  auto* knob = new TestControl(plug, IRECT(0, 0, 10, 10), kCutoff);
  gui->AddControl(knob);
  plug->AttachGUI(gui);
  struct Case
  {
    const char* name;
    int32_t param;
    double sent;       // normalised, from the host
    double plain;      // the plug-in's value
    const char* text;  // shown by the host
  };
  const Case kCases[] = {
      {"cutoff to whole hertz", kCutoff, 0.2018, 834.0, "834.00Hz"},  // 833.65 Hz sent
      {"gain is not snapped", kGain, 0.3, -4.8, "-4.80dB"},
      {"type on a step", kType, 2.0 / 3, 2.0, "Band pass"},
      {"type half way", kType, 0.5, 1.5, "High pass"},
      {"type just below a step", kType, 0.98, 2.9, "Band pass"},
      {"switch half way", kSaturation, 0.5, 0.5, "off"},
      {"switch at 0.95", kSaturation, 0.95, 0.9, "off"},
      {"switch above 0.95", kSaturation, 0.96, 1.0, "on"},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    const std::string id = plug->ParamIdentifier(c.param);
    ASSERT_EQ(instance->setParameter(id, c.sent), AAX_SUCCESS);
    const IFxParameter* param = plug->GetParam(c.param);
    EXPECT_NEAR(param->Value(), c.plain, 1e-12);
    const AAX_IParameter* host = instance->effect()->ParameterWithIdentifier(id.c_str());
    EXPECT_EQ(host->GetNormalizedValue(), param->ToNormalized());
    EXPECT_EQ(Text(*host, host->GetNormalizedValue()), c.text);
    if (param->Kind() == kParamDouble)
    {
      EXPECT_NEAR(host->NormalizedToReal(host->GetNormalizedValue()), param->Value(), 1e-9);
    }
    else
    {
      EXPECT_EQ(host->NormalizedToReal(host->GetNormalizedValue()), param->IntValue());
      char own[kParamTextSize];
      param->FormatCurrentValue(own);
      EXPECT_EQ(Text(*host, host->GetNormalizedValue()), own);
      bool on = false;
      ASSERT_TRUE(host->GetValueAsBool(&on));
      EXPECT_EQ(on, param->IntValue() != 0);
    }
  }
  // The editor shows the snapped value too.
  EXPECT_EQ(knob->GetValue(), plug->GetParam(kCutoff)->ToNormalized());
}

// An edit in the editor reaches the host as the value the plug-in took: snapped like a host
// update, so the host's parameter and its automation show what the plug-in uses.
TEST_F(AaxInstance, EditorEditsReachTheHostAsThePluginTookThem)
{
  aaxhost::PluginInstance* instance = Create();
  ASSERT_NE(instance, nullptr);
  TestPlugin* plug = Plug(instance);
  plug->BeginInformHostOfParamChange(kCutoff);
  plug->SetParameterFromGUI(kCutoff, 0.2018);  // 833.65 Hz
  plug->EndInformHostOfParamChange(kCutoff);
  EXPECT_EQ(plug->GetParam(kCutoff)->Value(), 834.0);
  const double taken = plug->GetParam(kCutoff)->ToNormalized();
  EXPECT_EQ(instance->parameterValue("1"), taken);
  const auto& events = instance->automation().events;
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[1].kind, aaxhost::AutomationEvent::Kind::Value);
  EXPECT_EQ(events[1].value, taken);
  EXPECT_EQ(Text(*instance->effect()->ParameterWithIdentifier("1"), taken), "834.00Hz");
}

TEST_F(AaxInstance, HostUpdatesReachThePluginUnderItsLock)
{
  aaxhost::PluginInstance* instance = Create();
  ASSERT_NE(instance, nullptr);
  TestPlugin* plug = Plug(instance);
  auto* gui = new TestGraphics(plug);
  auto* knob = new TestControl(plug, IRECT(0, 0, 10, 10), kCutoff);
  gui->AddControl(knob);
  plug->AttachGUI(gui);
  plug->events.clear();
  plug->observeLock = true;

  EXPECT_EQ(instance->setParameter("1", 0.5), AAX_SUCCESS);
  EXPECT_EQ(instance->parameterValue("1"), 0.5);
  EXPECT_EQ(plug->GetParam(kCutoff)->Value(), 5015.0);  // 20 + 0.25 x 19980
  EXPECT_EQ(knob->GetValue(), 0.5);
  ASSERT_EQ(plug->events.size(), 1u);
  EXPECT_EQ(plug->events[0].what, "change");
  EXPECT_EQ(plug->events[0].index, kCutoff);
  EXPECT_EQ(plug->events[0].value, kChangeFromHost);
  EXPECT_TRUE(plug->events[0].lockHeld);
  EXPECT_TRUE(plug->IsPacketDirty("1"));
  EXPECT_EQ(instance->changeCount(), 1);
  // The same value again is a change for the host too.
  EXPECT_EQ(instance->setParameter("1", 0.5), AAX_SUCCESS);
  EXPECT_EQ(instance->changeCount(), 2);
  EXPECT_EQ(plug->Count("change"), 2);
}

TEST_F(AaxInstance, HostUpdatesAreCheckedAndLimited)
{
  aaxhost::PluginInstance* instance = Create();
  ASSERT_NE(instance, nullptr);
  TestPlugin* plug = Plug(instance);
  plug->events.clear();
  struct Case
  {
    const char* name;
    const char* id;
    double value;
    AAX_Result result;
    double hostValue;  // the AAX parameter's value afterwards (NaN: no such parameter)
    double plainGain;  // the plug-in's Gain afterwards
    int32_t changes;   // HandleParamChange calls
    int32_t count;     // the host's change count afterwards
  };
  const Case kCases[] = {
      {"negative value", "2", -0.5, AAX_SUCCESS, 0.0, -12.0, 1, 1},
      {"value above 1", "2", 1.7, AAX_SUCCESS, 1.0, 12.0, 2, 2},
      {"NaN refused", "2", kNaN, AAX_ERROR_INVALID_ARGUMENT, 1.0, 12.0, 2, 2},
      {"unknown number", "9", 0.5, AAX_ERROR_INVALID_PARAMETER_ID, kNaN, 12.0, 2, 2},
      {"not a number", "abc", 0.5, AAX_ERROR_INVALID_PARAMETER_ID, kNaN, 12.0, 2, 2},
      {"empty", "", 0.5, AAX_ERROR_INVALID_PARAMETER_ID, kNaN, 12.0, 2, 2},
      // The master bypass is a host parameter only: the plug-in is not told.
      {"master bypass", "MasterBypass", 1.0, AAX_SUCCESS, 1.0, 12.0, 2, 3},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(instance->setParameter(c.id, c.value), c.result);
    const double host = instance->parameterValue(c.id);
    EXPECT_TRUE(std::isnan(c.hostValue) ? std::isnan(host) : host == c.hostValue) << host;
    EXPECT_EQ(plug->GetParam(kGain)->Value(), c.plainGain);
    EXPECT_EQ(plug->Count("change"), c.changes);
    EXPECT_EQ(instance->changeCount(), c.count);
  }
  EXPECT_TRUE(plug->MasterBypassed());
}

// The private data block is how the render callback finds the instance. A block of another size
// than the component registered means the host's context is not the one described: the call
// fails, the bytes the host gave are cleared (a render must not follow what was left in them,
// and a smaller block is not written past), and the instance renders silence until a block is
// accepted again.
TEST_F(AaxInstance, APrivateDataBlockOfAnotherSizeIsRefusedAndNothingRenders)
{
  aaxhost::PluginInstance* instance = Create();
  ASSERT_NE(instance, nullptr);
  TestPlugin* plug = Plug(instance);
  AAX_IEffectParameters* effect = instance->effect();
  // The host handed the registered 8-byte block over at set-up.
  std::vector<uint8_t>* block = instance->privateBlock(kIFxAAXFieldPrivateData);
  ASSERT_NE(block, nullptr);
  ASSERT_EQ(block->size(), 8u);
  AAX_SIFxPrivateData data{};
  std::memcpy(&data, block->data(), sizeof(data));
  EXPECT_EQ(data.mInstance, static_cast<AAX_CIFxParameters*>(plug));
  EXPECT_TRUE(module->services().reports().empty());

  HostAudio audio(2, 2, 64);
  const std::vector<std::vector<float>> silence(2, std::vector<float>(64, 0.0f));
  for (const int32_t size : {0, 4, 7, 9, 12, 16})
  {
    SCOPED_TRACE(size);
    module->services().clear();
    plug->events.clear();
    // A block as the host left it (uninitialised memory), with room for every size here.
    std::vector<uint8_t> other(16, 0xCD);
    EXPECT_EQ(effect->InitContextField(kIFxAAXFieldPrivateData, other.data(), size),
              AAX_ERROR_INVALID_ARGUMENT);
    std::vector<uint8_t> cleared(16, 0xCD);
    std::fill_n(cleared.begin(), size, uint8_t{0});
    EXPECT_EQ(other, cleared);
    const auto reports = module->services().reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].file, AAX_CIFxParameters::kSourceFile);
    EXPECT_EQ(reports[0].line, 10);
    EXPECT_EQ(reports[0].expression, "iDataSize == sizeof(AAX_SIFxPrivateData)");

    if (size >= static_cast<int32_t>(sizeof(AAX_SIFxPrivateData)))
    {
      // A context with that block names no instance: the callback passes it by.
      std::vector<void*> context = instance->contextSlots();
      context[kIFxAAXFieldPrivateData] = other.data();
      context[kIFxAAXFieldAudioIn] = audio.inPtrs.data();
      context[kIFxAAXFieldAudioOut] = audio.outPtrs.data();
      int32_t frames = 64;
      context[kIFxAAXFieldBufferLength] = &frames;
      audio.out.assign(2, std::vector<float>(64, HostAudio::kSentinel));
      void* batch[] = {context.data()};
      RenderContextBatch(batch, batch + 1);
      EXPECT_EQ(audio.out[0][0], HostAudio::kSentinel);
    }
    // The block from the set-up still names the instance, which refuses to render it now.
    audio.out.assign(2, std::vector<float>(64, HostAudio::kSentinel));
    audio.Render(*instance, 64);
    EXPECT_EQ(audio.out, silence);
    EXPECT_EQ(plug->Count("process"), 0);
  }

  // A null block is refused too; an accepted one renders again.
  EXPECT_EQ(effect->InitContextField(kIFxAAXFieldPrivateData, nullptr, 8), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(effect->InitContextField(kIFxAAXFieldPrivateData, block->data(), 8), AAX_SUCCESS);
  audio.Render(*instance, 64);
  EXPECT_EQ(plug->Count("process"), 1);
  EXPECT_EQ(audio.out[1][63], kProcessGain * audio.in[1][63]);

  // The other blocks are cleared.
  std::vector<uint8_t> placeholder(4, 0xCD);
  EXPECT_EQ(effect->InitContextField(kIFxAAXFieldMeters, placeholder.data(), 4), AAX_SUCCESS);
  EXPECT_EQ(placeholder, std::vector<uint8_t>(4, 0));
}

}  // namespace
}  // namespace ifxaaxtest
