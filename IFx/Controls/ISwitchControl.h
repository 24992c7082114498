#pragma once

#include <cstdint>

#include "IFx/Controls/IBitmapControl.h"
#include "IFx/Graphics/IGraphicsConfig.h"

// A right press on a switch opens the value prompt instead of stepping (macOS build); in the
// Windows builds the right button steps like the left one.
#define IFX_GFX_SWITCH_RIGHT_PROMPTS IFX_TARGET_MACOS

// A switch or selector that steps to its next frame on every press and wraps to the first after
// the last: a two-frame strip toggles 0, 1, 0; a four-frame selector goes 0, 1/3, 2/3, 1, 0.
class ISwitchControl : public IBitmapControl
{
public:
  // [set-up, not processing] As IBitmapControl: one frame of the strip at (x, y).
  ISwitchControl(IFxBase* plug, int32_t x, int32_t y, int32_t paramIdx,
                 const IBitmapStripRef& bitmap, IBlendKind blend = kBlendNormal);

  // [UI thread] Any press steps once and reports the value.
  void HandleMouseDown(int32_t x, int32_t y, const IMouseModifiers& mod) override;
  // [UI thread] A double click is one more press.
  void HandleDoubleClick(int32_t x, int32_t y, const IMouseModifiers& mod) override;

private:
  // mValue += 1 / (N - 1) (1.0 for one frame); above 1.001 it wraps to 0.0; then MarkDirty(true).
  void Step();
  // The wrap test and report of a step.
  void WrapAndReport();
};
