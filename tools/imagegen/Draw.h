#pragma once

#include <cairo.h>

#include "tools/imagegen/Fonts.h"
#include "tools/imagegen/Palette.h"

// Small drawing helpers shared by the painters.
namespace draw {

void Colour(cairo_t* cr, Rgb c, double alpha = 1.0);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);

// A point at `radius` from (cx, cy) in the direction `deg` degrees clockwise from twelve o'clock.
void Polar(double cx, double cy, double radius, double deg, double* x, double* y);
// An arc between two such directions (clockwise), as a path segment.
void ArcDeg(cairo_t* cr, double cx, double cy, double radius, double fromDeg, double toDeg);

enum class Align
{
  Left,
  Centre,
  Right
};

// One line of text with its baseline at y; x is its left edge, centre or right edge. `tracking`
// adds that many pixels between letters.
void Text(cairo_t* cr, const Fonts& fonts, Face face, double size, const char* text, double x,
          double y, Align align, Rgb colour, double alpha = 1.0, double tracking = 0.0);
// Its width as Text would draw it.
double TextWidth(cairo_t* cr, const Fonts& fonts, Face face, double size, const char* text,
                 double tracking = 0.0);
// Text centred on (cx, cy) by its capital height rather than its baseline.
void TextCentred(cairo_t* cr, const Fonts& fonts, Face face, double size, const char* text,
                 double cx, double cy, Rgb colour, double alpha = 1.0, double tracking = 0.0);

}  // namespace draw
