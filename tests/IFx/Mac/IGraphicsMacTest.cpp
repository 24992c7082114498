// The macOS editor object's slots, driven through a recording port: what it asks of AppKit, in
// which order, and what it makes of the answers.

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "FakeMacPort.h"
#include "IFx/Controls/IBitmapControl.h"
#include "IFx/Graphics/IPopupMenu.h"
#include "IFx/Mac/IGraphicsMac.h"
#include "IFx/Mac/MacBundle.h"
#include "TestGesturePlugin.h"
#include "TestGraphics.h"
#include "TestImageIds.h"
#include "platform/lice/LICE_SysBitmap.h"

namespace {

// A control that records the values and texts a committed text entry applies.
class EntryControl : public TestControl
{
public:
  using TestControl::TestControl;
  void ApplyValueFromUserInput(double x) override { values.push_back(x); }
  void ApplyTextFromUserInput(const char* text) override { texts.push_back(text); }
  std::vector<double> values;
  std::vector<std::string> texts;
};

// A file in the test's temporary folder, removed at the end of the test.
class TempFile
{
public:
  explicit TempFile(const char* name)
    : mPath(::testing::TempDir() + "igraphicsmac_" + std::to_string(getpid()) + "_" + name)
  {
  }
  ~TempFile() { std::remove(mPath.c_str()); }
  const std::string& Path() const { return mPath; }

