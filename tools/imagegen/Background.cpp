// The front plate: everything printed on the panel, drawn around the places where the editor
// puts its controls (PanelLayout.h). The areas the editor letters at run time (the two knob
// value texts, the two sync captions, the version label) are left plain and light so its grey
// text reads on them.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/imagegen/Draw.h"
#include "tools/imagegen/Images.h"
#include "tools/imagegen/Lcd.h"
#include "tools/imagegen/PanelLayout.h"

namespace {

using draw::Align;
using draw::Colour;
using panel::Box;

constexpr double kPi = 3.14159265358979323846;

// Type sizes in pixels.
constexpr double kTitleSize = 12.0;
constexpr double kHeadingSize = 8.0;
constexpr double kLabelSize = 10.0;
constexpr double kLegendSize = 7.5;
constexpr double kScaleSize = 8.0;
constexpr double kOptionSize = 8.5;  // option names around the selectors

// The display bridge: the dark band that holds the nine displays and the headings of the
// modules below it.
constexpr Box kBridge = {8, 229, 632, 344};
constexpr double kBridgeHeadingBaseline = 240.5;
constexpr double kBezel = 2.0;

// Module columns of the lower half, left to right, with their headings; the dividers sit on
// the borders between them.
struct Module
{
  double left, right;
  const char* heading;
};
constexpr Module kModules[5] = {
    {8, 139, "CUTOFF ENVELOPE"},      {139, 277, "CUTOFF LFO"},    {277, 356, "FILTER"},
    {356, 482, "RESONANCE ENVELOPE"}, {482, 632, "RESONANCE LFO"},
};
constexpr double kLowerBottom = 477.5;  // the rule above the switch row

// Big knob scales: tick ring and figure radius around the knob's centre.
constexpr double kScaleTickInner = 73.5;
constexpr double kScaleTickOuter = 78.0;
constexpr double kScaleFigureRadius = 87.0;

// Amount fader slots: the handle's centre runs between these, the slot reaches a little past.
constexpr double kFaderTravelTop = 58 + panel::kFaderHandleHeight / 2.0;
constexpr double kFaderTravelBottom = 58 + panel::kFaderLength - panel::kFaderHandleHeight / 2.0;

// A deterministic noise source for the brushed finish (fixed seed: the same picture every run).
struct Lcg
{
  uint32_t state = 0x2F6B1D07u;
  double Next()  // 0..1
  {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) / 16777216.0;
  }
};

double Deg(double normalised)
{
  return panel::kKnobStartDeg + (panel::kKnobEndDeg - panel::kKnobStartDeg) * normalised;
}

// An engraved line: a dark cut with a light edge beside it.
void EngravedLine(cairo_t* cr, double x0, double y0, double x1, double y1)
{
  const bool vertical = x0 == x1;
  cairo_set_line_width(cr, 1.0);
  cairo_move_to(cr, x0 + 0.5, y0 + 0.5);
  cairo_line_to(cr, x1 + 0.5, y1 + 0.5);
  Colour(cr, Hex(0x000000), 0.16);
  cairo_stroke(cr);
  cairo_move_to(cr, x0 + (vertical ? 1.5 : 0.5), y0 + (vertical ? 0.5 : 1.5));
  cairo_line_to(cr, x1 + (vertical ? 1.5 : 0.5), y1 + (vertical ? 0.5 : 1.5));
  Colour(cr, Hex(0xFFFFFF), 0.45);
  cairo_stroke(cr);
}

void Plate(cairo_t* cr)
{
  cairo_pattern_t* plate = cairo_pattern_create_linear(0, 0, 0, panel::kHeight);
  cairo_pattern_add_color_stop_rgb(plate, 0.0, palette::kPlateTop.r, palette::kPlateTop.g,
                                   palette::kPlateTop.b);
  cairo_pattern_add_color_stop_rgb(plate, 1.0, palette::kPlateBottom.r, palette::kPlateBottom.g,
                                   palette::kPlateBottom.b);
  cairo_set_source(cr, plate);
  cairo_paint(cr);
  cairo_pattern_destroy(plate);

  // Brushed finish: faint horizontal streaks.
  Lcg noise;
  cairo_set_line_width(cr, 1.0);
  for (int i = 0; i < 3200; ++i)
  {
    const double y = std::floor(noise.Next() * panel::kHeight) + 0.5;
    const double x = noise.Next() * panel::kWidth;
    const double length = 30 + noise.Next() * 170;
    const bool light = noise.Next() < 0.5;
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + length, y);
    Colour(cr, light ? Hex(0xFFFFFF) : Hex(0x000000), light ? 0.055 : 0.016);
    cairo_stroke(cr);
  }

  // The plate's edge.
  cairo_set_line_width(cr, 1.0);
  cairo_rectangle(cr, 0.5, 0.5, panel::kWidth - 1, panel::kHeight - 1);
  Colour(cr, Hex(0x8A847A));
  cairo_stroke(cr);
  cairo_rectangle(cr, 1.5, 1.5, panel::kWidth - 3, panel::kHeight - 3);
  Colour(cr, Hex(0xFFFFFF), 0.5);
  cairo_stroke(cr);
}

