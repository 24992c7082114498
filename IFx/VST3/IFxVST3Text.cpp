#include "IFx/VST3/IFxVST3Text.h"

#include "IFx/Graphics/ITextEntryCommit.h"

namespace {
// Bytes of a typed text that are looked at for its leading number (a String128's worth).
constexpr int32_t kNumberTextBytes = 129;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

void IFxVST3Widen(const char* text, Steinberg::char16* out, int32_t capacity)
{
  if (!out || capacity < 1) return;
  int32_t i = 0;
  for (; text && text[i] && i < capacity - 1; ++i)
    out[i] = static_cast<Steinberg::char16>(static_cast<unsigned char>(text[i]));
  out[i] = 0;
}

void IFxVST3Narrow(const Steinberg::char16* text, char* out, int32_t capacity)
{
  if (!out || capacity < 1) return;
  int32_t i = 0;
  for (; text && text[i] && i < capacity - 1; ++i)
    out[i] = text[i] < 0x80 ? static_cast<char>(text[i]) : '_';
  out[i] = '\0';
}

bool IFxVST3ParseNumber(const Steinberg::char16* text, double* value)
{
  if (!text || !value) return false;
  char narrow[kNumberTextBytes];
  IFxVST3Narrow(text, narrow, kNumberTextBytes);
  // A number is there when a digit follows the blanks and the sign, directly or behind the
  // decimal point; ParseLeadingDecimal then reads it (and only it) in decimal notation.
  const char* p = narrow;
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v') ++p;
  if (*p == '+' || *p == '-') ++p;
  if (!(IsDigit(*p) || (*p == '.' && IsDigit(p[1])))) return false;
  *value = ParseLeadingDecimal(narrow);
  return true;
}
