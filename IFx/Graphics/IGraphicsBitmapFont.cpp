// The macOS editor's text drawn from a bitmap font: a strip with one frame per character code
// from 32 (blank, frame 1) upward, used by IBitmapTextControl.

#include <cstring>

#include "IFx/Graphics/IGraphics.h"

#if !IFX_MAC_EXTRAS
#error "Bitmap-font text belongs to the macOS editor (IFX_MAC_EXTRAS)"
#endif

namespace {
constexpr int kFirstFontChar = 32;  // the blank, frame 1
}  // namespace

bool IGraphics::DrawTextFromBitmapFont(const IBitmapStrip* font, const IRECT& rect,
                                       const IText& style, const IBlend* blend, const char* text,
                                       bool vCentre, bool multiLine, int32_t charWidth,
                                       int32_t charHeight, int32_t charOffset)
{
  if (!font || !text || !text[0] || charWidth <= 0) return true;
  // Positions in 64 bits: long texts and far-out rectangles cannot overflow them.
  const int64_t n = static_cast<int64_t>(std::strlen(text));
  const int64_t total = int64_t{charWidth} * n;
  const int64_t width = int64_t{rect.right} - rect.left;
  const int64_t y0 =
      vCentre ? rect.top + (int64_t{rect.bottom} - rect.top - charHeight) / 2 : int64_t{rect.top};
  int64_t x0 = 0;
  switch (style.align)
  {
    case kAlignNear: x0 = rect.left; break;
    case kAlignFar: x0 = rect.right - total; break;
    case kAlignCenter: x0 = rect.left + (width - total) / 2; break;
    default: x0 = 0; break;
  }

  // Characters per line and lines: every character gets a line (enough lines for all of them,
  // rounding up); without multiLine one line of what fits.
  int64_t perLine = width / charWidth;
  int64_t lines = 1;
  if (multiLine && total <= width)
    perLine = n;
  else if (multiLine && perLine > 0)
    lines = (n + perLine - 1) / perLine;
  if (perLine <= 0) return true;

  const auto clamp32 = [](int64_t v) {
    return static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
  };
  int64_t at = 0;
  for (int64_t line = 0; line < lines && at < n; ++line)
  {
    const int64_t top = y0 + int64_t{charHeight} * line;
    int64_t x = x0;
    for (int64_t j = 0; j < perLine && at < n; ++j, ++at)
    {
      // A character the strip has no frame for draws nothing (the frame rule would otherwise
      // show the first or last character).
      const int frame = static_cast<unsigned char>(text[at]) - kFirstFontChar + 1;
      if (frame >= 1 && frame <= font->frameCount)
      {
        const IRECT cell(clamp32(x), clamp32(top), clamp32(x + charWidth),
                         clamp32(top + charHeight));
        DrawBitmap(font, cell, frame, blend);
      }
      x += int64_t{charWidth} + charOffset;
    }
  }
  return true;
}
