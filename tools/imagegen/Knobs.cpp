// The rotary strips: the big knob (101 frames), the small knob (100 frames) and the 4-way
// selector. Every knob sweeps the same angle, from panel::kKnobStartDeg at its first frame to
// panel::kKnobEndDeg at its last, so the two knob sizes read alike. The light falls from the
// top in every frame; only the pointer, the value arc and the grip ridges turn.

#include <cmath>

#include "tools/imagegen/Draw.h"
#include "tools/imagegen/Images.h"
#include "tools/imagegen/PanelLayout.h"

namespace {

using draw::Colour;

constexpr double kPi = 3.14159265358979323846;

// Proportions of one knob size, in pixels from its centre.
struct KnobStyle
{
  double size;        // frame width and height
  double ringRadius;  // value arc
  double ringWidth;
  double skirtRadius;  // the grip
  double capRadius;    // the top face
  double pointerInner;
  double pointerOuter;
  double pointerWidth;
  double shadowDrop;  // how far the shadow falls below the knob
  double shadowSpread;
  int ridges;  // grip ridges around the skirt
};

constexpr KnobStyle kBig = {
    panel::kBigKnobSize, 68.0, 4.0, 57.0, 44.0, 18.0, 53.0, 4.5, 3.0, 5.0, 48};
constexpr KnobStyle kSmall = {
    panel::kSmallKnobSize, 21.6, 2.4, 17.0, 12.5, 3.5, 15.8, 2.4, 1.2, 2.2, 20};

double SweepAngle(int frame, int frames)
{
  if (frames < 2) return panel::kKnobStartDeg;
  return panel::kKnobStartDeg +
         (panel::kKnobEndDeg - panel::kKnobStartDeg) * frame / static_cast<double>(frames - 1);
}

void SoftShadow(cairo_t* cr, double cx, double cy, double radius, double spread, double alpha)
{
  cairo_pattern_t* shadow =
      cairo_pattern_create_radial(cx, cy, radius - spread, cx, cy, radius + spread);
  cairo_pattern_add_color_stop_rgba(shadow, 0.0, 0, 0, 0, alpha);
  cairo_pattern_add_color_stop_rgba(shadow, 0.5, 0, 0, 0, alpha * 0.45);
  cairo_pattern_add_color_stop_rgba(shadow, 1.0, 0, 0, 0, 0.0);
  cairo_set_source(cr, shadow);
  cairo_arc(cr, cx, cy, radius + spread, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(shadow);
}

// A disc lit from above: lighter at the top edge, darker at the bottom.
void LitDisc(cairo_t* cr, double cx, double cy, double radius, Rgb top, Rgb bottom)
{
  cairo_pattern_t* body = cairo_pattern_create_linear(cx, cy - radius, cx, cy + radius);
  cairo_pattern_add_color_stop_rgb(body, 0.0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(body, 1.0, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, body);
  cairo_arc(cr, cx, cy, radius, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(body);
}

void PaintKnob(cairo_t* cr, const KnobStyle& s, double angle)
{
  const double c = s.size / 2;

  // Value arc: a groove over the whole sweep, lit in the accent up to the pointer.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_width(cr, s.ringWidth);
  draw::ArcDeg(cr, c, c, s.ringRadius, panel::kKnobStartDeg, panel::kKnobEndDeg);
  Colour(cr, palette::kRingTrack, 0.55);
  cairo_stroke(cr);
  if (angle > panel::kKnobStartDeg)
  {
    draw::ArcDeg(cr, c, c, s.ringRadius, panel::kKnobStartDeg, angle);
    Colour(cr, palette::kAccent);
    cairo_stroke(cr);
  }

  SoftShadow(cr, c, c + s.shadowDrop, s.skirtRadius, s.shadowSpread, 0.55);
  LitDisc(cr, c, c, s.skirtRadius, Hex(0x3C3C42), Hex(0x121214));

  // Grip ridges turn with the knob.
  cairo_set_line_width(cr, s.size > 100 ? 1.6 : 1.0);
  for (int i = 0; i < s.ridges; ++i)
  {
    const double deg = angle + 360.0 * i / s.ridges;
    double x0, y0, x1, y1;
    draw::Polar(c, c, s.capRadius + 1.5, deg, &x0, &y0);
    draw::Polar(c, c, s.skirtRadius - 0.6, deg, &x1, &y1);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    Colour(cr, Hex(0x000000), 0.35);
    cairo_stroke(cr);
  }

  // The top face with a rim catching the light.
  SoftShadow(cr, c, c + s.shadowDrop * 0.5, s.capRadius, s.shadowSpread * 0.5, 0.4);
  LitDisc(cr, c, c, s.capRadius, palette::kKnobCapLight, palette::kKnobCapDark);
  cairo_pattern_t* rim = cairo_pattern_create_linear(c, c - s.capRadius, c, c + s.capRadius);
  cairo_pattern_add_color_stop_rgba(rim, 0.0, 1, 1, 1, 0.35);
  cairo_pattern_add_color_stop_rgba(rim, 0.5, 1, 1, 1, 0.0);
  cairo_pattern_add_color_stop_rgba(rim, 1.0, 0, 0, 0, 0.3);
  cairo_set_source(cr, rim);
  cairo_set_line_width(cr, s.size > 100 ? 1.5 : 0.8);
  cairo_arc(cr, c, c, s.capRadius - 0.6, 0, 2 * kPi);
  cairo_stroke(cr);
  cairo_pattern_destroy(rim);

  // Pointer.
  double x0, y0, x1, y1;
  draw::Polar(c, c, s.pointerInner, angle, &x0, &y0);
  draw::Polar(c, c, s.pointerOuter, angle, &x1, &y1);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, s.pointerWidth);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  Colour(cr, palette::kPointer);
  cairo_stroke(cr);
}

}  // namespace

void PaintBigKnob(cairo_t* cr, const Fonts&, int frame, int frames)
{
  PaintKnob(cr, kBig, SweepAngle(frame, frames));
}

void PaintSmallKnob(cairo_t* cr, const Fonts&, int frame, int frames)
{
  PaintKnob(cr, kSmall, SweepAngle(frame, frames));
}

// A chicken-head selector: a dark disc with a tapered pointer that turns to the option names
// printed on the panel to its left.
void PaintSelector(cairo_t* cr, const Fonts&, int frame, int frames)
{
  const double c = panel::kSmallKnobSize / 2.0;
  const double angle = panel::kSelectorDeg[frames == 4 ? frame : 0];
  constexpr double kDisc = 13.0;
  constexpr double kBase = 8.5;  // half width of the pointer at the centre
  constexpr double kTip = 20.0;
  constexpr double kTipRound = 3.2;

  SoftShadow(cr, c, c + 1.2, kDisc, 2.2, 0.55);
  LitDisc(cr, c, c, kDisc, Hex(0x3C3C42), Hex(0x121214));

  // The pointer body: a wedge from the centre to a rounded tip, with its own shadow.
  auto wedge = [&](double dx, double dy) {
    double bx0, by0, bx1, by1, tx, ty;
    draw::Polar(c + dx, c + dy, kBase, angle - 90.0, &bx0, &by0);
    draw::Polar(c + dx, c + dy, kBase, angle + 90.0, &bx1, &by1);
    draw::Polar(c + dx, c + dy, kTip - kTipRound, angle, &tx, &ty);
    cairo_move_to(cr, bx0, by0);
    draw::ArcDeg(cr, tx, ty, kTipRound, angle - 90.0, angle + 90.0);
    cairo_line_to(cr, bx1, by1);
    draw::ArcDeg(cr, c + dx, c + dy, kBase, angle + 90.0, angle + 270.0);
    cairo_close_path(cr);
  };
  wedge(0.0, 1.4);
  Colour(cr, Hex(0x000000), 0.35);
  cairo_fill(cr);
  wedge(0.0, 0.0);
  cairo_pattern_t* body = cairo_pattern_create_linear(c, c - kTip, c, c + kTip);
  cairo_pattern_add_color_stop_rgb(body, 0.0, 0.33, 0.33, 0.36);
  cairo_pattern_add_color_stop_rgb(body, 1.0, 0.10, 0.10, 0.11);
  cairo_set_source(cr, body);
  cairo_fill(cr);
  cairo_pattern_destroy(body);

  double x0, y0, x1, y1;
  draw::Polar(c, c, 3.0, angle, &x0, &y0);
  draw::Polar(c, c, kTip - 2.2, angle, &x1, &y1);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 2.2);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  Colour(cr, palette::kPointer);
  cairo_stroke(cr);
}
