#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IFx/Controls/ICaptionControl.h"
#include "IFx/Controls/IKnobControl.h"
#include "IFx/Controls/ISwitchControl.h"
#include "IFx/Graphics/IGraphics.h"
#include "TestEditorFixture.h"

#if IFX_FORMAT_AAX
#include "platform/aax/AAX_IViewContainer.h"
#endif

namespace {

constexpr IMouseModifiers kRightControl(false, true, false, true, false);

const IText kStyle(12, IColor(255, 64, 64, 64));

// A control that records what the editor delivers to it, as texts such as "down 100,50".
class RecordingControl : public IControl
{
public:
  RecordingControl(IFxBase* plug, const IRECT& rect, int32_t paramIdx)
    : IControl(plug, rect, paramIdx)
  {
  }
  bool Paint(IGraphics*) override { return true; }
  void HandleMouseDown(int32_t x, int32_t y, const IMouseModifiers&) override { Log("down", x, y); }
  void HandleMouseUp(int32_t x, int32_t y, const IMouseModifiers&) override { Log("up", x, y); }
  void HandleMouseDrag(int32_t x, int32_t y, int32_t dx, int32_t dy,
                       const IMouseModifiers&) override
  {
    Log("drag", x, y);
    Log("by", dx, dy);
  }
  void HandleDoubleClick(int32_t x, int32_t y, const IMouseModifiers&) override
  {
    Log("dbl", x, y);
  }
  void HandleWheel(int32_t x, int32_t y, const IMouseModifiers&, int32_t notches) override
  {
    Log("wheel", x, y);
    events.push_back("notches " + std::to_string(notches));
  }
  bool HandleKey(int32_t, int32_t, IKeyCode key) override
  {
    events.push_back("key " + std::to_string(key));
    return takesKeys;
  }
  void HandleMouseOver(int32_t x, int32_t y, const IMouseModifiers&) override { Log("over", x, y); }
  void HandleMouseOut() override { events.push_back("out"); }

  void Log(const char* what, int32_t x, int32_t y)
  {
    events.push_back(std::string(what) + " " + std::to_string(x) + "," + std::to_string(y));
  }
  std::vector<std::string> Take()
  {
    std::vector<std::string> e;
    e.swap(events);
    return e;
  }

  std::vector<std::string> events;
  bool takesKeys = true;
};

using Events = std::vector<std::string>;

// An editor with a background and two recording controls: index 1 bound to parameter 3 at
// (50, 20, 150, 80), index 2 without parameter at (200, 20, 300, 80).
class InputTest : public EditorTest
{
protected:
  void SetUp() override
  {
    gui->images[kInputBackgroundId] =
        TestGraphics::MakeImage(640, 524, [](int, int) { return 0u; });
    gui->AddBackground(kInputBackgroundId, "bg.png");
    knob = Add(new RecordingControl(&plug, IRECT(50, 20, 150, 80), 3));
    plain = Add(new RecordingControl(&plug, IRECT(200, 20, 300, 80), -1));
    Attach();
  }
  Events Gestures() const { return plug.Trace({"begin", "end"}); }

