#pragma once

#include <cairo.h>

#include "tools/imagegen/Fonts.h"
#include "tools/imagegen/Images.h"

// A picture of the whole editor for people to judge the images by: the background with every
// strip at the frame its parameter's default selects, at the editor's positions, and the texts
// the editor prints at run time in its own style. The cutoff LFO runs free; the resonance LFO is
// shown synced to "1/2 bar", so its speed display is hidden and its rate knob greyed.
bool WritePreview(cairo_surface_t* const images[kImageCount], const Fonts& fonts, const char* path);
