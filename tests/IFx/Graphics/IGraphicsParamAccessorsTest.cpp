// The macOS editor's further accessors: the colour background (and the control indices behind
// it), operations on every control of one parameter, one control's value, tooltips from the
// parameter names, and the key catcher's ownership.

#include <gtest/gtest.h>

#include <vector>

#include "IFx/Controls/IPanelControl.h"
#include "IFx/Graphics/IGraphics.h"
#include "IFx/Graphics/IKitBlend.h"
#include "TestEditorFixture.h"

namespace {

// A control that counts its destructions.
class CountedControl : public TestControl
{
public:
  CountedControl(IFxBase* plug, int* deaths) : TestControl(plug, IRECT(0, 0, 1, 1)), mDeaths(deaths)
  {
  }
  ~CountedControl() override { ++*mDeaths; }

private:
  int* mDeaths;
};

TEST(IGraphicsAccessors, ColorBackgroundGoesFirstAndEveryIndexFollows)
{
  EditorFixture f;
  std::vector<TestControl*> controls;
  for (int32_t i = 0; i < 32; ++i)
    controls.push_back(f.Add(new TestControl(
        &f.plug, IRECT(20 * (i % 8), 20 * (i / 8), 20 * (i % 8) + 10, 20 * (i / 8) + 10))));
  f.gui->AddColorBackground(IColor(255, 10, 20, 30));
  ASSERT_EQ(f.gui->NControls(), 33);
  auto* panel = dynamic_cast<IPanelControl*>(f.gui->GetControl(0));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetRECT(), IRECT(0, 0, 640, 524));
  EXPECT_EQ(panel->ParamIdx(), -1);
  EXPECT_EQ(panel->GetBlend().kind, kBlendNormal);
  for (int32_t i = 0; i < 33; ++i) EXPECT_EQ(f.gui->GetControl(i)->Index(), i);

  // A press on a control captures that control, not the one below it in the list.
  f.Attach();
  f.gui->HandleMouseDown(25, 25, kLeft);
  EXPECT_EQ(f.gui->CaptureIndex(), controls[9]->Index());
  EXPECT_EQ(f.gui->GetControl(f.gui->CaptureIndex()), controls[9]);
  f.gui->HandleMouseUp(25, 25, kLeft);

  // The panel paints its colour where no control covers it.
  f.PaintAll();
  EXPECT_EQ(f.Pixel(639, 523), KitPixelOf(IColor(255, 10, 20, 30)));
}

TEST(IGraphicsAccessors, ParameterOperationsReachEveryBoundControlOnly)
{
  EditorFixture f;
  auto* a = f.Add(new TestControl(&f.plug, IRECT(0, 0, 10, 10), kTestCutoff));
  auto* b = f.Add(new TestControl(&f.plug, IRECT(10, 0, 20, 10), kTestCutoff));
  auto* other = f.Add(new TestControl(&f.plug, IRECT(20, 0, 30, 10), kTestResonance));
  auto* none = f.Add(new TestControl(&f.plug, IRECT(30, 0, 40, 10)));
  f.Attach();

  f.gui->SetParamControlsHidden(kTestCutoff, true);
  f.gui->SetParamControlsGrayed(kTestResonance, true);
  EXPECT_TRUE(a->IsHidden());
  EXPECT_TRUE(b->IsHidden());
  EXPECT_FALSE(other->IsHidden());
  EXPECT_TRUE(other->IsGrayed());
  EXPECT_FALSE(a->IsGrayed());
  f.gui->SetParamControlsHidden(kTestCutoff, false);
  EXPECT_FALSE(a->IsHidden());

  // Plain limits are normalised by the parameter: 1000 Hz is 0.2215 on Cutoff (shape 2).
  f.gui->SetParamControlsClamp(kTestCutoff, 1000.0, 50000.0, false);
  EXPECT_NEAR(a->ClampLow(), 0.2214702, 1e-6);
  EXPECT_EQ(b->ClampHigh(), 1.0);
  EXPECT_EQ(other->ClampLow(), 0.0);
  f.gui->SetParamControlsClamp(kTestResonance, 0.25, 0.75, true);
  EXPECT_EQ(other->ClampLow(), 0.25);
  EXPECT_EQ(other->ClampHigh(), 0.75);
  // An index that names no parameter: plain limits change nothing.
  f.gui->SetParamControlsClamp(99, 1.0, 2.0, false);
  EXPECT_EQ(none->ClampLow(), 0.0);

  // Every control of the parameter applies the user's value and reports it.
  f.plug.ClearCalls();
  f.gui->ApplyUserValueToParamControls(kTestCutoff, 0.5);
  EXPECT_EQ(a->GetValue(), 0.5);
  EXPECT_EQ(b->GetValue(), 0.5);
  EXPECT_EQ(f.Informed(kTestCutoff).size(), 2u);
  EXPECT_TRUE(f.Informed(kTestResonance).empty());
}

TEST(IGraphicsAccessors, PushValueToControlByIndex)
{
  EditorFixture f;
  auto* a = f.Add(new TestControl(&f.plug, IRECT(0, 0, 10, 10), kTestCutoff));
  f.Attach();
  f.gui->PushValueToControl(a->Index(), 0.75);
  EXPECT_EQ(a->GetValue(), 0.75);
  f.gui->PushValueToControl(-1, 0.1);
  f.gui->PushValueToControl(f.gui->NControls(), 0.1);
  EXPECT_EQ(a->GetValue(), 0.75);
  EXPECT_TRUE(f.Informed(kTestCutoff).empty());  // a value from the plug-in is not reported
}

TEST(IGraphicsAccessors, TooltipsFromParameterNames)
{
  EditorFixture f;
  auto* cutoff = f.Add(new TestControl(&f.plug, IRECT(0, 0, 10, 10), kTestCutoff));
  auto* none = f.Add(new TestControl(&f.plug, IRECT(10, 0, 20, 10)));
  auto* unknown = f.Add(new TestControl(&f.plug, IRECT(20, 0, 30, 10), 99));
  unknown->SetTooltip("kept");
  f.gui->UseParamNamesAsTooltips();
  EXPECT_STREQ(cutoff->GetTooltip(), "Cutoff");
  EXPECT_STREQ(none->GetTooltip(), "");
  EXPECT_STREQ(unknown->GetTooltip(), "kept");
}

// The editor owns its key catcher: a second one replaces and deletes the first, the editor
// deletes the last.
TEST(IGraphicsAccessors, KeyCatcherIsOwnedByTheEditor)
{
  int deaths = 0;
  {
    EditorFixture f;
    auto* first = new CountedControl(&f.plug, &deaths);
    f.gui->SetKeyCatcher(first);
    f.gui->SetKeyCatcher(first);  // the same one again is kept
    EXPECT_EQ(deaths, 0);
    f.gui->SetKeyCatcher(new CountedControl(&f.plug, &deaths));
    EXPECT_EQ(deaths, 1);
    f.Attach();
  }
  EXPECT_EQ(deaths, 2);
}

}  // namespace
