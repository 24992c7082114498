#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "IFx/Core/IFxParameter.h"
#include "IFx/Core/IStateChunk.h"
#include "IFx/Graphics/IBitmapCache.h"
#include "IFx/Win/IResizeManager.h"
#include "ResizeTestEditor.h"
#include "TestImageIds.h"
#include "platform/lice/LICE_SysBitmap.h"

namespace {

using Bench = ResizeBench;

// Positions of the bench's controls in the editor's list after attaching.
enum Position : int32_t
{
  kBackgroundAt = 0,
  kAAt = 1,
  kBAt = 2,
  kCAt = 3,
  kVerticalAt = 4,
  kHorisontalAt = 5,
  kManagerAt = 6,
  kControlCount = 7
};

// A window-pixel point inside a rectangle given in editor pixels: its centre, scaled.
int32_t WindowCoord(int32_t from, int32_t to, double displayScale)
{
  return static_cast<int32_t>((from + to) / 2 * displayScale);
}

TEST(ResizeManagerAttach, HandlesAndGripBecomeTheLastThreeControlsOverTheEditorsEdges)
{
  Bench bench;
  bench.manager->AddLayout(300, 200, 500, 400);
  bench.Attach();

  ASSERT_EQ(bench.N(), kControlCount);
  EXPECT_EQ(bench.gui->GetControl(kVerticalAt), bench.Vertical());
  EXPECT_EQ(bench.gui->GetControl(kHorisontalAt), bench.Horisontal());
  EXPECT_EQ(bench.gui->GetControl(kManagerAt), bench.manager);
  for (int32_t i = 0; i < bench.N(); ++i) EXPECT_EQ(bench.gui->GetControl(i)->Index(), i);
  EXPECT_TRUE(bench.gui->mHandleMouseOver);

  // Editor pixels: the handles lie along the editor's own right and bottom edges.
  EXPECT_EQ(bench.Vertical()->GetRECT(), IRECT(0, 292, 400, 300));
  EXPECT_EQ(bench.Horisontal()->GetRECT(), IRECT(392, 0, 400, 300));

  // The first layout holds every control and then the manager, with their rectangles; the
  // further layout starts as a copy.
  for (int32_t layout : {0, 1})
  {
    SCOPED_TRACE(layout);
    const IResizeLayout* record = bench.manager->GetLayout(layout);
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->Count(), kControlCount);
    for (int32_t i = 0; i < kControlCount; ++i)
    {
      EXPECT_EQ(record->controls[static_cast<size_t>(i)], bench.gui->GetControl(i));
      EXPECT_EQ(record->order[static_cast<size_t>(i)], bench.gui->GetControl(i));
      EXPECT_EQ(record->hidden[static_cast<size_t>(i)], 0);
    }
    EXPECT_EQ(record->rects[kAAt].Rounded(), Bench::kRectA);
    EXPECT_EQ(record->rects[kManagerAt].Rounded(), Bench::kGripRect);
    EXPECT_EQ(record->targetRects[kHorisontalAt].Rounded(), IRECT(392, 0, 400, 300));
  }
  EXPECT_EQ(bench.manager->GetLayout(2), nullptr);
  EXPECT_EQ(bench.manager->AddLayout(1, 1, 2, 2), -1);  // layouts are made before attaching

  // Every control was rescaled to the layout scale and is dirty.
  EXPECT_EQ(bench.a->rescales, std::vector<double>{1.0});
  for (int32_t i = 0; i < bench.N(); ++i) EXPECT_TRUE(bench.gui->GetControl(i)->NeedsRedraw());

  // The size entries: layout, width, height.
  ASSERT_EQ(bench.manager->NSizeEntries(), 3);
  EXPECT_EQ(bench.manager->GetSizeEntry(0)->Value(), 0.0);
  EXPECT_EQ(bench.manager->GetSizeEntry(1)->Value(), 400.0);
  EXPECT_EQ(bench.manager->GetSizeEntry(2)->Value(), 300.0);
  EXPECT_EQ(bench.manager->GetSizeEntry(3), nullptr);

