#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <thread>
#include <vector>

#include "IFx/Controls/IBitmapControl.h"
#include "IFx/Core/IFxMutex.h"
#include "IFx/Graphics/IGraphics.h"
#include "platform/lice/LICE_SysBitmap.h"
#include "TestBinding.h"
#include "TestGraphics.h"
#include "TestImageIds.h"

namespace {

// A plug-in that counts its idle calls.
class IdlePlug : public TestBinding
{
public:
  void GUIIdle() override { ++idles; }
  int32_t idles = 0;
};

class GraphicsTest : public ::testing::Test
{
protected:
  ~GraphicsTest() override
  {
    if (!plug.GetGUI()) delete gui;
  }
  TestControl* Add(const IRECT& rect, int32_t paramIdx = -1)
  {
    auto* c = new TestControl(&plug, rect, paramIdx);
    gui->AddControl(c);
    return c;
  }
  void CleanAll()
  {
    for (int32_t i = 0; i < gui->NControls(); ++i)
    {
      gui->GetControl(i)->MarkClean();
      gui->GetControl(i)->MarkClean();
    }
  }

  IdlePlug plug;
  TestGraphics* gui = new TestGraphics(&plug);
};

TEST(IRECTRules, EmptyContainsUnionAndPaintOverlap)
{
  EXPECT_TRUE(IRECT().Empty());
  EXPECT_FALSE(IRECT(5, 0, 0, 0).Empty());  // inverted, yet not empty
  EXPECT_FALSE(IRECT().Contains(0, 0));
  EXPECT_TRUE(IRECT(0, 0, 10, 10).Contains(0, 0));
  EXPECT_FALSE(IRECT(0, 0, 10, 10).Contains(10, 5));  // right and bottom exclusive
  EXPECT_EQ(IRECT().Union(IRECT(1, 2, 3, 4)), IRECT(1, 2, 3, 4));
  EXPECT_EQ(IRECT(1, 2, 3, 4).Union(IRECT()), IRECT(1, 2, 3, 4));
  EXPECT_EQ(IRECT(10, 10, 20, 20).Union(IRECT(50, 5, 60, 15)), IRECT(10, 5, 60, 20));
  // One side uses >=: touching at the right or bottom edge counts, at the left or top does not.
  EXPECT_TRUE(IRECT(0, 0, 100, 100).Touches(IRECT(100, 0, 150, 50)));
  EXPECT_FALSE(IRECT(100, 0, 150, 50).Touches(IRECT(0, 0, 100, 100)));
}

TEST_F(GraphicsTest, ConstructionTakesTheDefaultFrameRateForZero)
{
  // The platforms' own rates: 30 frames a second for the Windows window, 25 for the macOS view.
#if IFX_GFX_WIN_EDITOR
  EXPECT_EQ(gui->FrameRate(), 30);
#else
  EXPECT_EQ(gui->FrameRate(), 25);
#endif
  EXPECT_EQ(TestGraphics(&plug, 10, 10, 60).FrameRate(), 60);
  EXPECT_EQ(gui->Width(), 640);
  EXPECT_EQ(gui->Height(), 524);
  EXPECT_EQ(gui->BackBuffer(), nullptr);
  EXPECT_EQ(gui->CaptureIndex(), -1);
}

TEST_F(GraphicsTest, BackgroundGoesFirstAndEveryControlIsRenumbered)
{
  gui->images[kBackgroundId] = TestGraphics::MakeImage(64, 52, [](int, int) { return 0u; });
  TestControl* a = Add(IRECT(0, 0, 10, 10));
  TestControl* b = Add(IRECT(0, 0, 10, 10));
  EXPECT_EQ(a->Index(), 0);
  EXPECT_EQ(b->Index(), 1);

  gui->AddBackground(kBackgroundId, "resources/img/bkg.png");
  ASSERT_EQ(gui->NControls(), 3);
  IControl* background = gui->GetControl(0);
  EXPECT_EQ(background->Index(), 0);
  EXPECT_EQ(a->Index(), 1);
  EXPECT_EQ(b->Index(), 2);
  EXPECT_EQ(background->GetRECT(), IRECT(0, 0, 64, 52));
  EXPECT_EQ(background->ParamIdx(), -1);
  EXPECT_EQ(background->GetBlend().kind, kBlendReplace);
  EXPECT_EQ(gui->AddControl(new TestControl(&plug, IRECT(), -1)), 3);
}

// A missing image must not stop the editor from being built: the background is an empty strip
// that draws nothing.
TEST_F(GraphicsTest, MissingBackgroundImageBuildsAndPaintsNothing)
{
  gui->AddBackground(kMissingBackgroundId, "resources/img/bkg.png");
  TestControl* c = Add(IRECT(0, 0, 10, 10));
  plug.AttachGUI(gui);
  ASSERT_EQ(gui->NControls(), 2);
  EXPECT_EQ(gui->GetControl(0)->GetRECT().W(), 0);
  EXPECT_TRUE(gui->PaintRect(IRECT(0, 0, 640, 524)));
  EXPECT_EQ(c->paints, 1);
  const LICE_pixel* bits = gui->BackBufferBits();
  ASSERT_NE(bits, nullptr);
  for (int i = 0; i < 640 * 524; ++i) ASSERT_EQ(bits[i], 0u) << i;
}

TEST_F(GraphicsTest, DirtyRectIsTheUnionOfTheDirtyControls)
{
  TestControl* a = Add(IRECT(10, 10, 20, 20));
  TestControl* b = Add(IRECT(50, 5, 60, 15));
  TestControl* emptyRect = Add(IRECT());
  Add(IRECT(200, 200, 300, 300));
  CleanAll();

  IRECT r;
  EXPECT_FALSE(gui->CollectDirtyRect(r));
  EXPECT_TRUE(r.Empty());

  a->MarkDirty(false);
  b->MarkDirty(false);
  EXPECT_TRUE(gui->CollectDirtyRect(r));
  EXPECT_EQ(r, IRECT(10, 5, 60, 20));

  // A dirty control without a rectangle adds nothing but still counts.
  CleanAll();
  emptyRect->MarkDirty(false);
  r = IRECT();
  EXPECT_TRUE(gui->CollectDirtyRect(r));
  EXPECT_TRUE(r.Empty());
}

TEST_F(GraphicsTest, IdleHooksRunAfterEnoughCleanTicksInARow)
{
#if IFX_GFX_WIN_EDITOR
  constexpr int32_t kCleanTicksPerIdle = 2;
#else
  constexpr int32_t kCleanTicksPerIdle = 21;
#endif
  TestControl* a = Add(IRECT(0, 0, 10, 10));
  TestControl* b = Add(IRECT(0, 0, 10, 10));
  CleanAll();
  const auto tick = [&] {
    IRECT r;
    return gui->CollectDirtyRect(r);
  };

  for (int32_t round = 1; round <= 2; ++round)
  {
    for (int32_t i = 1; i < kCleanTicksPerIdle; ++i) EXPECT_FALSE(tick());
    EXPECT_EQ(plug.idles, round - 1);
    EXPECT_FALSE(tick());
    EXPECT_EQ(plug.idles, round);
    EXPECT_EQ(a->idles, round);
    EXPECT_EQ(b->idles, round);
  }

  // A dirty tick starts the count again.
  for (int32_t i = 1; i < kCleanTicksPerIdle; ++i) tick();
  a->MarkDirty(false);
  EXPECT_TRUE(tick());
  CleanAll();
  for (int32_t i = 1; i < kCleanTicksPerIdle; ++i) tick();
  EXPECT_EQ(plug.idles, 2);
  tick();
  EXPECT_EQ(plug.idles, 3);
}

TEST_F(GraphicsTest, StrictPaintingDrawsWhatTheAreaTouchesAndCleansEverything)
{
  struct Case
  {
    const char* name;
    IRECT rect;
    bool hidden;
    bool grayed;
    bool painted;
  };
  const Case kCases[] = {
      {"inside", IRECT(10, 10, 20, 20), false, false, true},
      {"at the right edge", IRECT(100, 0, 150, 50), false, false, true},
      {"at the bottom edge", IRECT(0, 100, 50, 150), false, false, true},
      {"beyond the right edge", IRECT(101, 0, 150, 50), false, false, false},
      {"ending at the left edge", IRECT(-50, 0, 0, 50), false, false, false},
      {"no rectangle", IRECT(), false, false, false},
      {"hidden", IRECT(10, 10, 20, 20), true, false, false},
      {"grayed", IRECT(10, 10, 20, 20), false, true, true},
  };
  std::vector<TestControl*> controls;
  for (const Case& k : kCases)
  {
    TestControl* c = Add(k.rect);
    if (k.hidden) c->SetHidden(true);
    if (k.grayed) c->SetGrayed(true);
    controls.push_back(c);
  }
  const IRECT area(0, 0, 100, 100);
  gui->blitResult = false;
  EXPECT_FALSE(gui->PaintRect(area));  // the window copy's answer
  ASSERT_EQ(gui->blits.size(), 1u);
  EXPECT_EQ(gui->blits[0], area);
  EXPECT_EQ(gui->GetDrawRect(), area);
  for (size_t i = 0; i < controls.size(); ++i)
  {
    SCOPED_TRACE(kCases[i].name);
    EXPECT_EQ(controls[i]->paints, kCases[i].painted ? 1 : 0);
  }
  // Painted or not, every control is marked clean (changed ones after their extra paint).
  gui->PaintRect(area);
  for (TestControl* c : controls) EXPECT_FALSE(c->NeedsRedraw());
}

TEST_F(GraphicsTest, PaintingAnEmptyListCopiesNothing)
{
  EXPECT_TRUE(gui->PaintRect(IRECT(0, 0, 10, 10)));
  EXPECT_TRUE(gui->blits.empty());
}

#if !IFX_GFX_WIN_EDITOR
TEST_F(GraphicsTest, LooseDrawingPaintsEachDirtyControlWithWhatItTouches)
{
  TestControl* background = Add(IRECT(0, 0, 100, 100));
  TestControl* dirty = Add(IRECT(10, 10, 20, 20));
  TestControl* overlapping = Add(IRECT(15, 15, 30, 30));
  TestControl* apart = Add(IRECT(50, 50, 60, 60));
  gui->SetStrictDrawing(false);
  CleanAll();
  dirty->MarkDirty(false);
  gui->PaintRect(IRECT(0, 0, 100, 100));
  EXPECT_EQ(background->paints, 1);
  EXPECT_EQ(dirty->paints, 1);
  EXPECT_EQ(overlapping->paints, 1);
  EXPECT_EQ(apart->paints, 0);
}
#endif

TEST_F(GraphicsTest, PushedValuesReachTheControlsOfTheirParameter)
{
  TestControl* knob = Add(IRECT(0, 0, 10, 10), kTestCutoff);
  TestControl* caption = Add(IRECT(0, 0, 10, 10), kTestCutoff);
  TestControl* other = Add(IRECT(0, 0, 10, 10), kTestResonance);
  TestControl* aux = Add(IRECT(0, 0, 10, 10), -1);
  aux->AddAuxParam(kTestResonance);
  aux->AddAuxParam(kTestCutoff);
  other->ApplyValueFromPlug(0.9);

  // Cutoff: 20..20000 Hz with shape 2, so 1000 Hz is sqrt(980 / 19980).
  gui->PushParamToControls(kTestCutoff, 1000.0, false);
  EXPECT_NEAR(knob->GetValue(), 0.2215, 5e-5);
  EXPECT_DOUBLE_EQ(caption->GetValue(), knob->GetValue());
  EXPECT_DOUBLE_EQ(aux->GetAuxParam(1)->value, knob->GetValue());
  EXPECT_DOUBLE_EQ(aux->GetAuxParam(0)->value, 0.0);
  EXPECT_DOUBLE_EQ(other->GetValue(), 0.9);

  gui->PushParamToControls(kTestCutoff, 0.75, true);
  EXPECT_DOUBLE_EQ(knob->GetValue(), 0.75);
  gui->PushParamToControls(kTestCutoff, 1e9, false);  // plain values are limited to the range
  EXPECT_DOUBLE_EQ(knob->GetValue(), 1.0);
  gui->PushParamToControls(99, 0.5, true);  // no control uses it
  EXPECT_DOUBLE_EQ(other->GetValue(), 0.9);
  EXPECT_TRUE(plug.calls.empty());  // pushed values are not reported back
}

TEST_F(GraphicsTest, AttachingMakesTheBackBufferAndPushesEveryParameter)
{
  gui->displayScale = 1.5;
  TestControl* cutoff = Add(IRECT(0, 0, 10, 10), kTestCutoff);
  TestControl* hiss = Add(IRECT(0, 0, 10, 10), kTestAnalogHiss);
  plug.AttachGUI(gui);
  EXPECT_EQ(plug.GetGUI(), gui);
  ASSERT_NE(gui->BackBuffer(), nullptr);
  EXPECT_EQ(gui->BackBuffer()->getWidth(), 960);
  EXPECT_EQ(gui->BackBuffer()->getHeight(), 786);
  EXPECT_NE(gui->ScratchBitmap(), nullptr);
  EXPECT_NEAR(cutoff->GetDefaultValue(), 0.2215, 5e-5);
  EXPECT_DOUBLE_EQ(hiss->GetValue(), 1.0);

  // A restore pushes the plain values again.
  plug.GetParam(kTestCutoff)->SetFromState(20000.0);
  plug.RefreshGUIFromParams();
  EXPECT_DOUBLE_EQ(cutoff->GetValue(), 1.0);
  EXPECT_NEAR(cutoff->GetDefaultValue(), 0.2215, 5e-5);

  CleanAll();
  gui->MarkAllControlsDirty();
  EXPECT_TRUE(cutoff->NeedsRedraw());
  EXPECT_TRUE(hiss->NeedsRedraw());
}

#if IFX_GFX_WIN_EDITOR
// A new order of the controls (the resize manager's reordering) is applied only when it holds
// every control exactly once: a control held twice would be deleted twice.
TEST_F(GraphicsTest, ControlOrderIsAppliedOnlyAsAPermutation)
{
  TestControl* a = Add(IRECT(0, 0, 10, 10));
  TestControl* b = Add(IRECT(10, 0, 20, 10));
  TestControl* c = Add(IRECT(20, 0, 30, 10));
  gui->HandleMouseDown(15, 5, IMouseModifiers(true, false, false, false, false));
  ASSERT_EQ(gui->CaptureIndex(), 1);

  TestControl stranger(&plug, IRECT(0, 0, 1, 1));
  IControl* twice[] = {a, a, c};
  IControl* stranged[] = {a, &stranger, c};
  IControl* withNull[] = {a, nullptr, c};
  for (IControl** order : {twice, stranged, withNull})
  {
    EXPECT_FALSE(gui->SetControlOrder(order, 3));
    EXPECT_EQ(gui->GetControl(0), a);
    EXPECT_EQ(gui->GetControl(1), b);
    EXPECT_EQ(gui->GetControl(2), c);
  }
  IControl* permuted[] = {c, a, b};
  EXPECT_FALSE(gui->SetControlOrder(permuted, 2));  // not every control
  ASSERT_TRUE(gui->SetControlOrder(permuted, 3));
  EXPECT_EQ(gui->GetControl(0), c);
  EXPECT_EQ(gui->GetControl(1), a);
  EXPECT_EQ(gui->GetControl(2), b);
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(gui->GetControl(i)->Index(), i);
  EXPECT_EQ(gui->CaptureIndex(), 2);  // the capture stays with b
  gui->HandleMouseUp(15, 5, IMouseModifiers(true, false, false, false, false));
}

// The resize manager reorders the controls on the UI thread while host automation pushes values
// to them on the audio thread, under the plug-in lock: every push reaches every control of its
// parameter, whatever the order is at that moment. (Under ThreadSanitizer a list rebuilt without
// the lock is also reported as a race.)
TEST_F(GraphicsTest, ReorderingNeverHidesAControlFromTheAudioThread)
{
  constexpr int32_t kControls = 16;
  constexpr int32_t kPushes = 4000;
  constexpr uint32_t kSeed = 20240611;
  std::vector<IControl*> order;
  std::vector<TestControl*> bound;
  for (int32_t i = 0; i < kControls; ++i)
  {
    bound.push_back(Add(IRECT(i * 10, 0, i * 10 + 10, 10), kTestResonance));
    order.push_back(bound.back());
  }
  plug.AttachGUI(gui);

  std::atomic<bool> done{false};
  int32_t missed = 0;
  std::thread audio([&] {
    for (int32_t n = 0; n < kPushes; ++n)
    {
      const double v = n % 2 ? 0.25 : 0.75;
      IFxMutexGuard lock(plug.GetMutex());
      gui->PushParamToControls(kTestResonance, v, true);
      for (TestControl* c : bound) missed += c->GetValue() != v;
    }
    done = true;
  });
  std::mt19937 rng(kSeed);
  while (!done)
  {
    std::shuffle(order.begin(), order.end(), rng);
    EXPECT_TRUE(gui->SetControlOrder(order.data(), kControls));
  }
  audio.join();
  EXPECT_EQ(missed, 0) << "seed " << kSeed;
}
#endif

TEST_F(GraphicsTest, ResizeMakesANewBackBufferAndAsksTheHost)
{
  Add(IRECT(0, 0, 10, 10));
  plug.AttachGUI(gui);
  gui->ResizeEditor(320, 200);
  EXPECT_EQ(gui->Width(), 320);
  ASSERT_NE(gui->BackBuffer(), nullptr);
  EXPECT_EQ(gui->BackBuffer()->getWidth(), 320);
  EXPECT_EQ(gui->BackBuffer()->getHeight(), 200);
  EXPECT_EQ(plug.Count("resize"), 1);
#if IFX_GFX_WIN_EDITOR
  EXPECT_EQ(gui->NControls(), 1);
#else
  EXPECT_EQ(gui->NControls(), 0);  // the macOS editor rebuilds its controls after a resize
#endif

  // The size is in editor pixels; the back buffer and the host's view are the window's, scaled
  // by the display.
  gui->displayScale = 1.5;
  gui->ResizeEditor(400, 300);
  EXPECT_EQ(gui->Width(), 400);
  EXPECT_EQ(gui->Height(), 300);
  EXPECT_EQ(gui->BackBuffer()->getWidth(), 600);
  EXPECT_EQ(gui->BackBuffer()->getHeight(), 450);
  ASSERT_EQ(plug.Count("resize"), 2);
  EXPECT_EQ(plug.calls.back().index, 600);
  EXPECT_EQ(plug.calls.back().value, 450);
}

}  // namespace
