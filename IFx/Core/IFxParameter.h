#pragma once

#include <cstdint>

#include "IFx/Core/IDisplayText.h"
#include "IFx/Core/IFxConfig.h"
#include "IFx/Core/IGrowBuffer.h"
#include "IFx/Core/ISharedValue.h"

// Kind of a parameter; 0 until it is defined.
enum IParamKind : int32_t
{
  kParamUndefined = 0,
  kParamBool = 1,
  kParamInt = 2,
  kParamEnum = 3,
  kParamDouble = 4,
};

// Integer part of v (truncation toward zero) without undefined behaviour: NaN gives 0 and values
// beyond the int32 range saturate. Use it wherever a parameter value becomes an integer
// (choice and switch reads, display-text lookups).
int32_t TruncateToInt32(double v);

// One plug-in parameter: kind, range, step, shape, current plain value, default, texts and flags.
//
// Hosts and controls exchange normalised values in [0, 1], mapped through minimum, maximum and
// shape: plain = min + x^shape * (max - min). Values are always finite: the setters refuse NaN
// and clamp.
//
// A parameter holds two plain values. Value() is the one the plug-in has taken: what the engine
// plays and the editor shows. StoredValue() is the last value stored by anyone: what the VST3
// controller reports to the host and the saved state holds. Every setter sets both, except
// StoreFromNormalized, which is how a host's setParamNormalized arrives: hosts echo automation
// to the controller late and out of order, so such a value is kept for the host to read back
// and is never heard or shown.
//
// No lock of its own: Value() is written only under the plug-in lock, the stored value also by
// the VST3 controller without it; display reads run on the UI thread without it.
class IFxParameter
{
public:
  // [any thread] A parameter before any definition: range 0..1, step 1, shape 1, value 0.
  IFxParameter();

  IFxParameter(const IFxParameter&) = delete;
  IFxParameter& operator=(const IFxParameter&) = delete;

  // --- Definition [set-up, not processing] ------------------------------------------------------
  // Texts longer than 31 characters are cut. The range arguments must be finite; a non-finite
  // default is taken as the minimum.

  // General definition; kind kParamDouble when still undefined. Maximum becomes at least
  // minimum + step; display precision follows the step's decimals (at most 6); a shape of 0
  // keeps the previous shape.
  void DefineRange(const char* name, double defaultValue, double minimum, double maximum,
                   double step, const char* label = "", const char* group = "", double shape = 1.0);
  // Switch: range 0..1, step 0.1, display texts 0 "off" and 1 "on".
  void DefineBool(const char* name, bool defaultValue, const char* label = "",
                  const char* group = "");
  // Choice of `count` values 0..count-1, step 0.1; add one display text per value afterwards.
  void DefineChoice(const char* name, int32_t defaultIndex, int32_t count, const char* label = "",
                    const char* group = "");
  // Appends a display text for `value` (no duplicate check). False when it could not be stored.
  bool AddDisplayText(int32_t value, const char* text);
  // Sets the shape unless it is 0.
  void ChangeShape(double shape);
  // The two flags (negate-display false and can-automate true at creation).
  void SetNegateDisplay(bool negate) { mNegateDisplay = negate; }
  void SetCanAutomate(bool canAutomate) { mCanAutomate = canAutomate; }

  // --- Values ----------------------------------------------------------------------------------

  // [any thread, under the plug-in lock] Sets the value (and the stored value) from a normalised
  // x: x is clamped to [0, 1], raised to the shape, mapped to the range and snapped to the step
  // (switches and choices to multiples of 0.1, a double with step 1.0 to the nearest integer).
  // NaN is refused: the values stay and the result is false. This is the checked setter every
  // binding and control uses.
  bool SetFromNormalized(double x);

  // [VST3 controller, without the plug-in lock] Sets only the stored value, mapped as
  // SetFromNormalized maps x; Value() stays. NaN is refused (false).
  bool StoreFromNormalized(double x);

  // [any thread, under the plug-in lock] Sets the plain value (and the stored value) as a state
  // restore does: below the minimum (-inf included) gives the minimum, above the maximum (+inf
  // included) the maximum, NaN the minimum; no snapping (a switch stored as 0.5 stays 0.5). State
  // readers call this with every stored value.
  void SetFromState(double stored);

