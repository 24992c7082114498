/*
 * Pins down how a parameter turns host positions of 0 to 1, restored state and plain numbers into
 * a stored value and its text. The table-driven parameter tests build a fresh object for each row,
 * because kind and shape can survive a second definition. A host position is clamped, shaped,
 * scaled to the range and, where the definition calls for it, snapped; the text must show that
 * same result. A restored value is only limited to the range, and a plain value is formatted
 * without snapping. NaN ends differently by path: refused from the host, the minimum from state, 0
 * when normalising.
 */
#include "IFx/Core/IFxParameter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>

namespace {

// dB to amplitude through pow: exact to the last few bits of the result.
constexpr double kPowTolerance = 1e-12;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The parameter shapes the plug-in defines, plus the ones that exercise the other rules.
enum Def
{
  kSwitch,      // DefineBool, default on
  kChoice4,     // DefineChoice of four filter types
  kCutoff,      // 20..20000 Hz, step 1, shape 2
  kWhole1to10,  // double 1..10, step 1
  kHalfStep,    // double 0..10, step 0.5: not snapped, one decimal
  kPercent,     // double 0..100, step 1
  kNegated,     // double 0..10, step 1, negate-display
};

// Expects a newly constructed parameter: the first definition fixes the kind, so reusing one
// object for two shapes would mix their rules.
void Define(IFxParameter& p, Def def)
{
  switch (def)
  {
    case kSwitch: p.DefineBool("Analog saturation", true, "", ""); break;
    case kChoice4:
      // A count of 4 gives the values 0 to 3, and each text below is attached to the value it is
      // shown for.
      p.DefineChoice("Filter type", 0, 4, "", "");
      p.AddDisplayText(0, "Low pass");
      p.AddDisplayText(1, "High pass");
      p.AddDisplayText(2, "Band pass");
      p.AddDisplayText(3, "Band stop");
      break;
    // Shape 2 squares the position before scaling, which gives low frequencies more travel: 0.2215
    // becomes 20 + 19980 * 0.0491, about 1000.3, and snaps to 1000.
    case kCutoff: p.DefineRange("Cutoff", 1000.0, 20.0, 20000.0, 1.0, "Hz", "", 2.0); break;
    case kWhole1to10: p.DefineRange("Whole", 1.0, 1.0, 10.0, 1.0); break;
    case kHalfStep: p.DefineRange("Half", 0.0, 0.0, 10.0, 0.5); break;
    case kPercent: p.DefineRange("Mix", 50.0, 0.0, 100.0, 1.0, "%"); break;
    case kNegated:
      p.DefineRange("Gain", 0.0, 0.0, 10.0, 1.0, "dB");
      p.SetNegateDisplay(true);
      break;
  }
}

TEST(IFxParameter, StartsUndefinedWithTheDocumentedValues)
{
  IFxParameter p;
  EXPECT_EQ(p.Kind(), kParamUndefined);
  EXPECT_EQ(p.Value(), 0.0);
  EXPECT_EQ(p.Min(), 0.0);
  EXPECT_EQ(p.Max(), 1.0);
  EXPECT_EQ(p.Step(), 1.0);
  EXPECT_EQ(p.Shape(), 1.0);
  EXPECT_TRUE(p.CanAutomate());
  EXPECT_FALSE(p.NegateDisplay());
  EXPECT_STREQ(p.Name(), "");
  EXPECT_EQ(p.DisplayTextCount(), 0);
}

TEST(IFxParameter, DefinitionsSetKindRangeStepAndPrecision)
{
  struct Case
  {
    Def def;
    IParamKind kind;
    double value, min, max, step;
    int32_t precision;
    int32_t texts;
    const char* unitLabel;
  };
  // Switches and choices carry a step of 0.1 and one decimal although their texts belong to whole
  // values. That step is why 0.5 can be stored in a switch.
  constexpr Case kCases[] = {
      {kSwitch, kParamBool, 1.0, 0.0, 1.0, 0.1, 1, 2, ""},
      {kChoice4, kParamEnum, 0.0, 0.0, 3.0, 0.1, 1, 4, ""},
      {kCutoff, kParamDouble, 1000.0, 20.0, 20000.0, 1.0, 0, 0, "Hz"},
      {kHalfStep, kParamDouble, 0.0, 0.0, 10.0, 0.5, 1, 0, ""},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.def);
    IFxParameter p;
    Define(p, c.def);
    EXPECT_EQ(p.Kind(), c.kind);
    EXPECT_EQ(p.Value(), c.value);
    EXPECT_EQ(p.Default(), c.value);
    EXPECT_EQ(p.Min(), c.min);
    EXPECT_EQ(p.Max(), c.max);
    EXPECT_EQ(p.Step(), c.step);
    EXPECT_EQ(p.DisplayPrecision(), c.precision);
    EXPECT_EQ(p.DisplayTextCount(), c.texts);
    EXPECT_STREQ(p.UnitLabel(), c.unitLabel);
  }

