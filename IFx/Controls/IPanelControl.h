#pragma once

#include "IFx/Controls/IControl.h"
#include "IFx/Graphics/IColor.h"

// A rectangle filled with one colour (the macOS editor's colour background).
class IPanelControl : public IControl
{
public:
  // [set-up, not processing] No parameter, blend (Normal, 1.0).
  IPanelControl(IFxBase* plug, const IRECT& rect, const IColor& color);

  // [UI thread] Fills mRect with the colour and mBlend. True.
  bool Paint(IGraphics* graphics) override;

  const IColor& GetColor() const { return mColor; }

protected:
  IColor mColor;
};
