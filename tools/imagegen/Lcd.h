#pragma once

#include <cairo.h>

// The dark glass of a display window with nothing lit: the background shows it where a
// display is hidden, and every display frame starts from it.
void PaintEmptyGlass(cairo_t* cr, double x, double y, double w, double h);

// What each display frame stands for. The displays repeat a parameter's setting: frame k of N
// is the frame that the editor's frame rule picks for the normalised values around k / (N - 1),
// and each frame shows the plain value that the parameter takes there.
namespace lcd {

// Attack and release percentage (0..100, whole numbers) shown by frame k of 14.
int EnvelopePercent(int frame, int frames);
// The follower time in milliseconds of a percentage: 10 ms at 0 % to 1010 ms at 100 %.
int EnvelopeMs(int percent);
// LFO rate in whole hertz (1..10) shown by frame k of 28.
int LfoHertz(int frame, int frames);

}  // namespace lcd
