#include <cairo.h>

#include "tools/imagegen/Images.h"

cairo_surface_t* RenderImage(const ImageSpec& spec, const Fonts& fonts)
{
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, spec.width, spec.height);
  cairo_t* cr = cairo_create(surface);
  const int frameHeight = spec.height / spec.frames;
  for (int frame = 0; frame < spec.frames; ++frame)
  {
    cairo_save(cr);
    cairo_translate(cr, 0, static_cast<double>(frame) * frameHeight);
    cairo_rectangle(cr, 0, 0, spec.width, frameHeight);
    cairo_clip(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
    spec.paint(cr, fonts, frame, spec.frames);
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  return surface;
}