  IFxParameter sw;
  Define(sw, kSwitch);
  EXPECT_STREQ(sw.DisplayTextFor(0), "off");
  EXPECT_STREQ(sw.DisplayTextFor(1), "on");
  // A value without a text yields an empty string rather than null, so the result can be compared
  // or printed directly.
  EXPECT_STREQ(sw.DisplayTextFor(2), "");
}

TEST(IFxParameter, PrecisionFollowsTheStepsDecimals)
{
  struct Case
  {
    double step;
    int32_t precision;
  };
  // Precision counts the decimals the step needs, not its size: 2.5 needs 1, 0.25 needs 2 and 100
  // needs none. The count stops at 6 for 1e-9, and a step of 0 gives 0.
  constexpr Case kCases[] = {
      {1.0, 0},  {0.1, 1}, {0.01, 2}, {0.001, 3}, {0.5, 1},
      {0.25, 2}, {2.5, 1}, {1e-9, 6}, {0.0, 0},   {100.0, 0},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.step);
    IFxParameter p;
    p.DefineRange("p", 0.0, 0.0, 1000.0, c.step);
    EXPECT_EQ(p.DisplayPrecision(), c.precision);
  }
}

TEST(IFxParameter, RangeShapeAndKindRules)
{
  IFxParameter p;
  p.DefineRange("empty range", 0.0, 0.0, 0.0, 1.0);
  EXPECT_EQ(p.Max(), 1.0);  // at least minimum + step

  p.ChangeShape(3.0);
  // A shape of 0 is ignored, so the 3 set just before must survive; the definition below follows
  // the same rule.
  p.ChangeShape(0.0);
  EXPECT_EQ(p.Shape(), 3.0);
  p.DefineRange("shape 0 keeps", 0.0, 0.0, 1.0, 1.0, "", "", 0.0);
  EXPECT_EQ(p.Shape(), 3.0);

  IFxParameter b;  // kind is set by the first definition only
  b.DefineBool("b", false);
  b.DefineRange("b", 0.0, 0.0, 1.0, 1.0);
  EXPECT_EQ(b.Kind(), kParamBool);

  IFxParameter n;
  // A NaN default is replaced by the minimum, here 2, in both the current value and the default.
  n.DefineRange("n", kNaN, 2.0, 5.0, 1.0);
  EXPECT_EQ(n.Value(), 2.0);
  EXPECT_EQ(n.Default(), 2.0);
}

