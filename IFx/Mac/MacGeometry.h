#pragma once

// The macOS editor's coordinate rules. The editor works in editor pixels with a top-left origin;
// the Cocoa view works in points with a bottom-left origin and is not flipped. H below is the
// editor's height in view points (MacViewHeight). Every conversion truncates toward zero and
// saturates instead of overflowing.

#include <cstdint>

#include "IFx/Graphics/IRECT.h"

// A rectangle and a point in view coordinates (points, origin bottom-left), as AppKit takes them.
struct IMacRect
{
  double x = 0.0;
  double y = 0.0;
  double w = 0.0;
  double h = 0.0;
};

struct IMacPoint
{
  double x = 0.0;
  double y = 0.0;
};

// [any thread] H: int(editor height x display scale).
int32_t MacViewHeight(int32_t editorHeight, double displayScale);

// [any thread] Editor pixels (L, T, R, B) to view coordinates: x = L, y = H - B - 1,
// w = R - L + 1, h = B - T + 1. Used for popup menus, text fields, invalidation and tooltips.
IMacRect MacViewRectFromEditor(const IRECT& r, int32_t viewHeight);

// [any thread] The rectangle drawRect: gets, back to editor pixels, each value truncated on its
// own: left = int(x), top = H - (int(h) + int(y)), right = int(w) + int(x), bottom = H - int(y).
IRECT MacEditorRectFromView(const IMacRect& r, int32_t viewHeight);

// [any thread] A mouse position in view coordinates to editor pixels: x = int(p.x) - 2,
// y = H - int(p.y) - 3 (the offsets 2 and 3 are the editor's own).
void MacEditorPointFromView(const IMacPoint& p, int32_t viewHeight, int32_t* x, int32_t* y);

// [any thread] Whole wheel notches of a scroll event: int(deltaY), truncated toward zero.
int32_t MacWheelNotches(double deltaY);

// [any thread] Where a popup menu opens for a control whose rectangle converted to view
// coordinates is `viewRect`: (x, y - 4), that is (L, H - B - 5).
IMacPoint MacPopupMenuAnchor(const IMacRect& viewRect);

// [any thread] Seconds between two redraw ticks: 1 / frame rate (0.04 at 25 frames a second); a
// frame rate below 1 is taken as 1.
double MacTimerInterval(int32_t frameRate);

// [any thread] The borderless child window over a Carbon host window of frame `hostFrame` for an
// editor of w x h points: centred horizontally, floor((frame width - w) / 2) from the frame's
// left when the frame is wider, else at its left; same bottom.
IMacRect MacChildWindowFrame(const IMacRect& hostFrame, int32_t w, int32_t h);

// [any thread] A screen position with a bottom-left origin as a top-left one on a display of
// that height in pixels: x = int(p.x), y = int(displayHeight - p.y).
void MacTopLeftScreenPoint(const IMacPoint& p, double displayHeight, int32_t* x, int32_t* y);
