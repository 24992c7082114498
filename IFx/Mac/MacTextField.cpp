/*
 * Stateless rules for a numeric text field: a parameter kind selects a character set, the
 * partial-text check applies such a set before the length and value limits, and small conversions
 * cover font size, alignment and colours.
 */
#include "IFx/Mac/MacTextField.h"

#include <cstring>

namespace {
constexpr double kComponentScale = 255.0;
constexpr double kFontScale = 0.9;

bool IsBlank(uint16_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
}  // namespace

const char* MacAcceptableCharacters(IParamKind kind)
{
  switch (kind)
  {
    case kParamBool:
    case kParamInt:
    case kParamEnum: return "0123456789-+";
    case kParamDouble: return "0123456789.-+";
    default: return "";
  }
}

int32_t MacIntValue(const uint16_t* characters, int32_t length)
{
  if (!characters) return 0;
  int32_t i = 0;
  while (i < length && IsBlank(characters[i])) ++i;
  bool negative = false;
  if (i < length && (characters[i] == '-' || characters[i] == '+'))
  {
    negative = characters[i] == '-';
    ++i;
  }
  int64_t value = 0;
  // The magnitude of INT32_MIN, so a negated value can reach that minimum. Capping at every digit
  // also keeps value * 10 well inside int64, however long the text is.
  constexpr int64_t kLimit = static_cast<int64_t>(INT32_MAX) + 1;
  for (; i < length && characters[i] >= '0' && characters[i] <= '9'; ++i)
  {
    value = value * 10 + (characters[i] - '0');
    if (value > kLimit) value = kLimit;  // saturated; keeps reading the digits
  }
  if (negative) value = -value;
  if (value > INT32_MAX) value = INT32_MAX;
  return static_cast<int32_t>(value);
}

bool MacIsPartialStringValid(const uint16_t* characters, int32_t length,
                             const MacFormatterRules& rules)
{
  if (!characters) length = 0;
  if (rules.allowed)
  {
    for (int32_t i = 0; i < length; ++i)
    {
      const uint16_t c = characters[i];
      // strchr also finds the terminating zero, so a zero character is refused first. The 0x7f
      // bound stops the cast from folding a wider unit into an allowed one: 0x0131 would become
      // '1'.
      if (c == 0 || c > 0x7f || !std::strchr(rules.allowed, static_cast<char>(c))) return false;
    }
  }
  if (rules.maxLength != 0 && length > rules.maxLength) return false;
  // Only an upper limit: with maxValue 127, "128" is refused and "-500" passes; a lone "-" counts
  // as 0.
  if (rules.maxValue != 0 && MacIntValue(characters, length) > rules.maxValue) return false;
  return true;
}

int32_t MacTextFieldFontSize(int32_t textSize) { return TruncateToInt32(textSize * kFontScale); }

MacTextAlignment MacTextFieldAlignment(int32_t align)
{
  switch (align)
  {
    case 0: return kMacAlignLeft;
    case 1: return kMacAlignCenter;
    case 2: return kMacAlignRight;
    default: return kMacAlignDefault;
  }
}

double MacColorComponent(int32_t component) { return component / kComponentScale; }

int32_t MacPickedComponent(double component)
{
  return TruncateToInt32(component * kComponentScale);
}
