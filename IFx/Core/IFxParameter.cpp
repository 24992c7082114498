/*
 * Turns normalised host positions into plain parameter values and back, and turns values into
 * text. The definition calls all end in DefineRange, which sets the range, step, precision and
 * shape that later conversions rely on, so a parameter is defined before values are set. Incoming
 * positions pass through MapNormalized, whose result goes to both held values or to the stored one
 * alone. Display texts sit as consecutive records in one byte buffer and are searched by the
 * truncated value before a number is printed.
 */
#include "IFx/Core/IFxParameter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "IFx/Core/IFixedText.h"
#include "engine/Dsp/ExactMath.h"

namespace {

constexpr int32_t kMaxPrecision = 6;  // decimals derived from a step stop here
constexpr double kSwitchStep = 0.1;   // switches and choices move in tenths (see SetFromNormalized)

// True when v truncates to a value that fits an int32.
bool FitsInt32(double v)
{
  // Both bounds are open and lie one past the int32 limits because the cast truncates:
  // 2147483647.9 still fits. NaN fails both comparisons.
  return v > static_cast<double>(INT32_MIN) - 1.0 && v < static_cast<double>(INT32_MAX) + 1.0;
}

// Text of a number that the integer formats cannot take: infinities, NaN.
const char* NonFiniteText(double v)
{
  if (std::isnan(v)) return "nan";
  return v < 0.0 ? "-inf" : "inf";
}

}  // namespace

int32_t TruncateToInt32(double v)
{
  // NaN would fail both range tests below and reach the cast, which is undefined for it.
  if (std::isnan(v)) return 0;
  if (v <= static_cast<double>(INT32_MIN)) return INT32_MIN;
  if (v >= static_cast<double>(INT32_MAX)) return INT32_MAX;
  return static_cast<int32_t>(v);
}

IFxParameter::IFxParameter() : mDisplayTexts(IGrowBuffer::kDefaultGranularity) {}

void IFxParameter::DefineRange(const char* name, double defaultValue, double minimum,
                               double maximum, double step, const char* label, const char* group,
                               double shape)
{
  // The kind is set only once, so DefineBool and DefineChoice set theirs before calling here and
  // keep it.
  if (mKind == kParamUndefined) mKind = kParamDouble;
  CopyFixedText(mName, name);
  CopyFixedText(mLabel, label);
  CopyFixedText(mGroup, group);
  if (!std::isfinite(defaultValue)) defaultValue = minimum;
  mMin = minimum;
  Take(defaultValue);
  mStep = step;
  mDefault = defaultValue;
  mDisplayPrecision = 0;
  // With a positive step this keeps the maximum above the minimum, which ToNormalized needs for
  // its division. A choice with count 1 asks for maximum 0 and gets 0.1.
  mMax = std::max(minimum + step, maximum);

  // Decimals of the step: 1.0 gives 0, 0.1 gives 1, 0.01 gives 2, never more than 6.
  double d = step;
  // Each pass shifts one decimal out: 0.25 becomes 2.5, then 25, which is whole, so the precision
  // is 2.
  for (int32_t i = 0; i < kMaxPrecision; ++i)
  {
    if (std::floor(d) == d) break;
    mDisplayPrecision = i + 1;
    d *= 10.0;
  }

  if (shape != 0.0) mShape = shape;
}

void IFxParameter::DefineBool(const char* name, bool defaultValue, const char* label,
                              const char* group)
{
  if (mKind == kParamUndefined) mKind = kParamBool;
  DefineRange(name, defaultValue ? 1.0 : 0.0, 0.0, 1.0, kSwitchStep, label, group, 1.0);
  AddDisplayText(0, "off");
  AddDisplayText(1, "on");
}

void IFxParameter::DefineChoice(const char* name, int32_t defaultIndex, int32_t count,
                                const char* label, const char* group)
{
  if (mKind == kParamUndefined) mKind = kParamEnum;
  // With count 4 the range is 0 to 3; position 0.5 gives 1.5, which IntValue reads as choice 1.
  DefineRange(name, defaultIndex, 0.0, static_cast<double>(count) - 1.0, kSwitchStep, label, group,
              1.0);
}

bool IFxParameter::AddDisplayText(int32_t value, const char* text)
{
  constexpr int32_t kRecord = static_cast<int32_t>(sizeof(IDisplayText));
  const int32_t old = mDisplayTexts.Size();
  if (old > INT32_MAX - kRecord) return false;
  mDisplayTexts.Resize(old + kRecord, false);
  // The size tells whether the buffer grew; if it did not, nothing is written and the list stays
  // as it was.
  if (mDisplayTexts.Size() != old + kRecord) return false;
  auto* record = new (static_cast<char*>(mDisplayTexts.Get()) + old) IDisplayText;
  record->mValue = value;
  CopyFixedText(record->mText, text);
  return true;
}

void IFxParameter::ChangeShape(double shape)
{
  if (shape != 0.0) mShape = shape;
}

bool IFxParameter::MapNormalized(double x, double* plain) const
{
  if (std::isnan(x)) return false;
  x = std::min(std::max(x, 0.0), 1.0);
  // With range 0 to 100 and shape 2, position 0.5 gives 0.25 and so a plain value of 25.
  const double p = Dsp::Pow(x, mShape);
  double v = mMin + p * (mMax - mMin);
  // A double with a step other than 1 is not snapped at all; its step then affects only the
  // display precision and the smallest allowed maximum.
  if (mKind != kParamDouble)
  {
    // Snapped to multiples of the step counted from 0, not from the minimum.
    if (mStep > 0.0) v = std::floor(v / mStep + 0.5) * mStep;
  }
  else if (mStep == 1.0)
  {
    v = std::round(v);  // halves away from zero
  }
  // Rounding can pass a maximum that is off the step grid: a double with step 1 and maximum 10.5
  // rounds to 11 at position 1 and is cut back to 10.5.
  v = std::min(v, mMax);
  if (!std::isfinite(v)) return false;
  *plain = v;
  return true;
}

