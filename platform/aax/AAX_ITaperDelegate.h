#pragma once

// The value law of a parameter of type T: how normalised values in [0, 1] map to values of its
// range and back. A parameter keeps its own copy (Duplicate).
template <typename T>
class AAX_ITaperDelegate
{
public:
  virtual ~AAX_ITaperDelegate() = default;

  // [set-up, not processing] A new copy owned by the caller, or null.
  virtual AAX_ITaperDelegate* Duplicate() const = 0;
  // [any thread]
  virtual T UpperBound() const = 0;
  virtual T LowerBound() const = 0;
  // The value limited to the range.
  virtual T ClampValue(T value) const = 0;
  virtual T NormalizedToValue(double normalized) const = 0;
  virtual double ValueToNormalized(T value) const = 0;
};
