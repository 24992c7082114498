#pragma once

// The rules of the macOS value text field: which characters its formatter lets through, how
// long and how large the text may grow, its font size, alignment and colours. The Windows text
// box follows the same character rules.

#include <cstdint>

#include "IFx/Core/IFxParameter.h"

// [any thread] The characters a parameter's text field accepts: "0123456789-+" for switches,
// integers and choices, "0123456789.-+" for doubles, none ("") for a parameter that is not
// defined yet. (A field opened without a parameter has no formatter at all.)
const char* MacAcceptableCharacters(IParamKind kind);

// The formatter's limits: `allowed` null lets every character through, 0 is "no limit" for the
// other two.
struct MacFormatterRules
{
  const char* allowed = nullptr;
  int32_t maxLength = 0;
  int32_t maxValue = 0;
};

// [any thread] Whether the field may take the text (UTF-16 code units), tested in this order: a
// character outside `allowed` refuses it; so does a length above maxLength, and an integer value
// (MacIntValue) above maxValue.
bool MacIsPartialStringValid(const uint16_t* characters, int32_t length,
                             const MacFormatterRules& rules);

// [any thread] The text's integer value as Foundation reads it: leading blanks skipped, an
// optional sign, then decimal digits; no digits gives 0; values beyond int32 saturate.
int32_t MacIntValue(const uint16_t* characters, int32_t length);

// [any thread] The field's font size for a text style's size: int(size x 0.9) (11 gives 9).
int32_t MacTextFieldFontSize(int32_t textSize);

// The field's alignment; kMacAlignDefault leaves the field's own.
enum MacTextAlignment : int32_t
{
  kMacAlignDefault = 0,
  kMacAlignLeft = 1,
  kMacAlignCenter = 2,
  kMacAlignRight = 3,
};

// [any thread] A text style's alignment 0, 1, 2 as left, centred, right; anything else default.
MacTextAlignment MacTextFieldAlignment(int32_t align);

// [any thread] A colour component 0..255 as AppKit's 0..1, and back as the colour panel's
// components are read: int(c x 255) (not a number gives 0).
double MacColorComponent(int32_t component);
int32_t MacPickedComponent(double component);
