#pragma once

#include <cstdint>

#include "IFx/Core/IGrowString.h"

// Base64 with the standard alphabet "A-Z a-z 0-9 + /": six bits per character from the most
// significant end, "=" padding to a multiple of four characters, no line breaks. Preset states
// travel in this form through the preset source dumps and MakePresetFromBlob.
//
// [any thread] Allocates only the output text.

// `out` becomes the encoding of the `length` bytes (4 characters per started 3 bytes; the
// text is sized from the length). Nothing for null data with a positive length; the empty text
// for length 0 or less. False when the text could not grow (then it is empty).
bool Base64Encode(const uint8_t* data, int32_t length, IGrowString& out);

// Decodes `text` into `out` (capacity `size` bytes) and returns the number of bytes written:
// characters are taken in order, six bits each, and every completed byte goes to the next
// place; decoding stops at the first character outside the alphabet (so "=" ends it), at the
// end of the text, or when `size` bytes are written. Bytes behind the last one written are left
// as they were. Null text or out, or a size of 0 or less, write nothing.
int32_t Base64Decode(const char* text, uint8_t* out, int32_t size);
