#pragma once

#include <atomic>
#include <cmath>
#include <cstring>

#include "platform/HostBoundary.h"
#include "platform/aax/AAX_CHostServices.h"
#include "platform/aax/AAX_IDisplayDelegate.h"
#include "platform/aax/AAX_IParameter.h"
#include "platform/aax/AAX_ITaperDelegate.h"

// A host parameter of value type T (bool, int32_t, double): identifier (at most 31 characters),
// name (at most 31), default, its own copies of a taper and a display delegate, automatable
// flag, step count and type. The value is kept normalised.
//
// Choices of this layer: a new parameter has 128 steps and the continuous type; a step count of
// 0 and a longer identifier are reported through the assertion hook (the step count then stays,
// the identifier is cut). Without a delegate (a failed copy) values are linear over [0, 1] and
// texts empty.
template <typename T>
class AAX_CParameter final : public AAX_IParameter
{
public:
  static constexpr uint32_t kDefaultSteps = 128;
  static constexpr int32_t kMaxName = 32;

  AAX_CParameter(const char* identifier, const char* name, T defaultValue,
                 const AAX_ITaperDelegate<T>& taper, const AAX_IDisplayDelegate<T>& display,
                 bool automatable)
    : mTaper(taper.Duplicate()), mDisplay(display.Duplicate()), mAutomatable(automatable)
  {
    const size_t len = identifier ? std::strlen(identifier) : 0;
    if (!(len < eParemeterDefaultMaxIdentifierSize))
      AAX_CHostServices::HandleAssertFailure("AAX_CParameter.h", __LINE__,
                                             "len < eParemeterDefaultMaxIdentifierSize",
                                             AAX_CHostServices::kAssertFlags);
    AAX_WriteText(identifier, mIdentifier, eParemeterDefaultMaxIdentifierSize);
    AAX_WriteText(name, mName, kMaxName);
    mDefault = ToNormalized(defaultValue);
    mValue = mDefault;
  }
  ~AAX_CParameter() override
  {
    delete mTaper;
    delete mDisplay;
  }
  AAX_CParameter(const AAX_CParameter&) = delete;
  AAX_CParameter& operator=(const AAX_CParameter&) = delete;

  const char* Identifier() const override { return mIdentifier; }
  const char* Name() const override { return mName; }
  bool Automatable() const override { return mAutomatable; }

  void SetNumberOfSteps(uint32_t steps) override
  {
    if (!(0 < steps))
    {
      AAX_CHostServices::HandleAssertFailure("AAX_CParameter.h", __LINE__, "0 < numSteps",
                                             AAX_CHostServices::kAssertFlags);
      return;
    }
    mSteps = steps;
  }
  uint32_t GetNumberOfSteps() const override { return mSteps; }
  void SetType(AAX_EParameterType type) override { mType = type; }
  AAX_EParameterType GetType() const override { return mType; }

  double GetNormalizedValue() const override { return mValue; }
  bool SetNormalizedValue(double normalized) override
  {
    if (std::isnan(normalized)) return false;
    mValue = std::fmin(std::fmax(normalized, 0.0), 1.0);
    return true;
  }
  double GetNormalizedDefaultValue() const override { return mDefault; }
  bool GetValueAsBool(bool* value) const override
  {
    if (!value) return false;
    // As the plug-in reads a switch: the value the law gives (for a switch or choice its
    // integer part) is not 0.
    *value = static_cast<bool>(GetValue());
    return true;
  }

  double NormalizedToReal(double normalized) const override
  {
    return static_cast<double>(FromNormalized(normalized));
  }
  double RealToNormalized(double value) const override
  {
    if (std::isnan(value)) return 0.0;
    // Limited in double first, so the conversion to T is always defined.
    double lo = 0.0, hi = 1.0;
    if (mTaper)
    {
      lo = static_cast<double>(mTaper->LowerBound());
      hi = static_cast<double>(mTaper->UpperBound());
    }
    return ToNormalized(static_cast<T>(std::fmin(std::fmax(value, lo), hi)));
  }
  bool GetValueString(double normalized, char* text, int32_t size) const override
  {
    if (!mDisplay) return AAX_WriteText("", text, size);
    // The host asks: a display text that cannot be made (no memory for it) is no text.
    return CallAtHostBoundary(
        false, [&] { return mDisplay->ValueToString(FromNormalized(normalized), text, size); });
  }

  // [any thread] The current value as the value law maps it.
  T GetValue() const { return FromNormalized(mValue); }

private:
  T FromNormalized(double normalized) const
  {
    if (std::isnan(normalized)) normalized = 0.0;
    normalized = std::fmin(std::fmax(normalized, 0.0), 1.0);
    if (mTaper) return mTaper->NormalizedToValue(normalized);
    return static_cast<T>(normalized);
  }
  double ToNormalized(T value) const
  {
    if (mTaper) return mTaper->ValueToNormalized(value);
    return std::fmin(std::fmax(static_cast<double>(value), 0.0), 1.0);
  }

  char mIdentifier[eParemeterDefaultMaxIdentifierSize] = {};
  char mName[kMaxName] = {};
  AAX_ITaperDelegate<T>* mTaper;
  AAX_IDisplayDelegate<T>* mDisplay;
  bool mAutomatable;
  uint32_t mSteps = kDefaultSteps;
  AAX_EParameterType mType = AAX_eParameterType_Continuous;
  double mDefault = 0.0;
  // Set by the host or the plug-in on the UI or audio thread, read on both.
  std::atomic<double> mValue{0.0};
};
