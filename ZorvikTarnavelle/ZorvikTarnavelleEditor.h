#pragma once

// The plug-in's editor: its size, its twelve images, and the editor object of the build.

#include <cstdint>

class IFxBase;
class IGraphics;

namespace ZorvikTarnavelleEditor {

// Editor size in editor pixels; frame rate 0 takes the framework's default (30 a second on
// Windows, 25 on macOS).
constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 524;
constexpr int32_t kFrameRate = 0;

// One of the editor's images: its resource id (type "PNG" in the Windows module), its name (also
// its file name in the macOS bundle's resources), its frames (stacked vertically) and its size.
struct Image
{
  int32_t id;
  const char* name;
  int32_t frames;
  int32_t width;
  int32_t height;
};

constexpr Image kBackground = {101, "resources/img/bkg.png", 1, 640, 524};
constexpr Image kFaderHandle = {102, "resources/img/fader-handle.png", 1, 18, 38};
constexpr Image kLcdShade = {103, "resources/img/lcd-shade.png", 1, 640, 64};
constexpr Image kButton = {104, "resources/img/button.png", 2, 24, 64};
constexpr Image kSelector = {105, "resources/img/4-way-selector.png", 4, 48, 192};
constexpr Image kSmallKnob = {106, "resources/img/small-knob.png", 100, 48, 4800};
constexpr Image kBigKnob = {107, "resources/img/big-knob.png", 101, 164, 16564};
constexpr Image kWaveformLcd = {108, "resources/img/waveform-lcd.png", 4, 45, 360};
constexpr Image kAttackLcd = {109, "resources/img/attack-lcd.png", 14, 48, 1260};
constexpr Image kReleaseLcd = {110, "resources/img/release-lcd.png", 14, 48, 1260};
constexpr Image kFilterTypeLcd = {111, "resources/img/filter-type-lcd.png", 4, 45, 360};
constexpr Image kLfoSpeedLcd = {112, "resources/img/lfo-speed-lcd.png", 28, 45, 2520};

// All twelve in id order (the order they are loaded in).
constexpr Image kImages[] = {kBackground, kFaderHandle, kLcdShade,      kButton,
                             kSelector,   kSmallKnob,   kBigKnob,       kWaveformLcd,
                             kAttackLcd,  kReleaseLcd,  kFilterTypeLcd, kLfoSpeedLcd};
constexpr int32_t kImageCount = static_cast<int32_t>(sizeof(kImages) / sizeof(kImages[0]));

constexpr bool IdsRunFrom101()
{
  for (int32_t i = 0; i < kImageCount; ++i)
    if (kImages[i].id != 101 + i || kImages[i].height % kImages[i].frames != 0) return false;
  return true;
}
static_assert(IdsRunFrom101(), "ids 101 to 112 in order, each image a whole number of frames");

}  // namespace ZorvikTarnavelleEditor

// [set-up, not processing] The editor object of this build for `plug`, not yet attached: the
// Windows editor window in the Windows builds, the Cocoa editor (IGraphicsMac) in the macOS
// build; null where the build offers no editor (the native Linux bundle). Defined once per
// deliverable (ZorvikTarnavelleEditorWin.cpp, ZorvikTarnavelleEditorMac.cpp,
// ZorvikTarnavelleEditorNone.cpp); test programs define their own.
IGraphics* CreateEditorObject(IFxBase* plug, int32_t width, int32_t height, int32_t frameRate);
