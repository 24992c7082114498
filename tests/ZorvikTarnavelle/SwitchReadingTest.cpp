// Switches and choices between their steps, in process: however the value got there (host
// automation, a restored state, the editor), the engine, the display texts and the editor's
// frames all read its integer part. "Analog saturation" at 0.3 to 0.9 read "off" but the engine
// ran it (it read value != 0); the editor's selectors, switches and displays rounded (a choice at
// 1.5 showed the frame of 2); an LFO sync value between "No Sync" and "16th" ran free while its
// rate knob no longer reached the LFO (the block read value != 0).

#include <cstring>
#include <utility>
#include <vector>

#include "IFx/Core/IFxConfig.h"
#include "PluginDriver.h"
#include "SwitchTable.h"
#include "TestEditorObject.h"
#include "ZorvikTarnavelle/ZorvikTarnavelleEditor.h"
#include "platform/lice/LICE_SysBitmap.h"

using namespace zorvik_test;
using namespace switch_table;

namespace {

using ZorvikTarnavelleEditor::kHeight;
using ZorvikTarnavelleEditor::kWidth;

// A control that draws a parameter as a frame of an image: its index, a pixel inside it (below
// the displays' shade) and the image's id.
struct FrameControl
{
  int32_t control;
  int32_t x, y;
  int32_t image;
};

// The frame controls of a parameter (none for the sync choices, shown by captions).
std::vector<FrameControl> FrameControlsOf(uint32_t param)
{
  switch (param)
  {
    case kParamFilterType: return {{15, 320, 433, 105}, {25, 317, 320, 111}};
    case kParamFilterSlope: return {{16, 308, 392, 104}};
    case kParamCutoffLfoWaveform: return {{9, 185, 433, 105}, {23, 182, 320, 108}};
    case kParamResonanceLfoWaveform: return {{13, 530, 433, 105}, {28, 527, 320, 108}};
    case kParamAnalogSaturation: return {{17, 446, 497, 104}};
    case kParamAnalogHiss: return {{18, 564, 497, 104}};
    default: return {};
  }
}

enum class Reached
{
  kHostAutomation,
  kRestoredState,
  kEditor
};
constexpr Reached kReached[] = {Reached::kHostAutomation, Reached::kRestoredState,
                                Reached::kEditor};
const char* ReachedName(Reached r)
{
  switch (r)
  {
    case Reached::kHostAutomation: return "host automation";
    case Reached::kRestoredState: return "restored state";
    case Reached::kEditor: return "editor";
  }
  return "";
}

class SwitchReading : public PluginDriver
{
protected:
  TestGraphics& Editor() { return *static_cast<TestGraphics*>(plugin->GetGUI()); }

  // The image and frame painted at a pixel: {id, frame}.
  std::pair<int32_t, int32_t> DrawnAt(int32_t x, int32_t y)
  {
    Editor().PaintRect(IRECT(0, 0, kWidth, kHeight));
    LICE_SysBitmap* b = Editor().BackBuffer();
    const LICE_pixel p = b->getBits()[y * b->getRowSpan() + x];
    return {static_cast<int32_t>(LICE_GETG(p)) + 100,
            static_cast<int32_t>(LICE_GETR(p)) +
                256 * (static_cast<int32_t>(LICE_GETB(p)) - kTestImageBlue)};
  }

  // The state with one stored value replaced (what a saved project may hold between steps).
  std::vector<uint8_t> StateWith(uint32_t param, double stored)
  {
    std::vector<uint8_t> state = SaveState();
    const size_t offset = (IFX_STATE_WRITES_COUNT ? 4 : 0) + 8 * static_cast<size_t>(param);
    std::memcpy(state.data() + offset, &stored, sizeof stored);
    return state;
  }

