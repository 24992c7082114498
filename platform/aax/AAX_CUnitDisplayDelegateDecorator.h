#pragma once

#include <new>
#include <string>

#include "platform/aax/AAX_IDisplayDelegate.h"

// Shows a value as another display delegate does, followed by a unit text ("Hz", "%").
template <typename T>
class AAX_CUnitDisplayDelegateDecorator final : public AAX_IDisplayDelegate<T>
{
public:
  // Keeps its own copy of `inner` and of the unit text (at most kMaxUnit - 1 characters).
  AAX_CUnitDisplayDelegateDecorator(const AAX_IDisplayDelegate<T>& inner, const char* unit)
    : mInner(inner.Duplicate())
  {
    AAX_WriteText(unit, mUnit, kMaxUnit);
  }
  AAX_CUnitDisplayDelegateDecorator(const AAX_CUnitDisplayDelegateDecorator& other)
    : mInner(other.mInner ? other.mInner->Duplicate() : nullptr)
  {
    AAX_WriteText(other.mUnit, mUnit, kMaxUnit);
  }
  AAX_CUnitDisplayDelegateDecorator& operator=(const AAX_CUnitDisplayDelegateDecorator&) = delete;
  ~AAX_CUnitDisplayDelegateDecorator() override { delete mInner; }

  AAX_IDisplayDelegate<T>* Duplicate() const override
  {
    return new (std::nothrow) AAX_CUnitDisplayDelegateDecorator(*this);
  }
  bool ValueToString(T value, char* text, int32_t size) const override
  {
    char number[kMaxNumber];
    bool whole = mInner ? mInner->ValueToString(value, number, kMaxNumber)
                        : AAX_WriteText("", number, kMaxNumber);
    std::string joined(number);
    joined += mUnit;
    return AAX_WriteText(joined.c_str(), text, size) && whole;
  }

private:
  static constexpr int32_t kMaxUnit = 32;
  static constexpr int32_t kMaxNumber = 96;

  AAX_IDisplayDelegate<T>* mInner;
  char mUnit[kMaxUnit] = {};
};
