// The layer's host parameters and their delegates: value laws, texts, the parameter's checks of
// its identifier and step count, and the host values it accepts.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>

#include "platform/aax/AAX_CBinaryDisplayDelegate.h"
#include "platform/aax/AAX_CBinaryTaperDelegate.h"
#include "platform/aax/AAX_CHostServices.h"
#include "platform/aax/AAX_CLinearTaperDelegate.h"
#include "platform/aax/AAX_CNumberDisplayDelegate.h"
#include "platform/aax/AAX_CParameter.h"
#include "platform/aax/AAX_CStringDisplayDelegate.h"
#include "platform/aax/AAX_CUnitDisplayDelegateDecorator.h"
#include "tools/aaxhost/HostServices.h"

namespace {

// Follows a value through a host parameter: a taper delegate converts between the normalized 0 to
// 1 range and the real value, a display delegate turns the real value into text, and
// AAX_CParameter works with its own copies of both. The delegates are tested alone first, then
// through parameters that limit or refuse what the host sends. For the length of each test the
// fixture installs a host service that records failed checks, so a test can read them back from
// its reports.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The parameter's checks reach the host's assertion service while the test runs.
class AaxParameter : public ::testing::Test
{
protected:
  void SetUp() override { AAX_CHostServices::Set(&services); }
  // The service is installed globally, so it has to be removed before `services` is destroyed
  // along with the fixture.
  void TearDown() override { AAX_CHostServices::Set(nullptr); }

  // Formats any normalized value without changing the one the parameter stores.
  std::string Text(const AAX_IParameter& p, double normalized)
  {
    char text[64];
    p.GetValueString(normalized, text, sizeof(text));
    return text;
  }

