// The five display strips and the glass shade over them. Displays are amber read-outs behind
// dark glass: a small heading, a picture of the setting and its value.

#include <algorithm>
#include <initializer_list>
#include <cmath>
#include <cstdio>

#include "tools/imagegen/Draw.h"
#include "tools/imagegen/Images.h"
#include "tools/imagegen/Lcd.h"
#include "tools/imagegen/PanelLayout.h"

namespace {

using draw::Colour;

constexpr double kPi = 3.14159265358979323846;

// Layout inside a display frame.
constexpr double kHeadingBaseline = 13.0;
constexpr double kHeadingSize = 7.5;
constexpr double kGraphTop = 21.0;
constexpr double kGraphBottom = 51.0;
constexpr double kGraphInset = 5.0;
constexpr double kValueBaseline = 72.0;
constexpr double kValueSize = 12.0;
constexpr double kTwoLineBaselines[2] = {67.0, 79.0};
constexpr double kTwoLineSize = 10.5;

const char* const kWaveNames[4] = {"Sine", "Triangle", "Square", "Saw"};
const char* const kFilterNames[4][2] = {
    {"Low", "pass"}, {"High", "pass"}, {"Band", "pass"}, {"Band", "stop"}};

// Rounds half away from zero, as the parameters snap whole-number values.
int RoundHalfAway(double v)
{
  return static_cast<int>(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5));
}

void Heading(cairo_t* cr, const Fonts& fonts, double w, const char* text)
{
  draw::Text(cr, fonts, Face::NarrowBold, kHeadingSize, text, w / 2, kHeadingBaseline,
             draw::Align::Centre, palette::kLcdDim, 1.0, 0.6);
}

// Lit text with a faint glow around it.
void LitText(cairo_t* cr, const Fonts& fonts, double size, const char* text, double cx,
             double baseline)
{
  for (double d : {-0.6, 0.6})
  {
    draw::Text(cr, fonts, Face::NarrowBold, size, text, cx + d, baseline, draw::Align::Centre,
               palette::kLcdLit, 0.12);
    draw::Text(cr, fonts, Face::NarrowBold, size, text, cx, baseline + d, draw::Align::Centre,
               palette::kLcdLit, 0.12);
  }
  draw::Text(cr, fonts, Face::NarrowBold, size, text, cx, baseline, draw::Align::Centre,
             palette::kLcdLit);
}

// Strokes the current path as a lit trace: a soft glow, then the line itself.
void LitStroke(cairo_t* cr, double width)
{
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, width + 2.5);
  Colour(cr, palette::kLcdLit, 0.16);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, width);
  Colour(cr, palette::kLcdLit);
  cairo_stroke(cr);
}

// A faint baseline and frame under the picture, like an unlit segment grid.
void GraphGuides(cairo_t* cr, double w)
{
  cairo_set_line_width(cr, 1.0);
  Colour(cr, palette::kLcdDim, 0.35);
  const double mid = std::floor((kGraphTop + kGraphBottom) / 2) + 0.5;
  for (double x = kGraphInset; x <= w - kGraphInset; x += 3.0)
  {
    cairo_move_to(cr, x, mid);
    cairo_line_to(cr, x + 1.0, mid);
  }
  cairo_stroke(cr);
}

// One curve y(u), u in 0..1 across the picture, y in 0 (bottom) .. 1 (top).
template <typename F>
void Curve(cairo_t* cr, double w, F y, int steps = 96)
{
  const double left = kGraphInset, right = w - kGraphInset;
  for (int i = 0; i <= steps; ++i)
  {
    const double u = static_cast<double>(i) / steps;
    const double px = left + (right - left) * u;
    const double py = kGraphBottom - (kGraphBottom - kGraphTop) * y(u);
    if (i == 0)
      cairo_move_to(cr, px, py);
    else
      cairo_line_to(cr, px, py);
  }
}

// Envelope picture: the rise (attack) or fall (release) takes a share of the width that grows
// with the time.
void EnvelopePicture(cairo_t* cr, double w, double share, bool attack)
{
  constexpr double kFlat = 0.12;  // the level held before and after the slope
  constexpr double kShortest = 0.04;
  const double span = kShortest + (1.0 - 2 * kFlat - kShortest) * share;
  Curve(cr, w, [&](double u) {
    const double t = (u - kFlat) / span;
    if (attack)
    {
      if (t <= 0) return 0.0;
      if (t >= 1) return 1.0;
      return (1 - std::exp(-4 * t)) / (1 - std::exp(-4.0));
    }
    if (t <= 0) return 1.0;
    if (t >= 1) return 0.0;
    return 1 - (1 - std::exp(-4 * t)) / (1 - std::exp(-4.0));
  });
  LitStroke(cr, 1.4);
}

