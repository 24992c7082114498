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

// The decimal number at the start of a UTF-16 text, as a host's parameter field passes it:
// leading blanks, an optional sign, digits with an optional fraction and exponent; whatever
// follows ("1000 Hz") is ignored. Read the same in every locale and on every platform (the SDK's
// scanning is sscanf on Linux, but on Windows and macOS it reports success for any text). False,
// with `value` untouched, when the text does not start with such a number ("inf", "nan",
// hexadecimal forms and other scripts' digits included) or is null.
bool IFxVST3ParseNumber(const Steinberg::char16* text, double* value);
