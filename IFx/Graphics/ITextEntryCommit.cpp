#include "IFx/Graphics/ITextEntryCommit.h"

#include <locale>
#include <sstream>
#include <string>

#include "IFx/Core/IFxParameter.h"

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c)
{
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
}  // namespace

double ParseLeadingDecimal(const char* text)
{
  if (!text) return 0.0;
  const char* p = text;
  while (IsBlank(*p)) ++p;

  // The longest prefix in decimal notation; only that prefix is converted.
  const char* start = p;
  if (*p == '+' || *p == '-') ++p;
  int32_t digits = 0;
  while (IsDigit(*p)) ++p, ++digits;
  if (*p == '.')
  {
    ++p;
    while (IsDigit(*p)) ++p, ++digits;
  }
  if (digits == 0) return 0.0;
  if (*p == 'e' || *p == 'E')
  {
    const char* exponent = p + 1;
    if (*exponent == '+' || *exponent == '-') ++exponent;
    if (IsDigit(*exponent))
    {
      while (IsDigit(*exponent)) ++exponent;
      p = exponent;
    }
  }

  // The classic locale reads '.' as the decimal point even inside a host that set another locale
  // (strtod and atof would read "12.5" as 12 there). An out-of-range number reads as the largest
  // double of its sign.
  std::istringstream in(std::string(start, p));
  in.imbue(std::locale::classic());
  double value = 0.0;
  in >> value;
  if (value != value) return 0.0;
  return value;
}

double TextEntryCommitValue(const IFxParameter& param, const char* text)
{
  if (!text) text = "";
  double value = 0.0;
  const bool choice = param.Kind() == kParamBool || param.Kind() == kParamEnum;
  if (choice && param.DisplayTextCount() > 0)
  {
    int32_t matched = 0;
    if (param.MapDisplayText(text, &matched)) value = matched;
  }
  else
  {
    value = ParseLeadingDecimal(text);
    if (param.NegateDisplay()) value = -value;
  }
  // Clamped to the range and normalised through the shape.
  return param.ToNormalized(value);
}