  // Once per editor: attaching the editor again adds nothing.
  bench.plug.AttachGUI(bench.gui);
  EXPECT_EQ(bench.N(), kControlCount);
}

// The first layout of the process's first editor is shared by later ones; an editor with
// another number of controls keeps its own (the shared elements would belong to other controls,
// and the lists would be read past their end).
TEST(ResizeManagerAttach, AnEditorWithOtherControlsKeepsItsOwnFirstLayout)
{
  {
    Bench first;
    first.Attach();  // the shared first layout exists from here on, with seven elements
  }
  Bench bench;
  const IRECT kExtraRect(300, 200, 350, 250);
  LayoutControl* extra = bench.Add(kExtraRect);
  bench.Attach();
  const IResizeLayout* record = bench.manager->GetLayout(0);
  ASSERT_EQ(record->Count(), kControlCount + 1);
  EXPECT_EQ(record->controls[4], extra);
  EXPECT_EQ(record->rects[4].Rounded(), kExtraRect);
  EXPECT_EQ(record->rects[kControlCount].Rounded(), Bench::kGripRect);
  bench.manager->Relayout();
  EXPECT_EQ(extra->GetRECT(), kExtraRect);
  EXPECT_EQ(bench.manager->GetRECT(), Bench::kGripRect);
}

TEST(ResizeManagerAttach, ConfiguredHandlesStayHiddenAndCannotBeGrabbed)
{
  struct Case
  {
    const char* name;
    bool enabled;
    int32_t hiddenHandle;
    bool verticalHidden;
    bool horisontalHidden;
  };
  constexpr Case kCases[] = {
      {"disabled: both hidden", false, -1, true, true},
      {"vertical hidden", true, 0, true, false},
      {"horizontal hidden", true, 1, false, true},
      {"any other value: none", true, 2, false, false},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    Bench bench;
    bench.manager->SetHandles(c.enabled, c.hiddenHandle, Bench::kHandleSize, Bench::kMinHandleSize);
    bench.Attach();
    // Right after attaching, and after a relayout, which applies the layout's hidden flags.
    for (int round = 0; round < 2; ++round)
    {
      EXPECT_EQ(bench.Vertical()->IsHidden(), c.verticalHidden);
      EXPECT_EQ(bench.Horisontal()->IsHidden(), c.horisontalHidden);
      bench.manager->Relayout();
    }
    // A hidden handle is not hit: the press reaches the background under it.
    bench.Press(396, 150);
    EXPECT_EQ(bench.gui->CaptureIndex(), c.horisontalHidden ? kBackgroundAt : kHorisontalAt);
    bench.Release(396, 150);
    bench.Press(200, 296);
    EXPECT_EQ(bench.gui->CaptureIndex(), c.verticalHidden ? kBackgroundAt : kVerticalAt);
    bench.Release(200, 296);
  }
}