void EnvelopeFrame(cairo_t* cr, const Fonts& fonts, int frame, int frames, bool attack)
{
  const double w = panel::kWideLcdWidth;
  PaintEmptyGlass(cr, 0, 0, w, panel::kLcdHeight);
  Heading(cr, fonts, w, attack ? "ATTACK" : "RELEASE");
  GraphGuides(cr, w);
  const int ms = lcd::EnvelopeMs(lcd::EnvelopePercent(frame, frames));
  EnvelopePicture(cr, w, (ms - lcd::EnvelopeMs(0)) / 1000.0, attack);
  char text[16];
  if (ms < 1000)
    std::snprintf(text, sizeof text, "%d ms", ms);
  else
    std::snprintf(text, sizeof text, "%.2f s", ms / 1000.0);
  LitText(cr, fonts, kValueSize, text, w / 2, kValueBaseline);
}

double Wave(int shape, double phase)
{
  const double p = phase - std::floor(phase);
  switch (shape)
  {
    case 0: return std::sin(2 * kPi * p);
    case 1: return p < 0.25 ? 4 * p : (p < 0.75 ? 2 - 4 * p : 4 * p - 4);
    case 2: return p < 0.5 ? 1.0 : -1.0;
    default:
      return p < 0.5 ? 2 * p : 2 * p - 2;  // saw rising through zero, reset at the half cycle
  }
}

// Magnitude in dB of the filter types at frequency ratio r = f / fc and quality q.
double FilterDb(int type, double r, double q)
{
  const double re = 1 - r * r, im = r / q;
  const double den = std::sqrt(re * re + im * im);
  double num = 1.0;
  if (type == 1) num = r * r;
  if (type == 2) num = r / q;
  if (type == 3) num = std::fabs(1 - r * r);
  return 20 * std::log10(std::max(num / den, 1e-6));
}

}  // namespace

void PaintEmptyGlass(cairo_t* cr, double x, double y, double w, double h)
{
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  cairo_pattern_t* glass = cairo_pattern_create_linear(0, y, 0, y + h);
  cairo_pattern_add_color_stop_rgb(glass, 0.0, palette::kGlassTop.r, palette::kGlassTop.g,
                                   palette::kGlassTop.b);
  cairo_pattern_add_color_stop_rgb(glass, 1.0, palette::kGlassBottom.r, palette::kGlassBottom.g,
                                   palette::kGlassBottom.b);
  cairo_set_source(cr, glass);
  cairo_paint(cr);
  cairo_pattern_destroy(glass);
  // A fine unlit line grid, as on a real dot display.
  cairo_set_line_width(cr, 1.0);
  Colour(cr, palette::kLcdGhost, 0.6);
  for (double gy = y + 2.5; gy < y + h; gy += 3.0)
  {
    cairo_move_to(cr, x, gy);
    cairo_line_to(cr, x + w, gy);
  }
  cairo_stroke(cr);
  // The bezel's shadow on the glass.
  cairo_pattern_t* inner = cairo_pattern_create_linear(0, y, 0, y + 5);
  cairo_pattern_add_color_stop_rgba(inner, 0.0, 0, 0, 0, 0.6);
  cairo_pattern_add_color_stop_rgba(inner, 1.0, 0, 0, 0, 0.0);
  cairo_set_source(cr, inner);
  cairo_paint(cr);
  cairo_pattern_destroy(inner);
  cairo_restore(cr);
}

namespace lcd {

int EnvelopePercent(int frame, int frames) { return RoundHalfAway(100.0 * frame / (frames - 1)); }

int EnvelopeMs(int percent) { return percent * 10 + 10; }

int LfoHertz(int frame, int frames) { return RoundHalfAway(1.0 + 9.0 * frame / (frames - 1)); }

}  // namespace lcd

void PaintAttackLcd(cairo_t* cr, const Fonts& fonts, int frame, int frames)
{
  EnvelopeFrame(cr, fonts, frame, frames, true);
}

