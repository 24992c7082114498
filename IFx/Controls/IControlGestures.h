#pragma once

#include "IFx/Graphics/IMouseModifiers.h"

// Step sizes shared by the controls that follow drags and wheel turns.

// One wheel notch moves a value by 1 % of its range, a hundredth with the fine modifier.
constexpr double kWheelStep = 0.01;
constexpr double kFineWheelStep = 0.001;
// Holding the fine modifier makes knob drags ten times finer.
constexpr double kFineDragFactor = 10.0;

// The fine modifier: control or shift held.
constexpr bool IsFineGesture(const IMouseModifiers& mod) { return mod.control || mod.shift; }

// The change of a value for `notches` wheel notches.
constexpr double WheelDelta(const IMouseModifiers& mod, int notches)
{
  return notches * (IsFineGesture(mod) ? kFineWheelStep : kWheelStep);
}
