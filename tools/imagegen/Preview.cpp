/*
 * Composes one picture of the editor from strips that are already rendered and saves it as a PNG.
 * WritePreview paints from back to front: the background, the controls, the displays and then the
 * glass shade, with the texts added along the way. Each image goes through Blit, which has
 * FrameFor turn a normalised value into a frame number and then shows that frame alone.
 */
#include "tools/imagegen/Preview.h"

#include <cmath>

#include "tools/imagegen/Draw.h"
#include "tools/imagegen/PanelLayout.h"
#include "tools/imagegen/PngFile.h"

namespace {

// Image positions in kImages.
enum ImageIndex
{
  // The order must match kImages, because Blit uses one number to pick both the layout and the
  // surface.
  kBkg,
  kFaderHandle,
  kShade,
  kButton,
  kSelector,
  kSmallKnob,
  kBigKnob,
  kWaveLcd,
  kAttackLcd,
  kReleaseLcd,
  kFilterLcd,
  kSpeedLcd
};

// The editor's frame rule (1-based frame for a normalised value).
int FrameFor(int frames, double v)
{
  if (frames < 2) return 1;
  // Rounds to the nearest step: 101 frames at 0.5 give t = 50, which is frame 51.
  const int t = static_cast<int>((frames - 1) * v + 0.5);
  if (t < 0) return 1;
  return t + 1 < frames ? t + 1 : frames;
}

// Shows one frame of a vertical strip with its top left at (x, y), by clipping to the size of a
// frame and sliding the whole strip behind that opening.
void Blit(cairo_t* cr, cairo_surface_t* const images[], int image, double v, double x, double y,
          double alpha = 1.0)
{
  const ImageLayout& layout = kImages[image];
  const int frameHeight = layout.height / layout.frames;
  const int frame = FrameFor(layout.frames, v);
  // Distance from the strip's top to the frame: for a height of 9090 with 101 frames, frame 51
  // starts at 9090 * 50 / 101 = 4500.
  const int offset =
      frame < 2 ? 0 : static_cast<int>(layout.height * (frame - 1.0) / layout.frames + 0.5);
  cairo_save(cr);
  cairo_rectangle(cr, x, y, layout.width, frameHeight);
  cairo_clip(cr);
  cairo_set_source_surface(cr, images[image], x, y - offset);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
}

// The editor's text style: "Arial" 12 in grey 64, centred on the rectangle.
void EditorText(cairo_t* cr, const Fonts& fonts, const char* text, panel::Box box)
{
  draw::TextCentred(cr, fonts, Face::Regular, 12.0, text, box.CentreX(), box.CentreY(),
                    palette::kLegend);
}

}  // namespace

// The surfaces in images are only read here and stay the caller's to destroy.
bool WritePreview(cairo_surface_t* const images[kImageCount], const Fonts& fonts, const char* path)
{
  cairo_surface_t* out =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, panel::kWidth, panel::kHeight);
  cairo_t* cr = cairo_create(out);

  Blit(cr, images, kBkg, 0.0, 0, 0);
  // The knob position is the square root of the share of the 20 to 20000 Hz range: 980 / 19980
  // gives about 0.221.
  const double cutoff = std::sqrt((1000.0 - 20.0) / 19980.0);  // 1000 Hz
  Blit(cr, images, kBigKnob, cutoff, panel::kCutoffKnob.x, panel::kCutoffKnob.y);
  Blit(cr, images, kBigKnob, 0.0, panel::kResonanceKnob.x, panel::kResonanceKnob.y);
  EditorText(cr, fonts, "1000 Hz", panel::kCutoffValueText);
  EditorText(cr, fonts, "0 %", panel::kResonanceValueText);

  // Amount faders at 0 %: the bipolar envelope amounts sit in the middle.
  for (int i = 0; i < 4; ++i)
  {
    const double v = panel::kFaderIsBipolar[i] ? 0.5 : 0.0;
    // The handle's top can travel 152 - 38 = 114 pixels. Value 0 puts it at the bottom, 114 below
    // the fader's top, and 0.5 puts it 57 below.
    const int span = panel::kFaderLength - panel::kFaderHandleHeight;
    Blit(cr, images, kFaderHandle, 0.0, panel::kFaders[i].x,
         panel::kFaders[i].y + static_cast<int>(span * (1.0 - v)));
  }

  // Row: attack and release 50 %, rates 1 Hz, selectors at their first option. The synced
  // resonance rate knob is drawn greyed.
  const double rowValues[9] = {0.5, 0.5, 0.0, 0.0, 0.0, 0.5, 0.5, 0.0, 0.0};
  for (int i = 0; i < 9; ++i)
  {
    const panel::RowControl& c = panel::kRow[i];
    Blit(cr, images, c.kind == panel::RowKind::Knob ? kSmallKnob : kSelector, rowValues[i], c.at.x,
         c.at.y, i == 8 ? 0.5 : 1.0);
  }
  Blit(cr, images, kButton, 0.0, panel::kSlopeSwitch.x, panel::kSlopeSwitch.y);
  Blit(cr, images, kButton, 1.0, panel::kSaturationSwitch.x, panel::kSaturationSwitch.y);
  Blit(cr, images, kButton, 1.0, panel::kHissSwitch.x, panel::kHissSwitch.y);
  EditorText(cr, fonts, "No Sync", panel::kCutoffSyncCaption);
  EditorText(cr, fonts, "1/2 bar", panel::kResonanceSyncCaption);

  // Listed in the order of kDisplays, since the same index picks the image and its position.
  const int displayImages[9] = {kAttackLcd, kReleaseLcd, kWaveLcd, kSpeedLcd, kFilterLcd,
                                kAttackLcd, kReleaseLcd, kWaveLcd, kSpeedLcd};
  for (int i = 0; i < 9; ++i)
  {
    if (i == panel::kResonanceRateDisplay) continue;  // hidden while synced
    // Attack and release read-outs use 0.5 to agree with their knobs in rowValues; the others show
    // their first frame.
    const double v =
        (displayImages[i] == kAttackLcd || displayImages[i] == kReleaseLcd) ? 0.5 : 0.0;
    Blit(cr, images, displayImages[i], v, panel::kDisplays[i].at.x, panel::kDisplays[i].at.y);
  }
  // Drawn after the displays so that its reflection lies on top of them.
  Blit(cr, images, kShade, 0.0, 0, panel::kShadeTop);
  EditorText(cr, fonts, "v1.2.1", panel::kVersionLabel);

  cairo_destroy(cr);
  const bool ok = WriteRgbaPng(out, path);
  cairo_surface_destroy(out);
  return ok;
}
