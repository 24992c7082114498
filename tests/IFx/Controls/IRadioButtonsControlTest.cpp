// Radio buttons: their layout in both directions and orders, the button a click and a value
// select, and counts too small to divide by.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "IFx/Controls/IRadioButtonsControl.h"
#include "TestEditorFixture.h"

namespace {

constexpr int32_t kFilterSlope = 3;  // a choice of two

// Radio buttons with the value prompt turned on.
class PromptingRadioButtons : public IRadioButtonsControl
{
public:
  using IRadioButtonsControl::IRadioButtonsControl;
  void EnablePrompt() { mNoValuePrompt = false; }
};

std::vector<IRECT> Buttons(const IRadioButtonsControl& c)
{
  std::vector<IRECT> out;
  for (int32_t i = 0; i < c.NButtons(); ++i) out.push_back(c.ButtonRect(i));
  return out;
}

TEST(RadioButtonsControl, ButtonsAndGapsFillTheExtent)
{
  struct Case
  {
    const char* name;
    IRECT rect;
    int32_t direction;
    bool reverse;
    std::vector<IRECT> buttons;
  };
  // A 20 x 40 strip of two stacked frames: buttons of 20 x 20.
  const Case kCases[] = {
      {"vertical",
       IRECT(0, 0, 20, 100),
       0,
       false,
       {IRECT(0, 0, 20, 20), IRECT(0, 40, 20, 60), IRECT(0, 80, 20, 100)}},
      {"vertical, reversed",
       IRECT(0, 0, 20, 100),
       0,
       true,
       {IRECT(0, 80, 20, 100), IRECT(0, 40, 20, 60), IRECT(0, 0, 20, 20)}},
      {"horizontal",
       IRECT(10, 5, 110, 25),
       kRadioButtonsHorizontal,
       false,
       {IRECT(10, 5, 30, 25), IRECT(50, 5, 70, 25), IRECT(90, 5, 110, 25)}},
      {"horizontal, reversed",
       IRECT(10, 5, 110, 25),
       kRadioButtonsHorizontal,
       true,
       {IRECT(90, 5, 110, 25), IRECT(50, 5, 70, 25), IRECT(10, 5, 30, 25)}},
      {"the truncated gap leaves the remainder at the end",
       IRECT(0, 0, 20, 101),
       0,
       false,
       {IRECT(0, 0, 20, 20), IRECT(0, 40, 20, 60), IRECT(0, 80, 20, 100)}},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    EditorFixture f;
    auto* radio = f.Add(new IRadioButtonsControl(&f.plug, c.rect, kFilterSlope, 3,
                                                 f.Strip(2, 20, 20), c.direction, c.reverse));
    EXPECT_EQ(Buttons(*radio), c.buttons);
  }
}

TEST(RadioButtonsControl, ClicksSelectAndTheValueLightsAButton)
{
  EditorFixture f;
  auto* radio = f.Add(new IRadioButtonsControl(&f.plug, IRECT(0, 0, 20, 100), kTestFilterType, 3,
                                               f.Strip(2, 20, 20)));
  f.Attach();
  f.gui->PushParamToControls(kTestFilterType, 0.5, true);
  f.PaintAll();
  EXPECT_EQ(f.FrameAt(5, 5), 1);
  EXPECT_EQ(f.FrameAt(5, 45), 2);
  EXPECT_EQ(f.FrameAt(5, 85), 1);

  f.gui->HandleMouseDown(5, 85, kLeft);
  f.gui->HandleMouseUp(5, 85, kLeft);
  EXPECT_EQ(radio->GetValue(), 1.0);
  f.gui->HandleMouseDown(5, 30, kLeft);  // in a gap: the value stays, and is reported
  f.gui->HandleMouseUp(5, 30, kLeft);
  EXPECT_EQ(radio->GetValue(), 1.0);
  EXPECT_EQ(f.Informed(kTestFilterType), (std::vector<double>{1.0, 1.0}));
  f.PaintAll();
  EXPECT_EQ(f.FrameAt(5, 85), 2);
  EXPECT_EQ(f.FrameAt(5, 45), 1);
}

// The right button opens the value prompt and selects nothing (where the host does not take
// the right click itself, as in AAX).
TEST(RadioButtonsControl, RightClickOpensThePrompt)
{
  EditorFixture f(kApiAAX);
  auto* radio = f.Add(new PromptingRadioButtons(&f.plug, IRECT(0, 0, 20, 100),
                                                kTestAnalogSaturation, 2, f.Strip(2, 20, 20)));
  radio->EnablePrompt();
  f.Attach();
  f.gui->HandleMouseDown(5, 85, kRight);
  f.gui->HandleMouseUp(5, 85, kRight);
  EXPECT_EQ(f.gui->menus.size(), 1u);  // the switch's "off" / "on"
  EXPECT_EQ(radio->GetValue(), 1.0);   // as the plug-in pushed it
  EXPECT_TRUE(f.Informed(kTestAnalogSaturation).empty());
}

// One button stands for 0 and none draw nothing: no division by zero either way.
TEST(RadioButtonsControl, TooFewButtonsAreSafe)
{
  EditorFixture f;
  auto* one = f.Add(new IRadioButtonsControl(&f.plug, IRECT(0, 0, 20, 100), kTestFilterType, 1,
                                             f.Strip(2, 20, 20)));
  auto* none = f.Add(new IRadioButtonsControl(&f.plug, IRECT(30, 0, 50, 100), kFilterSlope, 0,
                                              f.Strip(2, 20, 20)));
  EXPECT_EQ(Buttons(*one), std::vector<IRECT>{IRECT(0, 0, 20, 20)});
  EXPECT_EQ(none->NButtons(), 0);
  f.Attach();
  f.gui->PushParamToControls(kTestFilterType, 0.7, true);
  f.gui->HandleMouseDown(5, 5, kLeft);
  f.gui->HandleMouseUp(5, 5, kLeft);
  EXPECT_EQ(one->GetValue(), 0.0);
  f.gui->HandleMouseDown(35, 5, kLeft);
  f.gui->HandleMouseUp(35, 5, kLeft);
  for (double v : f.Informed(kTestFilterType)) EXPECT_TRUE(std::isfinite(v));
  f.PaintAll();
  EXPECT_EQ(f.FrameAt(5, 5), 2);
  EXPECT_EQ(f.FrameAt(35, 5), 0);
}

}  // namespace
