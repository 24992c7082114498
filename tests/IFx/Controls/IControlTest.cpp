#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

#include "IFx/Controls/IControl.h"
#include "IFx/Controls/IKnobControl.h"
#include "IFx/Controls/ITextControl.h"
#include "IFx/Core/IFxMutex.h"
#include "TestBinding.h"
#include "TestEditorFixture.h"
#include "TestGraphics.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A plug-in with the filter's parameters and an editor that is attached on request (the plug-in
// then owns and deletes it).
class ControlTest : public ::testing::Test
{
protected:
  ~ControlTest() override
  {
    if (!plug.GetGUI()) delete gui;
  }

  TestControl* Add(const IRECT& rect, int32_t paramIdx)
  {
    auto* c = new TestControl(&plug, rect, paramIdx);
    gui->AddControl(c);
    return c;
  }
  void Attach()
  {
    plug.AttachGUI(gui);
    plug.calls.clear();
  }
  // The values the plug-in reported to the host for a parameter.
  std::vector<double> Informed(int32_t paramIdx) const
  {
    std::vector<double> values;
    for (const BindingCall& c : plug.calls)
      if (c.what == "inform" && c.index == paramIdx) values.push_back(c.value);
    return values;
  }

  TestBinding plug;
  TestGraphics* gui = new TestGraphics(&plug);
};

TEST_F(ControlTest, AChangeStaysDirtyForTwoPaintsAPaintAloneForOne)
{
  TestControl* c = Add(IRECT(0, 0, 10, 10), 1);
  EXPECT_TRUE(c->NeedsRedraw());  // new controls are drawn once

  c->ApplyValueFromPlug(0.3);  // the first value is also the default
  EXPECT_DOUBLE_EQ(c->GetValue(), 0.3);
  EXPECT_DOUBLE_EQ(c->GetDefaultValue(), 0.3);
  c->MarkClean();
  EXPECT_FALSE(c->NeedsRedraw());

  c->ApplyValueFromPlug(0.3);  // no change, nothing to draw
  EXPECT_FALSE(c->NeedsRedraw());

  c->ApplyValueFromPlug(0.4);
  EXPECT_DOUBLE_EQ(c->GetDefaultValue(), 0.3);
  EXPECT_TRUE(c->NeedsRedraw());
  c->MarkClean();
  EXPECT_TRUE(c->NeedsRedraw());
  c->MarkClean();
  EXPECT_FALSE(c->NeedsRedraw());
}

TEST_F(ControlTest, DoubleClickRestoresTheFirstPushedValueWithoutAGesture)
{
  ASSERT_TRUE(plug.GetParam(1)->SetFromNormalized(0.3));
  TestControl* c = Add(IRECT(0, 0, 10, 10), 1);
  TestControl* fresh = new TestControl(&plug, IRECT(0, 0, 10, 10), 1);  // never pushed to
  Attach();
  EXPECT_DOUBLE_EQ(c->GetDefaultValue(), 0.3);

  c->mValue = 0.8;
  c->HandleDoubleClick(5, 5, IMouseModifiers());
  EXPECT_DOUBLE_EQ(c->GetValue(), 0.3);
  EXPECT_EQ(Informed(1), std::vector<double>{0.3});
  EXPECT_EQ(plug.Count("change"), 1);
  EXPECT_EQ(plug.Count("begin") + plug.Count("end"), 0);

  plug.calls.clear();
  fresh->mValue = 0.8;
  fresh->HandleDoubleClick(5, 5, IMouseModifiers());
  EXPECT_DOUBLE_EQ(fresh->GetValue(), 0.8);
  EXPECT_TRUE(plug.calls.empty());
  delete fresh;
}