  // The step the engine runs for a switch or choice. For an LFO's sync choice: 0 when the LFO
  // runs free at its rate knob's value (which the host has just moved, so a rate knob that no
  // longer reaches the LFO shows), otherwise the choice whose division it runs.
  int32_t EngineStep(uint32_t param)
  {
    const Tarnavelle& e = plugin->Engine();
    const ResonantFilter& f = e;
    switch (param)
    {
      case kParamFilterType: return f.mType;
      case kParamFilterSlope: return f.mSlope;
      case kParamCutoffLfoWaveform: return e.mCutoffWaveform;
      case kParamResonanceLfoWaveform: return e.mResonanceWaveform;
      case kParamAnalogSaturation: return f.mSaturation ? 1 : 0;
      case kParamAnalogHiss: return f.mHiss ? 1 : 0;
      default: break;
    }
    const bool cutoff = param == kParamCutoffLfoSync;
    const ParamIndex rate = cutoff ? kParamCutoffLfoFreq : kParamResonanceLfoFreq;
    // A new whole rate, then enough blocks for its smoother to arrive.
    mRate = mRate == 3.0 ? 6.0 : 3.0;
    Process(kBlock, {{static_cast<ParamID>(rate), LinearNormalized(mRate, 1, 10)}});
    for (int block = 0; block < 60; ++block) Process(kBlock);
    const Oscillator& lfo = cutoff ? e.mCutoffSine : e.mResonanceSine;
    if (!lfo.mSynced) return lfo.mFrequency == mRate ? 0 : -1;
    for (int32_t choice = 1; choice < 8; ++choice)
      if (ZorvikTarnavelle::SyncDivisionToSixteenths(choice) * 0.25 == lfo.mBeatsPerCycle)
        return choice;
    return -1;
  }

  static constexpr int32_t kBlock = 256;
  double mRate = 1.0;
};

TEST_F(SwitchReading, EngineTextsAndFramesTakeTheIntegerPartBetweenSteps)
{
  Setup(44100, SwitchReading::kBlock);
  Process(SwitchReading::kBlock);
  for (const SwitchParam& p : kSwitchParams)
  {
    for (const Reached reached : kReached)
    {
      for (int32_t k = 0; k + 1 < p.count; ++k)
      {
        for (const double share : kBetweenSteps)
        {
          SCOPED_TRACE(testing::Message()
                       << p.name << " at " << k + share << " by " << ReachedName(reached));
          const double x = Between(p, k, share);
          const std::vector<FrameControl> frames = FrameControlsOf(p.id);
          switch (reached)
          {
            case Reached::kHostAutomation: Process(SwitchReading::kBlock, {{p.id, x}}); break;
            case Reached::kRestoredState:
              ASSERT_EQ(RestoreState(StateWith(p.id, k + share)), Steinberg::kResultOk);
              Process(SwitchReading::kBlock);
              break;
            case Reached::kEditor:
              // The control's own value, as a drag leaves it; the sync choices through the
              // editor's entry for every control.
              if (frames.empty())
                plugin->SetParameterFromGUI(static_cast<int32_t>(p.id), x);
              else
                Editor().GetControl(frames[0].control)->ApplyValueFromUserInput(x);
              Process(SwitchReading::kBlock);
              break;
          }
          const IFxParameter* param = plugin->GetParam(static_cast<int32_t>(p.id));
          ASSERT_GT(param->Value(), k);
          ASSERT_LT(param->Value(), k + 1);
          char text[kParamTextSize];
          param->FormatCurrentValue(text);
          EXPECT_STREQ(text, p.texts[k]) << "the editor's caption and value prompt";
          param->FormatValue(param->ToNormalized(), true, text, true);
          EXPECT_STREQ(text, p.texts[k]) << "the host's text";
          for (const FrameControl& c : frames)
            EXPECT_EQ(DrawnAt(c.x, c.y), std::make_pair(c.image, k + 1)) << "control " << c.control;
          EXPECT_EQ(EngineStep(p.id), k);
        }
      }
    }
  }
}

}  // namespace
