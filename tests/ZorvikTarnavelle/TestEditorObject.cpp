// The editor object of the in-process test programs: a TestGraphics (no window) whose twelve
// images are made in memory at the sizes of the plug-in's table. Every pixel of frame f (1-based)
// of image id is opaque with red = f & 255, green = id - 100 and blue = 0x80 + (f >> 8), so a
// pixel of the back buffer tells which image and frame were drawn there.

#include "TestEditorObject.h"

#include "ZorvikTarnavelle/ZorvikTarnavelleEditor.h"

LICE_pixel TestImagePixel(int32_t id, int32_t frame)
{
  return LICE_RGBA(frame & 0xff, id - 100, kTestImageBlue + (frame >> 8), 255);
}

IGraphics* CreateEditorObject(IFxBase* plug, int32_t width, int32_t height, int32_t frameRate)
{
  auto* editor = new TestGraphics(plug, width, height, frameRate);
  for (const ZorvikTarnavelleEditor::Image& image : ZorvikTarnavelleEditor::kImages)
  {
    const int32_t frameHeight = image.height / image.frames;
    const int32_t id = image.id;
    editor->images[id] = TestGraphics::MakeImage(image.width, image.height, [=](int, int y) {
      return TestImagePixel(id, 1 + y / frameHeight);
    });
  }
  return editor;
}
