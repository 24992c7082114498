/*
 * Converts between top-left editor pixels and bottom-left view points by flipping y against a
 * height the caller passes in. Editor rectangles go out as doubles, while view values come back
 * truncated and are combined in 64 bits before being narrowed. The functions keep no state, so
 * both directions need the same height to match.
 */
#include "IFx/Mac/MacGeometry.h"

#include <algorithm>
#include <cmath>

#include "IFx/Core/IFxParameter.h"  // TruncateToInt32

namespace {
// Integer arithmetic on editor coordinates without overflow: the result saturates to int32.
int32_t Saturate(int64_t v)
{
  return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(v, INT32_MIN), INT32_MAX));
}

constexpr int32_t kMouseOffsetX = 2;
constexpr int32_t kMouseOffsetY = 3;
constexpr double kPopupDrop = 4.0;  // the menu opens this far below the control
}  // namespace

int32_t MacViewHeight(int32_t editorHeight, double displayScale)
{
  return TruncateToInt32(editorHeight * displayScale);
}

IMacRect MacViewRectFromEditor(const IRECT& r, int32_t viewHeight)
{
  IMacRect v;
  v.x = r.left;
  // Right and bottom count as inside the rectangle, hence the ones: with H = 100, T = 20 and B =
  // 29 give y = 70 and h = 10.
  v.y = static_cast<double>(viewHeight) - r.bottom - 1.0;
  v.w = static_cast<double>(r.right) - r.left + 1.0;
  v.h = static_cast<double>(r.bottom) - r.top + 1.0;
  return v;
}

IRECT MacEditorRectFromView(const IMacRect& r, int32_t viewHeight)
{
  const int64_t x = TruncateToInt32(r.x);
  const int64_t y = TruncateToInt32(r.y);
  const int64_t w = TruncateToInt32(r.w);
  const int64_t h = TruncateToInt32(r.h);
  // Right and bottom come back one past the last pixel: y = 70 and h = 10 at H = 100 give top 20
  // and bottom 30.
  return IRECT(Saturate(x), Saturate(viewHeight - (h + y)), Saturate(w + x),
               Saturate(viewHeight - y));
}

void MacEditorPointFromView(const IMacPoint& p, int32_t viewHeight, int32_t* x, int32_t* y)
{
  if (x) *x = Saturate(static_cast<int64_t>(TruncateToInt32(p.x)) - kMouseOffsetX);
  if (y) *y = Saturate(static_cast<int64_t>(viewHeight) - TruncateToInt32(p.y) - kMouseOffsetY);
}

int32_t MacWheelNotches(double deltaY) { return TruncateToInt32(deltaY); }

IMacPoint MacPopupMenuAnchor(const IMacRect& viewRect)
{
  return IMacPoint{viewRect.x, viewRect.y - kPopupDrop};
}

double MacTimerInterval(int32_t frameRate) { return 1.0 / (frameRate > 0 ? frameRate : 1); }

IMacRect MacChildWindowFrame(const IMacRect& hostFrame, int32_t w, int32_t h)
{
  constexpr double kCentre = 0.5;
  // Rounding down keeps the offset whole: a frame 805 wide and an editor 600 wide give 102, not
  // 102.5.
  const double offset = hostFrame.w > w ? std::floor((hostFrame.w - w) * kCentre) : 0.0;
  return IMacRect{hostFrame.x + offset, hostFrame.y, static_cast<double>(w),
                  static_cast<double>(h)};
}

void MacTopLeftScreenPoint(const IMacPoint& p, double displayHeight, int32_t* x, int32_t* y)
{
  if (x) *x = TruncateToInt32(p.x);
  // Subtracts before truncating: height 900 and y = 100.5 give 799, where truncating y first would
  // give 800.
  if (y) *y = TruncateToInt32(displayHeight - p.y);
}
