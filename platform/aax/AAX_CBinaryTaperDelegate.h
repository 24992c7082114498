#pragma once

#include <new>

#include "platform/aax/AAX_ITaperDelegate.h"

// The value law of a switch: normalised values from 0.5 up are true, below false; true is 1.0,
// false 0.0.
template <typename T>
class AAX_CBinaryTaperDelegate final : public AAX_ITaperDelegate<T>
{
public:
  static constexpr double kTrueFrom = 0.5;

  AAX_ITaperDelegate<T>* Duplicate() const override
  {
    return new (std::nothrow) AAX_CBinaryTaperDelegate(*this);
  }
  T UpperBound() const override { return static_cast<T>(true); }
  T LowerBound() const override { return static_cast<T>(false); }
  T ClampValue(T value) const override { return static_cast<T>(static_cast<bool>(value)); }
  T NormalizedToValue(double normalized) const override
  {
    return static_cast<T>(normalized >= kTrueFrom);
  }
  double ValueToNormalized(T value) const override { return static_cast<bool>(value) ? 1.0 : 0.0; }
};
