#include "IFx/Controls/IRadioButtonsControl.h"

#include <algorithm>

#include "IFx/Core/IFxParameter.h"  // TruncateToInt32
#include "IFx/Graphics/IGraphics.h"

namespace {
constexpr int32_t kOffFrame = 1;
constexpr int32_t kOnFrame = 2;

// The button that `value` lights among `n`: the integer part of (n - 1) x value, as every reader
// of a stepped value takes it, limited to the buttons. The product is rounded, so it is settled
// against the buttons' own values i / (n - 1), as a click sets them: the last button whose value
// is not above `value` (a click on a button lights that button, whatever the rounding).
int32_t ActiveButton(int32_t n, double value)
{
  if (n < 2) return 0;
  int32_t active = std::min(std::max(TruncateToInt32((n - 1) * value), 0), n - 1);
  const auto buttonValue = [n](int32_t i) { return static_cast<double>(i) / (n - 1); };
  if (active < n - 1 && buttonValue(active + 1) <= value) ++active;
  if (active > 0 && buttonValue(active) > value) --active;
  return active;
}
}  // namespace

IRadioButtonsControl::IRadioButtonsControl(IFxBase* plug, const IRECT& rect, int32_t paramIdx,
                                           int32_t count, const IBitmapStripRef& bitmap,
                                           int32_t direction, bool reverse)
  : IControl(plug, rect, paramIdx, IBlend(kBlendNormal, 1.0f)), mBitmap(bitmap)
{
  const IBitmapStrip* strip = StripOf(mBitmap);
  const int64_t n = count > 0 ? count : 0;
  const int64_t bytes = n * static_cast<int64_t>(sizeof(IRECT));
  if (n == 0 || bytes > INT32_MAX) return;
  mButtonRects.Resize(static_cast<int32_t>(bytes), false);
  auto* buttons = static_cast<IRECT*>(mButtonRects.Get());
  if (!buttons) return;

  const int32_t w = strip ? strip->width : 0;
  const int32_t frames = strip ? std::max(strip->frameCount, 1) : 1;
  const int32_t fh = strip ? TruncateToInt32(static_cast<double>(strip->height) / frames) : 0;
  // The gaps share what the buttons leave of the extent (truncated); none for one button.
  const auto gapOf = [n](int64_t extent, int64_t size) {
    return n > 1 ? TruncateToInt32(static_cast<double>(extent - n * size) / (n - 1)) : 0;
  };
  if (direction == kRadioButtonsHorizontal)
  {
    const int64_t gap = gapOf(int64_t{rect.right} - rect.left, w);
    for (int64_t i = 0; i < n; ++i)
    {
      const int64_t x = reverse ? rect.right - w - i * (w + gap) : rect.left + i * (w + gap);
      buttons[i] =
          IRECT(static_cast<int32_t>(x), rect.top, static_cast<int32_t>(x + w), rect.top + fh);
    }
  }
  else
  {
    const int64_t gap = gapOf(int64_t{rect.bottom} - rect.top, fh);
    for (int64_t i = 0; i < n; ++i)
    {
      const int64_t y = reverse ? rect.bottom - fh - i * (fh + gap) : rect.top + i * (fh + gap);
      buttons[i] =
          IRECT(rect.left, static_cast<int32_t>(y), rect.left + w, static_cast<int32_t>(y + fh));
    }
  }
}

int32_t IRadioButtonsControl::NButtons() const
{
  return mButtonRects.Size() / static_cast<int32_t>(sizeof(IRECT));
}

IRECT IRadioButtonsControl::ButtonRect(int32_t i) const
{
  if (i < 0 || i >= NButtons()) return IRECT();
  return static_cast<const IRECT*>(mButtonRects.Get())[i];
}

void IRadioButtonsControl::HandleMouseDown(int32_t x, int32_t y, const IMouseModifiers& mod)
{
  if (mod.right)
  {
    ShowValuePrompt();
    return;
  }
  const int32_t n = NButtons();
  for (int32_t i = 0; i < n; ++i)
  {
    if (!ButtonRect(i).Contains(x, y)) continue;
    mValue = n > 1 ? static_cast<double>(i) / (n - 1) : 0.0;
    break;
  }
  MarkDirty(true);
}

bool IRadioButtonsControl::Paint(IGraphics* graphics)
{
  const IBlend blend = mBlend;  // one whole copy of the shared blend
  const int32_t n = NButtons();
  if (n == 0 || !graphics) return true;
  const int32_t active = ActiveButton(n, mValue);
  for (int32_t i = 0; i < n; ++i)
    graphics->DrawBitmap(StripOf(mBitmap), ButtonRect(i), i == active ? kOnFrame : kOffFrame,
                         &blend);
  return true;
}
