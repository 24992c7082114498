#pragma once

#include <cstdint>

#include "IFx/Core/IGrowString.h"
#include "IFx/Controls/ITextControl.h"

class IFxParameter;

// The text a control shows for its parameter: the current display text (or number), with
// showLabel followed by a blank and the unit label (the label, or "" when the value has a display
// text, so such a value keeps a trailing blank). Returns false when the formatted value itself
// is empty. A null parameter gives the empty text.
bool FormatParamText(const IFxParameter* param, bool showLabel, IGrowString& out);

// A text that shows a parameter's current display text, and opens the value prompt (a menu of the
// display texts for a choice, a text entry otherwise) when clicked with the left or right button
// or double-clicked. It never changes a value by dragging.
class ICaptionControl : public ITextControl
{
public:
  // [set-up, not processing]
  ICaptionControl(IFxBase* plug, const IRECT& rect, int32_t paramIdx, const IText& text,
                  bool showLabel = false);

  // [UI thread]
  void HandleMouseDown(int32_t x, int32_t y, const IMouseModifiers& mod) override;
  void HandleDoubleClick(int32_t x, int32_t y, const IMouseModifiers& mod) override;
  // Formats the parameter's text, then draws it as ITextControl does.
  bool Paint(IGraphics* graphics) override;

private:
  bool mShowLabel = false;
};
