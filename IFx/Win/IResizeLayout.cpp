/*
 * Keeps layout rectangles in floating point, converting to whole pixels only on request, beside
 * parallel lists that tie each control to its rectangles.
 */
#include "IFx/Win/IResizeLayout.h"

#include <cmath>

#include "IFx/Core/IFxParameter.h"  // TruncateToInt32

namespace {
// The integer nearest to v, halves away from zero; NaN gives 0 and the int32 range saturates.
int32_t RoundToInt32(double v) { return TruncateToInt32(std::round(v)); }
}  // namespace

// Each edge is truncated separately, so the width can change: at scale 1, edges 1.9 and 3.1 give 1
// and 3.
IRECT ILayoutRect::Scaled(double scale) const
{
  return IRECT(TruncateToInt32(left * scale), TruncateToInt32(top * scale),
               TruncateToInt32(right * scale), TruncateToInt32(bottom * scale));
}

IRECT ILayoutRect::Rounded() const
{
  return IRECT(RoundToInt32(left), RoundToInt32(top), RoundToInt32(right), RoundToInt32(bottom));
}

ILayoutRect ILayoutRect::MovedTo(double x, double y) const
{
  return ILayoutRect(x, y, x + (right - left), y + (bottom - top));
}

// Compares pointers; the first match wins, and -1 means absent.
int32_t IResizeLayout::Find(const IControl* control) const
{
  for (size_t i = 0; i < controls.size(); ++i)
    if (controls[i] == control) return static_cast<int32_t>(i);
  return -1;
}

// All five lists grow together, so one index from Find fits controls, rects, targetRects and
// hidden; duplicates aren't rejected.
void IResizeLayout::Append(IControl* control, const ILayoutRect& rect,
                           const ILayoutRect& targetRect, int32_t isHidden)
{
  controls.push_back(control);
  order.push_back(control);
  rects.push_back(rect);
  targetRects.push_back(targetRect);
  hidden.push_back(isHidden);
}