  RecordingControl* knob = nullptr;
  RecordingControl* plain = nullptr;
};

struct ScaleCase
{
  double scale;
  int32_t wx, wy;  // window pixels
  int32_t ex, ey;  // editor pixels
};

const ScaleCase kScaleCases[] = {
    {1.0, 100, 50, 100, 50},
    {1.5, 150, 75, 100, 50},
    {2.0, 201, 99, 100, 49},
    {1.25, 126, 26, 100, 20},
};

// A press captures the control under the mouse, begins the host edit of its parameter and
// reaches the control in editor pixels; the release ends the edit.
TEST_F(InputTest, PressCapturesAndBeginsAnEditInEditorPixels)
{
  for (const ScaleCase& c : kScaleCases)
  {
    SCOPED_TRACE(c.scale);
    plug.ClearCalls();
    gui->displayScale = c.scale;
    gui->HandleMouseDown(c.wx, c.wy, kLeft);
    EXPECT_EQ(gui->CaptureIndex(), 1);
    EXPECT_EQ(Gestures(), Events{"begin:3"});
    gui->HandleMouseUp(c.wx, c.wy, kLeft);
    EXPECT_EQ(gui->CaptureIndex(), -1);
    const std::string at = std::to_string(c.ex) + "," + std::to_string(c.ey);
    EXPECT_EQ(knob->Take(), (Events{"down " + at, "up " + at}));
    EXPECT_EQ(Gestures(), (Events{"begin:3", "end:3"}));
  }
}

// In VST3 a right press on a parameter control opens the host's menu at the click in window
// pixels (whatever the display scale), takes no capture and starts no edit; the release that
// follows sends no end. Under the AAX plug-in format the right press is an ordinary press.
TEST_F(InputTest, RightPressOpensTheHostMenuAtWindowCoordinates)
{
  gui->displayScale = 1.5;
  gui->HandleMouseDown(150, 75, kRight);
  EXPECT_EQ(gui->CaptureIndex(), -1);
  ASSERT_EQ(plug.hostMenus.size(), 1u);
  EXPECT_EQ(plug.hostMenus[0].paramIdx, 3);
  EXPECT_EQ(plug.hostMenus[0].x, 150);
  EXPECT_EQ(plug.hostMenus[0].y, 75);
  gui->HandleMouseUp(150, 75, kRight);
  EXPECT_EQ(knob->Take(), Events{"up 100,50"});  // the release still reaches the control
  EXPECT_TRUE(Gestures().empty());

  // A control without a parameter gets the right press; no edit starts.
  gui->HandleMouseDown(375, 75, kRight);
  gui->HandleMouseUp(375, 75, kRight);
  EXPECT_EQ(plain->Take(), (Events{"down 250,50", "up 250,50"}));
  EXPECT_TRUE(Gestures().empty());
  EXPECT_EQ(plug.hostMenus.size(), 1u);
}

class AaxApiInputTest : public InputTest
{
protected:
  void SetUp() override
  {
    plug.SetApi(kApiAAX);
    InputTest::SetUp();
  }
};

TEST_F(AaxApiInputTest, RightPressIsAnOrdinaryPress)
{
  gui->HandleMouseDown(100, 50, kRight);
  gui->HandleMouseUp(100, 50, kRight);
  EXPECT_TRUE(plug.hostMenus.empty());
  EXPECT_EQ(knob->Take(), (Events{"down 100,50", "up 100,50"}));
  EXPECT_EQ(Gestures(), (Events{"begin:3", "end:3"}));
}

// Releases end only an edit that a press began.
TEST_F(InputTest, ReleasesEndOnlyBegunEdits)
{
  struct Step
  {
    const char* what;  // "down", "up", "dbl"
    int32_t x, y;
  };
  struct Sequence
  {
    const char* name;
    std::vector<Step> steps;
    Events gestures;
  };
  const Sequence kSequences[] = {
      {"a release over the control after a press elsewhere",
       {{"down", 250, 50}, {"up", 100, 50}},
       {}},
      {"a release with nothing captured", {{"up", 100, 50}}, {}},
      {"a double click: down, up, double click (an edit of its own), up",
       {{"down", 100, 50}, {"up", 100, 50}, {"dbl", 100, 50}, {"up", 100, 50}},
       {"begin:3", "end:3", "begin:3", "end:3"}},
      {"a second press before the release ends the first edit",
       {{"down", 100, 50}, {"down", 120, 50}, {"up", 120, 50}, {"up", 120, 50}},
       {"begin:3", "end:3", "begin:3", "end:3"}},
      {"a press and release outside every control", {{"down", 5, 500}, {"up", 100, 50}}, {}},
  };
  for (const Sequence& s : kSequences)
  {
    SCOPED_TRACE(s.name);
    plug.ClearCalls();
    for (const Step& step : s.steps)
    {
      const std::string what = step.what;
      if (what == "down") gui->HandleMouseDown(step.x, step.y, kLeft);
      if (what == "up") gui->HandleMouseUp(step.x, step.y, kLeft);
      if (what == "dbl") gui->HandleDoubleClick(step.x, step.y, kLeft);
    }
    EXPECT_EQ(Gestures(), s.gestures);
    EXPECT_EQ(plug.OpenGestures(), 0);
  }
}

// A control that treats double clicks as presses is captured and pressed by a double click,
// and like a press it begins the edit that its drags and release belong to.
TEST_F(InputTest, DoubleClickAsPress)
{
  knob->SetDblClickAsMouseDown(true);
  EXPECT_TRUE(gui->HandleDoubleClick(100, 50, kLeft));
  EXPECT_EQ(gui->CaptureIndex(), 1);
  gui->HandleMouseDrag(100, 40, kLeft);
  gui->HandleMouseUp(100, 40, kLeft);
  EXPECT_EQ(knob->Take(), (Events{"down 100,50", "drag 100,40", "by 0,-10", "up 100,40"}));
  EXPECT_EQ(Gestures(), (Events{"begin:3", "end:3"}));

  EXPECT_FALSE(gui->HandleDoubleClick(250, 50, kLeft));
  EXPECT_EQ(plain->Take(), Events{"dbl 250,50"});
  EXPECT_FALSE(gui->HandleDoubleClick(-5, -5, kLeft));  // no control there
  EXPECT_EQ(gui->CaptureIndex(), -1);
}

// Drags reach only the captured control, measured from the last delivered position; a drag to
// the same editor pixel is not delivered.
TEST_F(InputTest, DragsGoToTheCapturedControlOnly)
{
  gui->displayScale = 2.0;
  gui->HandleMouseDrag(200, 100, kLeft);  // nothing captured
  gui->HandleMouseDown(200, 100, kLeft);
  gui->HandleMouseDrag(201, 101, kLeft);  // the same editor pixel
  gui->HandleMouseDrag(230, 90, kLeft);
  gui->HandleMouseDrag(700, 90, kLeft);  // outside the control, still delivered
  gui->HandleMouseUp(700, 90, kLeft);
  gui->HandleMouseDrag(600, 90, kLeft);
  EXPECT_EQ(knob->Take(), (Events{"down 100,50", "drag 115,45", "by 15,-5", "drag 350,45",
                                  "by 235,0", "up 350,45"}));
  EXPECT_TRUE(plain->Take().empty());
}

// The hit test runs from the top of the list; hidden and greyed controls are not hit, but a
// greyed control that wants hover gets it.
TEST_F(InputTest, HiddenAndGreyedControlsAreNotHit)
{
  auto* over = Add(new RecordingControl(&plug, IRECT(50, 20, 100, 80), 5));
  gui->HandleMouseDown(60, 50, kLeft);
  gui->HandleMouseUp(60, 50, kLeft);
  EXPECT_EQ(over->Take(), (Events{"down 60,50", "up 60,50"}));
  EXPECT_TRUE(knob->Take().empty());

  over->SetHidden(true);
  gui->HandleWheel(60, 50, kLeft, 0);
  EXPECT_EQ(knob->Take(), (Events{"wheel 60,50", "notches 0"}));

  over->SetHidden(false);
  over->SetGrayed(true);
  gui->HandleWheel(60, 50, kLeft, -2);
  EXPECT_EQ(knob->Take(), (Events{"wheel 60,50", "notches -2"}));
  EXPECT_TRUE(over->Take().empty());

  EXPECT_FALSE(gui->HandleMouseOver(60, 50, kLeft));  // hover tracking is off by default
  gui->SetHandleMouseOver(true);
  EXPECT_TRUE(gui->HandleMouseOver(60, 50, kLeft));
  EXPECT_EQ(knob->Take(), Events{"over 60,50"});
  over->SetMouseOverWhenGrayed(true);
  EXPECT_TRUE(gui->HandleMouseOver(61, 50, kLeft));
  EXPECT_EQ(over->Take(), Events{"over 61,50"});
  EXPECT_EQ(knob->Take(), Events{"out"});
  EXPECT_EQ(gui->MouseOverIndex(), 3);

  gui->HandleMouseOut();
  EXPECT_EQ(over->Take(), Events{"out"});
  EXPECT_EQ(gui->MouseOverIndex(), -1);
}

// Keys go to the captured control, else to the control under the mouse; the background or no
// control hands them to the key catcher; without one nobody takes them.
TEST_F(InputTest, KeysReachTheControlOrTheKeyCatcher)
{
  EXPECT_TRUE(gui->HandleKey(100, 50, KEY_SPACE));
  EXPECT_EQ(knob->Take(), Events{"key 0"});
  knob->takesKeys = false;
  EXPECT_FALSE(gui->HandleKey(100, 50, KEY_UPARROW));
  EXPECT_FALSE(gui->HandleKey(5, 500, KEY_UPARROW));  // the background, no key catcher

  auto* catcher = new RecordingControl(&plug, IRECT(), -1);
  gui->SetKeyCatcher(catcher);
  EXPECT_TRUE(gui->HandleKey(5, 500, KEY_DIGIT_0));
  EXPECT_TRUE(gui->HandleKey(-10, -10, KEY_DIGIT_9));
  EXPECT_EQ(catcher->Take(), (Events{"key 5", "key 14"}));

  gui->HandleMouseDown(250, 50, kLeft);  // captured: the key goes there wherever the mouse is
  EXPECT_TRUE(gui->HandleKey(100, 50, KEY_ALPHA_A));
  EXPECT_EQ(plain->Take(), (Events{"down 250,50", "key 15"}));
  gui->HandleMouseUp(250, 50, kLeft);
}

// A press whose control opens a modal menu ends its edit when the menu returns (after the chosen
// value was reported); the release finds no open edit. A text entry ends it at once.
TEST_F(InputTest, APromptEndsTheGestureOfItsPress)
{
  const char* kTexts[] = {"Low pass", "High pass", "Band pass", "Band stop"};
  for (int32_t i = 0; i < 4; ++i) plug.GetParam(kTestFilterType)->AddDisplayText(i, kTexts[i]);
  Add(new ICaptionControl(&plug, IRECT(400, 100, 500, 120), kTestFilterType, kStyle));
  Add(new ICaptionControl(&plug, IRECT(400, 200, 500, 220), kTestCutoff, kStyle));
  bool openDuringPrompt = false;
  gui->onPrompt = [&] {
    openDuringPrompt = plug.OpenGestures() == 1;
    gui->mCaptureIndex = -1;  // as the Windows menu does
  };
  gui->menuChoice = 2;
  gui->HandleMouseDown(450, 110, kLeft);
  EXPECT_TRUE(openDuringPrompt);
  gui->HandleMouseUp(450, 110, kLeft);
  EXPECT_EQ(plug.Trace({"begin", "inform", "end"}), (Events{"begin:2", "inform:2", "end:2"}));

  plug.ClearCalls();
  openDuringPrompt = false;
  gui->HandleMouseDown(450, 210, kLeft);
  EXPECT_TRUE(openDuringPrompt);
  gui->HandleMouseUp(450, 210, kLeft);
  EXPECT_EQ(Gestures(), (Events{"begin:0", "end:0"}));
  EXPECT_EQ(gui->textEntries.size(), 1u);
}

// The editor's own edits as a strict host sees them: every value reported inside a begin and an
// end of its parameter. A wheel message and a double click are edits of their own; a wheel turn
// during a drag belongs to the drag's edit.
struct EditStep
{
  const char* what;  // "down", "drag", "up", "dbl", "wheel"
  int32_t x, y;
  int32_t notches = 0;
};

struct EditCase
{
  const char* name;
  std::vector<EditStep> steps;
  Events edits;  // begin, inform and end calls in order
};

// The knob (parameter 1) at (0, 100, 40, 140), the switch (parameter 18) at (100, 100, 120, 120).
const EditCase kEditCases[] = {
    {"three wheel notches over the knob: three edits",
     {{"wheel", 20, 120, 1}, {"wheel", 20, 120, 1}, {"wheel", 20, 120, -1}},
     {"begin:1", "inform:1", "end:1", "begin:1", "inform:1", "end:1", "begin:1", "inform:1",
      "end:1"}},
    {"a double click on the knob restores its default in an edit of its own",
     {{"down", 20, 120}, {"up", 20, 120}, {"dbl", 20, 120}, {"up", 20, 120}},
     {"begin:1", "end:1", "begin:1", "inform:1", "end:1"}},
    {"a double click on the switch steps it in an edit of its own",
     {{"dbl", 110, 110}, {"up", 110, 110}},
     {"begin:18", "inform:18", "end:18"}},
    {"a wheel turn during a drag belongs to the drag's edit",
     {{"down", 20, 120}, {"wheel", 20, 120, 2}, {"drag", 20, 110}, {"up", 20, 110}},
     {"begin:1", "inform:1", "inform:1", "end:1"}},
    {"a wheel turn over the background is no edit", {{"wheel", 400, 300, 1}}, {}},
};

TEST_F(InputTest, WheelNotchesAndDoubleClicksAreEditsOfTheirOwn)
{
  Add(new IKnobMultiControl(&plug, 0, 100, kTestResonance, Strip(11, 40, 40)));
  Add(new ISwitchControl(&plug, 100, 100, kTestAnalogSaturation, Strip(2, 20, 20)));
  Attach();
  plug.strictEdits = true;
  for (const EditCase& c : kEditCases)
  {
    SCOPED_TRACE(c.name);
    plug.ClearCalls();
    for (const EditStep& step : c.steps)
    {
      const std::string what = step.what;
      if (what == "down") gui->HandleMouseDown(step.x, step.y, kLeft);
      if (what == "drag") gui->HandleMouseDrag(step.x, step.y, kLeft);
      if (what == "up") gui->HandleMouseUp(step.x, step.y, kLeft);
      if (what == "dbl") gui->HandleDoubleClick(step.x, step.y, kLeft);
      if (what == "wheel") gui->HandleWheel(step.x, step.y, kLeft, step.notches);
    }
    EXPECT_EQ(plug.Trace({"begin", "inform", "end"}), c.edits);
    EXPECT_EQ(plug.OpenGestures(), 0);
    EXPECT_TRUE(plug.errors.empty()) << plug.errors.front();
    plug.errors.clear();
  }
}

// The window loses the mouse, or closes, in the middle of a press: the press's edit ends at once
// and nothing of the gesture follows (a later drag edits nothing, the release ends nothing). An
// edit that a modal menu of the press holds open is the menu's to end.
TEST_F(InputTest, ALostMouseEndsThePressInProgress)
{
  auto* dial = Add(new IKnobMultiControl(&plug, 0, 100, kTestResonance, Strip(11, 40, 40)));
  Attach();
  plug.strictEdits = true;
  gui->HandleMouseDown(20, 130, kLeft);
  gui->HandleMouseDrag(20, 110, kLeft);
  const double dragged = dial->GetValue();
  gui->EndMouseGesture();
  EXPECT_EQ(gui->CaptureIndex(), -1);
  gui->HandleMouseDrag(20, 90, kLeft);
  gui->HandleMouseUp(20, 90, kLeft);
  gui->EndMouseGesture();  // nothing in progress
  EXPECT_EQ(plug.Trace({"begin", "inform", "end"}), (Events{"begin:1", "inform:1", "end:1"}));
  EXPECT_DOUBLE_EQ(dial->GetValue(), dragged);

  // A choice menu: its modal loop takes the mouse from the window, which ends nothing; the
  // chosen value is reported inside the press's edit, which ends when the menu returns.
  const char* kTexts[] = {"Low pass", "High pass", "Band pass", "Band stop"};
  for (int32_t i = 0; i < 4; ++i) plug.GetParam(kTestFilterType)->AddDisplayText(i, kTexts[i]);
  Add(new ICaptionControl(&plug, IRECT(400, 100, 500, 120), kTestFilterType, kStyle));
  plug.ClearCalls();
  gui->menuChoice = 1;
  gui->onPrompt = [&] {
    gui->mCaptureIndex = -1;  // as the Windows menu does
    gui->EndMouseGesture();
    EXPECT_EQ(plug.OpenGestures(), 1);
  };
  gui->HandleMouseDown(450, 110, kLeft);
  gui->HandleMouseUp(450, 110, kLeft);
  EXPECT_EQ(plug.Trace({"begin", "inform", "end"}), (Events{"begin:2", "inform:2", "end:2"}));
}

struct PromptCase
{
  const char* name;
  int32_t param;
  double plain;        // the parameter's value when the prompt opens
  int32_t menuChoice;  // the scripted answer, -1 dismisses
  Events menu;         // expected entries ("*" marks the check mark); empty for a text entry
  double applied;      // expected value reported, -1 for none
  const char* entry;   // expected initial text of a text entry, null for a menu
};

const PromptCase kPromptCases[] = {
    {"a choice: the current entry checked, the fourth chosen",
     kTestFilterType,
     2.0,
     3,
     {"Low pass", "High pass", "*Band pass", "Band stop"},
     1.0,
     nullptr},
    {"a choice dismissed changes nothing",
     kTestFilterType,
     2.0,
     -1,
     {"Low pass", "High pass", "*Band pass", "Band stop"},
     -1.0,
     nullptr},
    {"a switch with display texts is a menu",
     kTestAnalogSaturation,
     1.0,
     0,
     {"off", "*on"},
     0.0,
     nullptr},
    {"a choice without display texts gets an empty menu", 3, 1.0, 0, {}, -1.0, nullptr},
    {"a number opens a text entry with its integer part",
     kTestCutoff,
     1000.6,
     -1,
     {},
     -1.0,
     "1000"},
    {"a number with decimals", 7, 3.0, -1, {}, -1.0, "3"},
};

TEST_F(InputTest, ValuePromptsForChoicesSwitchesAndNumbers)
{
  const char* kTexts[] = {"Low pass", "High pass", "Band pass", "Band stop"};
  for (int32_t i = 0; i < 4; ++i) plug.GetParam(kTestFilterType)->AddDisplayText(i, kTexts[i]);
  for (const PromptCase& c : kPromptCases)
  {
    SCOPED_TRACE(c.name);
    gui->menus.clear();
    gui->textEntries.clear();
    plug.ClearCalls();
    IFxParameter* param = plug.GetParam(c.param);
    param->SetFromState(c.plain);
    auto* control = Add(new RecordingControl(&plug, IRECT(10, 300, 60, 320), c.param));
    gui->PushParamToControls(c.param, param->ToNormalized(), true);
    gui->menuChoice = c.menuChoice;
    const IRECT rect(11, 301, 59, 319);
    gui->ShowValuePrompt(control, param, &rect);
    if (c.entry)
    {
      ASSERT_EQ(gui->textEntries.size(), 1u);
      EXPECT_TRUE(gui->menus.empty());
      EXPECT_EQ(gui->textEntries[0].initial, c.entry);
      EXPECT_EQ(gui->textEntries[0].rect, rect);
      EXPECT_EQ(gui->textEntries[0].param, param);
      EXPECT_EQ(gui->textEntries[0].control, control);
    }
    else
    {
      ASSERT_EQ(gui->menus.size(), 1u);
      Events shown;
      for (size_t i = 0; i < gui->menus[0].texts.size(); ++i)
        shown.push_back((gui->menus[0].flags[i] == IPopupMenuEntry::kChecked ? "*" : "") +
                        gui->menus[0].texts[i]);
      EXPECT_EQ(shown, c.menu);
      EXPECT_EQ(gui->menus[0].rect, rect);
    }
    if (c.applied >= 0.0)
    {
      EXPECT_EQ(Informed(c.param), std::vector<double>{c.applied});
      EXPECT_EQ(control->GetValue(), c.applied);
    }
    else
    {
      EXPECT_TRUE(Informed(c.param).empty());
    }
    EXPECT_TRUE(Gestures().empty());  // a prompt of its own sends no gesture
  }
}

TEST_F(InputTest, AValuePromptWithoutControlParameterOrRectangleDoesNothing)
{
  const IRECT rect(0, 0, 10, 10);
  IFxParameter* param = plug.GetParam(kTestCutoff);
  gui->ShowValuePrompt(nullptr, param, &rect);
  gui->ShowValuePrompt(knob, nullptr, &rect);
  gui->ShowValuePrompt(knob, param, nullptr);
  EXPECT_TRUE(gui->menus.empty());
  EXPECT_TRUE(gui->textEntries.empty());
}

#if IFX_FORMAT_AAX
// The host's view container: reports its own modifier flags and answers presses as scripted.
class TestViewContainer : public AAX_IViewContainer
{
public:
  int32_t GetModifiers(uint32_t* modifiers) override
  {
    *modifiers = hostModifiers;
    return 0;
  }
  int32_t HandleParameterMouseDown(const char* paramId, uint32_t modifiers) override
  {
    offers.push_back(std::string(paramId) + " " + std::to_string(modifiers));
    return answer;
  }
  // The editor's input handling never asks for the window or a new size.
  void* GetNativeWindow() override { return nullptr; }
  int32_t SetViewSize(const AAX_Point&) override { return 0; }

