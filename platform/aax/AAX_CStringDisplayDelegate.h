#pragma once

#include <cstdio>
#include <map>
#include <new>
#include <string>

#include "platform/aax/AAX_IDisplayDelegate.h"

// Shows each value of a discrete parameter by its text from a table; a value without a text is
// shown as its number.
template <typename T>
class AAX_CStringDisplayDelegate final : public AAX_IDisplayDelegate<T>
{
public:
  // Value-to-text table; the caller builds it (the first text of a value wins).
  explicit AAX_CStringDisplayDelegate(const std::map<T, std::string>& texts) : mTexts(texts) {}

  AAX_IDisplayDelegate<T>* Duplicate() const override
  {
    try
    {
      return new AAX_CStringDisplayDelegate(*this);
    }
    catch (...)
    {
      return nullptr;  // the table could not be copied
    }
  }
  bool ValueToString(T value, char* text, int32_t size) const override
  {
    const auto found = mTexts.find(value);
    if (found != mTexts.end()) return AAX_WriteText(found->second.c_str(), text, size);
    char number[32];
    std::snprintf(number, sizeof(number), "%lld", static_cast<long long>(value));
    return AAX_WriteText(number, text, size);
  }

private:
  std::map<T, std::string> mTexts;
};
