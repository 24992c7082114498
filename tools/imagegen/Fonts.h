#pragma once

#include <cairo.h>

// The typefaces the images are lettered with, loaded from font files through FreeType and
// handed to cairo's FreeType backend (no fontconfig lookup, so the machine's font
// configuration cannot change the output). Hinting and antialiasing are fixed here for the
// same reason.
enum class Face
{
  Regular,     // labels
  Bold,        // headings, the brand
  NarrowBold,  // display read-outs
  Count
};

class Fonts
{
public:
  // Loads every face from the files named at build time; on failure ok() is false and a
  // message has been printed.
  Fonts();
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  bool ok() const { return mOk; }

  // Selects a face, its size in pixels and the fixed font options on the context.
  void Use(cairo_t* cr, Face face, double sizePx) const;

private:
  void* mLibrary = nullptr;  // FT_Library
  cairo_font_face_t* mFaces[static_cast<int>(Face::Count)] = {};
  cairo_font_options_t* mOptions = nullptr;
  bool mOk = false;
};
