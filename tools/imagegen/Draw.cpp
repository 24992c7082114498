/*
 * Builds paths and draws text on a caller's cairo context. RoundedRect and ArcDeg only add to the
 * current path, so the caller must fill or stroke it. TextCentred works out a baseline and passes
 * it to Text, which measures through TextWidth before drawing; font and colour stay set on the
 * context afterwards.
 */
#include "tools/imagegen/Draw.h"

#include <cmath>
#include <cstring>

namespace draw {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Capital height of the Liberation faces as a share of the font size.
constexpr double kCapHeight = 0.72;

double Radians(double deg) { return deg * kPi / 180.0; }

}  // namespace

void Colour(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
  // Without a new sub-path, cairo would draw a line from the current point to the first arc. The
  // arcs' ends are joined by the straight edges.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

void Polar(double cx, double cy, double radius, double deg, double* x, double* y)
{
  *x = cx + radius * std::sin(Radians(deg));
  *y = cy - radius * std::cos(Radians(deg));
}

void ArcDeg(cairo_t* cr, double cx, double cy, double radius, double fromDeg, double toDeg)
{
  // cairo measures angles from three o'clock.
  cairo_arc(cr, cx, cy, radius, Radians(fromDeg - 90.0), Radians(toDeg - 90.0));
}

double TextWidth(cairo_t* cr, const Fonts& fonts, Face face, double size, const char* text,
                 double tracking)
{
  fonts.Use(cr, face, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text, &e);
  const size_t n = std::strlen(text);
  // Tracking goes between letters only: three letters at 2 px add 4 px.
  return e.x_advance + (n > 1 ? tracking * static_cast<double>(n - 1) : 0.0);
}

void Text(cairo_t* cr, const Fonts& fonts, Face face, double size, const char* text, double x,
          double y, Align align, Rgb colour, double alpha, double tracking)
{
  // Needed even for left alignment, because this call also selects the font.
  const double width = TextWidth(cr, fonts, face, size, text, tracking);
  double left = x;
  if (align == Align::Centre) left = x - width / 2;
  if (align == Align::Right) left = x - width;
  Colour(cr, colour, alpha);
  if (tracking == 0.0)
  {
    cairo_move_to(cr, left, y);
    cairo_show_text(cr, text);
    return;
  }
  // Tracked text is shown byte by byte, so it must be ASCII.
  char one[2] = {0, 0};
  for (const char* p = text; *p; ++p)
  {
    one[0] = *p;
    cairo_move_to(cr, left, y);
    cairo_show_text(cr, one);
    cairo_text_extents_t e;
    cairo_text_extents(cr, one, &e);
    left += e.x_advance + tracking;
  }
}

void TextCentred(cairo_t* cr, const Fonts& fonts, Face face, double size, const char* text,
                 double cx, double cy, Rgb colour, double alpha, double tracking)
{
  // At size 20 the baseline falls 7.2 px below cy, half the 14.4 px capital height.
  Text(cr, fonts, face, size, text, cx, cy + size * kCapHeight / 2, Align::Centre, colour, alpha,
       tracking);
}

}  // namespace draw