TEST_F(ControlTest, MarkDirtyClampsBeforeTheValueReachesThePlugin)
{
  struct Case
  {
    const char* name;
    double low, high;
    double value;
    double expected;
  };
  const Case kCases[] = {
      {"inside", 0.0, 1.0, 0.5, 0.5},
      {"above", 0.0, 1.0, 1.2, 1.0},
      {"below", 0.0, 1.0, -0.1, 0.0},
      {"NaN", 0.0, 1.0, kNaN, 0.0},
      {"+inf", 0.0, 1.0, kInf, 1.0},
      {"-inf", 0.0, 1.0, -kInf, 0.0},
      {"NaN, own limits", 0.2, 0.8, kNaN, 0.2},
      {"+inf, own limits", 0.2, 0.8, kInf, 0.8},
      {"-inf, own limits", 0.2, 0.8, -kInf, 0.2},
      {"above own limits", 0.2, 0.8, 0.9, 0.8},
  };
  TestControl* c = Add(IRECT(0, 0, 10, 10), 1);
  Attach();
  for (const Case& k : kCases)
  {
    SCOPED_TRACE(k.name);
    plug.calls.clear();
    c->SetClampLimits(k.low, k.high);
    c->mValue = k.value;
    c->MarkDirty(true);
    EXPECT_DOUBLE_EQ(c->GetValue(), k.expected);
    EXPECT_EQ(Informed(1), std::vector<double>{k.expected});
    EXPECT_TRUE(std::isfinite(plug.GetParam(1)->Value()));
  }
}

TEST_F(ControlTest, MarkDirtyWithoutPushOrParameterReportsNothing)
{
  TestControl* bound = Add(IRECT(0, 0, 10, 10), 1);
  TestControl* unbound = Add(IRECT(0, 0, 10, 10), -1);
  Attach();
  bound->MarkClean();
  bound->MarkDirty(false);
  unbound->MarkDirty(true);
  EXPECT_TRUE(bound->NeedsRedraw());
  EXPECT_TRUE(unbound->NeedsRedraw());
  EXPECT_TRUE(plug.calls.empty());
}

TEST_F(ControlTest, AUserChangeShowsOnEveryControlOfTheParameter)
{
  TestControl* a = Add(IRECT(0, 0, 10, 10), 5);
  TestControl* b = Add(IRECT(20, 0, 30, 10), 5);
  TestControl* other = Add(IRECT(40, 0, 50, 10), 6);
  TestControl* aux = Add(IRECT(60, 0, 70, 10), -1);
  ASSERT_TRUE(aux->AddAuxParam(5));
  Attach();
  for (int32_t i = 0; i < gui->NControls(); ++i)
  {
    gui->GetControl(i)->MarkClean();
    gui->GetControl(i)->MarkClean();
  }

  a->mValue = 0.7;
  a->MarkDirty(true);
  EXPECT_EQ(Informed(5), std::vector<double>{0.7});
  EXPECT_FALSE(other->NeedsRedraw());
#if IFX_GFX_SHARE_CHANGES
  EXPECT_DOUBLE_EQ(b->GetValue(), 0.7);
  EXPECT_TRUE(b->NeedsRedraw());
  EXPECT_DOUBLE_EQ(aux->GetAuxParam(0)->value, 0.7);
  EXPECT_TRUE(aux->NeedsRedraw());
#else
  // Only the changed control shows it until the value comes back from the plug-in.
  const double pushed = plug.GetParam(5)->ToNormalized(plug.GetParam(5)->Default());
  EXPECT_DOUBLE_EQ(b->GetValue(), pushed);
  EXPECT_FALSE(b->NeedsRedraw());
  EXPECT_DOUBLE_EQ(aux->GetAuxParam(0)->value, pushed);
#endif
}

// A host or a damaged project pushing a value that is not finite: it reaches no control as such
// (NaN and -inf are the low limit, +inf the high one, as for the parameters) and the sharing
// between controls of the parameter ends.
TEST_F(ControlTest, NonFiniteValuesFromThePluginBecomeALimit)
{
  struct Case
  {
    double v;
    double first, second;  // limits 0..1 and 0.25..1
  };
  const Case kCases[] = {{kNaN, 0.0, 0.25}, {kInf, 1.0, 1.0}, {-kInf, 0.0, 0.25}};
  for (const Case& k : kCases)
  {
    const double v = k.v;
    SCOPED_TRACE(v);
    TestBinding p;
    auto* g = new TestGraphics(&p);
    auto* first = new TestControl(&p, IRECT(0, 0, 10, 10), 5);
    auto* second = new TestControl(&p, IRECT(0, 0, 10, 10), 5);
    auto* aux = new TestControl(&p, IRECT(0, 0, 10, 10), -1);
    aux->AddAuxParam(5);
    second->SetClampLimits(0.25, 1.0);
    g->AddControl(first);
    g->AddControl(second);
    g->AddControl(aux);
    first->ApplyValueFromPlug(v);  // before attaching: the first value becomes the default
    EXPECT_DOUBLE_EQ(first->GetValue(), k.first);
    EXPECT_DOUBLE_EQ(first->GetDefaultValue(), k.first);
    p.AttachGUI(g);

    first->mValue = 0.5;
    g->PushParamToControls(5, v, true);
    EXPECT_DOUBLE_EQ(first->GetValue(), k.first);
    EXPECT_DOUBLE_EQ(second->GetValue(), k.second);
    EXPECT_DOUBLE_EQ(aux->GetAuxParam(0)->value, k.first);

    second->mValue = 0.5;
    second->ApplyValueFromUserInput(v);
    EXPECT_DOUBLE_EQ(second->GetValue(), k.second);
    EXPECT_TRUE(std::isfinite(p.GetParam(5)->Value()));
  }
}