  void Write(const std::string& bytes) const
  {
    std::FILE* f = std::fopen(mPath.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  // An opaque RGBA image of w x h pixels, all of one colour.
  void WritePng(int w, int h, png_byte r, png_byte g, png_byte b) const
  {
    std::FILE* f = std::fopen(mPath.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_byte> row;
    for (int x = 0; x < w; ++x) row.insert(row.end(), {r, g, b, 255});
    png_init_io(png, f);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
  }

private:
  std::string mPath;
};

class IGraphicsMacTest : public ::testing::Test
{
protected:
  ~IGraphicsMacTest() override
  {
    if (!plug.GetGUI()) delete gui;
  }

  // The editor becomes the plug-in's (back buffer made, values pushed).
  void Attach() { plug.AttachGUI(gui); }
  FakeView* Open()
  {
    gui->OpenEditor(&hostView);
    return port.LastView();
  }

  // Members in this order: the port outlives the plug-in, whose editor calls it to the end.
  FakeMacPort port;
  TestGesturePlugin plug;
  IGraphicsMac* gui = new IGraphicsMac(&plug, 640, 524, 0, port);
  int hostView = 0;
};

TEST_F(IGraphicsMacTest, ConstructionPreparesAppKitAndKeepsTheMacGeometry)
{
  EXPECT_EQ(port.calls, (std::vector<std::string>{"ApplicationLoad"}));
  EXPECT_EQ(gui->FrameRate(), 25);
  EXPECT_EQ(gui->DisplayScale(), 1.0);
  EXPECT_STREQ(gui->GuiApiName(), "Cocoa GUI");
  EXPECT_STREQ(gui->BundleIdentifier(), "");
  EXPECT_FALSE(gui->IsWindowOpen());
  EXPECT_EQ(gui->NativeView(), nullptr);
}

// --- Opening and closing ---------------------------------------------------------------------

TEST_F(IGraphicsMacTest, OpenAddsOneViewAndCloseTakesItAway)
{
  FakeView* view = Open();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(gui->NativeView(), view);
  EXPECT_EQ(view->superview, &hostView);
  EXPECT_EQ(view->editor, gui);

  // Opening again removes the old view before the new one is made.
  port.calls.clear();
  FakeView* second = Open();
  EXPECT_NE(second, view);
  EXPECT_EQ(view->superview, nullptr);
  EXPECT_EQ(view->editor, nullptr);
  EXPECT_FALSE(view->timer);
  EXPECT_EQ(view->references, 0);
  ASSERT_GE(port.calls.size(), 2u);
  EXPECT_EQ(port.calls[port.calls.size() - 2], "CreateView");

  gui->CloseEditor();
  EXPECT_FALSE(gui->IsWindowOpen());
  EXPECT_EQ(second->references, 0);
  port.calls.clear();
  gui->CloseEditor();  // closed: nothing
  EXPECT_TRUE(port.calls.empty());
}

// The view leaving its superview on its own detaches it first; the editor then only kills the
// timer, drops the field and lets its reference go.
TEST_F(IGraphicsMacTest, CloseAfterTheViewDetachedItselfDoesNotRemoveItAgain)
{
  FakeView* view = Open();
  view->editor = nullptr;  // what the view's removeFromSuperview does before CloseEditor
  port.calls.clear();
  gui->CloseEditor();
  EXPECT_EQ(port.calls, (std::vector<std::string>{"EndUserInput", "RemoveAllToolTips", "KillTimer",
                                                  "ReleaseView"}));
}

// Fault: closing with an open text field left the field, and its pointer at the edited control,
// behind; an editing end delivered later applied text to a control the editor may have deleted.
TEST_F(IGraphicsMacTest, CloseDropsAnOpenTextFieldBeforeAnythingElse)
{
  auto* control = new EntryControl(&plug, IRECT(10, 10, 60, 30), 1);
  gui->AddControl(control);
  Attach();
  FakeView* view = Open();
  gui->CreateTextEntry(control, control->GetText(), control->GetRECT(), "42", plug.GetParam(1));
  ASSERT_TRUE(view->textField);
  ASSERT_EQ(view->edControl, control);

  port.calls.clear();
  gui->CloseEditor();
  ASSERT_FALSE(port.calls.empty());
  EXPECT_EQ(port.calls.front(), "EndUserInput");
  EXPECT_FALSE(view->textField);
  EXPECT_EQ(view->edControl, nullptr);
  EXPECT_EQ(view->edParam, nullptr);
}

// The macOS resize deletes every control; the field goes before them.
TEST_F(IGraphicsMacTest, ResizeDropsTheTextFieldAndSizesTheView)
{
  auto* control = new EntryControl(&plug, IRECT(10, 10, 60, 30), 1);
  gui->AddControl(control);
  Attach();
  FakeView* view = Open();
  gui->CreateTextEntry(control, control->GetText(), control->GetRECT(), "1", plug.GetParam(1));
  port.calls.clear();
  gui->ResizeEditor(640, 524);  // the current size: nothing
  EXPECT_TRUE(port.calls.empty());
  gui->ResizeEditor(320, 200);
  EXPECT_EQ(port.calls, (std::vector<std::string>{"EndUserInput", "SetViewFrameSize 320x200"}));
  EXPECT_FALSE(view->textField);
  EXPECT_EQ(gui->NControls(), 0);
  EXPECT_EQ(gui->Width(), 320);
}

// --- Drawing ---------------------------------------------------------------------------------

TEST_F(IGraphicsMacTest, BlitNeedsAViewAndAContext)
{
  Attach();
  EXPECT_FALSE(gui->BlitBackBuffer(IRECT()));
  Open();
  port.hasContext = false;
  EXPECT_FALSE(gui->BlitBackBuffer(IRECT()));
  EXPECT_EQ(port.colorSpacesMade, 0);
  EXPECT_TRUE(port.images.empty());
}

TEST_F(IGraphicsMacTest, NormalDisplayDrawsTheBackBufferAsItIs)
{
  Attach();
  Open();
  gui->BackBuffer()->getBits()[3 * 640 + 5] = 0x11223344;
  port.deviceWidthOfPoint = 1.9;  // exactly 1.9 is no high-density display
  EXPECT_TRUE(gui->BlitBackBuffer(IRECT(0, 0, 10, 10)));
  ASSERT_EQ(port.images.size(), 1u);
  const DrawnImage& image = port.images[0];
  EXPECT_EQ(image.width, 640);
  EXPECT_EQ(image.height, 524);
  EXPECT_EQ(image.rowPixels, 640);
  EXPECT_EQ(image.destWidth, 640);
  EXPECT_EQ(image.destHeight, 524);
  EXPECT_EQ(image.pixels[3 * 640 + 5], 0x11223344u);
}

TEST_F(IGraphicsMacTest, HighDensityDrawsEveryPixelAsATwoByTwoBlockInTheSamePoints)
{
  Attach();
  Open();
  uint32_t* bits = gui->BackBuffer()->getBits();
  for (int32_t i = 0; i < 640 * 524; ++i) bits[i] = static_cast<uint32_t>(i);
  port.deviceWidthOfPoint = 2.0;
  EXPECT_TRUE(gui->BlitBackBuffer(IRECT()));
  EXPECT_TRUE(gui->BlitBackBuffer(IRECT()));  // the second frame reuses the grown buffer
  ASSERT_EQ(port.images.size(), 2u);
  const DrawnImage& image = port.images[1];
  EXPECT_EQ(image.width, 1280);
  EXPECT_EQ(image.height, 1048);
  EXPECT_EQ(image.rowPixels, 1280);
  EXPECT_EQ(image.destWidth, 640);
  EXPECT_EQ(image.destHeight, 524);
  EXPECT_TRUE(image.aligned);
  for (const auto& [x, y] :
       std::vector<std::pair<int, int>>{{0, 0}, {639, 0}, {17, 300}, {639, 523}})
  {
    SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
    const uint32_t p = static_cast<uint32_t>(y * 640 + x);
    for (int dy = 0; dy < 2; ++dy)
      for (int dx = 0; dx < 2; ++dx) EXPECT_EQ(image.pixels[(2 * y + dy) * 1280 + 2 * x + dx], p);
  }
}

TEST_F(IGraphicsMacTest, ColourSpaceMadeOnceByTheSystemVersionAndReleasedAtTheEnd)
{
  struct Case
  {
    uint32_t version;
    bool fromDisplay;
  };
  for (const Case& c :
       {Case{0x1070, true}, Case{0x10105, true}, Case{0x1068, false}, Case{0, false}})
  {
    SCOPED_TRACE(c.version);
    FakeMacPort localPort;
    localPort.osVersion = c.version;
    {
      TestGesturePlugin localPlug;
      auto* editor = new IGraphicsMac(&localPlug, 64, 32, 0, localPort);
      localPlug.AttachGUI(editor);
      editor->OpenEditor(nullptr);
      editor->BlitBackBuffer(IRECT());
      editor->BlitBackBuffer(IRECT());
      EXPECT_EQ(localPort.colorSpacesMade, 1);
      EXPECT_EQ(localPort.lastColorSpaceFromDisplay, c.fromDisplay);
      EXPECT_EQ(localPort.images[1].space, localPort.images[0].space);
    }
    EXPECT_EQ(localPort.colorSpacesReleased, 1);
  }
}

// --- Images ----------------------------------------------------------------------------------

TEST_F(IGraphicsMacTest, ImagesComeFromTheBundleResourcesByTheirLastNameComponent)
{
  TempFile file("bkg.png");
  file.WritePng(4, 3, 10, 20, 30);
  gui->SetBundleIdentifier(kMacBundleIdentifier);
  port.bundlePaths[kMacBundleIdentifier] = "/Library/Audio/Plug-Ins/VST3/ZorvikTarnavelle.vst3";
  port.resourcePaths["bkg"] = file.Path();

  gui->AddBackground(kMacBundleImageId, "resources/img/bkg.png");
  ASSERT_EQ(port.resourceQueries.size(), 1u);
  EXPECT_EQ(port.resourceQueries[0], std::string(kMacBundleIdentifier) + "|bkg|png");
  auto* background = static_cast<IBitmapControl*>(gui->GetControl(0));
  ASSERT_NE(background->GetStrip()->bitmap, nullptr);
  EXPECT_EQ(background->GetStrip()->width, 4);
  EXPECT_EQ(background->GetStrip()->height, 3);

  // Not a PNG name: the bundle is not even asked.
  EXPECT_EQ(LoadPNGFromBundle(port, kMacBundleIdentifier, "resources/img/bkg.jpg"), nullptr);
  EXPECT_EQ(LoadPNGFromBundle(port, kMacBundleIdentifier, nullptr), nullptr);
  EXPECT_EQ(port.resourceQueries.size(), 1u);
  EXPECT_EQ(port.openPools, 0);
}

// Fault: a missing or damaged image in the bundle crashed the host while the plug-in built its
// editor. Such an image gives an empty strip that draws nothing, as on Windows.
TEST_F(IGraphicsMacTest, MissingOrDamagedBundleImagesGiveStripsThatDrawNothing)
{
  TempFile damaged("damaged.png");
  damaged.Write("\x89PNG\r\n\x1a\n but the rest is not an image");
  gui->SetBundleIdentifier(kMacBundleIdentifier);
  port.bundlePaths[kMacBundleIdentifier] = "/Library/Audio/Plug-Ins/VST3/ZorvikTarnavelle.vst3";
  port.resourcePaths["damaged"] = damaged.Path();

  gui->AddBackground(kMacMissingImageId, "resources/img/bkg.png");
  const IBitmapStripRef strip =
      gui->LoadBitmapStrip(kMacDamagedImageId, "resources/img/damaged.png", 100, false);
  gui->AddControl(new IBitmapControl(&plug, 20, 30, 0, strip));
  Attach();

  for (int32_t i = 0; i < gui->NControls(); ++i)
  {
    const IBitmapStrip* s = static_cast<IBitmapControl*>(gui->GetControl(i))->GetStrip();
    EXPECT_EQ(s->bitmap, nullptr);
    EXPECT_EQ(s->width, 0);
    EXPECT_EQ(s->height, 0);
  }
  Open();
  gui->MarkAllControlsDirty();
  EXPECT_TRUE(gui->PaintRect(IRECT(0, 0, 640, 524)));
  ASSERT_EQ(port.images.size(), 1u);
  for (uint32_t p : port.images[0].pixels) ASSERT_EQ(p, 0u);  // nothing was drawn
}

// --- Prompts ---------------------------------------------------------------------------------

TEST_F(IGraphicsMacTest, MenusAndTextFieldsOpenAtTheControlInViewCoordinates)
{
  auto* control = new EntryControl(&plug, IRECT(296, 409, 344, 457), 2);
  gui->AddControl(control);
  Attach();
  IPopupMenu menu;
  menu.AddItem("Low pass");
  EXPECT_EQ(gui->CreatePopupMenu(menu, control->GetRECT()), nullptr);  // no view
  gui->CreateTextEntry(control, control->GetText(), control->GetRECT(), "1", plug.GetParam(2));
  EXPECT_TRUE(port.textEntries.empty());

  Open();
  gui->HandleMouseDown(300, 420, IMouseModifiers(true, false, false, false, false));
  ASSERT_EQ(gui->CaptureIndex(), 0);
  port.menuAnswer = [](IPopupMenu& m) {
    m.SetChosenItemIdx(0);
    return &m;
  };
  EXPECT_EQ(gui->CreatePopupMenu(menu, control->GetRECT()), &menu);
  EXPECT_EQ(gui->CaptureIndex(), -1);  // the menu released the mouse
  ASSERT_EQ(port.menuRects.size(), 1u);
  EXPECT_EQ(port.menuRects[0].x, 296);
  EXPECT_EQ(port.menuRects[0].y, 524 - 457 - 1);
  EXPECT_EQ(port.menuRects[0].w, 49);
  EXPECT_EQ(port.menuRects[0].h, 49);
  gui->HandleMouseUp(300, 420, IMouseModifiers(true, false, false, false, false));

  gui->CreateTextEntry(control, control->GetText(), control->GetRECT(), "1", plug.GetParam(2));
  ASSERT_EQ(port.textEntries.size(), 1u);
  EXPECT_EQ(port.textEntries[0].control, control);
  EXPECT_EQ(port.textEntries[0].param, plug.GetParam(2));
  EXPECT_EQ(port.textEntries[0].initial, "1");
  EXPECT_EQ(port.textEntries[0].rect.y, 524 - 457 - 1);
}

// Fault: a typed value reached the host as a performEdit outside any gesture. Each one is an
// edit of its own, begun and ended around the change, for the control's parameter.
TEST_F(IGraphicsMacTest, CommittedTextGoesThroughTheCommitRuleOrToTheControlsText)
{
  auto* control = new EntryControl(&plug, IRECT(10, 10, 60, 30), 1);
  gui->AddControl(control);
  gui->CommitTextEntry(control, plug.GetParam(1), "25");    // Resonance 0..100
  gui->CommitTextEntry(control, plug.GetParam(18), "off");  // a switch by its text
  gui->CommitTextEntry(control, nullptr, "a caption");
  gui->CommitTextEntry(nullptr, plug.GetParam(1), "25");
  EXPECT_EQ(control->values, (std::vector<double>{0.25, 0.0}));
  EXPECT_EQ(control->texts, (std::vector<std::string>{"a caption"}));
  EXPECT_EQ(plug.Trace({"begin", "end"}),
            (std::vector<std::string>{"begin:1", "end:1", "begin:1", "end:1"}));
  EXPECT_TRUE(plug.errors.empty());
}

// Fault: closing the editor during a drag (the host's removed()) left the press's edit open for
// the host; the release it waits for never reaches a closed editor. The plug-in's own end (its
// destructor deleting the editor) tells the host nothing.
TEST_F(IGraphicsMacTest, ClosingDuringADragEndsItsEditOnce)
{
  auto* control = new EntryControl(&plug, IRECT(10, 10, 60, 30), 1);
  gui->AddControl(control);
  Attach();
  Open();
  const IMouseModifiers left(true, false, false, false, false);
  gui->HandleMouseDown(20, 20, left);
  gui->HandleMouseDrag(20, 15, left);
  ASSERT_TRUE(plug.IsOpen(1));
  gui->CloseEditor();
  EXPECT_EQ(plug.OpenGestures(), 0);
  EXPECT_EQ(gui->CaptureIndex(), -1);
  gui->CloseEditor();  // closed: nothing more
  EXPECT_EQ(plug.Trace({"begin", "end"}), (std::vector<std::string>{"begin:1", "end:1"}));
  EXPECT_TRUE(plug.errors.empty());
}

// Fault: "Cancel" answered 7 (No) and "Yes" answered 1 (OK).
TEST_F(IGraphicsMacTest, AlertsAnswerTheCodeOfThePressedButton)
{
  struct Case
  {
    int32_t type;
    MacAlertButton pressed;
    int32_t answer;
  };
  constexpr Case kCases[] = {
      {1, kMacAlertDefaultButton, 1},   {1, kMacAlertAlternateButton, 2},
      {3, kMacAlertDefaultButton, 6},   {3, kMacAlertAlternateButton, 7},
      {3, kMacAlertOtherButton, 2},     {4, kMacAlertDefaultButton, 6},
      {4, kMacAlertAlternateButton, 7}, {2, kMacAlertNoButton, 0},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE("type " + std::to_string(c.type) + " button " + std::to_string(c.pressed));
    port.alertPress = c.pressed;
    EXPECT_EQ(gui->ShowAlert("text", "caption", c.type), c.answer);
  }
  EXPECT_STREQ(port.alerts[2].defaultTitle, "Yes");
  EXPECT_STREQ(port.alerts[2].otherTitle, "Cancel");
}

// Fault: OpenLocation answered true when nothing was opened, so a caller never tried its
// fallback. Unsafe request: any text was opened, files (which may launch applications)
// included; only web addresses are opened now.
TEST_F(IGraphicsMacTest, OpenLocationOpensWebAddressesOnlyAndSaysWhetherItDid)
{
  EXPECT_FALSE(gui->OpenLocation("/Applications/Calculator.app", nullptr, nullptr, nullptr));
  EXPECT_FALSE(gui->OpenLocation("/tmp/http-server.command", nullptr, nullptr, nullptr));
  EXPECT_FALSE(gui->OpenLocation("file:///Applications/Calculator.app", nullptr, nullptr, nullptr));
  EXPECT_FALSE(gui->OpenLocation(nullptr, nullptr, nullptr, nullptr));
  EXPECT_TRUE(port.opened.empty());

  EXPECT_TRUE(gui->OpenLocation("https://www.example.com", nullptr, nullptr, nullptr));
  port.openResult = false;  // no URL could be made, or the system did not open it
  EXPECT_FALSE(gui->OpenLocation("http://www.example.com/%", nullptr, nullptr, nullptr));
  EXPECT_EQ(port.opened,
            (std::vector<std::string>{"https://www.example.com", "http://www.example.com/%"}));
}

TEST_F(IGraphicsMacTest, ColourPromptNeedsAView)
{
  IColor color(255, 10, 20, 30);
  EXPECT_FALSE(gui->PromptForColor(color, "pick"));
  Open();
  EXPECT_TRUE(gui->PromptForColor(color, "pick"));
  ASSERT_EQ(port.colorPanels.size(), 1u);
  EXPECT_EQ(port.colorPanels[0], color);
  gui->SetPickedColor(1, 2, 3);
  EXPECT_EQ(gui->PickedColor(), IColor(255, 1, 2, 3));  // alpha untouched
}

// --- Files, folders, clipboard, cursor, tooltips ---------------------------------------------

TEST_F(IGraphicsMacTest, FileChooserStartsOnTheDesktopAndReturnsPathAndFolder)
{
  IGrowString file, folder;
  file.Set("preset.fxp");
  gui->AskForFile(file, kMacFileSave, folder, "fxp fxb");
  EXPECT_STREQ(file.Get(), "");  // no view: no panel
  EXPECT_TRUE(port.filePanels.empty());

  Open();
  file.Set("preset.fxp");
  gui->AskForFile(file, kMacFileSave, folder, "fxp fxb");  // cancelled
  EXPECT_STREQ(file.Get(), "");
  EXPECT_STREQ(folder.Get(), "~/Desktop");
  ASSERT_EQ(port.filePanels.size(), 1u);
  EXPECT_TRUE(port.filePanels[0].save);
  EXPECT_EQ(port.filePanels[0].name, "preset.fxp");
  EXPECT_EQ(port.filePanels[0].folder, "~/Desktop");
  EXPECT_EQ(port.filePanels[0].types, (std::vector<std::string>{"fxp", "fxb"}));

  port.filePanelChoice = "/Users/test/Presets/warm.fxb";
  gui->AskForFile(file, 0, folder, "fxb");
  EXPECT_FALSE(port.filePanels[1].save);
  EXPECT_STREQ(file.Get(), "/Users/test/Presets/warm.fxb");
  EXPECT_STREQ(folder.Get(), "/Users/test/Presets/");
}

TEST_F(IGraphicsMacTest, FolderPathsAndClipboard)
{
  IGrowString path;
  path.Set("unchanged");
  gui->ExecutablePath(path);
  gui->PluginFolderPath(path);
  EXPECT_STREQ(path.Get(), "unchanged");  // no bundle with the identifier

  gui->SetBundleIdentifier(kMacBundleIdentifier);
  port.bundlePaths[kMacBundleIdentifier] = "/Library/Audio/Plug-Ins/VST3/ZorvikTarnavelle.vst3";
  gui->PluginFolderPath(path);
  EXPECT_STREQ(path.Get(), "/Library/Audio/Plug-Ins/VST3/");
  gui->ExecutablePath(path);
  EXPECT_STREQ(
      path.Get(),
      "/Library/Audio/Plug-Ins/VST3/ZorvikTarnavelle.vst3/Contents/MacOS/ZorvikTarnavelle");
  gui->MusicFolderPath(path);
  EXPECT_STREQ(path.Get(), "/Users/test/Music");
  gui->AppSupportFolderPath(path, true);
  EXPECT_STREQ(path.Get(), "/Library/Application Support");

  EXPECT_FALSE(gui->ClipboardText(path));
  EXPECT_STREQ(path.Get(), "");
  port.pasteboard = "12.5";
  EXPECT_TRUE(gui->ClipboardText(path));
  EXPECT_STREQ(path.Get(), "12.5");
}

TEST_F(IGraphicsMacTest, CursorHiddenOnceAndShownWhereItWas)
{
  gui->HideCursor();
  gui->HideCursor();
  EXPECT_EQ(port.CallCount("HideCursor"), 1);
  gui->ShowCursor();
  gui->ShowCursor();
  EXPECT_EQ(port.CallCount("ShowCursor"), 1);
  ASSERT_EQ(port.cursorMoves.size(), 1u);
  EXPECT_EQ(port.cursorMoves[0], std::make_pair(100, 699));  // top-left origin on a 900 display

  // A hide the system refused leaves the cursor counted as shown.
  port.hideCursorWorks = false;
  gui->HideCursor();
  gui->ShowCursor();
  EXPECT_EQ(port.CallCount("ShowCursor"), 1);
}

TEST_F(IGraphicsMacTest, TooltipsOfVisibleControlsWithTextAndArea)
{
  auto* withTip = new TestControl(&plug, IRECT(10, 10, 20, 20));
  withTip->SetTooltip("Cutoff");
  auto* hidden = new TestControl(&plug, IRECT(30, 10, 40, 20));
  hidden->SetTooltip("hidden");
  hidden->SetHidden(true);
  auto* noArea = new TestControl(&plug, IRECT());
  noArea->SetTooltip("no area");
  auto* noTip = new TestControl(&plug, IRECT(50, 10, 60, 20));
  for (IControl* c : std::vector<IControl*>{withTip, hidden, noArea, noTip}) gui->AddControl(c);
  Attach();

  FakeView* view = Open();
  EXPECT_TRUE(view->tooltips.empty());  // tooltips are off by default
  gui->EnableTooltips(true);
  gui->RefreshTooltips();
  EXPECT_EQ(view->tooltips, (std::vector<IRECT>{IRECT(10, 10, 20, 20)}));

  EXPECT_STREQ(gui->TooltipText(), "");  // no control under the mouse
  gui->SetHandleMouseOver(true);
  gui->HandleMouseOver(15, 15, IMouseModifiers(true, false, false, false, false));
  EXPECT_STREQ(gui->TooltipText(), "Cutoff");
  gui->HandleMouseOver(55, 15, IMouseModifiers(true, false, false, false, false));
  EXPECT_STREQ(gui->TooltipText(), "");
}

TEST_F(IGraphicsMacTest, CarbonHostGetsACentredChildWindowThatClosesWithTheEditor)
{
  int hostWindow = 0;
  gui->OpenInCarbonWindow(&hostWindow);
  ASSERT_EQ(port.childFrames.size(), 1u);
  EXPECT_EQ(port.childFrames[0].x, 100 + 80);  // (800 - 640) / 2 into an 800-point frame
  EXPECT_EQ(port.childFrames[0].w, 640);
  EXPECT_EQ(port.childFrames[0].h, 524);
  FakeView* view = port.LastView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->superview, &port.childContent);
  EXPECT_EQ(port.CallCount("ShowChildWindow"), 1);

  gui->CloseCarbonWindow();
  EXPECT_FALSE(gui->IsWindowOpen());
  EXPECT_EQ(port.calls.back(), "CloseWindows host child");
  port.calls.clear();
  gui->CloseCarbonWindow();
  EXPECT_TRUE(port.calls.empty());
  EXPECT_EQ(port.openPools, 0);
}

}  // namespace