void Screw(cairo_t* cr, double cx, double cy, double slotDeg)
{
  constexpr double r = 4.0;
  cairo_arc(cr, cx, cy + 0.6, r + 0.6, 0, 2 * kPi);
  Colour(cr, Hex(0x000000), 0.25);
  cairo_fill(cr);
  cairo_pattern_t* head = cairo_pattern_create_linear(cx - r, cy - r, cx + r, cy + r);
  cairo_pattern_add_color_stop_rgb(head, 0.0, 0.93, 0.92, 0.90);
  cairo_pattern_add_color_stop_rgb(head, 1.0, 0.55, 0.54, 0.52);
  cairo_set_source(cr, head);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(head);
  double x0, y0, x1, y1;
  draw::Polar(cx, cy, r - 0.8, slotDeg, &x0, &y0);
  draw::Polar(cx, cy, r - 0.8, slotDeg + 180, &x1, &y1);
  cairo_set_line_width(cr, 1.2);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  Colour(cr, Hex(0x3A3632), 0.8);
  cairo_stroke(cr);
}

// Ticks and figures around a big knob: `figures` at their normalised positions.
struct ScaleMark
{
  double normalised;
  const char* figure;  // null: a tick without a figure
};

void KnobScale(cairo_t* cr, const Fonts& fonts, panel::Point knob, const ScaleMark* marks,
               int count)
{
  const double cx = knob.x + panel::kBigKnobSize / 2.0;
  const double cy = knob.y + panel::kBigKnobSize / 2.0;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < count; ++i)
  {
    const double deg = Deg(marks[i].normalised);
    const bool major = marks[i].figure != nullptr;
    double x0, y0, x1, y1;
    draw::Polar(cx, cy, kScaleTickInner + (major ? 0.0 : 1.5), deg, &x0, &y0);
    draw::Polar(cx, cy, kScaleTickOuter, deg, &x1, &y1);
    cairo_set_line_width(cr, major ? 1.4 : 1.0);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    Colour(cr, palette::kFaint, major ? 1.0 : 0.7);
    cairo_stroke(cr);
    if (!major) continue;
    double fx, fy;
    draw::Polar(cx, cy, kScaleFigureRadius, deg, &fx, &fy);
    draw::TextCentred(cr, fonts, Face::Regular, kScaleSize, marks[i].figure, fx, fy,
                      palette::kFaint);
  }
}

// Normalised position of a Cutoff frequency (20..20000 Hz, square-root travel).
double CutoffPosition(double hz) { return std::sqrt((hz - 20.0) / 19980.0); }

// Under the name: a resonant low-pass response over a faint grid, the product's mark.
void Emblem(cairo_t* cr, double mid)
{
  constexpr double kWidth = 76, kTop = 96, kBottom = 196;
  const double left = mid - kWidth / 2, right = mid + kWidth / 2;
  cairo_set_line_width(cr, 1.0);
  for (int i = 0; i <= 4; ++i)
  {
    const double y = std::floor(kTop + (kBottom - kTop) * i / 4.0) + 0.5;
    cairo_move_to(cr, left, y);
    cairo_line_to(cr, right, y);
  }
  for (int i = 0; i <= 3; ++i)
  {
    const double x = std::floor(left + kWidth * i / 3.0) + 0.5;
    cairo_move_to(cr, x, kTop);
    cairo_line_to(cr, x, kBottom);
  }
  Colour(cr, palette::kFaint, 0.18);
  cairo_stroke(cr);

  // Second-order low pass, quality 4, cutoff at 60 % of the width (log frequency).
  constexpr double kQ = 4.0, kTopDb = 14.0, kBottomDb = -34.0, kDecades = 1.5;
  for (int i = 0; i <= 160; ++i)
  {
    const double u = i / 160.0;
    const double r = std::pow(10.0, (u - 0.6) * kDecades);
    const double re = 1 - r * r, im = r / kQ;
    const double db = std::clamp(-10 * std::log10(re * re + im * im), kBottomDb, kTopDb);
    const double x = left + kWidth * u;
    const double y = kTop + (kBottom - kTop) * (kTopDb - db) / (kTopDb - kBottomDb);
    if (i == 0)
      cairo_move_to(cr, x, y);
    else
      cairo_line_to(cr, x, y);
  }
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, 2.0);
  Colour(cr, palette::kAccent);
  cairo_stroke(cr);
}

