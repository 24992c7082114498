#pragma once

#include <cairo.h>

// Writes a cairo ARGB32 image surface as an 8-bit RGBA PNG (colour type 6, not interlaced),
// whatever its alpha: cairo's own writer drops the alpha channel of opaque images, and the
// editor's images are all RGBA. The pixels are un-premultiplied; the file holds no time or text
// chunk, so the same surface always gives the same bytes. False (with a message on stderr) when
// the file cannot be written.
bool WriteRgbaPng(cairo_surface_t* surface, const char* path);
