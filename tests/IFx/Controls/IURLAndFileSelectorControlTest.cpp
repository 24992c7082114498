// The web-link area and the file selector, against an editor whose platform calls are scripted.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "IFx/Controls/IFileSelectorControl.h"
#include "IFx/Controls/IURLControl.h"
#include "TestEditorFixture.h"
#include "platform/lice/LICE_Blit.h"

namespace {

// An editor that records the links it is asked to open (answering from a script) and answers
// file panels with a chosen path.
class ScriptedGraphics : public TestGraphics
{
public:
  using TestGraphics::TestGraphics;

  bool OpenLocation(const char* target, const char* caption, const char*, const char*) override
  {
    opened.push_back(std::string(target) + "|" + caption);
    return openResult;
  }
  void AskForFile(IGrowString& file, int32_t action, IGrowString& folder,
                  const char* extensions) override
  {
    asked.push_back(std::to_string(action) + "|" + folder.Get() + "|" + extensions);
    if (onAsk) onAsk();
    file.Set(answer.c_str());
    folder.Set("/chosen");
  }

  bool openResult = false;
  std::vector<std::string> opened;
  std::vector<std::string> asked;
  std::string answer;
  std::function<void()> onAsk;
};

ScriptedGraphics* Script(EditorFixture& f)
{
  delete f.gui;
  auto* gui = new ScriptedGraphics(&f.plug);
  f.gui = gui;
  return gui;
}

TEST(URLControl, OpensTheLinkOrElseTheBackup)
{
  struct Case
  {
    const char* name;
    const char* url;
    const char* backup;
    bool opens;
    std::vector<std::string> opened;
  };
  const Case kCases[] = {
      {"the link opens", "https://a", "https://b", true, {"https://a|no net"}},
      {"the link fails: the backup",
       "https://a",
       "https://b",
       false,
       {"https://a|no net", "https://b|no net"}},
      {"no link: the backup", "", "https://b", true, {"https://b|no net"}},
      {"no backup", "https://a", nullptr, false, {"https://a|no net"}},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    EditorFixture f;
    ScriptedGraphics* gui = Script(f);
    gui->openResult = c.opens;
    f.Add(new IURLControl(&f.plug, IRECT(0, 0, 10, 10), c.url, c.backup, "no net"));
    f.Attach();
    f.gui->HandleMouseDown(5, 5, kLeft);
    f.gui->HandleMouseUp(5, 5, kLeft);
    EXPECT_EQ(gui->opened, c.opened);
  }
}

TEST(URLControl, TextsAreCutToTheirFields)
{
  EditorFixture f;
  const std::string longURL(300, 'u');
  const std::string longMessage(2000, 'm');
  auto* url = f.Add(new IURLControl(&f.plug, IRECT(0, 0, 10, 10), longURL.c_str(), longURL.c_str(),
                                    longMessage.c_str()));
  EXPECT_EQ(std::string(url->URL()), std::string(255, 'u'));
  EXPECT_EQ(std::string(url->BackupURL()), std::string(255, 'u'));
  EXPECT_EQ(std::string(url->ErrorMessage()), std::string(1023, 'm'));
  EXPECT_EQ(url->ParamIdx(), -1);
}

TEST(FileSelectorControl, SelectionTogglesTheValueAndRedrawsOnceMore)
{
  EditorFixture f(kApiAAX);  // where the right button reaches the control
  ScriptedGraphics* gui = Script(f);
  gui->answer = "/chosen/take.wav";
  auto* selector = f.Add(new IFileSelectorControl(&f.plug, IRECT(0, 0, 10, 10), kTestAnalogHiss,
                                                  f.Strip(1, 10, 10), 0, "/start", "wav aif"));
  f.Attach();
  f.gui->PushParamToControls(kTestAnalogHiss, 0.0, true);
  // While the panel is open the control is selecting and shows its image.
  gui->onAsk = [&] {
    EXPECT_EQ(selector->State(), kFSSelecting);
    f.gui->PaintRect(IRECT(0, 0, 10, 10));
    EXPECT_EQ(f.FrameAt(5, 5), 1);
  };
  f.gui->HandleMouseDown(5, 5, kRight);  // any button
  f.gui->HandleMouseUp(5, 5, kRight);
  EXPECT_EQ(gui->asked, std::vector<std::string>{"0|/start|wav aif"});
  EXPECT_EQ(selector->GetValue(), 1.0);
  EXPECT_EQ(selector->State(), kFSDone);
  IGrowString file;
  selector->GetLastSelectedFile(file);
  EXPECT_STREQ(file.Get(), "/chosen/take.wav");
  EXPECT_STREQ(selector->Dir(), "/chosen");

  // Dirty first; once clean, one more redraw for the finished selection, then none.
  EXPECT_TRUE(selector->NeedsRedraw());
  selector->MarkClean();
  EXPECT_TRUE(selector->NeedsRedraw());
  EXPECT_EQ(selector->State(), kFSNone);
  EXPECT_FALSE(selector->NeedsRedraw());
  // Not selecting: nothing drawn.
  LICE_Clear(f.gui->BackBuffer(), 0);
  f.PaintAll();
  EXPECT_EQ(f.FrameAt(5, 5), 0);

  gui->onAsk = nullptr;
  f.gui->HandleMouseDown(5, 5, kLeft);
  f.gui->HandleMouseUp(5, 5, kLeft);
  EXPECT_EQ(selector->GetValue(), 0.0);
  selector->SetLastSelectedFile("/other");
  selector->GetLastSelectedFile(file);
  EXPECT_STREQ(file.Get(), "/other");
}

// Without an editor attached to the plug-in nothing is asked.
TEST(FileSelectorControl, NothingWithoutAnEditor)
{
  EditorFixture f;
  ScriptedGraphics* gui = Script(f);
  auto* selector =
      new IFileSelectorControl(&f.plug, IRECT(0, 0, 10, 10), -1, f.Strip(1, 10, 10), 1);
  f.gui->AddControl(selector);
  selector->HandleMouseDown(5, 5, kLeft);
  EXPECT_TRUE(gui->asked.empty());
  EXPECT_EQ(selector->State(), kFSNone);
}

}  // namespace