// Fixed 32-byte fields keep 31 characters and a terminator.
TEST(IFxParameter, TextsAreCutTo31Characters)
{
  const std::string long40(40, 'n');
  const std::string cut31(31, 'n');
  IFxParameter p;
  p.DefineChoice(long40.c_str(), 0, 2, long40.c_str(), long40.c_str());
  p.AddDisplayText(0, long40.c_str());
  EXPECT_EQ(p.Name(), cut31);
  EXPECT_EQ(p.Label(), cut31);
  EXPECT_EQ(p.Group(), cut31);
  EXPECT_EQ(p.DisplayTextFor(0), cut31);

  char out[kParamTextSize + 8];
  // With the buffer filled with 'x', reading back exactly 31 characters proves that a terminator
  // was written at index 31.
  std::memset(out, 'x', sizeof(out));
  p.FormatValue(0.0, false, out, true);
  EXPECT_EQ(std::string(out), cut31);

  // A name of exactly 31 characters is the longest that fits, so it must come back whole.
  IFxParameter exact;
  exact.DefineRange(cut31.c_str(), 0.0, 0.0, 1.0, 1.0);
  EXPECT_EQ(exact.Name(), cut31);
  IFxParameter null;
  null.DefineRange(nullptr, 0.0, 0.0, 1.0, 1.0, nullptr, nullptr);
  EXPECT_STREQ(null.Name(), "");
}

// One host position with the value it must store and the text it must show. Both are given for the
// same x, so a row fails if display and stored value disagree.
struct NormCase
{
  const char* name;
  Def def;
  double x;
  double value;      // stored by SetFromNormalized(x)
  const char* text;  // FormatValue(x, normalised, display texts)
};

// Switches and choices snap to tenths, so they move only above k + 0.95; doubles with step 1
// round halves away from zero; the display of a normalised value shows what gets applied.
constexpr NormCase kNormCases[] = {
    {"switch 0", kSwitch, 0.0, 0.0, "off"},
    {"switch 0.5 stays 0.5", kSwitch, 0.5, 0.5, "off"},
    {"switch 0.94", kSwitch, 0.94, 0.9, "off"},
    {"switch 0.95 still off", kSwitch, 0.95, 0.9, "off"},
    {"switch 0.951 on", kSwitch, 0.951, 1.0, "on"},
    {"switch 0.96 shows the applied on", kSwitch, 0.96, 1.0, "on"},
    {"switch 1", kSwitch, 1.0, 1.0, "on"},
    {"choice exact 1/3", kChoice4, 1.0 / 3.0, 1.0, "High pass"},
    {"choice 0.5 is 1.5", kChoice4, 0.5, 1.5, "High pass"},
    {"choice below 0.3167", kChoice4, 0.3166, 0.9, "Low pass"},
    {"choice 0.3167", kChoice4, 0.3167, 1.0, "High pass"},
    {"choice 0.65", kChoice4, 0.65, 2.0, "Band pass"},
    {"choice 0.9833", kChoice4, 0.9833, 2.9, "Band pass"},
    {"choice 0.9834", kChoice4, 0.9834, 3.0, "Band stop"},
    {"choice 1", kChoice4, 1.0, 3.0, "Band stop"},
    {"whole 0.5 rounds up", kWhole1to10, 0.5, 6.0, "6"},
    {"whole 1", kWhole1to10, 1.0, 10.0, "10"},
    {"whole 0", kWhole1to10, 0.0, 1.0, "1"},
    {"cutoff 0.2215", kCutoff, 0.2215, 1000.0, "1000"},
    {"cutoff 1", kCutoff, 1.0, 20000.0, "20000"},
    {"cutoff 0", kCutoff, 0.0, 20.0, "20"},
    {"half step not snapped", kHalfStep, 0.33, 3.3000000000000003, "3.3"},
    {"percent 43.51 applies and shows 44", kPercent, 0.4351, 44.0, "44"},
    {"percent 43.49 applies and shows 43", kPercent, 0.4349, 43.0, "43"},
    {"negated shows minus", kNegated, 0.5, 5.0, "-5"},
    // Host values outside 0..1 are clamped; infinities too.
    {"below 0 clamps", kCutoff, -0.5, 20.0, "20"},
    {"above 1 clamps", kChoice4, 1.5, 3.0, "Band stop"},
    {"minus infinity", kWhole1to10, -kInf, 1.0, "1"},
    {"plus infinity", kWhole1to10, kInf, 10.0, "10"},
};