TEST(ResizeManagerDrag, HandlesSetTheSizeWithinTheLayoutsLimits)
{
  struct Case
  {
    const char* name;
    bool horisontal;
    int32_t to;  // the mouse's x (horizontal) or y (vertical), window pixels
    double size;
  };
  // Width limits 400 to 800, height limits 300 to 600, at layout scale 1.
  constexpr Case kCases[] = {
      {"width beyond the maximum", true, 900, 800.0},
      {"width below the minimum", true, 100, 400.0},
      {"width within", true, 650, 650.0},
      {"height beyond the maximum", false, 700, 600.0},
      {"height below the minimum", false, 20, 300.0},
      {"height within", false, 451, 451.0},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    Bench bench;
    bench.manager->SetLimits(0, 400, 300, 800, 600);
    bench.Attach();
    const int32_t n = static_cast<int32_t>(c.size);
    if (c.horisontal)
    {
      bench.Press(396, 150);
      ASSERT_EQ(bench.gui->CaptureIndex(), kHorisontalAt);
      bench.Drag(c.to, 150);
      bench.Release(c.to, 150);
    }
    else
    {
      bench.Press(200, 296);
      ASSERT_EQ(bench.gui->CaptureIndex(), kVerticalAt);
      bench.Drag(200, c.to);
      bench.Release(200, c.to);
    }
    const int32_t w = c.horisontal ? n : Bench::kWidth;
    const int32_t h = c.horisontal ? Bench::kHeight : n;
    EXPECT_EQ(c.horisontal ? bench.manager->LayoutWidth() : bench.manager->LayoutHeight(), c.size);
    EXPECT_EQ(bench.manager->ScaledWidth(), w);
    EXPECT_EQ(bench.manager->ScaledHeight(), h);

    // The editor's new size (editor pixels), the host's view (window pixels, scale 1 here), the
    // plug-in's hook and the size entries.
    ASSERT_EQ(bench.gui->resizes.size(), 1u);
    EXPECT_EQ(bench.gui->resizes[0], std::make_pair(w, h));
    EXPECT_EQ(bench.gui->Width(), w);
    EXPECT_EQ(bench.gui->Height(), h);
    ASSERT_EQ(bench.plug.Count("resize"), 1);
    EXPECT_EQ(bench.plug.calls.back().index, w);
    EXPECT_EQ(bench.plug.calls.back().value, h);
    ASSERT_EQ(bench.plug.hooks.size(), 1u);
    EXPECT_EQ(bench.plug.hooks[0].layout, 0);
    EXPECT_EQ(bench.plug.hooks[0].width, w);
    EXPECT_EQ(bench.plug.hooks[0].height, h);
    EXPECT_EQ(bench.manager->GetSizeEntry(1)->Value(), w);
    EXPECT_EQ(bench.manager->GetSizeEntry(2)->Value(), h);
    const ICursorKind cursor = c.horisontal ? kCursorSizeWE : kCursorSizeNS;
    EXPECT_EQ(std::count(bench.gui->cursors.begin(), bench.gui->cursors.end(), cursor), 2);

    // Background, handles and grip follow the new edges; the controls stay where they are.
    EXPECT_EQ(bench.background->GetRECT(), IRECT(0, 0, w, h));
    EXPECT_EQ(bench.Horisontal()->GetRECT(), IRECT(w - 8, 0, w, h));
    EXPECT_EQ(bench.Vertical()->GetRECT(), IRECT(0, h - 8, w, h));
    EXPECT_EQ(bench.manager->GetRECT(), IRECT(w - 8, h - 8, w, h));
    EXPECT_EQ(bench.a->GetRECT(), Bench::kRectA);
  }
}

TEST(ResizeManagerDrag, TheCornerGripSetsWidthAndHeightTogether)
{
  Bench bench;
  bench.Attach();
  bench.Press(396, 296);
  ASSERT_EQ(bench.gui->CaptureIndex(), kManagerAt);
  bench.Drag(700, 500);
  bench.Drag(900, 100);  // beyond the maximum width, below the minimum height
  bench.Release(900, 100);
  const std::vector<std::pair<int32_t, int32_t>> expected = {{700, 500}, {800, 150}};
  EXPECT_EQ(bench.gui->resizes, expected);
  EXPECT_EQ(bench.gui->cursors.front(), kCursorSizeNWSE);
}

TEST(ResizeManagerDrag, HoveringAHandleShowsItsCursorAndLeavingRestoresTheArrow)
{
  Bench bench;
  bench.Attach();
  EXPECT_TRUE(bench.gui->HandleMouseOver(396, 150, IMouseModifiers()));
  EXPECT_TRUE(bench.gui->HandleMouseOver(200, 296, IMouseModifiers()));
  bench.gui->HandleMouseOut();
  // Moving on to the vertical handle gives the horizontal one its leave (arrow); the editor's
  // leave reaches every control, the two handles and the grip among them.
  const std::vector<ICursorKind> expected = {kCursorSizeWE, kCursorSizeNS, kCursorArrow,
                                             kCursorArrow,  kCursorArrow,  kCursorArrow};
  EXPECT_EQ(bench.gui->cursors, expected);
}

