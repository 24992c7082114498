#pragma once

#include <cmath>
#include <new>

#include "platform/aax/AAX_ITaperDelegate.h"

// The plug-in's own value law for the host: minimum, maximum and shape of an IFxParameter, so a
// normalised value means the same to the host and to the plug-in (the parameter's normalisation
// without its snapping to steps):
//   value = min + x^shape * (max - min),   x = ((value - min) / (max - min))^(1 / shape)
template <typename T>
class AAX_CIFxTaperDelegate final : public AAX_ITaperDelegate<T>
{
public:
  AAX_CIFxTaperDelegate(T minimum, T maximum, T shape) : mMin(minimum), mMax(maximum), mShape(shape)
  {
  }

  AAX_ITaperDelegate<T>* Duplicate() const override
  {
    return new (std::nothrow) AAX_CIFxTaperDelegate(*this);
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
    return ClampValue(std::pow(normalized, mShape) * (mMax - mMin) + mMin);
  }
  double ValueToNormalized(T value) const override
  {
    const T c = ClampValue(value);
    const double n = std::pow((c - mMin) / (mMax - mMin), 1.0 / mShape);
    if (n < 0.0) return 0.0;
    if (n > 1.0) return 1.0;
    return n;
  }

private:
  T mMin;
  T mMax;
  T mShape;
};