void IFxParameter::Take(double v)
{
  mValue = v;
  mStoredValue = v;
}

bool IFxParameter::SetFromNormalized(double x)
{
  double v;
  if (!MapNormalized(x, &v)) return false;
  Take(v);
  return true;
}

bool IFxParameter::StoreFromNormalized(double x)
{
  double v;
  if (!MapNormalized(x, &v)) return false;
  mStoredValue = v;
  return true;
}

void IFxParameter::SetFromState(double stored)
{
  // Below the minimum gives the minimum, else the smaller of the value and the maximum: -inf
  // is the minimum and +inf the maximum; NaN, which is neither, is taken as the minimum.
  if (std::isnan(stored) || stored < mMin)
    Take(mMin);
  else
    Take(std::min(stored, mMax));
}

double IFxParameter::FromNormalized(double x) const
{
  double v;
  return MapNormalized(x, &v) ? v : mValue.Get();
}

double IFxParameter::ToNormalized() const { return ToNormalized(mValue); }

double IFxParameter::ToNormalized(double plain) const
{
  if (std::isnan(plain) || !(mMax > mMin)) return 0.0;
  const double v = std::min(std::max(plain, mMin), mMax);
  // The inverse of the curve in MapNormalized: 25 in a range of 0 to 100 with shape 2 gives 0.25
  // to the power 0.5, which is 0.5.
  const double r = Dsp::Pow((v - mMin) / (mMax - mMin), 1.0 / mShape);
  if (!(r > 0.0)) return 0.0;  // also NaN from a degenerate shape
  return std::min(r, 1.0);
}

void IFxParameter::FormatValue(double value, bool normalized, char* out, bool useDisplayTexts) const
{
  if (!out) return;
  if (normalized) value = FromNormalized(value);

  if (useDisplayTexts && FitsInt32(value))
  {
    const char* text = DisplayTextFor(static_cast<int32_t>(value));
    if (text[0])
    {
      CopyFixedText(out, kParamTextSize, text);
      return;
    }
  }

  // Negated only after the text lookup, so display texts are matched against the real value and
  // not the shown sign.
  if (mNegateDisplay) value = -value;

  if (!std::isfinite(value))
    std::snprintf(out, kParamTextSize, "%s", NonFiniteText(value));
  else if (mDisplayPrecision > 0)
    std::snprintf(out, kParamTextSize, "%.*f", mDisplayPrecision, value);
  else if (FitsInt32(value))
    std::snprintf(out, kParamTextSize, "%d", static_cast<int>(static_cast<int32_t>(value)));
  else
    std::snprintf(out, kParamTextSize, "%.0f", std::trunc(value));
}

void IFxParameter::FormatCurrentValue(char* out) const { FormatValue(mValue, false, out, true); }

const IDisplayText* IFxParameter::DisplayTexts() const
{
  return static_cast<const IDisplayText*>(mDisplayTexts.Get());
}

int32_t IFxParameter::DisplayTextCount() const
{
  return mDisplayTexts.Size() / static_cast<int32_t>(sizeof(IDisplayText));
}

const char* IFxParameter::DisplayTextFor(int32_t value) const
{
  const IDisplayText* texts = DisplayTexts();
  const int32_t count = DisplayTextCount();
  // The first match wins, so a later record for the same value is stored but not found here.
  for (int32_t i = 0; i < count; ++i)
    if (texts[i].mValue == value) return texts[i].mText;
  return "";
}

const char* IFxParameter::UnitLabel() const
{
  const double value = mValue;
  // Uses the same truncation as FormatValue: a switch at 0.6 shows "off", so it gets no unit.
  if (FitsInt32(value) && DisplayTextFor(static_cast<int32_t>(value))[0]) return "";
  return mLabel;
}

bool IFxParameter::MapDisplayText(const char* text, int32_t* value) const
{
  if (!text) return false;
  const IDisplayText* texts = DisplayTexts();
  const int32_t count = DisplayTextCount();
  for (int32_t i = 0; i < count; ++i)
  {
    // Stored texts were cut to 31 characters, so a longer input cannot match even the text it was
    // defined from.
    if (std::strcmp(texts[i].mText, text) == 0)
    {
      if (value) *value = texts[i].mValue;
      return true;
    }
  }
  return false;
}

#if IFX_MAC_EXTRAS

void IFxParameter::DefineInt(const char* name, int32_t defaultValue, int32_t minimum,
                             int32_t maximum, const char* label, const char* group)
{
  if (mKind == kParamUndefined) mKind = kParamInt;
  DefineRange(name, defaultValue, minimum, maximum, 1.0, label, group, 1.0);
}

double IFxParameter::DBToAmp() const
{
  constexpr double kLn10Over20 = 0.1151292546497;  // ln(10) / 20: exp(dB * this) = 10^(dB/20)
  // A value of 20 gives exp(2.3026), a gain of about 10.
  return Dsp::Exp(mValue * kLn10Over20);
}

const char* IFxParameter::DisplayTextAt(int32_t position, int32_t* value) const
{
  // The result points into the record buffer, not to a copy, so do not keep it across a later
  // AddDisplayText.
  if (position < 0 || position >= DisplayTextCount()) return nullptr;
  const IDisplayText& record = DisplayTexts()[position];
  if (value) *value = record.mValue;
  return record.mText;
}

void IFxParameter::GetBounds(double* minimum, double* maximum) const
{
  if (minimum) *minimum = mMin;
  if (maximum) *maximum = mMax;
}

#endif  // IFX_MAC_EXTRAS
