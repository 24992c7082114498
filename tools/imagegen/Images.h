#pragma once

#include <cairo.h>

#include "tools/imagegen/Fonts.h"

// The editor's twelve images: resource id, file name, frame count and whole-image size (frames
// stacked vertically), and the painter of one frame. A painter draws frame `frame` (0-based) of
// `frames` into a cleared, clipped area of one frame's size with its origin at the frame's
// top-left corner.
using FramePainter = void (*)(cairo_t* cr, const Fonts& fonts, int frame, int frames);

struct ImageLayout
{
  int id;
  const char* file;  // inside resources/img/
  int frames;
  int width;
  int height;  // of the whole strip
  FramePainter paint;
};

// Painters, by image.
void PaintBackground(cairo_t* cr, const Fonts& fonts, int frame, int frames);
void PaintFaderHandle(cairo_t* cr, const Fonts& fonts, int frame, int frames);
void PaintLcdShade(cairo_t* cr, const Fonts& fonts, int frame, int frames);
void PaintButton(cairo_t* cr, const Fonts& fonts, int frame, int frames);
void PaintSelector(cairo_t* cr, const Fonts& fonts, int frame, int frames);
void PaintSmallKnob(cairo_t* cr, const Fonts& fonts, int frame, int frames);
void PaintBigKnob(cairo_t* cr, const Fonts& fonts, int frame, int frames);
void PaintWaveformLcd(cairo_t* cr, const Fonts& fonts, int frame, int frames);
void PaintAttackLcd(cairo_t* cr, const Fonts& fonts, int frame, int frames);
void PaintReleaseLcd(cairo_t* cr, const Fonts& fonts, int frame, int frames);
void PaintFilterTypeLcd(cairo_t* cr, const Fonts& fonts, int frame, int frames);
void PaintLfoSpeedLcd(cairo_t* cr, const Fonts& fonts, int frame, int frames);

constexpr int kImageCount = 12;
constexpr ImageLayout kImages[kImageCount] = {
    {101, "bkg.png", 1, 640, 524, PaintBackground},
    {102, "fader-handle.png", 1, 18, 38, PaintFaderHandle},
    {103, "lcd-shade.png", 1, 640, 64, PaintLcdShade},
    {104, "button.png", 2, 24, 64, PaintButton},
    {105, "4-way-selector.png", 4, 48, 192, PaintSelector},
    {106, "small-knob.png", 100, 48, 4800, PaintSmallKnob},
    {107, "big-knob.png", 101, 164, 16564, PaintBigKnob},
    {108, "waveform-lcd.png", 4, 45, 360, PaintWaveformLcd},
    {109, "attack-lcd.png", 14, 48, 1260, PaintAttackLcd},
    {110, "release-lcd.png", 14, 48, 1260, PaintReleaseLcd},
    {111, "filter-type-lcd.png", 4, 45, 360, PaintFilterTypeLcd},
    {112, "lfo-speed-lcd.png", 28, 45, 2520, PaintLfoSpeedLcd},
};

// Renders one image into a new ARGB32 surface (the caller destroys it).
cairo_surface_t* RenderImage(const ImageLayout& image, const Fonts& fonts);
