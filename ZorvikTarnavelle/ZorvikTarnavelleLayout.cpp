// The plug-in's editor: a fixed 640 x 524 surface built from bitmap strips. The order of the
// controls is the drawing order and each control's index in the editor's list; hit tests run
// from the top of the list down, so the displays' shade (index 30) lies above the displays.

#include <utility>

#include "IFx/Controls/IBitmapControl.h"
#include "IFx/Controls/ICaptionControl.h"
#include "IFx/Controls/IFaderControl.h"
#include "IFx/Controls/IKnobControl.h"
#include "IFx/Controls/IKnobMultiControlText.h"
#include "IFx/Controls/ISwitchControl.h"
#include "IFx/Controls/ITextControl.h"
#include "IFx/Graphics/IGraphics.h"
#include "ZorvikTarnavelle/ZorvikTarnavelle.h"
#include "ZorvikTarnavelle/ZorvikTarnavelleEditor.h"
#if IFX_CAIRO_OVERLAY
#include "IFx/Graphics/ICairoOverlay.h"
#if IFX_FORMAT_AAX
#include "IFx/AAX/IFxAAXModule.h"  // gModuleInstance
#else
#include "ZorvikTarnavelle/ZorvikTarnavelleFactory.h"  // gModuleInstance
#endif
#endif

namespace {
using namespace ZorvikTarnavelleEditor;

constexpr int32_t kFaderTrack = 152;       // pixels a fader's handle travels along, handle included
constexpr int32_t kVertical = 0;           // faders and knobs move vertically
constexpr double kSmallKnobGearing = 4.0;  // a drag of four knob heights covers the range
constexpr int32_t kKnobTextOffset = 0;
constexpr const char* kVersionText = "v1.2.1";

// The one text style of the editor: Arial 12 in dark grey, centred; white text entries with black
// text.
IText EditorText()
{
  IText text(12, IColor(255, 64, 64, 64), "Arial");
  text.entryBackground = IColor(255, 255, 255, 255);
  text.entryForeground = IColor(255, 0, 0, 0);
  return text;
}

// A small knob or 4-way selector at (x, y).
struct SmallKnob
{
  int32_t x, y;
  ParamIndex param;
  bool selector;  // the 4-way selector strip instead of the small knob
};

// A display (LCD bitmap control) at (x, y); entries in the order of kLcdParams.
struct Display
{
  int32_t x, y;
  const Image& image;
};
}  // namespace

