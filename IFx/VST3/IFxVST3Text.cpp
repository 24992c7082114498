#include "IFx/VST3/IFxVST3Text.h"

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