TEST_F(ControlTest, SharingEndsBetweenControlsWhoseLimitsNeverAgree)
{
  TestControl* low = Add(IRECT(0, 0, 10, 10), 5);
  TestControl* high = Add(IRECT(0, 0, 10, 10), 5);
  low->SetClampLimits(0.0, 0.5);
  high->SetClampLimits(0.6, 1.0);
  Attach();

  low->mValue = 0.3;
  low->MarkDirty(true);  // would bounce 0.3 and 0.6 between the two forever
  EXPECT_EQ(Informed(5), std::vector<double>{0.3});
  EXPECT_DOUBLE_EQ(low->GetValue(), 0.3);
#if IFX_GFX_SHARE_CHANGES
  EXPECT_DOUBLE_EQ(high->GetValue(), 0.6);
#endif
}

TEST_F(ControlTest, GrayingAndHidingSetTheBlendAlphaAndMarkDirty)
{
  struct Case
  {
    const char* name;
    void (IControl::*set)(bool);
    bool (IControl::*get)() const;
    float alphaOn;
  };
  const Case kCases[] = {
      {"grayed", &IControl::SetGrayed, &IControl::IsGrayed, 0.25f},
      {"hidden", &IControl::SetHidden, &IControl::IsHidden, 0.0f},
  };
  for (const Case& k : kCases)
  {
    SCOPED_TRACE(k.name);
    TestControl c(&plug, IRECT(0, 0, 10, 10), -1);
    c.MarkClean();
    (c.*k.set)(true);
    EXPECT_TRUE((c.*k.get)());
    EXPECT_FLOAT_EQ(c.GetBlend().alpha, k.alphaOn);
    EXPECT_TRUE(c.NeedsRedraw());
    (c.*k.set)(false);
    EXPECT_FALSE((c.*k.get)());
    EXPECT_FLOAT_EQ(c.GetBlend().alpha, 1.0f);
  }
}

// The plug-in greys the LFO rate knob and hides its display from HandleParamChange on the audio
// thread, under the plug-in lock, while the UI thread paints and hit-tests without it: the
// hidden and greyed flags and the blend are shared like the value (the ThreadSanitizer preset
// runs this suite and fails on a data race). Both threads go the way the plug-in and the editor
// go; the result is the last state the audio thread set.
TEST(ControlThreads, AudioThreadGreysAndHidesWhileTheUiThreadPaints)
{
  constexpr int kRounds = 2000;
  EditorFixture f;
  auto* knob = f.Add(new IKnobMultiControl(&f.plug, 0, 0, kTestCutoffLfoFreq, f.Strip(8, 16, 16)));
  auto* display =
      f.Add(new IKnobMultiControl(&f.plug, 20, 0, kTestCutoffLfoFreq, f.Strip(8, 16, 16)));
  f.Attach();
  f.gui->SetHandleMouseOver(true);

  std::thread audio([&] {
    for (int i = 0; i < kRounds; ++i)
    {
      IFxMutexGuard lock(f.plug.GetMutex());
      const bool synced = i % 2 == 0;
      knob->SetGrayed(synced);
      display->SetHidden(synced);
      f.gui->MarkAllControlsDirty();
    }
  });
  for (int i = 0; i < kRounds; ++i)
  {
    f.gui->PaintRect(IRECT(0, 0, f.gui->Width(), f.gui->Height()));
    f.gui->HandleMouseOver(i % 2 ? 5 : 25, 5, IMouseModifiers());  // hit tests both controls
  }
  audio.join();

  // The last round left the LFO free: the knob drawn at full alpha, the display shown and hit.
  EXPECT_FALSE(knob->IsGrayed());
  EXPECT_EQ(knob->GetBlend().alpha, 1.0f);
  EXPECT_FALSE(display->IsHidden());
  EXPECT_EQ(display->GetBlend().alpha, 1.0f);
  f.PaintAll();
  EXPECT_NE(f.FrameAt(25, 5), 0);
}