void UpperHalf(cairo_t* cr, const Fonts& fonts)
{
  const double cutoffX = panel::kCutoffKnob.x + panel::kBigKnobSize / 2.0;
  const double resonanceX = panel::kResonanceKnob.x + panel::kBigKnobSize / 2.0;
  draw::Text(cr, fonts, Face::Bold, kTitleSize, "CUTOFF", cutoffX, 23, Align::Centre,
             palette::kHeading, 1.0, 1.5);
  draw::Text(cr, fonts, Face::Bold, kTitleSize, "RESONANCE", resonanceX, 23, Align::Centre,
             palette::kHeading, 1.0, 1.5);

  const ScaleMark cutoffMarks[] = {
      {CutoffPosition(20), "20"},     {CutoffPosition(50), nullptr}, {CutoffPosition(100), "100"},
      {CutoffPosition(200), nullptr}, {CutoffPosition(500), "500"},  {CutoffPosition(1000), "1k"},
      {CutoffPosition(2000), "2k"},   {CutoffPosition(5000), "5k"},  {CutoffPosition(10000), "10k"},
      {CutoffPosition(20000), "20k"},
  };
  KnobScale(cr, fonts, panel::kCutoffKnob, cutoffMarks, sizeof cutoffMarks / sizeof *cutoffMarks);
  ScaleMark resonanceMarks[21];
  static const char* const kFigures[5] = {"0", "25", "50", "75", "100"};
  for (int i = 0; i <= 20; ++i)
    resonanceMarks[i] = {i / 20.0, i % 5 == 0 ? kFigures[i / 5] : nullptr};
  KnobScale(cr, fonts, panel::kResonanceKnob, resonanceMarks, 21);

  // Amount faders: a slot for each, one scale between the two of a pair (both travel alike;
  // its middle mark is the envelope amounts' zero), the source above each and "AMOUNT" below
  // each pair.
  for (int i = 0; i < 4; ++i)
  {
    const double cx = panel::kFaders[i].x + panel::kFaderHandleWidth / 2.0;
    const double slotTop = kFaderTravelTop - 8,
                 slotHeight = kFaderTravelBottom - kFaderTravelTop + 16;
    draw::RoundedRect(cr, cx - 2.5, slotTop + 1, 5, slotHeight, 2.5);
    Colour(cr, Hex(0xFFFFFF), 0.6);
    cairo_fill(cr);
    draw::RoundedRect(cr, cx - 2.5, slotTop, 5, slotHeight, 2.5);
    Colour(cr, Hex(0x1E1B18));
    cairo_fill(cr);
    draw::Text(cr, fonts, Face::Bold, kHeadingSize, i % 2 == 0 ? "ENV" : "LFO", cx, 51,
               Align::Centre, palette::kLegend, 1.0, 0.8);
  }
  for (int pair = 0; pair < 2; ++pair)
  {
    const panel::Point env = panel::kFaders[2 * pair], lfo = panel::kFaders[2 * pair + 1];
    const double mid = (env.x + lfo.x + panel::kFaderHandleWidth) / 2.0;
    cairo_set_line_width(cr, 1.0);
    for (int t = 0; t <= 10; ++t)
    {
      const double y =
          std::floor(kFaderTravelTop + (kFaderTravelBottom - kFaderTravelTop) * t / 10.0) + 0.5;
      const bool major = t == 0 || t == 5 || t == 10;
      const double half = major ? 5.0 : 2.5;
      cairo_move_to(cr, mid - half, y);
      cairo_line_to(cr, mid + half, y);
      Colour(cr, palette::kFaint, major ? 1.0 : 0.75);
      cairo_stroke(cr);
    }
    draw::Text(cr, fonts, Face::Bold, kHeadingSize, "AMOUNT", mid, 222, Align::Centre,
               palette::kLegend, 1.0, 0.8);
  }

  // The maker and product in the middle.
  const double mid = panel::kWidth / 2.0;
  draw::Text(cr, fonts, Face::Bold, 8.0, "ZORVIK", mid, 40, Align::Centre, palette::kAccentDark,
             1.0, 3.0);
  draw::Text(cr, fonts, Face::Bold, 16.0, "Tarnavelle", mid, 60, Align::Centre, palette::kHeading);
  draw::Text(cr, fonts, Face::Regular, 7.5, "STEREO RESONANT FILTER", mid, 73, Align::Centre,
             palette::kFaint);
  Emblem(cr, mid);
}

