#pragma once

#include <algorithm>
#include <cstdint>

// An integer rectangle; right and bottom are exclusive. The drawing kit places and clips text in
// it, and the framework above the kit uses it as its editor rectangle (editor pixels, unscaled;
// IFx/Graphics/IRECT.h), so it lives here, at the lowest layer that takes it.
//
// Only the all-zero rectangle counts as empty; a rectangle whose right is left of its left is
// not empty (the editor's dirty-area and paint rules depend on that).
struct IRECT
{
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  constexpr IRECT() = default;
  constexpr IRECT(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b)
  {
  }

  constexpr int32_t W() const { return right - left; }
  constexpr int32_t H() const { return bottom - top; }

  // All four fields 0.
  constexpr bool Empty() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }

  // Not empty, and left <= x < right, top <= y < bottom.
  constexpr bool Contains(int32_t x, int32_t y) const
  {
    return !Empty() && x >= left && x < right && y >= top && y < bottom;
  }

  // The union: an empty side gives the other one; else the bounding rectangle of both.
  constexpr IRECT Union(const IRECT& other) const
  {
    if (Empty()) return other;
    if (other.Empty()) return *this;
    return IRECT(std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                 std::max(bottom, other.bottom));
  }

  // The overlap test of painting and blit clipping between this area and another rectangle:
  // both not empty and right >= other.left, left < other.right, bottom >= other.top,
  // top < other.bottom. Not symmetric: a rectangle that starts exactly at this one's right or
  // bottom edge still touches it (and then clips to a zero-sized area).
  constexpr bool Touches(const IRECT& other) const
  {
    return !Empty() && !other.Empty() && right >= other.left && left < other.right &&
           bottom >= other.top && top < other.bottom;
  }

  // The intersection as blit clipping computes it: the shared area when Touches(other),
  // else the empty rectangle. May be zero-sized (right == left) without being empty.
  constexpr IRECT Clip(const IRECT& other) const
  {
    if (!Touches(other)) return IRECT();
    return IRECT(std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                 std::min(bottom, other.bottom));
  }

  constexpr bool operator==(const IRECT& o) const
  {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
  constexpr bool operator!=(const IRECT& o) const { return !(*this == o); }
};