void PaintReleaseLcd(cairo_t* cr, const Fonts& fonts, int frame, int frames)
{
  EnvelopeFrame(cr, fonts, frame, frames, false);
}

void PaintWaveformLcd(cairo_t* cr, const Fonts& fonts, int frame, int)
{
  const double w = panel::kNarrowLcdWidth;
  PaintEmptyGlass(cr, 0, 0, w, panel::kLcdHeight);
  Heading(cr, fonts, w, "WAVE");
  GraphGuides(cr, w);
  constexpr double kCycles = 1.5;
  Curve(
      cr, w, [&](double u) { return 0.5 + 0.5 * Wave(frame, u * kCycles); }, 180);
  LitStroke(cr, 1.4);
  LitText(cr, fonts, kValueSize - 1.0, kWaveNames[frame], w / 2, kValueBaseline);
}

void PaintFilterTypeLcd(cairo_t* cr, const Fonts& fonts, int frame, int)
{
  const double w = panel::kNarrowLcdWidth;
  PaintEmptyGlass(cr, 0, 0, w, panel::kLcdHeight);
  Heading(cr, fonts, w, "FILTER");
  GraphGuides(cr, w);
  constexpr double kQ = 1.6;
  constexpr double kTopDb = 9.0, kBottomDb = -30.0;
  constexpr double kDecades = 3.0;  // across the picture, the cutoff in the middle
  Curve(cr, w, [&](double u) {
    const double r = std::pow(10.0, (u - 0.5) * kDecades);
    const double db = std::clamp(FilterDb(frame, r, kQ), kBottomDb, kTopDb);
    return (db - kBottomDb) / (kTopDb - kBottomDb);
  });
  LitStroke(cr, 1.4);
  for (int line = 0; line < 2; ++line)
    LitText(cr, fonts, kTwoLineSize, kFilterNames[frame][line], w / 2, kTwoLineBaselines[line]);
}

void PaintLfoSpeedLcd(cairo_t* cr, const Fonts& fonts, int frame, int frames)
{
  const double w = panel::kNarrowLcdWidth;
  PaintEmptyGlass(cr, 0, 0, w, panel::kLcdHeight);
  Heading(cr, fonts, w, "RATE");
  GraphGuides(cr, w);
  const int hz = lcd::LfoHertz(frame, frames);
  // Half a cycle per hertz across the picture: faster settings draw denser waves.
  Curve(
      cr, w, [&](double u) { return 0.5 + 0.5 * std::sin(2 * kPi * u * hz * 0.5); }, 200);
  LitStroke(cr, 1.3);
  char text[16];
  std::snprintf(text, sizeof text, "%d Hz", hz);
  LitText(cr, fonts, kValueSize, text, w / 2, kValueBaseline);
}

// The glass over the nine displays: a soft reflection on the upper part of each window, and
// nothing anywhere else (it is drawn across the whole width of the panel).
void PaintLcdShade(cairo_t* cr, const Fonts&, int, int)
{
  for (const panel::Display& d : panel::kDisplays)
  {
    const double x = d.at.x, w = d.width;
    const double top = d.at.y - panel::kShadeTop;  // the window's top in shade coordinates
    cairo_save(cr);
    cairo_rectangle(cr, x, 0, w, panel::kShadeHeight);
    cairo_clip(cr);
    cairo_pattern_t* sheen = cairo_pattern_create_linear(0, top, 0, panel::kShadeHeight);
    cairo_pattern_add_color_stop_rgba(sheen, 0.0, 1, 1, 1, 0.10);
    cairo_pattern_add_color_stop_rgba(sheen, 0.55, 1, 1, 1, 0.03);
    cairo_pattern_add_color_stop_rgba(sheen, 1.0, 1, 1, 1, 0.0);
    cairo_set_source(cr, sheen);
    cairo_paint(cr);
    cairo_pattern_destroy(sheen);
    // A diagonal glare across the upper corner.
    cairo_move_to(cr, x, top + 18);
    cairo_line_to(cr, x + w * 0.55, top);
    cairo_line_to(cr, x + w * 0.85, top);
    cairo_line_to(cr, x, top + 34);
    cairo_close_path(cr);
    Colour(cr, Hex(0xFFFFFF), 0.05);
    cairo_fill(cr);
    cairo_restore(cr);
  }
}
