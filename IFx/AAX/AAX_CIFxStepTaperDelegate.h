#pragma once

#include <cstdint>
#include <new>

#include "IFx/Core/IFxParameter.h"
#include "platform/aax/AAX_ITaperDelegate.h"

// The value law of a switch or choice for the host: a normalised value shows the choice the
// plug-in reads for it. The parameter maps it to its range and snaps it to its step (tenths),
// and the plug-in reads the integer part (IFxParameter::IntValue): 0.5 of a four-way choice is
// 1.5 and reads 1, a switch is on only above 0.95. (Rounding to the nearest choice would show the
// host another choice than the plug-in uses between steps.) The way back gives a choice its own
// normalised value, i / (count - 1) for a choice of `count`.
//
// The law is the parameter's own, read through it: the parameter outlives the delegate (the
// host parameters go with the AAX base, before the plug-in base and its parameters).
class AAX_CIFxStepTaperDelegate final : public AAX_ITaperDelegate<int32_t>
{
public:
  explicit AAX_CIFxStepTaperDelegate(const IFxParameter& param)
    : mParam(&param), mMin(TruncateToInt32(param.Min())), mMax(TruncateToInt32(param.Max()))
  {
  }

  AAX_ITaperDelegate<int32_t>* Duplicate() const override
  {
    return new (std::nothrow) AAX_CIFxStepTaperDelegate(*this);
  }
  int32_t UpperBound() const override { return mMax; }
  int32_t LowerBound() const override { return mMin; }
  int32_t ClampValue(int32_t value) const override
  {
    if (value > mMax) return mMax;
    if (value < mMin) return mMin;
    return value;
  }
  int32_t NormalizedToValue(double normalized) const override
  {
    return ClampValue(TruncateToInt32(mParam->FromNormalized(normalized)));
  }
  double ValueToNormalized(int32_t value) const override
  {
    return mParam->ToNormalized(static_cast<double>(ClampValue(value)));
  }

private:
  const IFxParameter* mParam;
  int32_t mMin;
  int32_t mMax;
};
