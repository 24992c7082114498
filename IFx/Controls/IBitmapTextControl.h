#pragma once

#include <cstdint>

#include "IFx/Controls/IControl.h"
#include "IFx/Core/IGrowString.h"
#include "IFx/Graphics/IBitmapStrip.h"

// A text drawn from a bitmap font (IGraphics::DrawTextFromBitmapFont), aligned in the rectangle
// by the control's text style.
class IBitmapTextControl : public IControl
{
public:
  // [set-up, not processing] The font strip holds one frame per character from 32 upward, each
  // charWidth x charHeight. No parameter by default; blend (Normal, 1.0).
  IBitmapTextControl(IFxBase* plug, const IRECT& rect, const IBitmapStripRef& bitmapFont,
                     const char* text, int32_t charWidth, int32_t charHeight,
                     int32_t charOffset = 0, bool multiLine = false, bool vCentre = true,
                     int32_t paramIdx = -1);

  // [UI thread] The text, when there is one. True.
  bool Paint(IGraphics* graphics) override;

  const char* GetString() const { return mStr.Get(); }

protected:
  IGrowString mStr;
  int32_t mCharWidth;
  int32_t mCharHeight;
  int32_t mCharOffset;
  IBitmapStripRef mBitmapFont;
  bool mMultiLine;
  bool mVCentre;
};