// At a display scale of 150 % the window is 1.5 times the editor. The handles lie in editor
// pixels, where the mouse reaches the controls (window pixels / 1.5), and the editor's new size
// is in editor pixels too: only the window and the host's view are 1.5 times larger.
TEST(ResizeManagerDisplayScale, HandlesCanBeGrabbedAndResizeInEditorPixelsAt150Percent)
{
  constexpr double kDisplay = 1.5;
  Bench bench(1.0, kDisplay);
  bench.Attach();
  EXPECT_EQ(bench.Horisontal()->GetRECT(), IRECT(392, 0, 400, 300));
  EXPECT_EQ(bench.Vertical()->GetRECT(), IRECT(0, 292, 400, 300));

  const int32_t y = WindowCoord(0, 300, kDisplay);
  bench.Press(WindowCoord(392, 400, kDisplay), y);
  ASSERT_EQ(bench.gui->CaptureIndex(), kHorisontalAt);
  bench.Drag(900, y);  // window pixel 900 is editor pixel 600
  bench.Release(900, y);

  EXPECT_EQ(bench.manager->LayoutWidth(), 600.0);
  ASSERT_EQ(bench.gui->resizes.size(), 1u);
  EXPECT_EQ(bench.gui->resizes[0], std::make_pair(600, 300));
  EXPECT_EQ(bench.gui->Width(), 600);
  EXPECT_EQ(bench.gui->BackBuffer()->getWidth(), 900);
  EXPECT_EQ(bench.gui->BackBuffer()->getHeight(), 450);
  ASSERT_EQ(bench.plug.Count("resize"), 1);
  EXPECT_EQ(bench.plug.calls.back().index, 900);  // the host's view: window pixels
  EXPECT_EQ(bench.plug.calls.back().value, 450);

  // The handles moved with the edge and are still under the mouse there.
  EXPECT_EQ(bench.Horisontal()->GetRECT(), IRECT(592, 0, 600, 300));
  bench.Press(WindowCoord(592, 600, kDisplay), y);
  EXPECT_EQ(bench.gui->CaptureIndex(), kHorisontalAt);
  bench.Release(WindowCoord(592, 600, kDisplay), y);
  bench.Press(WindowCoord(0, 600, kDisplay), WindowCoord(292, 300, kDisplay));
  EXPECT_EQ(bench.gui->CaptureIndex(), kVerticalAt);
  bench.Release(WindowCoord(0, 600, kDisplay), WindowCoord(292, 300, kDisplay));
}

TEST(ResizeManagerLayout, RelayoutPlacesEveryControlAtTheLayoutScale)
{
  Bench bench(2.0);
  bench.Attach();
  bench.manager->Relayout();

  EXPECT_EQ(bench.manager->ScaledWidth(), 800);
  EXPECT_EQ(bench.manager->ScaledHeight(), 600);
  EXPECT_EQ(bench.gui->resizes, (std::vector<std::pair<int32_t, int32_t>>{{800, 600}}));
  EXPECT_EQ(bench.gui->LayoutScale(), 2.0);
  EXPECT_EQ(bench.a->GetRECT(), IRECT(20, 20, 100, 60));
  EXPECT_EQ(bench.a->GetTargetRECT(), IRECT(20, 20, 100, 60));
  EXPECT_EQ(bench.a->GetLayoutRECT(), Bench::kRectA);
  EXPECT_EQ(bench.background->GetRECT(), IRECT(0, 0, 800, 600));
  EXPECT_EQ(bench.background->GetLayoutRECT(), IRECT(0, 0, 400, 300));
  // Handle thickness and grip side are layout units: 8 of them are 16 editor pixels here.
  EXPECT_EQ(bench.Horisontal()->GetRECT(), IRECT(784, 0, 800, 600));
  EXPECT_EQ(bench.Vertical()->GetRECT(), IRECT(0, 584, 800, 600));
  EXPECT_EQ(bench.manager->GetRECT(), IRECT(784, 584, 800, 600));
  EXPECT_EQ(bench.a->rescales, (std::vector<double>{2.0, 2.0}));  // attaching, relayout

  // A drag at this scale: editor pixel 1000 is layout unit 500.
  bench.Press(790, 300);
  ASSERT_EQ(bench.gui->CaptureIndex(), kHorisontalAt);
  bench.Drag(1000, 300);
  bench.Release(1000, 300);
  EXPECT_EQ(bench.manager->LayoutWidth(), 500.0);
  EXPECT_EQ(bench.gui->Width(), 1000);
}

