#pragma once

// Text conversions between the framework's 8-bit texts and VST3's UTF-16 texts.

#include <cstdint>

#include "pluginterfaces/base/ftypes.h"

// Widens an 8-bit text into `out` of `capacity` units (terminator included; nothing for a
// capacity below 1). Bytes are taken as Latin-1 code points, which keeps ASCII as it is.
// A null text gives "".
void IFxVST3Widen(const char* text, Steinberg::char16* out, int32_t capacity);

// Narrows a UTF-16 text into `out` of `capacity` bytes (terminator included): ASCII is kept,
// every other unit becomes '_'. A null text gives "".
void IFxVST3Narrow(const Steinberg::char16* text, char* out, int32_t capacity);
