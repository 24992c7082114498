/*
 * Renders an image as a vertical strip, calling its paint function once per frame, from top to
 * bottom.
 */
#include <cairo.h>

#include "tools/imagegen/Images.h"

// The caller owns the returned surface and must destroy it.
cairo_surface_t* RenderImage(const ImageLayout& image, const Fonts& fonts)
{
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
  cairo_t* cr = cairo_create(surface);
  const int frameHeight = image.height / image.frames;
  for (int frame = 0; frame < image.frames; ++frame)
  {
    // The painter draws from (0, 0); the shift and clip confine it to its own frame, and the
    // restore undoes them before the next.
    cairo_save(cr);
    cairo_translate(cr, 0, static_cast<double>(frame) * frameHeight);
    cairo_rectangle(cr, 0, 0, image.width, frameHeight);
    cairo_clip(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
    image.paint(cr, fonts, frame, image.frames);
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  return surface;
}
