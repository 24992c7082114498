#pragma once

#include <cmath>
#include <new>
#include <type_traits>

#include "platform/aax/AAX_ITaperDelegate.h"

// A linear value law over [minimum, maximum]. RealPrecision > 0 rounds values to multiples of
// 1 / RealPrecision; 0 leaves them as they are. Integer types take the nearest integer, so a
// normalised value that is a step of an integer range maps to that step exactly.
template <typename T, int RealPrecision = 0>
class AAX_CLinearTaperDelegate final : public AAX_ITaperDelegate<T>
{
public:
  AAX_CLinearTaperDelegate(T minimum, T maximum) : mMin(minimum), mMax(maximum) {}

  AAX_ITaperDelegate<T>* Duplicate() const override
  {
    return new (std::nothrow) AAX_CLinearTaperDelegate(*this);
  }
  T UpperBound() const override { return mMax; }
  T LowerBound() const override { return mMin; }
  T ClampValue(T value) const override
  {
    if (value > mMax) return mMax;
    if (value < mMin) return mMin;
    return value;
  }
  T NormalizedToValue(double normalized) const override
  {
    double v = normalized * (static_cast<double>(mMax) - static_cast<double>(mMin)) +
               static_cast<double>(mMin);
    if (RealPrecision > 0) v = std::round(v * RealPrecision) / RealPrecision;
    if (std::is_integral<T>::value) v = std::round(v);
    // Limited in double first, so the conversion to T is always defined.
    v = std::fmin(std::fmax(v, static_cast<double>(mMin)), static_cast<double>(mMax));
    return ClampValue(static_cast<T>(v));
  }
  double ValueToNormalized(T value) const override
  {
    const double span = static_cast<double>(mMax) - static_cast<double>(mMin);
    if (!(span > 0.0)) return 0.0;
    const double n = (static_cast<double>(ClampValue(value)) - static_cast<double>(mMin)) / span;
    return std::fmin(std::fmax(n, 0.0), 1.0);
  }

private:
  T mMin;
  T mMax;
};
