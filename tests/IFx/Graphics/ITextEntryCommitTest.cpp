/*
 * Checks how typed text becomes a parameter's normalised value. Each table row names a parameter
 * shape, the text and the expected result; the test defines a new parameter of that shape and
 * commits the text to it. Switches and choices with display texts are matched by text, the other
 * shapes by the leading decimal number, clamped to the range.
 */
#include <gtest/gtest.h>

#include "IFx/Core/IFxParameter.h"
#include "IFx/Graphics/ITextEntryCommit.h"

namespace {

enum ParamShape
{
  kPercent,      // 0..100, step 0.1, shape 1
  kNegatedGain,  // -60..0 dB shown negated (typed 20 means -20)
  kCutoff,       // 20..20000 Hz, shape 2
  kSwitch,       // DefineBool: display texts "off", "on"
  kFilterType,   // four choices with display texts
  kBareChoice,   // three choices without display texts: its prompt is a text entry
  kAttack,       // 1..8 with step 1 and a few display texts on a double parameter
};

// Expects a newly made parameter, since the display texts are added to whatever it already holds.
void Define(IFxParameter& p, ParamShape shape)
{
  switch (shape)
  {
    case kPercent: p.DefineRange("Mix", 50.0, 0.0, 100.0, 0.1); break;
    case kNegatedGain:
      p.DefineRange("Gain", -6.0, -60.0, 0.0, 0.1);
      // With the display negated, a typed 20 becomes -20, which lies 40 above the minimum of -60
      // and so gives 40 / 60.
      p.SetNegateDisplay(true);
      break;
    // The last argument is the shape: 1000 Hz gives (980 / 19980) to the power 1 / 2, about
    // 0.2215.
    case kCutoff: p.DefineRange("Cutoff", 1000.0, 20.0, 20000.0, 1.0, "Hz", "", 2.0); break;
    case kSwitch: p.DefineBool("Analog saturation", false); break;
    case kFilterType:
      // Four choices take the values 0 to 3, so "Band pass" at 2 normalises to 2 / 3.
      p.DefineChoice("Filter type", 0, 4);
      p.AddDisplayText(0, "Low pass");
      p.AddDisplayText(1, "High pass");
      p.AddDisplayText(2, "Band pass");
      p.AddDisplayText(3, "Band stop");
      break;
    case kBareChoice: p.DefineChoice("Mode", 0, 3); break;
    case kAttack:
      p.DefineRange("Attack", 1.0, 1.0, 8.0, 1.0);
      // The text belongs to value 1, the minimum. Typed "fast" holds no number, so it parses as 0,
      // is clamped up to 1 and normalises to 0.
      p.AddDisplayText(1, "fast");
      break;
  }
}

struct CommitCase
{
  const char* name;
  ParamShape shape;
  const char* text;
  double normalized;
};

// (v - min) / (max - min), raised to 1 / shape where the shape is not 1.
constexpr CommitCase kCases[] = {
    {"plain number", kPercent, "12.5", 0.125},
    {"trailing text ignored", kPercent, "12.5%", 0.125},
    {"leading blanks skipped", kPercent, "  40", 0.4},
    {"exponent", kPercent, "2.5e1", 0.25},
    {"dangling exponent ignored", kPercent, "25e", 0.25},
    {"fraction only", kPercent, ".5e2", 0.5},
    {"above the range clamps", kPercent, "250", 1.0},
    {"below the range clamps", kPercent, "-3", 0.0},
    {"beyond double range clamps", kPercent, "1e999", 1.0},
    {"no number gives 0", kPercent, "abc", 0.0},
    {"lone sign is no number", kPercent, "-", 0.0},
    {"infinity is not decimal", kPercent, "inf", 0.0},
    {"nan is not decimal", kPercent, "nan", 0.0},
    {"hexadecimal is not decimal", kPercent, "0x40", 0.0},
    {"empty text", kPercent, "", 0.0},
    {"negated display: typed 20 is -20", kNegatedGain, "20", 40.0 / 60.0},
    {"negated display: typed -20 is 20, clamped", kNegatedGain, "-20", 1.0},
    {"shape 2", kCutoff, "1000", 0.2214701990},
    {"switch by its text", kSwitch, "on", 1.0},
    {"switch texts are case-sensitive", kSwitch, "On", 0.0},
    {"switch does not parse numbers", kSwitch, "1", 0.0},
    {"choice by its text", kFilterType, "Band pass", 2.0 / 3.0},
    {"choice without a match gives 0", kFilterType, "2", 0.0},
    {"choice without display texts parses", kBareChoice, "2", 1.0},
    {"choice without display texts clamps", kBareChoice, "7", 1.0},
    {"double with display texts parses", kAttack, "fast", 0.0},
    {"double with display texts parses numbers", kAttack, "8", 1.0},
};

TEST(TextEntryCommit, TypedTextGivesTheNormalisedValue)
{
  for (const CommitCase& c : kCases)
  {
    SCOPED_TRACE(c.name);
    IFxParameter p;
    Define(p, c.shape);
    // The tolerance allows for the rounded decimals of the shape 2 row.
    EXPECT_NEAR(TextEntryCommitValue(p, c.text), c.normalized, 1e-8);
  }
}

TEST(TextEntryCommit, NullTextCommitsAsEmpty)
{
  IFxParameter p;
  Define(p, kPercent);
  // Null parses as 0, which is this range's minimum, so the result can be compared exactly.
  EXPECT_EQ(TextEntryCommitValue(p, nullptr), 0.0);
  EXPECT_EQ(ParseLeadingDecimal(nullptr), 0.0);
}

}  // namespace
