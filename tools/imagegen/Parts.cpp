// The fader handle and the two-position toggle switch.

#include <initializer_list>

#include "tools/imagegen/Draw.h"
#include "tools/imagegen/Images.h"
#include "tools/imagegen/PanelLayout.h"

namespace {

using draw::Colour;

void VerticalGradient(cairo_t* cr, double top, double bottom, Rgb a, Rgb b)
{
  cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, bottom);
  cairo_pattern_add_color_stop_rgb(p, 0.0, a.r, a.g, a.b);
  cairo_pattern_add_color_stop_rgb(p, 1.0, b.r, b.g, b.b);
  cairo_set_source(cr, p);
  cairo_pattern_destroy(p);
}

// A groove across the handle: a dark line with a light edge below it.
void Groove(cairo_t* cr, double y, double left, double right)
{
  cairo_set_line_width(cr, 1.0);
  cairo_move_to(cr, left, y + 0.5);
  cairo_line_to(cr, right, y + 0.5);
  Colour(cr, Hex(0x000000), 0.55);
  cairo_stroke(cr);
  cairo_move_to(cr, left, y + 1.5);
  cairo_line_to(cr, right, y + 1.5);
  Colour(cr, Hex(0xFFFFFF), 0.12);
  cairo_stroke(cr);
}

}  // namespace

// The fader cap: a charcoal block with grip grooves and a cream index line at its middle,
// which marks the value on the panel's scale.
void PaintFaderHandle(cairo_t* cr, const Fonts&, int, int)
{
  constexpr double w = panel::kFaderHandleWidth;
  constexpr double h = panel::kFaderHandleHeight;
  constexpr double kInset = 1.0;

  draw::RoundedRect(cr, kInset, kInset + 1.2, w - 2 * kInset, h - 2 * kInset - 0.2, 3.0);
  Colour(cr, Hex(0x000000), 0.45);
  cairo_fill(cr);

  draw::RoundedRect(cr, kInset, kInset, w - 2 * kInset, h - 2 * kInset - 1.0, 2.5);
  VerticalGradient(cr, kInset, h - kInset, Hex(0x4A4A51), Hex(0x161618));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1.0);
  Colour(cr, Hex(0x000000), 0.6);
  cairo_stroke(cr);

  const double mid = h / 2;  // the index line covers the two middle rows
  for (double dy : {-13.0, -10.0, -7.0, 6.0, 9.0, 12.0}) Groove(cr, mid + dy, 3.0, w - 3.0);

  cairo_set_line_width(cr, 2.0);
  cairo_move_to(cr, 2.0, mid);
  cairo_line_to(cr, w - 2.0, mid);
  Colour(cr, palette::kPointer);
  cairo_stroke(cr);
}

// A bat-handle toggle on a dark plate: lever down in the first frame (off, "12dB"), up in the
// second (on, "24dB").
void PaintButton(cairo_t* cr, const Fonts&, int frame, int)
{
  constexpr double w = panel::kSwitchWidth;
  constexpr double h = panel::kSwitchHeight;
  const bool on = frame == 1;

  draw::RoundedRect(cr, 2.0, 2.8, w - 4.0, h - 4.0, 4.0);
  Colour(cr, Hex(0x000000), 0.4);
  cairo_fill(cr);
  draw::RoundedRect(cr, 2.5, 2.0, w - 5.0, h - 4.5, 3.5);
  VerticalGradient(cr, 2.0, h - 2.5, Hex(0x3A3A40), Hex(0x18181B));
  cairo_fill(cr);

  const double cx = w / 2;
  const double cy = h / 2 - 0.5;
  // The nut.
  cairo_arc(cr, cx, cy + 0.8, 6.2, 0, 2 * 3.14159265358979323846);
  Colour(cr, Hex(0x000000), 0.5);
  cairo_fill(cr);
  cairo_pattern_t* nut = cairo_pattern_create_linear(cx - 6, cy - 6, cx + 6, cy + 6);
  cairo_pattern_add_color_stop_rgb(nut, 0.0, 0.88, 0.88, 0.90);
  cairo_pattern_add_color_stop_rgb(nut, 1.0, 0.40, 0.40, 0.43);
  cairo_set_source(cr, nut);
  cairo_arc(cr, cx, cy, 6.0, 0, 2 * 3.14159265358979323846);
  cairo_fill(cr);
  cairo_pattern_destroy(nut);
  cairo_arc(cr, cx, cy, 3.4, 0, 2 * 3.14159265358979323846);
  Colour(cr, Hex(0x2A2A2E));
  cairo_fill(cr);

  // The lever, from the nut to a rounded tip.
  const double tipY = on ? 6.0 : h - 7.0;
  const double sign = on ? -1.0 : 1.0;
  cairo_move_to(cr, cx - 2.2, cy);
  cairo_line_to(cr, cx - 1.6, tipY - sign * 1.0);
  cairo_line_to(cr, cx + 1.6, tipY - sign * 1.0);
  cairo_line_to(cr, cx + 2.2, cy);
  cairo_close_path(cr);
  cairo_pattern_t* lever = cairo_pattern_create_linear(cx - 2.2, 0, cx + 2.2, 0);
  cairo_pattern_add_color_stop_rgb(lever, 0.0, 0.55, 0.55, 0.58);
  cairo_pattern_add_color_stop_rgb(lever, 0.4, 0.96, 0.96, 0.97);
  cairo_pattern_add_color_stop_rgb(lever, 1.0, 0.45, 0.45, 0.48);
  cairo_set_source(cr, lever);
  cairo_fill(cr);
  cairo_arc(cr, cx, tipY + 0.8, 3.6, 0, 2 * 3.14159265358979323846);
  Colour(cr, Hex(0x000000), 0.45);
  cairo_fill(cr);
  cairo_arc(cr, cx, tipY, 3.4, 0, 2 * 3.14159265358979323846);
  cairo_set_source(cr, lever);
  cairo_fill(cr);
  cairo_pattern_destroy(lever);
  cairo_arc(cr, cx - 0.9, tipY - 0.9, 1.1, 0, 2 * 3.14159265358979323846);
  Colour(cr, Hex(0xFFFFFF), 0.8);
  cairo_fill(cr);
}
