// imagegen: draws the editor's twelve images into a folder as 8-bit RGBA PNG files.
//
//   imagegen OUT_DIR [--preview FILE.png]
//
// The committed images in ZorvikTarnavelle/resources/img/ are this program's output; a test
// regenerates them and fails on any byte difference. --preview also writes a picture of the
// whole editor with every control at its default.

#include <cairo.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "tools/imagegen/Fonts.h"
#include "tools/imagegen/Images.h"
#include "tools/imagegen/PngFile.h"
#include "tools/imagegen/Preview.h"

namespace {

int Usage()
{
  std::fprintf(stderr, "usage: imagegen OUT_DIR [--preview FILE.png]\n");
  return 2;
}

int Run(const char* outDir, const char* previewPath, const Fonts& fonts)
{
  cairo_surface_t* images[kImageCount] = {};
  bool ok = true;
  for (int i = 0; i < kImageCount; ++i)
  {
    images[i] = RenderImage(kImages[i], fonts);
    const std::string path = std::string(outDir) + "/" + kImages[i].file;
    ok = WriteRgbaPng(images[i], path.c_str()) && ok;
  }
  if (previewPath) ok = WritePreview(images, fonts, previewPath) && ok;
  for (cairo_surface_t* s : images) cairo_surface_destroy(s);
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc != 2 && !(argc == 4 && std::strcmp(argv[2], "--preview") == 0)) return Usage();
  const Fonts fonts;
  if (!fonts.ok()) return 1;
  return Run(argv[1], argc == 4 ? argv[3] : nullptr, fonts);
}
