#pragma once

#include <cstdint>
#include <vector>

#include "IFx/Graphics/IRECT.h"

class IControl;

// A rectangle in layout units (doubles): where the resize manager keeps a control in one layout.
struct ILayoutRect
{
  double left = 0.0;
  double top = 0.0;
  double right = 0.0;
  double bottom = 0.0;

  ILayoutRect() = default;
  ILayoutRect(double l, double t, double r, double b) : left(l), top(t), right(r), bottom(b) {}
  explicit ILayoutRect(const IRECT& r) : left(r.left), top(r.top), right(r.right), bottom(r.bottom)
  {
  }

  // [any thread] Each coordinate times `scale`, truncated toward zero: editor pixels at that
  // layout scale.
  IRECT Scaled(double scale) const;
  // [any thread] Each coordinate to the nearest integer, halves away from zero.
  IRECT Rounded() const;
  // [any thread] Moved so that its left-top is (x, y), keeping its size.
  ILayoutRect MovedTo(double x, double y) const;
};

// One layout of a resize manager: five lists of equal length with one element per control of
// the editor (the controls in the editor's list order when the handles were attached, then the
// manager):
//
//   controls     the control each element belongs to (fixed once made)
//   order        the controls in this layout's drawing order (what the manager's reordering
//                applies); it may name controls in any order, but only each control once counts
//   rects        the control's rectangle in this layout, in layout units
//   targetRects  its mouse area in this layout, in layout units
//   hidden       non-zero: the control is hidden in this layout
//
// The element of a control is found by the control itself (Find), never by its current position
// in the editor, which the reordering changes.
struct IResizeLayout
{
  std::vector<IControl*> controls;
  std::vector<IControl*> order;
  std::vector<ILayoutRect> rects;
  std::vector<ILayoutRect> targetRects;
  std::vector<int32_t> hidden;

  // [UI thread] Number of elements (of the rectangle lists, which every layout has).
  int32_t Count() const { return static_cast<int32_t>(rects.size()); }
  // [UI thread] Position of `control` in the controls list, -1 when it has no element.
  int32_t Find(const IControl* control) const;
  // [UI thread] Appends the element of one control.
  void Append(IControl* control, const ILayoutRect& rect, const ILayoutRect& targetRect,
              int32_t isHidden);
};
