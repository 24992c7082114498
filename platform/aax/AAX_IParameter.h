#pragma once

#include "platform/aax/AAX.h"

// One host parameter of an instance as the host sees it: identifier, name, steps, type, the
// normalised value, its default, and the value law and texts of the plug-in's parameter class.
// Implemented by AAX_CParameter; owned by the instance's parameter manager.
class AAX_IParameter
{
public:
  virtual ~AAX_IParameter() = default;

  // [any thread]
  virtual const char* Identifier() const = 0;
  virtual const char* Name() const = 0;
  virtual bool Automatable() const = 0;

  // [set-up, not processing] Step count above 0 (0 is refused through the assertion hook).
  virtual void SetNumberOfSteps(uint32_t steps) = 0;
  virtual uint32_t GetNumberOfSteps() const = 0;
  virtual void SetType(AAX_EParameterType type) = 0;
  virtual AAX_EParameterType GetType() const = 0;

  // [any thread] The normalised value in [0, 1]. Setting limits it to [0, 1]; NaN is refused
  // (false, nothing changes).
  virtual double GetNormalizedValue() const = 0;
  virtual bool SetNormalizedValue(double normalized) = 0;
  virtual double GetNormalizedDefaultValue() const = 0;
  // [any thread] The current value read as a switch: true when the value law gives a value
  // other than 0 (a number's law decides where it turns on). False when the value cannot be
  // read.
  virtual bool GetValueAsBool(bool* value) const = 0;

  // [any thread] The value law: the value of a normalised value, and the normalised value of a
  // value (both as doubles, whatever the parameter's type).
  virtual double NormalizedToReal(double normalized) const = 0;
  virtual double RealToNormalized(double value) const = 0;
  // [any thread] The display text of a normalised value into `text` (`size` bytes); false when it
  // had to be cut.
  virtual bool GetValueString(double normalized, char* text, int32_t size) const = 0;
};
