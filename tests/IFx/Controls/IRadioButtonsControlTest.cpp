// Radio buttons: their layout in both directions and orders, the button a click and a value
// select (a value between two buttons lights the lower one), and counts too small to divide by.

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

// Radio buttons whose value a test sets as it is, unclamped.
class ValueRadioButtons : public IRadioButtonsControl
{
public:
  using IRadioButtonsControl::IRadioButtonsControl;
  void SetValue(double v) { mValue = v; }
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

// A value between two buttons lights the lower one: the integer part of its steps, as the
// parameter, its texts and the switches read it, limited to the buttons.
TEST(RadioButtonsControl, AValueBetweenButtonsLightsTheLowerOne)
{
  struct Case
  {
    const char* name;
    double steps;  // the value in steps of 1/3 (four buttons)
    int32_t lit;
  };
  const Case kCases[] = {
      {"on the first", 0.0, 0},          {"0.49 of a step", 0.49, 0}, {"0.51 of a step", 0.51, 0},
      {"on the second", 1.0, 1},         {"1.51 steps", 1.51, 1},     {"2.99 steps", 2.99, 2},
      {"on the last", 3.0, 3},           {"beyond the last", 4.5, 3}, {"below the first", -1.5, 0},
      {"not a number", std::nan(""), 0},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    EditorFixture f;
    auto* radio = f.Add(new ValueRadioButtons(&f.plug, IRECT(0, 0, 140, 20), -1, 4,
                                              f.Strip(2, 20, 20), kRadioButtonsHorizontal));
    f.Attach();
    radio->SetValue(c.steps / 3.0);
    f.PaintAll();
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(f.FrameAt(i * 40 + 5, 5), i == c.lit ? 2 : 1) << i;
  }
}

// A click lights the button clicked, also where i / (n - 1) times (n - 1) comes out just below
// i (button 15 of 23, button 3 of 48).
TEST(RadioButtonsControl, EveryClickedButtonIsLit)
{
  for (const int32_t n : {2, 3, 23, 48})
  {
    SCOPED_TRACE(n);
    EditorFixture f;
    // Buttons 10 pixels wide, 2 apart.
    auto* radio = f.Add(new IRadioButtonsControl(&f.plug, IRECT(0, 0, n * 12 - 2, 10), -1, n,
                                                 f.Strip(2, 10, 10), kRadioButtonsHorizontal));
    f.Attach();
    for (int32_t clicked = 0; clicked < n; ++clicked)
    {
      f.gui->HandleMouseDown(clicked * 12 + 5, 5, kLeft);
      f.gui->HandleMouseUp(clicked * 12 + 5, 5, kLeft);
      ASSERT_EQ(radio->GetValue(), static_cast<double>(clicked) / (n - 1));
      f.PaintAll();
      for (int32_t i = 0; i < n; ++i)
        EXPECT_EQ(f.FrameAt(i * 12 + 5, 5), i == clicked ? 2 : 1) << clicked << " " << i;
    }
  }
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