void DisplayBridge(cairo_t* cr, const Fonts& fonts)
{
  const Box b = kBridge;
  draw::RoundedRect(cr, b.left, b.top + 1, b.right - b.left, b.bottom - b.top, 6);
  Colour(cr, Hex(0xFFFFFF), 0.6);
  cairo_fill(cr);
  draw::RoundedRect(cr, b.left, b.top, b.right - b.left, b.bottom - b.top, 6);
  cairo_pattern_t* band = cairo_pattern_create_linear(0, b.top, 0, b.bottom);
  cairo_pattern_add_color_stop_rgb(band, 0.0, 0.20, 0.185, 0.17);
  cairo_pattern_add_color_stop_rgb(band, 1.0, 0.15, 0.14, 0.13);
  cairo_set_source(cr, band);
  cairo_fill(cr);
  cairo_pattern_destroy(band);

  for (int m = 0; m < 5; ++m)
  {
    const Module& mod = kModules[m];
    draw::Text(cr, fonts, Face::Bold, kHeadingSize, mod.heading, (mod.left + mod.right) / 2,
               kBridgeHeadingBaseline, Align::Centre, Hex(0xD8D0C2), 1.0, 0.8);
    if (m == 0) continue;
    cairo_set_line_width(cr, 1.0);
    cairo_move_to(cr, mod.left + 0.5, b.top + 4);
    cairo_line_to(cr, mod.left + 0.5, b.bottom - 4);
    Colour(cr, Hex(0x000000), 0.5);
    cairo_stroke(cr);
    cairo_move_to(cr, mod.left + 1.5, b.top + 4);
    cairo_line_to(cr, mod.left + 1.5, b.bottom - 4);
    Colour(cr, Hex(0xFFFFFF), 0.07);
    cairo_stroke(cr);
  }

  // The display windows: a black bezel around empty glass (what a hidden display leaves).
  for (const panel::Display& d : panel::kDisplays)
  {
    draw::RoundedRect(cr, d.at.x - kBezel, d.at.y - kBezel, d.width + 2 * kBezel,
                      panel::kLcdHeight + 2 * kBezel, 2.5);
    Colour(cr, Hex(0x0B0A09));
    cairo_fill(cr);
    PaintEmptyGlass(cr, d.at.x, d.at.y, d.width, panel::kLcdHeight);
  }
}

// A field behind a text that the editor prints at run time.
void CaptionField(cairo_t* cr, Box field)
{
  const double w = field.right - field.left, h = field.bottom - field.top;
  draw::RoundedRect(cr, field.left, field.top + 1, w, h, h / 2);
  Colour(cr, Hex(0xFFFFFF), 0.7);
  cairo_fill(cr);
  draw::RoundedRect(cr, field.left, field.top, w, h, h / 2);
  Colour(cr, Hex(0xF1EEE8));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1.0);
  Colour(cr, Hex(0x000000), 0.18);
  cairo_stroke(cr);
}

