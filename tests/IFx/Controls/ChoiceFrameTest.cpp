// The frame a bitmap, switch or multi-frame knob shows for a switch or choice between its steps:
// that of the value's integer part, the step the plug-in runs and the display texts name. The
// controls rounded: a switch at 0.5 showed "on" while its text read "off".

#include <gtest/gtest.h>

#include "IFx/Controls/IBitmapControl.h"
#include "IFx/Controls/IKnobControl.h"
#include "IFx/Controls/ISwitchControl.h"
#include "TestEditorFixture.h"

namespace {

enum class Kind
{
  kSwitch,
  kSelector,
  kDisplay
};

struct FrameCase
{
  const char* name;
  Kind kind;
  int32_t param;  // -1: no parameter
  int32_t frames;
  // The plain value the plug-in holds and pushes to the control (a restored state keeps any), or
  // with `fromUser` the normalised value the user gives the control (reported to the plug-in).
  double value;
  bool fromUser;
  int32_t frame;
};

constexpr FrameCase kCases[] = {
    {"switch pushed at 0.5", Kind::kSwitch, kTestAnalogSaturation, 2, 0.5, false, 1},
    {"switch pushed at 0.9", Kind::kSwitch, kTestAnalogSaturation, 2, 0.9, false, 1},
    // Off the tenths' grid, as only a stored state holds it: 0.97 reads 0, though a control
    // value of 0.97 would store 1.0.
    {"switch restored at 0.97", Kind::kSwitch, kTestAnalogSaturation, 2, 0.97, false, 1},
    {"switch pushed on", Kind::kSwitch, kTestAnalogSaturation, 2, 1.0, false, 2},
    {"switch given 0.9 by the user", Kind::kSwitch, kTestAnalogSaturation, 2, 0.9, true, 1},
    {"switch given 0.96 by the user, stored as 1", Kind::kSwitch, kTestAnalogSaturation, 2, 0.96,
     true, 2},
    {"selector pushed at 1.5", Kind::kSelector, kTestFilterType, 4, 1.5, false, 2},
    {"selector pushed at 2.9", Kind::kSelector, kTestFilterType, 4, 2.9, false, 3},
    {"selector dragged half way", Kind::kSelector, kTestFilterType, 4, 0.5, true, 2},
    {"selector dragged to 0.98 (2.9)", Kind::kSelector, kTestFilterType, 4, 0.98, true, 3},
    {"selector dragged to 0.99 (3.0)", Kind::kSelector, kTestFilterType, 4, 0.99, true, 4},
    {"display pushed at 2.5", Kind::kDisplay, kTestFilterType, 4, 2.5, false, 3},
    // Anything else keeps the strip's rounding: a double between two frames, no parameter.
    {"knob on a double", Kind::kSelector, kTestResonance, 101, 50.0, false, 51},
    {"knob on a double between frames", Kind::kSelector, kTestResonance, 11, 57.0, false, 7},
    {"switch without a parameter", Kind::kSwitch, -1, 2, 0.5, true, 2},
};

TEST(ChoiceFrame, SwitchesSelectorsAndDisplaysShowTheIntegerPart)
{
  for (const FrameCase& c : kCases)
  {
    SCOPED_TRACE(c.name);
    EditorFixture f;
    IControl* control = nullptr;
    switch (c.kind)
    {
      case Kind::kSwitch:
        control = f.Add(new ISwitchControl(&f.plug, 0, 0, c.param, f.Strip(c.frames, 24, 32)));
        break;
      case Kind::kSelector:
        control = f.Add(new IKnobMultiControl(&f.plug, 0, 0, c.param, f.Strip(c.frames, 48, 48)));
        break;
      case Kind::kDisplay:
        control = f.Add(new IBitmapControl(&f.plug, 0, 0, c.param, f.Strip(c.frames, 45, 90)));
        break;
    }
    f.Attach();
    if (c.fromUser)
    {
      control->ApplyValueFromUserInput(c.value);
    }
    else
    {
      f.plug.GetParam(c.param)->SetFromState(c.value);
      f.gui->PushParamToControls(c.param, c.value, false);
    }
    f.PaintAll();
    EXPECT_EQ(f.FrameAt(2, 2), c.frame);
    if (c.param >= 0 && f.plug.GetParam(c.param)->DisplayTextCount() > 0)
    {
      // The frame's step is the one the display text names.
      char text[kParamTextSize];
      char shown[kParamTextSize];
      const IFxParameter* param = f.plug.GetParam(c.param);
      param->FormatCurrentValue(text);
      param->FormatValue(c.frame - 1 + param->Min(), false, shown, true);
      EXPECT_STREQ(text, shown);
    }
  }
}

}  // namespace