TEST(ResizeManagerLayout, EditingRoundsLayoutRectanglesAndScalesControlRectangles)
{
  Bench bench(1.5);
  bench.Attach();
  bench.manager->Relayout();
  ASSERT_EQ(bench.a->GetRECT(), IRECT(15, 15, 75, 45));

  // x and y in layout units: the layout rectangle moves exactly, mLayoutRect is rounded (halves
  // away from zero), the control's pixels move to the rounded scaled point keeping their size.
  bench.manager->MoveControl(bench.a, 10.5, 3.25);
  const ILayoutRect& moved = bench.manager->GetLayout(0)->rects[kAAt];
  EXPECT_EQ(moved.left, 10.5);
  EXPECT_EQ(moved.top, 3.25);
  EXPECT_EQ(moved.right, 50.5);
  EXPECT_EQ(moved.bottom, 23.25);
  EXPECT_EQ(bench.a->GetLayoutRECT(), IRECT(11, 3, 51, 23));
  EXPECT_EQ(bench.a->GetRECT(), IRECT(16, 5, 76, 35));
  EXPECT_EQ(bench.a->GetTargetRECT(), IRECT(16, 5, 76, 35));

  bench.manager->SetControlRight(bench.a, 70.5);
  bench.manager->SetControlBottom(bench.a, 33.3);
  EXPECT_EQ(bench.a->GetLayoutRECT(), IRECT(11, 3, 71, 33));
  EXPECT_EQ(bench.a->GetRECT(), IRECT(16, 5, 106, 50));
  EXPECT_EQ(bench.manager->GetLayout(0)->targetRects[kAAt].right, 70.5);

  // The next relayout scales the layout rectangle again, truncating.
  bench.manager->Relayout();
  EXPECT_EQ(bench.a->GetRECT(), IRECT(15, 4, 105, 49));
  EXPECT_EQ(bench.a->GetLayoutRECT(), IRECT(11, 3, 71, 33));
}

TEST(ResizeManagerLayout, HandlesAndGripKeepAGrabbableSizeAtSmallScales)
{
  Bench bench(0.5);
  bench.Attach();
  bench.manager->Relayout();
  // 8 layout units are 4 editor pixels at this scale: the handles keep 6, the grip 8.
  EXPECT_EQ(bench.Horisontal()->GetRECT(), IRECT(194, 0, 200, 150));
  EXPECT_EQ(bench.Horisontal()->GetTargetRECT(), IRECT(194, 0, 200, 150));
  EXPECT_EQ(bench.Vertical()->GetRECT(), IRECT(0, 144, 200, 150));
  EXPECT_EQ(bench.manager->GetRECT(), IRECT(192, 142, 200, 150));
  EXPECT_EQ(bench.manager->GetTargetRECT(), IRECT(192, 142, 200, 150));
}

