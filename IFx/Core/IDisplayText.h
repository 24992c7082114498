#pragma once

#include <cstdint>

// Size of every fixed parameter text field (name, label, group, display text): 31 characters and
// a terminating zero.
constexpr int32_t kParamTextSize = 32;

// One display text of a parameter: the value it stands for and its text.
struct IDisplayText
{
  int32_t mValue;
  char mText[kParamTextSize];
};

static_assert(sizeof(IDisplayText) == 36, "display texts are packed int32 + 32-byte records");