void LowerHalf(cairo_t* cr, const Fonts& fonts)
{
  // Column dividers below the bridge and the rule above the switch row.
  for (int m = 1; m < 5; ++m)
    EngravedLine(cr, kModules[m].left, kBridge.bottom + 4, kModules[m].left, kLowerBottom - 4);
  EngravedLine(cr, kBridge.left, kLowerBottom, kBridge.right, kLowerBottom);

  // Names under the knobs and selectors.
  for (const panel::RowControl& c : panel::kRow)
    draw::Text(cr, fonts, Face::Regular, kLabelSize, c.label, c.at.x + panel::kSmallKnobSize / 2.0,
               470, Align::Centre, palette::kLegend);

  // The option names to the left of each selector, with a tick at each position.
  static const char* const kWaveOptions[4] = {"SINE", "TRI", "SQR", "SAW"};
  static const char* const kTypeOptions[4] = {"LP", "HP", "BP", "BS"};
  for (const panel::RowControl& c : panel::kRow)
  {
    if (c.kind != panel::RowKind::Selector) continue;
    const bool filter = c.at.x == 296;
    const double cx = c.at.x + panel::kSmallKnobSize / 2.0;
    const double cy = c.at.y + panel::kSmallKnobSize / 2.0;
    for (int i = 0; i < 4; ++i)
    {
      const double deg = panel::kSelectorDeg[i];
      double x0, y0, x1, y1, lx, ly;
      draw::Polar(cx, cy, 20.5, deg, &x0, &y0);
      draw::Polar(cx, cy, 23.0, deg, &x1, &y1);
      cairo_set_line_width(cr, 1.2);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_move_to(cr, x0, y0);
      cairo_line_to(cr, x1, y1);
      Colour(cr, palette::kFaint);
      cairo_stroke(cr);
      draw::Polar(cx, cy, 25.0, deg, &lx, &ly);
      draw::Text(cr, fonts, Face::NarrowBold, kLegendSize + 0.5,
                 filter ? kTypeOptions[i] : kWaveOptions[i], lx, ly + (kLegendSize + 0.5) * 0.36,
                 Align::Right, palette::kLegend, 1.0, 0.3);
    }
  }

  // LFO sync captions: a light field under each LFO, named to its left.
  const Box captions[2] = {panel::kCutoffSyncCaption, panel::kResonanceSyncCaption};
  for (const Box& c : captions)
  {
    const Box field = {c.left + 1, 349, c.right - 1, 367};
    CaptionField(cr, field);
    draw::Text(cr, fonts, Face::Bold, kHeadingSize, "SYNC", field.left - 5, 361, Align::Right,
               palette::kLegend, 1.0, 0.8);
  }

  // Filter slope switch: name above, both settings beside it.
  const double slopeX = panel::kSlopeSwitch.x + panel::kSwitchWidth / 2.0;
  draw::Text(cr, fonts, Face::Bold, kHeadingSize, "SLOPE", slopeX + 8, 369, Align::Centre,
             palette::kLegend, 1.0, 0.8);
  const double legendX = panel::kSlopeSwitch.x + panel::kSwitchWidth + 3;
  draw::Text(cr, fonts, Face::NarrowBold, kLegendSize + 0.5, "24dB", legendX,
             panel::kSlopeSwitch.y + 10, Align::Left, palette::kLegend);
  draw::Text(cr, fonts, Face::NarrowBold, kLegendSize + 0.5, "12dB", legendX,
             panel::kSlopeSwitch.y + panel::kSwitchHeight - 4, Align::Left, palette::kLegend);
}

void SwitchRow(cairo_t* cr, const Fonts& fonts)
{
  struct Caption
  {
    panel::Point at;
    const char* name;
  };
  const Caption switches[2] = {{panel::kSaturationSwitch, "Analog saturation"},
                               {panel::kHissSwitch, "Analog hiss"}};
  for (const Caption& s : switches)
  {
    const double cy = s.at.y + panel::kSwitchHeight / 2.0;
    draw::Text(cr, fonts, Face::Regular, kLabelSize + 1, s.name, s.at.x - 5, cy + 4, Align::Right,
               palette::kLegend);
    const double legendX = s.at.x + panel::kSwitchWidth + 3;
    draw::Text(cr, fonts, Face::NarrowBold, kLegendSize + 0.5, "ON", legendX, s.at.y + 10,
               Align::Left, palette::kLegend);
    draw::Text(cr, fonts, Face::NarrowBold, kLegendSize + 0.5, "OFF", legendX,
               s.at.y + panel::kSwitchHeight - 4, Align::Left, palette::kLegend);
  }
}

}  // namespace

void PaintBackground(cairo_t* cr, const Fonts& fonts, int, int)
{
  Plate(cr);
  Screw(cr, 8, 8, 30);
  Screw(cr, panel::kWidth - 8, 8, 110);
  Screw(cr, 8, panel::kHeight - 8, 75);
  Screw(cr, panel::kWidth - 8, panel::kHeight - 8, 150);
  UpperHalf(cr, fonts);
  DisplayBridge(cr, fonts);
  LowerHalf(cr, fonts);
  SwitchRow(cr, fonts);
}