TEST(ResizeManagerLayout, EachLayoutKeepsItsOwnPlacesAndHiddenControls)
{
  Bench bench;
  const int32_t second = bench.manager->AddLayout(200, 150, 800, 600);
  ASSERT_EQ(second, 1);
  bench.Attach();

  bench.manager->SetLayoutIndex(second);
  bench.manager->HideInLayout(bench.b);
  bench.manager->MoveControl(bench.c, 200, 100);
  EXPECT_TRUE(bench.b->IsHidden());
  EXPECT_EQ(bench.manager->GetLayout(second)->hidden[kBAt], 1);
  EXPECT_EQ(bench.manager->GetLayout(0)->hidden[kBAt], 0);

  struct Step
  {
    int32_t layout;
    bool bHidden;
    IRECT cRect;
  };
  const Step steps[] = {{second, true, IRECT(200, 100, 240, 120)},
                        {0, false, Bench::kRectC},
                        {second, true, IRECT(200, 100, 240, 120)}};
  for (const Step& step : steps)
  {
    SCOPED_TRACE(step.layout);
    bench.manager->SetLayoutIndex(step.layout);
    bench.manager->Relayout();
    EXPECT_EQ(bench.plug.hooks.back().layout, step.layout);
    EXPECT_EQ(bench.manager->GetSizeEntry(0)->Value(), step.layout);
    EXPECT_EQ(bench.b->IsHidden(), step.bHidden);
    EXPECT_EQ(bench.c->GetRECT(), step.cRect);
    // A hidden control is neither hit nor painted.
    bench.Press(80, 20);
    EXPECT_EQ(bench.gui->CaptureIndex(), step.bHidden ? kBackgroundAt : kBAt);
    bench.Release(80, 20);
    const int32_t paints = bench.b->paints;
    bench.gui->PaintRect(IRECT(0, 0, 400, 300));
    EXPECT_EQ(bench.b->paints - paints, step.bHidden ? 0 : 1);
  }
}

// The names of the editor's controls in list order, for comparing orders.
std::vector<std::string> Order(const Bench& bench)
{
  std::vector<std::string> names;
  for (int32_t i = 0; i < bench.N(); ++i)
  {
    const IControl* c = bench.gui->GetControl(i);
    names.push_back(c == bench.background                        ? "bg"
                    : c == bench.a                               ? "a"
                    : c == bench.b                               ? "b"
                    : c == bench.c                               ? "c"
                    : c == bench.Vertical()                      ? "v"
                    : c == bench.Horisontal()                    ? "h"
                    : c == static_cast<IControl*>(bench.manager) ? "m"
                                                                 : "?");
    EXPECT_EQ(c->Index(), i);
  }
  return names;
}

// A layout's drawing order becomes the editor's: each control is held exactly once whatever the
// order list says (a control named twice was once placed twice and deleted twice), and the
// background, the handles and the grip keep their places.
TEST(ResizeManagerReorder, TheLayoutsOrderIsAppliedAsAPermutation)
{
  struct Case
  {
    const char* name;
    std::vector<std::string> order;
    std::vector<std::string> result;
  };
  const Case kCases[] = {
      {"reversed", {"bg", "c", "b", "a", "v", "h", "m"}, {"bg", "c", "b", "a", "v", "h", "m"}},
      {"one control twice, one left out",
       {"bg", "a", "a", "c", "v", "h", "m"},
       {"bg", "a", "c", "b", "v", "h", "m"}},
      {"fixed controls in the middle",
       {"h", "bg", "m", "c", "a", "v", "b"},
       {"bg", "c", "a", "b", "v", "h", "m"}},
      {"shorter than the editor", {"b"}, {"bg", "b", "a", "c", "v", "h", "m"}},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    Bench bench;
    const int32_t second = bench.manager->AddLayout(200, 150, 800, 600);
    bench.Attach();
    const auto byName = [&](const std::string& name) -> IControl* {
      if (name == "bg") return bench.background;
      if (name == "a") return bench.a;
      if (name == "b") return bench.b;
      if (name == "c") return bench.c;
      if (name == "v") return bench.Vertical();
      if (name == "h") return bench.Horisontal();
      return bench.manager;
    };
    std::vector<IControl*>& order = bench.manager->GetLayout(second)->order;
    order.clear();
    for (const std::string& name : c.order) order.push_back(byName(name));

    bench.manager->SetLayoutIndex(second);
    bench.manager->Relayout();
    EXPECT_EQ(Order(bench), c.result);
    // Every control keeps its own rectangle wherever it now stands.
    EXPECT_EQ(bench.a->GetRECT(), Bench::kRectA);
    EXPECT_EQ(bench.b->GetRECT(), Bench::kRectB);
    EXPECT_EQ(bench.c->GetRECT(), Bench::kRectC);

    // Back to the first layout, whose order is the one the controls were made in.
    bench.manager->SetLayoutIndex(0);
    bench.manager->Relayout();
    EXPECT_EQ(Order(bench), (std::vector<std::string>{"bg", "a", "b", "c", "v", "h", "m"}));
  }
  // Each bench's editor deletes its controls once (a sanitizer build reports a second delete).
}

