#pragma once

#include <cstdint>

#include "IFx/Controls/IControl.h"
#include "IFx/Core/IGrowString.h"
#include "IFx/Graphics/IText.h"

// A static text drawn in the control's style within its rectangle (single line, vertically
// centred, not clipped). Also the kind of control that another control can link as the display
// of its parameter's value text or name (IControl::SetValueTextControl / SetNameTextControl).
class ITextControl : public IControl
{
public:
  // [set-up, not processing] No parameter, blend (Normal, 1.0). The style is applied at scale 1.0,
  // so the control starts without a cached font.
  ITextControl(IFxBase* plug, const IRECT& rect, const IText& text, const char* str = "");

  // [UI thread] Draws the text; true for an empty text (nothing drawn), else the result of
  // IGraphics::RenderText (false only when no font could be made).
  bool Paint(IGraphics* graphics) override;
  // [UI thread] The style keeps everything but its size, which becomes the construction size
  // times `scale` (truncated); the cached font is dropped so the next paint finds the new size.
  void Rescale(double scale) override;

  // [UI thread] The text shown; a null text is taken as "".
  void SetTextFromPlug(const char* str);
  const char* GetTextStr() const { return mStr.Get(); }
  const IText& GetBaseText() const { return mBaseText; }

protected:
  IGrowString mStr;
  IText mBaseText;  // the style the control was made with
};
