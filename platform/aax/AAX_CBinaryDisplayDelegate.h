#pragma once

#include <new>

#include "platform/aax/AAX_IDisplayDelegate.h"

// Shows a switch by one of two texts, for false and for true.
template <typename T>
class AAX_CBinaryDisplayDelegate final : public AAX_IDisplayDelegate<T>
{
public:
  // Keeps copies of the texts (at most kMaxText - 1 characters each).
  AAX_CBinaryDisplayDelegate(const char* falseText, const char* trueText)
  {
    AAX_WriteText(falseText, mFalseText, kMaxText);
    AAX_WriteText(trueText, mTrueText, kMaxText);
  }

  AAX_IDisplayDelegate<T>* Duplicate() const override
  {
    return new (std::nothrow) AAX_CBinaryDisplayDelegate(*this);
  }
  bool ValueToString(T value, char* text, int32_t size) const override
  {
    return AAX_WriteText(static_cast<bool>(value) ? mTrueText : mFalseText, text, size);
  }

private:
  static constexpr int32_t kMaxText = 32;

  char mFalseText[kMaxText] = {};
  char mTrueText[kMaxText] = {};
};