  aaxhost::HostServices services;
};

TEST_F(AaxParameter, LinearIntegerLawMapsEveryStepExactly)
{
  const AAX_CLinearTaperDelegate<int32_t, 0> taper(0, 3);
  for (int32_t v = 0; v <= 3; ++v)
  {
    SCOPED_TRACE(v);
    // The way back has to round, not truncate: for step 2, a value just below 2/3 gives
    // 1.999999997 after scaling by 3, which truncation would turn into 1.
    EXPECT_EQ(taper.NormalizedToValue(taper.ValueToNormalized(v)), v);
    // Just below and above a step's normalised value still give that step.
    EXPECT_EQ(taper.NormalizedToValue(v / 3.0 - 1e-9), v);
    // For step 3 this lies slightly above 1, so the upper limit is exercised as well.
    EXPECT_EQ(taper.NormalizedToValue(v / 3.0 + 1e-9), v);
  }
  EXPECT_EQ(taper.NormalizedToValue(-2.0), 0);
  EXPECT_EQ(taper.NormalizedToValue(7.0), 3);
  // 9 lies beyond the range's end of 3 and is limited to 1.0 instead of giving 3.0.
  EXPECT_DOUBLE_EQ(taper.ValueToNormalized(9), 1.0);
}

TEST_F(AaxParameter, BinaryLawSwitchesAtTheMiddle)
{
  const AAX_CBinaryTaperDelegate<bool> taper;
  EXPECT_FALSE(taper.NormalizedToValue(0.4999));
  EXPECT_TRUE(taper.NormalizedToValue(0.5));
  EXPECT_EQ(taper.ValueToNormalized(true), 1.0);
  EXPECT_EQ(taper.ValueToNormalized(false), 0.0);
}

TEST_F(AaxParameter, DisplayDelegatesShowTextsNumbersAndUnits)
{
  const AAX_CStringDisplayDelegate<int32_t> choices({{0, "Low pass"}, {3, "Band stop"}});
  const AAX_CUnitDisplayDelegateDecorator<double> hertz(AAX_CNumberDisplayDelegate<double, 2, 0>(),
                                                        "Hz");
  // The last template argument decides the space before the unit: 0 gives "1000.00Hz", 1 gives "-7
  // st". The precision of 2 does not show on an integer.
  const AAX_CUnitDisplayDelegateDecorator<int32_t> steps(
      AAX_CNumberDisplayDelegate<int32_t, 2, 1>(), "st");
  const AAX_CBinaryDisplayDelegate<bool> bypass("bypass", "on");
  struct Case
  {
    const char* name;
    // Hides the delegates' different value types behind one signature, so a single table can hold
    // all cases. The lambdas refer to the delegates above, which must outlive the table.
    std::function<bool(char*)> show;
    const char* expected;
  };
  const Case kCases[] = {
      {"choice with a text", [&](char* t) { return choices.ValueToString(3, t, 32); }, "Band stop"},
      {"choice without a text", [&](char* t) { return choices.ValueToString(2, t, 32); }, "2"},
      {"double with unit", [&](char* t) { return hertz.ValueToString(1000.0, t, 32); },
       "1000.00Hz"},
      {"negative double", [&](char* t) { return hertz.ValueToString(-12.345, t, 32); }, "-12.35Hz"},
      {"integer with a space", [&](char* t) { return steps.ValueToString(-7, t, 32); }, "-7 st"},
      {"switch off", [&](char* t) { return bypass.ValueToString(false, t, 32); }, "bypass"},
      {"switch on", [&](char* t) { return bypass.ValueToString(true, t, 32); }, "on"},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    char text[32] = {};
    EXPECT_TRUE(c.show(text));
    EXPECT_STREQ(text, c.expected);
  }

  // A text that does not fit is cut, terminated, and reported.
  char small[4] = {'x', 'x', 'x', 'x'};
  // Four bytes hold "100" and the terminator. The buffer was filled with 'x', so a missing
  // terminator would not go unnoticed.
  EXPECT_FALSE(hertz.ValueToString(1000.0, small, 4));
  EXPECT_STREQ(small, "100");
  // Copies are independent of the original (the decorator owns its inner delegate).
  AAX_IDisplayDelegate<double>* copy = hertz.Duplicate();
  ASSERT_NE(copy, nullptr);
  char text[32];
  copy->ValueToString(0.5, text, 32);
  // The caller owns what Duplicate returns. The text lies in the test's own buffer and outlives
  // the copy.
  delete copy;
  EXPECT_STREQ(text, "0.50Hz");
}

TEST_F(AaxParameter, KeepsItsOwnDelegatesAndDefault)
{
  // Declared outside the block so that the parameter outlives the delegates it was built from.
  AAX_CParameter<int32_t>* p = nullptr;
  {
    const AAX_CLinearTaperDelegate<int32_t> taper(0, 3);
    const AAX_CStringDisplayDelegate<int32_t> texts({{0, "Sine"}, {1, "Triangle"}, {3, "Saw"}});
    p = new AAX_CParameter<int32_t>("10", "Cutoff LFO waveform", 1, taper, texts, true);
  }  // the temporaries are gone; the parameter works on its copies
  EXPECT_STREQ(p->Identifier(), "10");
  EXPECT_STREQ(p->Name(), "Cutoff LFO waveform");
  EXPECT_TRUE(p->Automatable());
  // The real default 1 on the 0 to 3 range is 1/3 normalized, and the current value starts there
  // too.
  EXPECT_DOUBLE_EQ(p->GetNormalizedDefaultValue(), 1.0 / 3);
  EXPECT_DOUBLE_EQ(p->GetNormalizedValue(), 1.0 / 3);
  EXPECT_EQ(p->GetValue(), 1);
  // Normalized 1.0 becomes 3 through the taper, and the text for 3 is "Saw".
  EXPECT_EQ(Text(*p, 1.0), "Saw");
  // The step count and type are defaults; they do not follow from the taper's four values.
  EXPECT_EQ(p->GetNumberOfSteps(), 128u);
  EXPECT_EQ(p->GetType(), AAX_eParameterType_Continuous);
  EXPECT_DOUBLE_EQ(p->NormalizedToReal(2.0 / 3), 2.0);
  EXPECT_DOUBLE_EQ(p->RealToNormalized(3.0), 1.0);
  EXPECT_DOUBLE_EQ(p->RealToNormalized(1e12), 1.0);  // beyond int32: limited, not undefined
  delete p;
  // Neither building, using nor deleting this parameter failed a check.
  EXPECT_TRUE(services.reports().empty());
}

TEST_F(AaxParameter, HostValuesAreLimitedAndNaNIsRefused)
{
  AAX_CParameter<bool> bypass("MasterBypass", "Master Bypass", false,
                              AAX_CBinaryTaperDelegate<bool>(),
                              AAX_CBinaryDisplayDelegate<bool>("bypass", "on"), true);
  struct Case
  {
    double in;
    bool accepted;
    // The normalized value expected after the call, whether or not the call was accepted.
    double stored;
    bool asBool;
  };
  // The rows run in order on one parameter: the refused NaN must leave the 0.2 of the row before
  // it, so moving a row changes what is expected. A bool parameter keeps 0.75 as it is instead of
  // snapping it to 1.0.
  const Case kCases[] = {{0.75, true, 0.75, true},
                         {-3.0, true, 0.0, false},
                         {42.0, true, 1.0, true},
                         {0.2, true, 0.2, false},
                         {kNaN, false, 0.2, false}};
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(bypass.SetNormalizedValue(c.in), c.accepted);
    EXPECT_EQ(bypass.GetNormalizedValue(), c.stored);
    // Preset to the wrong answer, so a call that writes nothing fails the comparison.
    bool value = !c.asBool;
    EXPECT_TRUE(bypass.GetValueAsBool(&value));
    EXPECT_EQ(value, c.asBool);
  }
}

TEST_F(AaxParameter, ReportsALongIdentifierAndAZeroStepCount)
{
  const std::string longId(40, 'x');
  AAX_CParameter<double> p(longId.c_str(), "Long", 0.0, AAX_CLinearTaperDelegate<double>(0.0, 1.0),
                           AAX_CNumberDisplayDelegate<double>(), true);
  // Of 40 characters the first 31 stay: the identifier is cut, not refused.
  EXPECT_EQ(std::string(p.Identifier()), longId.substr(0, 31));
  p.SetNumberOfSteps(7);
  // Zero is reported and ignored, so the 7 set before remains.
  p.SetNumberOfSteps(0);
  EXPECT_EQ(p.GetNumberOfSteps(), 7u);
  const auto reports = services.reports();
  // One report from the constructor's identifier check, then one from the step count. Fatal,
  // because both are indexed below.
  ASSERT_EQ(reports.size(), 2u);
  // The expression arrives as the literal text of the check, so this string must match its
  // spelling exactly.
  EXPECT_EQ(reports[0].expression, "len < eParemeterDefaultMaxIdentifierSize");
  EXPECT_EQ(reports[1].expression, "0 < numSteps");
  for (const auto& r : reports)
  {
    EXPECT_EQ(r.file, "AAX_CParameter.h");
    EXPECT_EQ(r.flags, 1);
  }
}

}  // namespace
