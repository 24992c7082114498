// The plug-in's editor as its constructor builds it, on a test editor object whose images are
// made in memory (one flat colour per image and frame, TestEditorObject.cpp): the 32 controls of
// the layout in drawing order, what a fresh editor shows, the displays that every parameter
// change refreshes, and the synced LFOs' greyed knobs and hidden displays.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include "IFx/Controls/IBitmapControl.h"
#include "IFx/Controls/ICaptionControl.h"
#include "IFx/Controls/IFaderControl.h"
#include "IFx/Controls/IKnobControl.h"
#include "IFx/Controls/IKnobMultiControlText.h"
#include "IFx/Controls/ISwitchControl.h"
#include "IFx/Controls/ITextControl.h"
#include "PluginDriver.h"
#include "TestEditorObject.h"
#include "ZorvikTarnavelle/ZorvikTarnavelleEditor.h"
#include "platform/lice/LICE_SysBitmap.h"
#if IFX_CAIRO_OVERLAY
#include "IFx/Graphics/ICairoOverlay.h"
#endif

namespace zorvik_test {
namespace {

using namespace ZorvikTarnavelleEditor;

enum class Kind
{
  Background,
  KnobWithText,
  Fader,
  Knob,
  Switch,
  Caption,
  Display,
  Text
};

struct ControlCase
{
  int32_t index;
  Kind kind;
  IRECT rect;
  int32_t param;
  IBlendKind blend;
};

// The layout: every control's class, rectangle (a placed control takes one frame of its image),
// parameter and blend, in list order.
constexpr ControlCase kLayout[] = {
    {0, Kind::Background, {0, 0, 640, 524}, -1, kBlendReplace},
    {1, Kind::KnobWithText, {39, 42, 203, 206}, kParamCutoff, kBlendNormal},
    {2, Kind::KnobWithText, {438, 42, 602, 206}, kParamResonance, kBlendNormal},
    {3, Kind::Fader, {209, 58, 227, 210}, kParamCutoffEnvAmount, kBlendNormal},
    {4, Kind::Fader, {245, 58, 263, 210}, kParamCutoffLfoAmount, kBlendNormal},
    {5, Kind::Fader, {380, 58, 398, 210}, kParamResonanceEnvAmount, kBlendNormal},
    {6, Kind::Fader, {416, 58, 434, 210}, kParamResonanceLfoAmount, kBlendNormal},
    {7, Kind::Knob, {20, 409, 68, 457}, kParamCutoffAttack, kBlendNormal},
    {8, Kind::Knob, {81, 409, 129, 457}, kParamCutoffRelease, kBlendNormal},
    {9, Kind::Knob, {161, 409, 209, 457}, kParamCutoffLfoWaveform, kBlendNormal},
    {10, Kind::Knob, {222, 409, 270, 457}, kParamCutoffLfoFreq, kBlendNormal},
    {11, Kind::Knob, {367, 409, 415, 457}, kParamResonanceAttack, kBlendNormal},
    {12, Kind::Knob, {428, 409, 476, 457}, kParamResonanceRelease, kBlendNormal},
    {13, Kind::Knob, {506, 409, 554, 457}, kParamResonanceLfoWaveform, kBlendNormal},
    {14, Kind::Knob, {567, 409, 615, 457}, kParamResonanceLfoFreq, kBlendNormal},
    {15, Kind::Knob, {296, 409, 344, 457}, kParamFilterType, kBlendNormal},
    {16, Kind::Switch, {296, 376, 320, 408}, kParamFilterSlope, kBlendNormal},
    {17, Kind::Switch, {434, 481, 458, 513}, kParamAnalogSaturation, kBlendNormal},
    {18, Kind::Switch, {552, 481, 576, 513}, kParamAnalogHiss, kBlendNormal},
    {19, Kind::Caption, {202, 355, 270, 360}, kParamCutoffLfoSync, kBlendNormal},
    {20, Kind::Caption, {548, 355, 614, 360}, kParamResonanceLfoSync, kBlendNormal},
    {21, Kind::Display, {21, 248, 69, 338}, kParamCutoffAttack, kBlendNormal},
    {22, Kind::Display, {83, 248, 131, 338}, kParamCutoffRelease, kBlendNormal},
    {23, Kind::Display, {162, 248, 207, 338}, kParamCutoffLfoWaveform, kBlendNormal},
    {24, Kind::Display, {222, 248, 267, 338}, kParamCutoffLfoFreq, kBlendNormal},
    {25, Kind::Display, {297, 248, 342, 338}, kParamFilterType, kBlendNormal},
    {26, Kind::Display, {369, 248, 417, 338}, kParamResonanceAttack, kBlendNormal},
    {27, Kind::Display, {428, 248, 476, 338}, kParamResonanceRelease, kBlendNormal},
    {28, Kind::Display, {507, 248, 552, 338}, kParamResonanceLfoWaveform, kBlendNormal},
    {29, Kind::Display, {567, 248, 612, 338}, kParamResonanceLfoFreq, kBlendNormal},
    {30, Kind::Display, {0, 251, 640, 315}, -1, kBlendNormal},
    {31, Kind::Text, {27, 502, 127, 515}, -1, kBlendNormal},
};

// The image each bitmap control draws, by index (0: none).
constexpr int32_t kImageOf[32] = {101, 107, 107, 102, 102, 102, 102, 106, 106, 105, 106,
                                  106, 106, 105, 106, 105, 104, 104, 104, 0,   0,   109,
                                  110, 108, 112, 111, 109, 110, 108, 112, 103, 0};

bool IsKind(IControl* c, Kind kind)
{
  const std::type_info& t = typeid(*c);
  switch (kind)
  {
    case Kind::Background:
    case Kind::Display: return t == typeid(IBitmapControl);
    case Kind::KnobWithText: return t == typeid(IKnobMultiControlText);
    case Kind::Fader: return t == typeid(IFaderControl);
    case Kind::Knob: return t == typeid(IKnobMultiControl);
    case Kind::Switch: return t == typeid(ISwitchControl);
    case Kind::Caption: return t == typeid(ICaptionControl);
    case Kind::Text: return t == typeid(ITextControl);
  }
  return false;
}

class ZorvikEditor : public PluginDriver
{
protected:
  TestGraphics& Editor() { return *static_cast<TestGraphics*>(plugin->GetGUI()); }
  IControl* Control(int32_t index) { return Editor().GetControl(index); }