  // [any thread] The plain value that SetFromNormalized(x) would store (the current value for a
  // NaN x). Display texts of normalised values go through this, so they show what gets applied.
  double FromNormalized(double x) const;
  // [any thread] The current value / a plain value as a normalised value in [0, 1] (NaN gives 0).
  double ToNormalized() const;
  double ToNormalized(double plain) const;

  // [any thread] Display text of a value into `out` (at least kParamTextSize bytes, always
  // terminated): a normalised value is first mapped as FromNormalized does; with display texts,
  // the text of the value's integer part when it has a non-empty one; else the number (negated
  // when the negate-display flag is set), "%d" of the integer part for precision 0, "%.*f"
  // otherwise.
  void FormatValue(double value, bool normalized, char* out, bool useDisplayTexts) const;
  // FormatValue of the current plain value, with display texts.
  void FormatCurrentValue(char* out) const;

  // --- Texts -----------------------------------------------------------------------------------
  const char* Name() const { return mName; }
  const char* Label() const { return mLabel; }
  const char* Group() const { return mGroup; }
  // The label, or "" when the current value has a non-empty display text.
  const char* UnitLabel() const;
  int32_t DisplayTextCount() const;
  // The first display text for `value`; "" when there is none.
  const char* DisplayTextFor(int32_t value) const;
  // The value of the first display text, in list order, equal to `text` (case-sensitive); false
  // (value untouched) when none is.
  bool MapDisplayText(const char* text, int32_t* value) const;

  // --- Plain reads -----------------------------------------------------------------------------
  IParamKind Kind() const { return mKind; }
  // The value the plug-in has taken (see the class comment).
  double Value() const { return mValue; }
  // [any thread] The value last stored, by any setter or StoreFromNormalized: what the host reads
  // back and the saved state holds.
  double StoredValue() const { return mStoredValue; }
  double StoredNormalized() const { return ToNormalized(mStoredValue); }
  double Min() const { return mMin; }
  double Max() const { return mMax; }
  double Step() const { return mStep; }
  double Shape() const { return mShape; }
  double Default() const { return mDefault; }
  int32_t DisplayPrecision() const { return mDisplayPrecision; }
  bool NegateDisplay() const { return mNegateDisplay; }
  bool CanAutomate() const { return mCanAutomate; }
  // Integer part of the value, as readers of choices and switches take it (0.9 reads 0).
  int32_t IntValue() const { return TruncateToInt32(mValue); }

#if IFX_MAC_EXTRAS
  // Integer parameter: step 1, shape 1, precision 0, maximum at least minimum + 1.
  void DefineInt(const char* name, int32_t defaultValue, int32_t minimum, int32_t maximum,
                 const char* label = "", const char* group = "");
  // The value read as decibels, as a gain: 10^(value / 20).
  double DBToAmp() const;
  // The display text at list position `position` and its value; null (value untouched) for a
  // position outside [0, DisplayTextCount()).
  const char* DisplayTextAt(int32_t position, int32_t* value) const;
  void GetBounds(double* minimum, double* maximum) const;
#endif

private:
  const IDisplayText* DisplayTexts() const;
  // The mapped and snapped plain value for a normalised x, false when it is not finite.
  bool MapNormalized(double x, double* plain) const;
  // Sets the value and the stored value.
  void Take(double v);

  IParamKind mKind = kParamUndefined;
  // Written by host automation on the audio thread (under the plug-in lock) and read by the
  // editor's captions and value texts on the UI thread (without it): one atomic load or store.
  ISharedValue<double> mValue = 0.0;
  // Also written by the VST3 controller on the host's UI thread, without the lock.
  ISharedValue<double> mStoredValue = 0.0;
  double mMin = 0.0;
  double mMax = 1.0;
  double mStep = 1.0;
  double mShape = 1.0;
  double mDefault = 0.0;
  int32_t mDisplayPrecision = 0;
  char mName[kParamTextSize] = {};
  char mLabel[kParamTextSize] = {};
  char mGroup[kParamTextSize] = {};
  bool mNegateDisplay = false;
  bool mCanAutomate = true;
  IGrowBuffer mDisplayTexts;
};
