#pragma once

// One palette for the whole panel: a warm light-grey front plate lettered in the editor's own
// text grey, charcoal knobs with cream pointers, an orange accent and amber displays behind dark
// glass.
struct Rgb
{
  double r, g, b;  // 0..1
};

constexpr Rgb Hex(unsigned v)
{
  return {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0};
}

namespace palette {

constexpr Rgb kPlateTop = Hex(0xE3DFD7);
constexpr Rgb kPlateBottom = Hex(0xD3CEC4);
constexpr Rgb kPanelInset = Hex(0xCBC5BA);  // recessed sections of the plate
constexpr Rgb kLegend = Hex(0x404040);      // the editor's text grey (64, 64, 64)
constexpr Rgb kHeading = Hex(0x2B2825);
constexpr Rgb kFaint = Hex(0x77716A);   // scale figures and tick marks
constexpr Rgb kAccent = Hex(0xE8711F);  // value arcs, the brand mark
constexpr Rgb kAccentDark = Hex(0xB4520F);

constexpr Rgb kKnobSkirt = Hex(0x26262A);
constexpr Rgb kKnobCapLight = Hex(0x55555C);
constexpr Rgb kKnobCapDark = Hex(0x1C1C1F);
constexpr Rgb kPointer = Hex(0xF4EEE2);  // cream: knob and selector pointers, fader line
constexpr Rgb kRingTrack = Hex(0x8E877D);

constexpr Rgb kBezel = Hex(0x3A3531);
constexpr Rgb kGlassTop = Hex(0x1E1915);
constexpr Rgb kGlassBottom = Hex(0x14110E);
constexpr Rgb kLcdLit = Hex(0xFFB547);
constexpr Rgb kLcdDim = Hex(0x8C6128);
constexpr Rgb kLcdGhost = Hex(0x2C2319);  // unlit grid lines of the empty glass

}  // namespace palette
