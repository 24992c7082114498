#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IFx/Controls/ICaptionControl.h"
#include "TestEditorFixture.h"

namespace {

constexpr IMouseModifiers kNone;

const IText kStyle(12, IColor(255, 64, 64, 64));

// The filter type's display texts, as the plug-in defines them.
void AddFilterTypeTexts(IFxBase& plug)
{
  const char* kTexts[] = {"Low pass", "High pass", "Band pass", "Band stop"};
  for (int32_t i = 0; i < 4; ++i) plug.GetParam(kTestFilterType)->AddDisplayText(i, kTexts[i]);
}

struct TextCase
{
  const char* name;
  int32_t param;
  double plain;
  bool showLabel;
  const char* text;
};

const TextCase kTextCases[] = {
    {"a choice shows its display text", kTestFilterType, 1.0, false, "High pass"},
    {"a display text keeps the blank before the empty label", kTestFilterType, 1.0, true,
     "High pass "},
    {"a number with its label", kTestCutoff, 1000.4, true, "1000 Hz"},
    {"a number without its label", kTestCutoff, 1000.4, false, "1000"},
    {"a switch", kTestAnalogSaturation, 1.0, true, "on "},
};

TEST(CaptionControl, ShowsTheParametersCurrentText)
{
  for (const TextCase& c : kTextCases)
  {
    SCOPED_TRACE(c.name);
    EditorFixture f;
    AddFilterTypeTexts(f.plug);
    f.plug.GetParam(c.param)->SetFromState(c.plain);
    auto* caption = f.Add(
        new ICaptionControl(&f.plug, IRECT(202, 355, 270, 360), c.param, kStyle, c.showLabel));
    f.Attach();
    f.PaintAll();
    EXPECT_STREQ(caption->GetTextStr(), c.text);
  }
}

struct PromptCase
{
  const char* name;
  IMouseModifiers mod;
  bool doubleClick;
  bool prompts;
};

const PromptCase kPromptCases[] = {
    {"left press", kLeft, false, true},
    {"right press", kRight, false, true},
    {"a press of another button", kNone, false, false},
    {"double click", kLeft, true, true},
};

// A caption never changes its value by the mouse; it opens the value prompt: a menu of the
// display texts for a choice (over the caption), a text entry for a number.
TEST(CaptionControl, ClicksOpenTheValuePrompt)
{
  for (const PromptCase& c : kPromptCases)
  {
    SCOPED_TRACE(c.name);
    EditorFixture f;
    AddFilterTypeTexts(f.plug);
    auto* choice =
        f.Add(new ICaptionControl(&f.plug, IRECT(202, 355, 270, 360), kTestFilterType, kStyle));
    auto* number = f.Add(new ICaptionControl(&f.plug, IRECT(10, 10, 21, 31), kTestCutoff, kStyle));
    f.Attach();
    for (ICaptionControl* caption : {choice, number})
    {
      if (c.doubleClick)
        caption->HandleDoubleClick(0, 0, c.mod);
      else
        caption->HandleMouseDown(0, 0, c.mod);
    }
    EXPECT_EQ(f.gui->menus.size(), c.prompts ? 1u : 0u);
    EXPECT_EQ(f.gui->textEntries.size(), c.prompts ? 1u : 0u);
    if (c.prompts)
    {
      EXPECT_EQ(f.gui->menus[0].rect, IRECT(202, 355, 270, 360));
      EXPECT_EQ(f.gui->menus[0].texts.size(), 4u);
      // The text entry is rebuilt on the caption's centre: the same size (one pixel lost on odd
      // sizes) in the Windows builds, 1.2 times the size in the macOS build.
#if IFX_GFX_WIN_EDITOR
      EXPECT_EQ(f.gui->textEntries[0].rect, IRECT(10, 10, 20, 30));
#else
      EXPECT_EQ(f.gui->textEntries[0].rect, IRECT(9, 8, 21, 32));
#endif
      EXPECT_EQ(f.gui->textEntries[0].initial, "1000");
    }
    EXPECT_TRUE(f.plug.calls.empty());
  }
}

}  // namespace