TEST_F(ControlTest, ValuePromptCoversTheControlOrOpensAMenuForChoices)
{
  for (int32_t i = 0; i < 4; ++i) plug.GetParam(kTestFilterType)->AddDisplayText(i, "type");
  TestControl* number = Add(IRECT(10, 10, 21, 31), kTestResonance);
  TestControl* choice = Add(IRECT(10, 10, 21, 31), kTestFilterType);
  TestControl* locked = Add(IRECT(10, 10, 21, 31), kTestResonance);
  TestControl* unbound = Add(IRECT(10, 10, 21, 31), -1);
  Attach();
  number->ClearNoValuePrompt();
  choice->ClearNoValuePrompt();
  unbound->ClearNoValuePrompt();

  number->ShowValuePrompt();
  ASSERT_EQ(gui->textEntries.size(), 1u);
#if IFX_GFX_WIN_EDITOR
  // Rebuilt around the centre; odd sizes lose a pixel.
  EXPECT_EQ(gui->textEntries[0].rect, IRECT(10, 10, 20, 30));
#else
  // 1.2 times the control's size.
  EXPECT_EQ(gui->textEntries[0].rect, IRECT(9, 8, 21, 32));
#endif
  EXPECT_TRUE(number->WantsRedraw());

  choice->ShowValuePrompt();
  ASSERT_EQ(gui->menus.size(), 1u);
  EXPECT_EQ(gui->menus[0].rect, IRECT(10, 10, 21, 31));

  locked->ShowValuePrompt();
  unbound->ShowValuePrompt();
  EXPECT_EQ(gui->textEntries.size(), 1u);
  EXPECT_EQ(gui->menus.size(), 1u);
}

TEST_F(ControlTest, BaseRightPressOpensThePromptALeftPressDoesNothing)
{
  TestControl* c = Add(IRECT(10, 10, 21, 31), kTestResonance);
  Attach();
  c->ClearNoValuePrompt();
  c->HandleMouseDown(12, 12, IMouseModifiers(true, false, false, false, false));
  EXPECT_TRUE(gui->textEntries.empty());
  c->HandleMouseDown(12, 12, IMouseModifiers(false, true, false, false, false));
  EXPECT_EQ(gui->textEntries.size(), 1u);
  EXPECT_TRUE(plug.calls.empty());  // the prompt itself reports nothing
}

TEST_F(ControlTest, LinkedTextControlsFollowUserChanges)
{
  TestControl* c = Add(IRECT(0, 0, 10, 10), kTestResonance);
  auto* valueText = new ITextControl(&plug, IRECT(0, 20, 50, 30), IText(), "");
  auto* nameText = new ITextControl(&plug, IRECT(0, 40, 50, 50), IText(), "");
  gui->AddControl(valueText);
  gui->AddControl(nameText);
  c->SetValueTextControl(valueText);
  c->SetNameTextControl(nameText);
  Attach();
  valueText->MarkClean();
  nameText->MarkClean();

  c->mValue = 0.42;
  c->MarkDirty(true);
  EXPECT_STREQ(valueText->GetTextStr(), "42");
  EXPECT_STREQ(nameText->GetTextStr(), "Resonance");
  EXPECT_TRUE(valueText->NeedsRedraw());
  EXPECT_TRUE(nameText->NeedsRedraw());

  // Unchanged texts are not marked again.
  valueText->MarkClean();
  valueText->MarkClean();
  c->MarkDirty(true);
  EXPECT_FALSE(valueText->NeedsRedraw());
}

TEST_F(ControlTest, MoveToKeepsTheSizeAndMovesTheTarget)
{
  TestControl c(&plug, IRECT(10, 10, 21, 31), -1);
  c.SetTargetRECT(IRECT(0, 0, 100, 100));
  c.MoveTo(100, 50);
  EXPECT_EQ(c.GetRECT(), IRECT(100, 50, 111, 71));
  EXPECT_EQ(c.GetTargetRECT(), c.GetRECT());
  EXPECT_TRUE(c.ContainsPoint(100, 50));
  EXPECT_FALSE(c.ContainsPoint(111, 50));
}

}  // namespace
