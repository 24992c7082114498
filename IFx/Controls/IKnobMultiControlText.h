#pragma once

#include <cstdint>

#include "IFx/Core/IGrowString.h"
#include "IFx/Controls/IKnobControl.h"
#include "IFx/Graphics/IText.h"

// Where a knob's value text sits relative to the knob.
enum class ITextPlacement : int32_t
{
  Below = 0,
  Above = 1,
  Centred = 2,      // over the knob
  Left = 3,         // vertically centred
  Right = 4,        // vertically centred
  RightBottom = 5,  // right of the knob, bottom-aligned
};

// A frame-strip knob that also draws its parameter's value text beside it. Clicking the text
// opens the value prompt; a press anywhere else reports the unchanged value and starts a vertical
// drag (gearing 4). The target rectangle covers the knob and the text.
//
// Only the knob's rectangle takes part in the editor's dirty area: the text reaches the window
// when its area is repainted for another reason (for example when every control is marked dirty).
class IKnobMultiControlText : public IKnobMultiControl
{
public:
  // [set-up, not processing] `text` is used as given (its cached font included). A value outside
  // the listed placements leaves the text rectangle empty (no text is clickable). `offset`
  // moves the text of the Below, Centred, Left and Right placements down.
  IKnobMultiControlText(IFxBase* plug, int32_t x, int32_t y, int32_t paramIdx,
                        const IBitmapStripRef& bitmap, const IText& text, bool showLabel = false,
                        ITextPlacement placement = ITextPlacement::Below, int32_t offset = 0);

  // [UI thread]
  void HandleMouseDown(int32_t x, int32_t y, const IMouseModifiers& mod) override;
  // The knob frame, then the value text: measured first, so the text rectangle shrinks to the
  // text's own width (clickable area included), then drawn.
  bool Paint(IGraphics* graphics) override;

  const IRECT& GetTextRECT() const { return mTextRect; }
  const char* GetTextStr() const { return mStr.Get(); }

private:
  IRECT mTextRect;   // where the value text is drawn and clicked
  IGrowString mStr;  // the text last drawn
  bool mShowLabel = false;
};