TEST(ResizeManagerRelayout, FlagsChooseWhatIsRescaledAfterTheHookAndTheResize)
{
  struct Case
  {
    const char* name;
    bool rescaleBitmaps;
    bool keepBitmaps;
    bool drawsEditor;
    CallLog calls;
  };
  const Case kCases[] = {
      {"controls only", false, false, false, {"hook", "resize", "rescale"}},
      {"images and controls", true, false, false, {"hook", "load", "resize", "rescale"}},
      {"images kept", true, true, false, {"hook", "resize", "rescale"}},
      {"images kept, the manager draws", true, true, true, {"hook", "resize"}},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    Bench bench(2.0);
    bench.gui->images[kResizeLogImageId] =
        TestGraphics::MakeImage(4, 4, [](int, int) { return LICE_RGBA(1, 2, 3, 255); });
    bench.gui->LoadBitmapStrip(kResizeLogImageId, "log.png", 1, false);
    bench.manager->SetBitmapRescaling(c.rescaleBitmaps, c.keepBitmaps);
    bench.manager->SetDrawsEditor(c.drawsEditor);
    bench.Attach();
    bench.manager->Relayout();
    EXPECT_EQ(bench.log, c.calls);
  }
}

// Images belong to every editor of the process: one editor's relayout must not resample them
// under another.
TEST(ResizeManagerImages, RescalingOneEditorLeavesTheSharedImagesAndOtherEditorsAlone)
{
  const LICE_pixel kColour = LICE_RGBA(200, 100, 50, 255);
  const auto image = TestGraphics::MakeImage(8, 8, [&](int, int) { return kColour; });

  ResizePlugin otherPlug;
  auto* other = new RecordingEditor(&otherPlug, 400, 300);
  other->images[kResizeSharedImageId] = image;
  IBitmapStrip* otherStrip = other->LoadBitmapStrip(kResizeSharedImageId, "knob.png", 1, false);
  otherPlug.AttachGUI(other);
  LICE_IBitmap* shared = IBitmapCache::Instance().Find(kResizeSharedImageId);
  ASSERT_NE(shared, nullptr);
  ASSERT_EQ(otherStrip->bitmap, shared);

  IBitmapStrip* strip = nullptr;
  {
    Bench bench(2.0);
    bench.gui->images[kResizeSharedImageId] = image;
    strip = bench.gui->LoadBitmapStrip(kResizeSharedImageId, "knob.png", 1, false);
    ASSERT_EQ(strip->bitmap, shared);  // decoded once per process
    bench.manager->SetBitmapRescaling(true, false);
    bench.Attach();
    bench.manager->Relayout();

    // This editor draws its own image at twice the size ...
    EXPECT_NE(strip->bitmap, shared);
    EXPECT_EQ(strip->width, 16);
    EXPECT_EQ(strip->bitmap->getWidth(), 16);
    EXPECT_EQ(strip->bitmap->getBits()[0], kColour);
    // ... while the shared image and the other editor's strip are as they were.
    EXPECT_EQ(IBitmapCache::Instance().Find(kResizeSharedImageId), shared);
    EXPECT_EQ(shared->getWidth(), 8);
    EXPECT_EQ(otherStrip->bitmap, shared);
    EXPECT_EQ(otherStrip->width, 8);
    EXPECT_EQ(otherStrip->height, 8);
  }
  // The strip record outlives its editor in the process-wide cache: it has the shared image
  // back, not one freed with the editor.
  EXPECT_EQ(strip->bitmap, shared);
  EXPECT_EQ(strip->width, 8);
  EXPECT_EQ(strip->bitmap->getBits()[0], kColour);
}

