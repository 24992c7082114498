#pragma once

// Where the editor places each image on its 640 x 524 surface: the background art is drawn
// around these positions, and the preview puts the strips there.
namespace panel {

constexpr int kWidth = 640;
constexpr int kHeight = 524;

struct Point
{
  int x, y;
};

struct Box
{
  int left, top, right, bottom;
  double CentreX() const { return 0.5 * (left + right); }
  double CentreY() const { return 0.5 * (top + bottom); }
};

// Frame sizes of the strips.
constexpr int kBigKnobSize = 164;
constexpr int kSmallKnobSize = 48;
constexpr int kFaderHandleWidth = 18;
constexpr int kFaderHandleHeight = 38;
constexpr int kFaderLength = 152;
constexpr int kSwitchWidth = 24;
constexpr int kSwitchHeight = 32;
constexpr int kLcdHeight = 90;
constexpr int kWideLcdWidth = 48;    // attack and release displays
constexpr int kNarrowLcdWidth = 45;  // waveform, filter type and LFO speed displays
constexpr int kShadeTop = 251;
constexpr int kShadeHeight = 64;

constexpr Point kCutoffKnob = {39, 42};
constexpr Point kResonanceKnob = {438, 42};

// The four amount faders, left to right: cutoff envelope, cutoff LFO, resonance envelope,
// resonance LFO.
constexpr Point kFaders[4] = {{209, 58}, {245, 58}, {380, 58}, {416, 58}};
constexpr bool kFaderIsBipolar[4] = {true, false, true, false};

// The row of small knobs and selectors, left to right.
enum class RowKind
{
  Knob,
  Selector
};
struct RowControl
{
  Point at;
  RowKind kind;
  const char* label;  // printed under the control
};
constexpr RowControl kRow[9] = {
    {{20, 409}, RowKind::Knob, "Attack"},    {{81, 409}, RowKind::Knob, "Release"},
    {{161, 409}, RowKind::Selector, "Wave"}, {{222, 409}, RowKind::Knob, "Rate"},
    {{296, 409}, RowKind::Selector, "Type"}, {{367, 409}, RowKind::Knob, "Attack"},
    {{428, 409}, RowKind::Knob, "Release"},  {{506, 409}, RowKind::Selector, "Wave"},
    {{567, 409}, RowKind::Knob, "Rate"},
};

// The nine displays, left to right, with their widths.
struct Display
{
  Point at;
  int width;
};
constexpr Display kDisplays[9] = {
    {{21, 248}, kWideLcdWidth},    {{83, 248}, kWideLcdWidth},    {{162, 248}, kNarrowLcdWidth},
    {{222, 248}, kNarrowLcdWidth}, {{297, 248}, kNarrowLcdWidth}, {{369, 248}, kWideLcdWidth},
    {{428, 248}, kWideLcdWidth},   {{507, 248}, kNarrowLcdWidth}, {{567, 248}, kNarrowLcdWidth},
};
// The LFO speed displays, hidden while their LFO is synced to a note division.
constexpr int kCutoffRateDisplay = 3;
constexpr int kResonanceRateDisplay = 8;

constexpr Point kSlopeSwitch = {296, 376};
constexpr Point kSaturationSwitch = {434, 481};
constexpr Point kHissSwitch = {552, 481};

// Areas the editor letters at run time: keep them plain.
constexpr Box kCutoffValueText = {39, 210, 203, 226};
constexpr Box kResonanceValueText = {438, 210, 602, 226};
constexpr Box kCutoffSyncCaption = {202, 355, 270, 360};
constexpr Box kResonanceSyncCaption = {548, 355, 614, 360};
constexpr Box kVersionLabel = {27, 502, 127, 515};

// The knob sweep shared by every knob strip, in degrees clockwise from twelve o'clock.
constexpr double kKnobStartDeg = -135.0;
constexpr double kKnobEndDeg = 135.0;

// The four positions of a selector, value 0 to 1, pointing at the option names printed to its
// left (the first at the bottom).
constexpr double kSelectorDeg[4] = {-127.5, -102.5, -77.5, -52.5};

}  // namespace panel
