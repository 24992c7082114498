#include "tools/imagegen/Fonts.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>

namespace {

// Font files from Debian's fonts-liberation package (metric twins of Arial and Arial Narrow,
// the editor's own text face); the build passes their paths.
const char* const kFaceFiles[static_cast<int>(Face::Count)] = {
    ZT_IMAGEGEN_FONT_REGULAR, ZT_IMAGEGEN_FONT_BOLD, ZT_IMAGEGEN_FONT_NARROW_BOLD};

const cairo_user_data_key_t kFtFaceKey = {};

void ReleaseFtFace(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }

}  // namespace

Fonts::Fonts()
{
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0)
  {
    std::fprintf(stderr, "imagegen: FreeType could not start\n");
    return;
  }
  mLibrary = library;
  for (int i = 0; i < static_cast<int>(Face::Count); ++i)
  {
    FT_Face face = nullptr;
    if (FT_New_Face(library, kFaceFiles[i], 0, &face) != 0)
    {
      std::fprintf(stderr, "imagegen: cannot load font %s\n", kFaceFiles[i]);
      return;
    }
    mFaces[i] = cairo_ft_font_face_create_for_ft_face(face, 0);
    // cairo may keep the face past our reference: it releases the FreeType face itself.
    if (cairo_font_face_set_user_data(mFaces[i], &kFtFaceKey, face, ReleaseFtFace) !=
        CAIRO_STATUS_SUCCESS)
    {
      FT_Done_Face(face);
      std::fprintf(stderr, "imagegen: cannot attach font %s\n", kFaceFiles[i]);
      return;
    }
  }
  mOptions = cairo_font_options_create();
  cairo_font_options_set_antialias(mOptions, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(mOptions, CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_hint_metrics(mOptions, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_subpixel_order(mOptions, CAIRO_SUBPIXEL_ORDER_DEFAULT);
  mOk = true;
}

Fonts::~Fonts()
{
  for (cairo_font_face_t* face : mFaces)
    if (face) cairo_font_face_destroy(face);
  if (mOptions) cairo_font_options_destroy(mOptions);
  // cairo's caches still hold the faces: empty them before FreeType goes.
  cairo_debug_reset_static_data();
  if (mLibrary) FT_Done_FreeType(static_cast<FT_Library>(mLibrary));
}

void Fonts::Use(cairo_t* cr, Face face, double sizePx) const
{
  cairo_set_font_face(cr, mFaces[static_cast<int>(face)]);
  cairo_set_font_size(cr, sizePx);
  cairo_set_font_options(cr, mOptions);
}