// GoogleTest finds this overload through the namespace of NormCase and prints the case name in
// failures instead of the raw bytes of the struct.
void PrintTo(const NormCase& c, std::ostream* os) { *os << c.name; }

class IFxParameterNormalized : public testing::TestWithParam<NormCase>
{
};

TEST_P(IFxParameterNormalized, SetsSnapsAndDisplaysTheAppliedValue)
{
  const NormCase& c = GetParam();
  IFxParameter p;
  Define(p, c.def);
  // A choice at 0.3167 gives 0.3167 * 3 = 0.9501 and snaps to 1.0, while 0.3166 gives 0.9498 and
  // snaps to 0.9. Tenths have no exact binary form, so the comparison allows for a few last-place
  // units.
  EXPECT_DOUBLE_EQ(p.FromNormalized(c.x), c.value);
  char shown[kParamTextSize];
  // Formatted before anything is set, while the parameter still holds its default, so the text can
  // only come from x. For the percent case 0.4351 it must read "44" although the stored value is
  // still 50.
  p.FormatValue(c.x, true, shown, true);
  EXPECT_STREQ(shown, c.text);

  // Positions outside 0 to 1 are also accepted and return true, since they are clamped; the text
  // of the stored value must then match the preview above.
  EXPECT_TRUE(p.SetFromNormalized(c.x));
  EXPECT_DOUBLE_EQ(p.Value(), c.value);
  char current[kParamTextSize];
  p.FormatCurrentValue(current);
  EXPECT_STREQ(current, c.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, IFxParameterNormalized, testing::ValuesIn(kNormCases),
                         [](const testing::TestParamInfo<NormCase>& info) {
                           // GoogleTest accepts only letters, digits and underscores here, so
                           // "switch 0.5 stays 0.5" becomes "switch_0_5_stays_0_5". Case names
                           // must still differ from each other after this replacement.
                           std::string name = info.param.name;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

TEST(IFxParameter, NaNIsRefusedAndTheValueKept)
{
  for (Def def : {kSwitch, kChoice4, kCutoff, kHalfStep})
  {
    SCOPED_TRACE(def);
    IFxParameter p;
    Define(p, def);
    // Moving to the maximum first separates a kept value from one reset to the minimum, which
    // would otherwise look the same for definitions that start there.
    p.SetFromNormalized(1.0);
    const double before = p.Value();
    EXPECT_FALSE(p.SetFromNormalized(kNaN));
    EXPECT_EQ(p.Value(), before);
    // For NaN the conversion returns the current value, so here its result depends on the
    // parameter's state and not only on its range.
    EXPECT_EQ(p.FromNormalized(kNaN), before);
  }
}

TEST(IFxParameter, ToNormalizedLimitsToTheRange)
{
  struct Case
  {
    Def def;
    double plain;
    double normalized;
  };
  // The inverse of shape 2 is a square root: (1000 - 20) / (20000 - 20) is about 0.049, whose root
  // is about 0.2215. The table is const, not constexpr, because std::sqrt need not be usable in
  // constant expressions.
  const Case kCases[] = {
      {kCutoff, 1000.0, std::sqrt(980.0 / 19980.0)},  // about 0.2215
      {kCutoff, 20.0, 0.0},
      {kCutoff, -5.0, 0.0},
      {kCutoff, 1e9, 1.0},
      {kCutoff, kNaN, 0.0},
      {kCutoff, kInf, 1.0},
      {kCutoff, -kInf, 0.0},
      {kChoice4, 2.0, 2.0 / 3.0},
      {kSwitch, 0.5, 0.5},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(testing::Message() << c.def << " " << c.plain);
    IFxParameter p;
    Define(p, c.def);
    EXPECT_DOUBLE_EQ(p.ToNormalized(c.plain), c.normalized);
  }
  IFxParameter cutoff;
  Define(cutoff, kCutoff);
  EXPECT_NEAR(cutoff.ToNormalized(), 0.2215, 5e-5);
  cutoff.SetFromNormalized(cutoff.ToNormalized());
  // The round trip may be compared exactly because snapping to the step of 1 removes the rounding
  // error of the root and the square.
  EXPECT_EQ(cutoff.Value(), 1000.0);
}

TEST(IFxParameter, FormatsPlainValues)
{
  struct Case
  {
    const char* name;
    Def def;
    double value;
    bool texts;
    const char* expected;
  };
  // With precision 0 the fraction is dropped, so 7.9 prints "7" where a host position would have
  // been rounded. A text is looked up by the integer part: 2.7 finds the one for 2, while 7 has
  // none and falls back to a number with one decimal. Values beyond int32 must still print in
  // full, up to the 31 characters that fit.
  const Case kCases[] = {
      {"integer part toward zero", kWhole1to10, -0.4, true, "0"},
      {"integer part of 7.9", kPercent, 7.9, true, "7"},
      {"negative integer part", kPercent, -100.0, true, "-100"},
      {"negated", kNegated, 5.0, true, "-5"},
      {"one decimal", kHalfStep, 2.25, true, "2.2"},
      {"choice text of the integer part", kChoice4, 2.7, true, "Band pass"},
      {"choice without texts", kChoice4, 2.7, false, "2.7"},
      {"choice value without a text", kChoice4, 7.0, true, "7.0"},
      {"switch 0.5", kSwitch, 0.5, true, "off"},
      {"beyond int32 with precision 0", kPercent, 1e12, true, "1000000000000"},
      {"huge negative", kPercent, -3e9, true, "-3000000000"},
      {"NaN", kPercent, kNaN, true, "nan"},
      {"infinity", kChoice4, kInf, true, "inf"},
      {"negated infinity", kNegated, kInf, true, "-inf"},
      {"long number cut to 31", kHalfStep, 1e40, true, "1000000000000000030378602842700"},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    IFxParameter p;
    Define(p, c.def);
    char out[kParamTextSize];
    p.FormatValue(c.value, false, out, c.texts);
    EXPECT_STREQ(out, c.expected);
  }
}

TEST(IFxParameter, UnitLabelIsEmptyWhileTheValueHasAText)
{
  IFxParameter p;
  p.DefineChoice("Sync", 0, 3, "Hz");
  p.AddDisplayText(0, "Free");
  p.AddDisplayText(1, "");
  EXPECT_STREQ(p.UnitLabel(), "");
  p.SetFromState(1.0);  // an empty display text does not count
  EXPECT_STREQ(p.UnitLabel(), "Hz");
  p.SetFromState(2.0);
  // Value 2 is within the range but has no text yet, so it shows as a number and keeps its unit
  // until the text is added.
  EXPECT_STREQ(p.UnitLabel(), "Hz");
  p.AddDisplayText(2, "1/4");
  p.AddDisplayText(2, "duplicate");  // the first text of a value wins
  EXPECT_STREQ(p.UnitLabel(), "");
  EXPECT_STREQ(p.DisplayTextFor(2), "1/4");
}

// Restored values are limited to the range, never snapped, and never non-finite: +inf is above
// the maximum, -inf below the minimum, NaN is taken as the minimum.
TEST(IFxParameter, SetFromStateLimitsAndReplacesNonFiniteValues)
{
  struct Case
  {
    Def def;
    double stored;
    double value;
  };
  constexpr Case kCases[] = {
      {kCutoff, -5.0, 20.0},    {kCutoff, 1e9, 20000.0}, {kCutoff, 1234.5, 1234.5},
      {kSwitch, 0.5, 0.5},      {kChoice4, 1.5, 1.5},    {kCutoff, kNaN, 20.0},
      {kCutoff, kInf, 20000.0}, {kCutoff, -kInf, 20.0},  {kWhole1to10, 0.0, 1.0},
      {kChoice4, kInf, 3.0},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(testing::Message() << c.def << " " << c.stored);
    IFxParameter p;
    Define(p, c.def);
    p.SetFromState(c.stored);
    EXPECT_EQ(p.Value(), c.value);
  }
}

// Converting NaN or an out-of-range double to int32 is undefined behaviour in C++, so these inputs
// must be caught before the cast: NaN becomes 0 and the rest stop at the nearest limit.
TEST(TruncateToInt32, NeverConvertsOutOfRange)
{
  struct Case
  {
    double v;
    int32_t expected;
  };
  constexpr Case kCases[] = {
      {0.9, 0},
      {1.5, 1},
      {-0.9, 0},
      {-1.5, -1},
      {kNaN, 0},
      {kInf, INT32_MAX},
      {-kInf, INT32_MIN},
      {1e300, INT32_MAX},
      {-1e300, INT32_MIN},
      {2147483647.5, INT32_MAX},
      {-2147483648.5, INT32_MIN},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(TruncateToInt32(c.v), c.expected);
  }
  IFxParameter sw;
  Define(sw, kSwitch);
  sw.SetFromNormalized(0.95);
  EXPECT_EQ(sw.IntValue(), 0);  // 0.9 reads off
}

#if IFX_MAC_EXTRAS
TEST(IFxParameter, MacExtras)
{
  IFxParameter i;
  // The given maximum equals the minimum of 2 and is raised to 3. The default of 4 is not limited
  // to it, so value and default both stay 4.
  i.DefineInt("Voices", 4, 2, 2, "v", "g");
  EXPECT_EQ(i.Kind(), kParamInt);
  EXPECT_EQ(i.Value(), 4.0);
  EXPECT_EQ(i.Default(), 4.0);
  EXPECT_EQ(i.Min(), 2.0);
  EXPECT_EQ(i.Max(), 3.0);  // at least minimum + 1
  EXPECT_EQ(i.Step(), 1.0);
  EXPECT_EQ(i.DisplayPrecision(), 0);
  double lo = 0, hi = 0;
  i.GetBounds(&lo, &hi);
  EXPECT_EQ(lo, 2.0);
  EXPECT_EQ(hi, 3.0);

  IFxParameter db;
  db.DefineRange("Gain", 20.0, -60.0, 24.0, 0.1, "dB");
  // 20 dB is 10^(20/20) = 10. The tolerance is scaled by that result to stay relative, while the
  // -6 dB case below is about 0.5 and uses it as it is.
  EXPECT_NEAR(db.DBToAmp(), 10.0, 10.0 * kPowTolerance);
  db.SetFromState(-6.0);
  EXPECT_NEAR(db.DBToAmp(), std::pow(10.0, -6.0 / 20.0), kPowTolerance);

  IFxParameter c;
  Define(c, kChoice4);
  int32_t value = -1;
  EXPECT_STREQ(c.DisplayTextAt(2, &value), "Band pass");
  EXPECT_EQ(value, 2);
  // Presetting -1 shows that a failed lookup leaves the output alone; the valid indexes are 0 to
  // 3.
  value = -1;
  EXPECT_EQ(c.DisplayTextAt(4, &value), nullptr);
  EXPECT_EQ(c.DisplayTextAt(-1, &value), nullptr);
  EXPECT_EQ(value, -1);
  EXPECT_TRUE(c.MapDisplayText("Band stop", &value));
  EXPECT_EQ(value, 3);
  // Matching is case-sensitive, and a miss keeps the 3 written by the successful lookup before it.
  EXPECT_FALSE(c.MapDisplayText("band stop", &value));
  EXPECT_EQ(value, 3);
}
#endif

}  // namespace