  // Draws everything and reads a back-buffer pixel.
  LICE_pixel PaintedPixel(int32_t x, int32_t y)
  {
    Editor().PaintRect(IRECT(0, 0, kWidth, kHeight));
    LICE_SysBitmap* b = Editor().BackBuffer();
    return b->getBits()[y * b->getRowSpan() + x];
  }
  // The image and frame drawn at a pixel: {id, frame}.
  std::pair<int32_t, int32_t> DrawnAt(int32_t x, int32_t y)
  {
    const LICE_pixel p = PaintedPixel(x, y);
    return {static_cast<int32_t>(LICE_GETG(p)) + 100,
            static_cast<int32_t>(LICE_GETR(p)) +
                256 * (static_cast<int32_t>(LICE_GETB(p)) - kTestImageBlue)};
  }
};

TEST_F(ZorvikEditor, ThirtyTwoControlsInTheLayoutsOrder)
{
  ASSERT_NE(plugin->GetGUI(), nullptr);
  ASSERT_EQ(Editor().NControls(), 32);
  for (const ControlCase& c : kLayout)
  {
    SCOPED_TRACE(testing::Message() << "control " << c.index);
    IControl* control = Control(c.index);
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(IsKind(control, c.kind)) << typeid(*control).name();
    EXPECT_EQ(control->Index(), c.index);
    EXPECT_EQ(control->GetRECT(), c.rect);
    EXPECT_EQ(control->ParamIdx(), c.param);
    EXPECT_EQ(control->GetBlend().kind, c.blend);
  }
  // The plug-in knows its displays and rate knobs by index.
  for (int32_t i = 0; i < ZorvikTarnavelle::kLcdCount; ++i)
  {
    EXPECT_EQ(plugin->LcdControl(i), 21 + i);
    EXPECT_EQ(Control(21 + i)->ParamIdx(), ZorvikTarnavelle::kLcdParams[i]);
  }
  EXPECT_EQ(plugin->CutoffRateKnob(), 10);
  EXPECT_EQ(plugin->ResonanceRateKnob(), 14);
}

// The images are asked for in id order, the background first, each with its file name. Decoded
// images are shared by every editor in the process (the image cache), so only an editor that
// meets an empty cache asks for them at all: the check runs in a fresh process, whose first
// editor is the fixture's. Exit code 0 when the loads are as expected; the child prints them
// otherwise.
TEST_F(ZorvikEditor, ImagesAreLoadedInIdOrderByName)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: an empty image cache
  const std::vector<int32_t> expectedIds = {101, 102, 103, 104, 105, 106,
                                            107, 108, 109, 110, 111, 112};
  EXPECT_EXIT(
      {
        const auto& loads = Editor().imageLoads;
        std::vector<int32_t> ids;
        for (const auto& load : loads) ids.push_back(load.first);
        const bool ok = ids == expectedIds && loads[6].second == "resources/img/big-knob.png";
        if (!ok)
          for (const auto& load : loads)
            std::fprintf(stderr, "loaded %d \"%s\"\n", load.first, load.second.c_str());
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(ZorvikEditor, SettingsOfTheTextKnobsFadersAndKnobs)
{
  // Big knobs: value text below, 12 + 4 pixels high, clickable with the knob.
  auto* cutoff = static_cast<IKnobMultiControlText*>(Control(1));
  EXPECT_EQ(cutoff->GetTextRECT(), IRECT(39, 210, 203, 226));
  EXPECT_EQ(cutoff->GetTargetRECT(), IRECT(39, 42, 203, 226));
  const IText& text = cutoff->GetText();
  EXPECT_STREQ(text.font, "Arial");
  EXPECT_EQ(text.size, 12);
  EXPECT_EQ(text.color, IColor(255, 64, 64, 64));
  EXPECT_EQ(text.entryBackground, IColor(255, 255, 255, 255));
  EXPECT_EQ(text.entryForeground, IColor(255, 0, 0, 0));
  EXPECT_EQ(text.align, kAlignCenter);

  // Faders: only the handle takes the mouse (at the Cutoff Env Amount default, 0 %, the middle).
  auto* fader = static_cast<IFaderControl*>(Control(3));
  const IRECT handle = fader->HandleRect(-1.0);
  EXPECT_EQ(handle, IRECT(209, 115, 227, 153));
  EXPECT_TRUE(fader->ContainsPoint(215, 120));
  EXPECT_FALSE(fader->ContainsPoint(215, 70));

  // Small knobs: vertical drags over four heights cover the range.
  auto* attack = static_cast<IKnobMultiControl*>(Control(7));
  EXPECT_EQ(attack->Direction(), 0);
  EXPECT_EQ(attack->Gearing(), 4.0);

  EXPECT_STREQ(static_cast<ITextControl*>(Control(31))->GetTextStr(), "v1.2.1");
}

TEST_F(ZorvikEditor, AFreshEditorShowsEveryDefault)
{
  // Cutoff's default 1000 Hz is 0.2215 of the knob's travel: frame int(100 x 0.2215 + 0.5) + 1.
  EXPECT_NEAR(Control(1)->GetValue(), 0.2215, 1e-4);
  EXPECT_EQ(DrawnAt(39 + 82, 42 + 82), std::make_pair(107, 23));
  EXPECT_EQ(DrawnAt(438 + 82, 42 + 82), std::make_pair(107, 1));  // resonance 0 %

  // Displays, below the shade: attack and release 50 % (frame 8 of 14), the first waveform,
  // filter type and LFO speed (frame 1).
  struct Case
  {
    int32_t x, id, frame;
  };
  const Case displays[] = {{21, 109, 8},  {83, 110, 8},  {162, 108, 1},
                           {222, 112, 1}, {297, 111, 1}, {369, 109, 8},
                           {428, 110, 8}, {507, 108, 1}, {567, 112, 1}};
  for (const Case& d : displays)
  {
    SCOPED_TRACE(d.x);
    EXPECT_EQ(DrawnAt(d.x + 20, 320), std::make_pair(d.id, d.frame));
  }
  // The shade lies over the displays.
  EXPECT_EQ(DrawnAt(21 + 20, 260), std::make_pair(103, 1));
  // Switches: saturation and hiss on (frame 2), slope 12 dB (frame 1).
  EXPECT_EQ(DrawnAt(434 + 12, 481 + 16), std::make_pair(104, 2));
  EXPECT_EQ(DrawnAt(552 + 12, 481 + 16), std::make_pair(104, 2));
  EXPECT_EQ(DrawnAt(296 + 12, 376 + 16), std::make_pair(104, 1));
  // Fader handles at 0 % of -100..100 (the middle of the track), at 0 % of 0..100 (the bottom).
  EXPECT_EQ(DrawnAt(209 + 9, 115 + 19), std::make_pair(102, 1));
  EXPECT_EQ(DrawnAt(245 + 9, 172 + 19), std::make_pair(102, 1));
  EXPECT_EQ(DrawnAt(245 + 9, 115 + 19), std::make_pair(101, 1)) << "background above it";
}

TEST_F(ZorvikEditor, EveryParameterChangeRefreshesTheDisplaysAndMarksAllDirty)
{
  // A parameter set without reaching its controls; any change then shows it on its display.
  plugin->GetParam(kParamCutoffAttack)->SetFromState(100.0);
  plugin->GetParam(kParamFilterType)->SetFromState(3.0);
  for (int32_t i = 0; i < Editor().NControls(); ++i) Control(i)->MarkClean();
  for (int32_t i = 0; i < Editor().NControls(); ++i) Control(i)->MarkClean();

  plugin->HandleParamChange(kParamCutoff, kChangeFromHost);
  EXPECT_EQ(Control(21)->GetValue(), 1.0);
  EXPECT_EQ(Control(25)->GetValue(), 1.0);
  // A display's new value is shown on the knob of its parameter too in the Windows builds; the
  // macOS knob waits for the binding's own push.
  EXPECT_EQ(Control(7)->GetValue(), IFX_GFX_SHARE_CHANGES ? 1.0 : 0.5);
  for (int32_t i = 0; i < Editor().NControls(); ++i)
    EXPECT_TRUE(Control(i)->NeedsRedraw()) << "control " << i;
  EXPECT_EQ(DrawnAt(21 + 20, 320), std::make_pair(109, 14));
  EXPECT_EQ(DrawnAt(297 + 20, 320), std::make_pair(111, 4));
}

TEST_F(ZorvikEditor, ASyncedLfoGreysItsRateKnobAndHidesItsDisplay)
{
  struct Case
  {
    ParamIndex sync;
    int32_t knob, display, displayX;
  };
  const Case cases[] = {{kParamCutoffLfoSync, 10, 24, 222}, {kParamResonanceLfoSync, 14, 29, 567}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.sync);
    // "1/2 bar", chosen in the editor.
    plugin->SetParameterFromGUI(c.sync, ChoiceNormalized(6, 8));
    EXPECT_TRUE(Control(c.knob)->IsGrayed());
    EXPECT_TRUE(Control(c.display)->IsHidden());
    EXPECT_FLOAT_EQ(Control(c.knob)->GetBlend().alpha, 0.25f);
    EXPECT_EQ(DrawnAt(c.displayX + 20, 320), std::make_pair(101, 1)) << "the empty window";
    // A greyed knob is not hit: a press there reaches the background.
    Editor().HandleMouseDown(c.displayX + 24, 430,
                             IMouseModifiers(true, false, false, false, false));
    EXPECT_EQ(Editor().CaptureIndex(), 0);
    Editor().HandleMouseUp(c.displayX + 24, 430, IMouseModifiers());

    // Back to "No Sync" from the host: the knob and its display return.
    plugin->GetParam(c.sync)->SetFromState(0.0);
    plugin->HandleParamChange(c.sync, kChangeFromHost);
    EXPECT_FALSE(Control(c.knob)->IsGrayed());
    EXPECT_FALSE(Control(c.display)->IsHidden());
    EXPECT_EQ(DrawnAt(c.displayX + 20, 320), std::make_pair(112, 1));
  }
  // A restored state applies it too.
  plugin->GetParam(kParamResonanceLfoSync)->SetFromState(7.0);
  const auto saved = SaveState();
  plugin->GetParam(kParamResonanceLfoSync)->SetFromState(0.0);
  plugin->HandleParamChange(kParamResonanceLfoSync, kChangeFromHost);
  ASSERT_EQ(RestoreState(saved), Steinberg::kResultOk);
  EXPECT_TRUE(Control(14)->IsGrayed());
  EXPECT_TRUE(Control(29)->IsHidden());
}

TEST_F(ZorvikEditor, TheShadeTakesPressesOverTheDisplays)
{
  const IMouseModifiers left(true, false, false, false, false);
  Editor().HandleMouseDown(30, 260, left);
  EXPECT_EQ(Editor().CaptureIndex(), 30);
  Editor().HandleMouseUp(30, 260, left);
  Editor().HandleMouseDown(30, 320, left);
  EXPECT_EQ(Editor().CaptureIndex(), 21);
  Editor().HandleMouseUp(30, 320, left);
}

#if IFX_CAIRO_OVERLAY
TEST_F(ZorvikEditor, TheOverlayIsAttachedToTheBackBuffer)
{
  ICairoOverlay* overlay = plugin->GetCairoOverlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(overlay->IsAttachedTo(Editor().BackBufferBits()));
  EXPECT_EQ(overlay->Width(), kWidth);
  EXPECT_EQ(overlay->Height(), kHeight);
  EXPECT_EQ(overlay->ModuleHandle(), gModuleInstance);
}
#endif

}  // namespace
}  // namespace zorvik_test