void ZorvikTarnavelle::BuildEditor()
{
  IGraphics* editor = CreateEditorObject(this, kWidth, kHeight, kFrameRate);
  if (!editor) return;  // a build without an editor window
#if IFX_CAIRO_OVERLAY
  mCairoOverlay = new ICairoOverlay(this);
  mCairoOverlay->SetModuleHandle(gModuleInstance);
#endif

  editor->AddBackground(kBackground.id, kBackground.name);
  IBitmapStripRef strips[kImageCount];
  for (int32_t i = 1; i < kImageCount; ++i)
    strips[i] = editor->LoadBitmapStrip(kImages[i].id, kImages[i].name, kImages[i].frames, false);
  const auto strip = [&](const Image& image) -> const IBitmapStripRef& {
    return strips[image.id - kBackground.id];
  };
  const IText text = EditorText();

  // 1, 2: the two big knobs with their value and unit below.
  editor->AddControl(new IKnobMultiControlText(this, 39, 42, kParamCutoff, strip(kBigKnob), text,
                                               true, ITextPlacement::Below, kKnobTextOffset));
  editor->AddControl(new IKnobMultiControlText(this, 438, 42, kParamResonance, strip(kBigKnob),
                                               text, true, ITextPlacement::Below, kKnobTextOffset));

  // 3-6: the modulation amounts; only the handle takes the mouse.
  for (const auto& fader : {std::pair<int32_t, ParamIndex>{209, kParamCutoffEnvAmount},
                            {245, kParamCutoffLfoAmount},
                            {380, kParamResonanceEnvAmount},
                            {416, kParamResonanceLfoAmount}})
  {
    editor->AddControl(new IFaderControl(this, fader.first, 58, kFaderTrack, fader.second,
                                         strip(kFaderHandle), kVertical, true));
  }

  // 7-15: the small knobs and 4-way selectors.
  constexpr SmallKnob kSmallKnobs[] = {{20, 409, kParamCutoffAttack, false},
                                       {81, 409, kParamCutoffRelease, false},
                                       {161, 409, kParamCutoffLfoWaveform, true},
                                       {222, 409, kParamCutoffLfoFreq, false},
                                       {367, 409, kParamResonanceAttack, false},
                                       {428, 409, kParamResonanceRelease, false},
                                       {506, 409, kParamResonanceLfoWaveform, true},
                                       {567, 409, kParamResonanceLfoFreq, false},
                                       {296, 409, kParamFilterType, true}};
  for (const SmallKnob& knob : kSmallKnobs)
  {
    const int32_t index = editor->AddControl(new IKnobMultiControl(
        this, knob.x, knob.y, knob.param, strip(knob.selector ? kSelector : kSmallKnob), kVertical,
        kSmallKnobGearing));
    if (knob.param == kParamCutoffLfoFreq) mCutoffRateKnob = index;
    if (knob.param == kParamResonanceLfoFreq) mResonanceRateKnob = index;
  }

  // 16-18: the push switches.
  editor->AddControl(new ISwitchControl(this, 296, 376, kParamFilterSlope, strip(kButton)));
  editor->AddControl(new ISwitchControl(this, 434, 481, kParamAnalogSaturation, strip(kButton)));
  editor->AddControl(new ISwitchControl(this, 552, 481, kParamAnalogHiss, strip(kButton)));

  // 19, 20: the sync captions under the LFO-speed displays (5 pixels high; the text is drawn
  // centred on them without clipping).
  editor->AddControl(
      new ICaptionControl(this, IRECT(202, 355, 270, 360), kParamCutoffLfoSync, text, false));
  editor->AddControl(
      new ICaptionControl(this, IRECT(548, 355, 614, 360), kParamResonanceLfoSync, text, false));

  // 21-29: the displays repeating the small knobs' settings.
  const Display kDisplays[kLcdCount] = {
      {21, 248, kAttackLcd},    {83, 248, kReleaseLcd},     {162, 248, kWaveformLcd},
      {222, 248, kLfoSpeedLcd}, {297, 248, kFilterTypeLcd}, {369, 248, kAttackLcd},
      {428, 248, kReleaseLcd},  {507, 248, kWaveformLcd},   {567, 248, kLfoSpeedLcd}};
  for (int32_t i = 0; i < kLcdCount; ++i)
  {
    mLcdControls[i] = editor->AddControl(new IBitmapControl(
        this, kDisplays[i].x, kDisplays[i].y, kLcdParams[i], strip(kDisplays[i].image)));
  }

  // 30: the shade over the nine displays; 31: the version label.
  editor->AddControl(new IBitmapControl(this, 0, 251, -1, strip(kLcdShade)));
  editor->AddControl(new ITextControl(this, IRECT(27, 502, 127, 515), text, kVersionText));

  AttachGUI(editor);
}

void ZorvikTarnavelle::RefreshEditorDisplays()
{
  IGraphics* editor = GetGUI();
  if (!editor) return;
  for (int32_t i = 0; i < kLcdCount; ++i)
  {
    if (IControl* display = editor->GetControl(mLcdControls[i]))
      display->ApplyValueFromPlug(GetParam(kLcdParams[i])->ToNormalized());
  }
  editor->MarkAllControlsDirty();
}

void ZorvikTarnavelle::ShowLfoSync(ParamIndex syncParam)
{
  IGraphics* editor = GetGUI();
  if (!editor) return;
  const bool cutoffLfo = syncParam == kParamCutoffLfoSync;
  const bool synced = LfoSixteenths(syncParam) > 0;
  constexpr int32_t kCutoffRateDisplay = 3, kResonanceRateDisplay = 8;  // entries of kLcdParams
  static_assert(kLcdParams[kCutoffRateDisplay] == kParamCutoffLfoFreq &&
                    kLcdParams[kResonanceRateDisplay] == kParamResonanceLfoFreq,
                "the LFO-speed displays");
  IControl* knob = editor->GetControl(cutoffLfo ? mCutoffRateKnob : mResonanceRateKnob);
  IControl* display =
      editor->GetControl(mLcdControls[cutoffLfo ? kCutoffRateDisplay : kResonanceRateDisplay]);
  if (knob) knob->SetGrayed(synced);
  if (display) display->SetHidden(synced);
}