TEST(ResizeManagerPaint, TheManagerDrawsTheWholeEditorInEditorPixelsWhenAsked)
{
  Bench bench(1.0, 1.5);
  bench.manager->SetDrawsEditor(true);
  bench.Attach();
  ASSERT_EQ(bench.gui->EditorPainter(), bench.manager);
  bench.b->SetHidden(true);

  const int32_t aPaints = bench.a->paints, bPaints = bench.b->paints;
  bench.gui->PaintRect(IRECT(0, 0, 5, 5));  // a small area still draws everything
  EXPECT_EQ(bench.a->paints - aPaints, 1);
  EXPECT_EQ(bench.c->paints, bench.a->paints);
  EXPECT_EQ(bench.b->paints - bPaints, 0);  // hidden
  ASSERT_FALSE(bench.gui->blits.empty());
  EXPECT_EQ(bench.gui->blits.back(), IRECT(0, 0, 400, 300));  // the editor, not the window
  EXPECT_EQ(bench.gui->GetDrawRect(), IRECT(0, 0, 400, 300));

  // Everything is clean afterwards (after the second paint a change asks for).
  bench.gui->PaintRect(IRECT(0, 0, 5, 5));
  IRECT dirty;
  EXPECT_FALSE(bench.gui->CollectDirtyRect(dirty));
}

TEST(ResizeManagerState, TheSizeEntriesTravelBetweenTheCountAndTheValues)
{
  Bench bench;
  bench.Attach();
  bench.manager->SetLayoutSize(650.25, 420.0);
  bench.manager->Relayout();

  IStateChunk chunk;
  ASSERT_TRUE(bench.plug.SerializeParams(chunk));
  constexpr int32_t kValuesAt = 4 + 3 * 8;
  ASSERT_EQ(chunk.Size(), kValuesAt + kTestParamCount * 8);
  int32_t count = 0;
  chunk.Get(&count, 0);
  EXPECT_EQ(count, kTestParamCount);
  double entries[3] = {};
  for (int32_t i = 0; i < 3; ++i) chunk.Get(&entries[i], 4 + 8 * i);
  EXPECT_EQ(entries[0], 0.0);
  EXPECT_EQ(entries[1], 650.25);
  EXPECT_EQ(entries[2], 420.0);
  double cutoff = 0.0;
  chunk.Get(&cutoff, kValuesAt);
  EXPECT_EQ(cutoff, bench.plug.GetParam(kTestCutoff)->Value());
  EXPECT_TRUE(bench.plug.CompareParamsWithChunk(chunk.Data(), chunk.Size(), 0));

  // Restored values are limited to each entry's range; the parameters are read behind them.
  IStateChunk stored;
  stored.Put<int32_t>(kTestParamCount);
  stored.Put(-3.0);    // layout
  stored.Put(5000.0);  // width, above every layout's maximum (800)
  stored.Put(333.5);   // height
  for (int32_t i = 0; i < kTestParamCount; ++i)
    stored.Put(i == kTestResonance ? 42.0 : bench.plug.GetParam(i)->Value());
  EXPECT_EQ(bench.plug.UnserializeParams(stored, 0), stored.Size());
  EXPECT_EQ(bench.manager->GetSizeEntry(0)->Value(), 0.0);
  EXPECT_EQ(bench.manager->GetSizeEntry(1)->Value(), 800.0);
  EXPECT_EQ(bench.manager->GetSizeEntry(2)->Value(), 333.5);
  EXPECT_EQ(bench.plug.GetParam(kTestResonance)->Value(), 42.0);

  // A block without the entries does not fit this layout.
  IStateChunk plain;
  plain.Put<int32_t>(kTestParamCount);
  for (int32_t i = 0; i < kTestParamCount; ++i) plain.Put(0.0);
  EXPECT_EQ(bench.plug.UnserializeParams(plain, 0), -1);
}

}  // namespace