  uint32_t hostModifiers = 0x100;
  int32_t answer = 0;
  Events offers;
};

// Once the host has attached the editor, every press on a parameter control is first offered
// to it, with the parameter's identifier (index + 1) and the modifier flags.
class AaxInputTest : public AaxApiInputTest
{
protected:
  void SetUp() override
  {
    AaxApiInputTest::SetUp();
    gui->SetViewContainer(&container);
  }
  TestViewContainer container;
};

// The host takes the press: no edit starts, the control sees nothing, and the capture goes too,
// so the drags and the release that follow neither edit nor end anything.
TEST_F(AaxInputTest, APressTheHostTakesStartsNoEditAndReleasesTheCapture)
{
  container.answer = 0;
  gui->HandleMouseDown(100, 50, kRightControl);
  EXPECT_EQ(container.offers, Events{"4 280"});  // 16 right + 8 control + the host's 0x100
  EXPECT_EQ(gui->CaptureIndex(), -1);
  gui->HandleMouseDrag(100, 30, kRightControl);
  gui->HandleMouseUp(100, 30, kRightControl);
  EXPECT_EQ(knob->Take(), Events{"up 100,30"});
  EXPECT_TRUE(plug.calls.empty());
}

TEST_F(AaxInputTest, APressTheHostDeclinesIsAnEdit)
{
  container.answer = -1;
  gui->HandleMouseDown(100, 50, kLeft);
  gui->HandleMouseDrag(100, 30, kLeft);
  gui->HandleMouseUp(100, 30, kLeft);
  EXPECT_EQ(container.offers, Events{"4 256"});
  EXPECT_EQ(knob->Take(), (Events{"down 100,50", "drag 100,30", "by 0,-20", "up 100,30"}));
  EXPECT_EQ(Gestures(), (Events{"begin:3", "end:3"}));

  // Controls without a parameter are not offered.
  gui->HandleMouseDown(250, 50, kLeft);
  EXPECT_EQ(container.offers.size(), 1u);
  EXPECT_EQ(plain->Take(), Events{"down 250,50"});
}
#endif

#if !IFX_GFX_WIN_EDITOR
// The macOS build's mouse queries: the control index under the mouse (greyed controls count
// for hover when they want it) and the parameter under the mouse, kept until taken.
TEST_F(InputTest, TrackedParameterUnderTheMouse)
{
  auto* grey = Add(new RecordingControl(&plug, IRECT(60, 30, 70, 40), 7));
  grey->SetGrayed(true);
  EXPECT_EQ(gui->GetMouseControlIdx(100, 50, false), 1);
  EXPECT_EQ(gui->GetMouseControlIdx(65, 35, false), 1);
  EXPECT_EQ(gui->GetMouseControlIdx(65, 35, true), 1);
  grey->SetMouseOverWhenGrayed(true);
  EXPECT_EQ(gui->GetMouseControlIdx(65, 35, true), 3);
  EXPECT_EQ(gui->GetMouseControlIdx(-1, -1, false), -1);

  EXPECT_EQ(gui->TrackParamUnderMouse(100, 50), 3);
  EXPECT_EQ(gui->TakeTrackedParam(), 3);
  EXPECT_EQ(gui->TakeTrackedParam(), -1);
  EXPECT_EQ(gui->TrackParamUnderMouse(5, 500), -1);   // the background
  EXPECT_EQ(gui->TrackParamUnderMouse(250, 50), -1);  // no parameter

  gui->HandleMouseDown(100, 50, kLeft);  // captured: wherever the mouse is
  EXPECT_EQ(gui->GetMouseControlIdx(250, 50, false), 1);
  EXPECT_EQ(gui->TrackParamUnderMouse(250, 50), 3);
  gui->HandleMouseUp(100, 50, kLeft);
}
#endif

}  // namespace
