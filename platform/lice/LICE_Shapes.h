#pragma once

#include "platform/lice/LICE_IBitmap.h"

// The kit's shape drawing: single pixels, lines, circles, arcs, rounded rectangles and filled
// rectangles, triangles and convex polygons. (Built into the macOS kit, whose editor has these
// primitives.)
//
// Every operation draws `color` into `dest` with a blit mode word and a weight `alpha` exactly
// as LICE_Blit does for one source pixel (LICE_Blit.h): mode 0 plain copy, 0x10000 copy weighted
// by the colour's alpha times `alpha`, 0x10001 additive and 0x10002 dodge weighted the same way.
// With antialiasing, a pixel that the shape only partly covers is drawn at that fraction of the
// weight. Each pixel is drawn at most once per call, so a weight below 1 never doubles up where
// parts of a shape meet.
//
// Pixel (x, y) is the unit square whose centre is the point (x, y). Everything is clipped to the
// bitmap's bounds, whatever the caller passes: coordinates far outside, huge radii or sizes cost
// no more than the bitmap's own area, and non-finite coordinates, negative radii or sizes, null
// bitmaps and bitmaps without pixels draw nothing.
//
// [UI thread]

// The pixel at (x, y) drawn with the colour; nothing outside the bitmap.
void LICE_PutPixel(LICE_IBitmap* dest, int x, int y, LICE_pixel color, float alpha, int mode);

// The pixel at (x, y); 0 outside the bitmap or for a null bitmap.
LICE_pixel LICE_GetPixel(LICE_IBitmap* dest, int x, int y);

// A line from (x1, y1) to (x2, y2), both ends included: one pixel per step along the longer
// axis, at the nearest pixel of the other axis (halves round down-right). With `aa`, the two
// pixels around the exact position of the other axis share the step by their distance to it.
void LICE_Line(LICE_IBitmap* dest, int x1, int y1, int x2, int y2, LICE_pixel color, float alpha,
               int mode, bool aa);

// The outline of the circle of radius r around (cx, cy): the pixels whose centre lies less than
// half a pixel from it; with `aa`, every pixel within a pixel of it at 1 - its distance.
void LICE_Circle(LICE_IBitmap* dest, float cx, float cy, float r, LICE_pixel color, float alpha,
                 int mode, bool aa);

// The part of that outline from angle a1 to angle a2 (radians, 0 pointing up, growing
// clockwise: the point at angle a lies at (cx + r sin a, cy - r cos a)). The ends may come in
// either order; a span of 2 pi or more is the whole circle.
void LICE_Arc(LICE_IBitmap* dest, float cx, float cy, float r, float a1, float a2, LICE_pixel color,
              float alpha, int mode, bool aa);

// The filled circle: the pixels whose centre lies within r of (cx, cy); with `aa`, edge pixels
// at r + 1/2 - their distance.
void LICE_FillCircle(LICE_IBitmap* dest, float cx, float cy, float r, LICE_pixel color, float alpha,
                     int mode, bool aa);

// The outline of the rectangle covering the pixels x .. x + w - 1 and y .. y + h - 1 (the four
// values rounded to whole pixels), with corners rounded to quarter circles of radius r around
// (x + r, y + r), (x + w - 1 - r, y + r), (x + w - 1 - r, y + h - 1 - r) and
// (x + r, y + h - 1 - r). r is limited to what the rectangle holds; 0 gives square corners.
void LICE_RoundRect(LICE_IBitmap* dest, float x, float y, float w, float h, int r, LICE_pixel color,
                    float alpha, int mode, bool aa);

// The w x h pixels from (x, y). Nothing for a width or height of 0 or less.
void LICE_FillRect(LICE_IBitmap* dest, int x, int y, int w, int h, LICE_pixel color, float alpha,
                   int mode);

// The pixels whose centre lies inside the triangle or on its edges.
void LICE_FillTriangle(LICE_IBitmap* dest, int x1, int y1, int x2, int y2, int x3, int y3,
                       LICE_pixel color, float alpha, int mode);

// The pixels whose centre lies inside the convex polygon of n corners (xs[i], ys[i]) or on its
// edges, row by row between the leftmost and rightmost edge crossing (so a polygon that is not
// convex is filled as the span of each row). Nothing for n < 1 or missing corner lists.
void LICE_FillConvexPolygon(LICE_IBitmap* dest, const int* xs, const int* ys, int n,
                            LICE_pixel color, float alpha, int mode);
