#pragma once

#include <cstdio>
#include <new>
#include <string>
#include <type_traits>

#include "platform/aax/AAX_IDisplayDelegate.h"

// Shows a value as a number: floating-point values with Precision decimals, integers as they
// are; then SpaceAfter spaces (room for a unit behind it).
template <typename T, int Precision = 2, int SpaceAfter = 0>
class AAX_CNumberDisplayDelegate final : public AAX_IDisplayDelegate<T>
{
public:
  static constexpr int kMaxNumberText = 64;

  AAX_IDisplayDelegate<T>* Duplicate() const override
  {
    return new (std::nothrow) AAX_CNumberDisplayDelegate(*this);
  }
  bool ValueToString(T value, char* text, int32_t size) const override
  {
    char number[kMaxNumberText + SpaceAfter + 1];
    int n;
    if (std::is_floating_point<T>::value)
      n = std::snprintf(number, kMaxNumberText, "%.*f", Precision, static_cast<double>(value));
    else
      n = std::snprintf(number, kMaxNumberText, "%lld", static_cast<long long>(value));
    if (n < 0) n = 0;
    if (n >= kMaxNumberText) n = kMaxNumberText - 1;
    for (int i = 0; i < SpaceAfter; ++i) number[n++] = ' ';
    number[n] = '\0';
    return AAX_WriteText(number, text, size);
  }
};
