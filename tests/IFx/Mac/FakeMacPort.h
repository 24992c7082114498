/*
 * Stands in for AppKit so that the editor object can run without a window system. A test sets the
 * script fields, drives the editor, then reads the record fields and the view models. The views it
 * makes go to the editor as opaque handles, which come back in later calls and are cast to the
 * model again. The models stay in the port after their release, so a test can still inspect a
 * closed view.
 */
#pragma once

// A port for the macOS editor object that records every call and answers from a script, with a
// small model of each view it made (editor reference, superview, timer, open text field), so the
// native suites can check what IGraphicsMac asks of AppKit and in which order.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "IFx/Mac/IGraphicsMac.h"
#include "IFx/Mac/IMacPort.h"

// The count starts at 1 for the creator, and being added to a superview makes it 2. Removal and
// release each take one away, so a properly closed view ends at 0. Nothing is freed at 0.
struct FakeView
{
  IGraphicsMac* editor = nullptr;
  INativeView superview = nullptr;
  int32_t references = 1;
  // Runs from creation on, and only KillTimer stops it.
  bool timer = true;
  bool textField = false;
  IControl* edControl = nullptr;
  IFxParameter* edParam = nullptr;
  std::vector<IRECT> tooltips;
};

// Width and height count the pixels handed over, while the destination size is in points: on a
// high-density display 1280 x 1048 pixels fill 640 x 524 points.
struct DrawnImage
{
  int32_t width = 0;
  int32_t height = 0;
  int32_t rowPixels = 0;
  int32_t destWidth = 0;
  int32_t destHeight = 0;
  bool aligned = false;          // starts on a 32-byte boundary
  std::vector<uint32_t> pixels;  // rowPixels x height words as handed over
  IMacColorSpace space = nullptr;
};

// One is kept for each request, even a request that opened no field.
struct FakeTextEntry
{
  IControl* control = nullptr;
  IFxParameter* param = nullptr;
  std::string initial;
  IMacRect rect;
};

// Must outlive the editor, which still calls it while being destroyed, for example to release the
// colour space.
class FakeMacPort : public IMacPort
{
public:
  // --- Script ----------------------------------------------------------------------------------
  bool hasContext = true;
  // Exactly 1.9 still counts as a normal display; 2.0 makes the editor double its pixels.
  double deviceWidthOfPoint = 1.0;
  uint32_t osVersion = 0x1095;
  MacAlertButton alertPress = kMacAlertDefaultButton;
  bool openResult = true;
  std::map<std::string, std::string> bundlePaths;    // identifier -> bundle path
  std::map<std::string, std::string> resourcePaths;  // resource name -> file path
  std::string pasteboard;                            // "" = holds no string
  std::string home = "/Users/test";
  bool hideCursorWorks = true;
  bool showCursorWorks = true;
  // Measured from the bottom left. On the 900-point display this becomes 900 - 200.25 = 699.75
  // from the top, and the fractions are cut to give 100, 699.
  IMacPoint mouse{100.5, 200.25};
  double displayHeight = 900.0;
  // The file panel: the chosen path, "" for cancel.
  std::string filePanelChoice;
  // The popup menu's answer: the shown model and the choice (null for dismissed).
  std::function<IPopupMenu*(IPopupMenu&)> menuAnswer;
  // A 640-point editor is centred in the 800-point width, so its child window starts at 100 + 80 =
  // 180.
  IMacRect hostFrame{100.0, 50.0, 800.0, 600.0};

  // --- Record ----------------------------------------------------------------------------------
  std::vector<std::string> calls;  // "EndUserInput", "KillTimer", ...
  // Held by pointer, so the handles already given out stay valid when the vector grows.
  std::vector<std::unique_ptr<FakeView>> views;
  std::vector<DrawnImage> images;
  std::vector<MacAlertButtons> alerts;
  std::vector<std::string> opened;
  std::vector<std::string> resourceQueries;  // "bundle|name|type"
  std::vector<IMacRect> menuRects;
  std::vector<FakeTextEntry> textEntries;
  std::vector<IColor> colorPanels;
  struct FilePanel
  {
    bool save;
    std::string name, folder;
    std::vector<std::string> types;
  };
  std::vector<FilePanel> filePanels;
  std::vector<std::pair<int32_t, int32_t>> cursorMoves;
  std::vector<IMacRect> childFrames;
  int32_t colorSpacesMade = 0;
  int32_t colorSpacesReleased = 0;
  bool lastColorSpaceFromDisplay = false;
  // Pushes minus pops; 0 after a call means that each pool was closed again, on early returns too.
  int32_t openPools = 0;

  // Valid only for handles that came from CreateView.
  FakeView* View(IMacView v) { return static_cast<FakeView*>(v); }
  FakeView* LastView() { return views.empty() ? nullptr : views.back().get(); }
  // Compares whole entries, so a call recorded with its size must be asked for with that size.
  int32_t CallCount(const std::string& what) const
  {
    int32_t n = 0;
    for (const std::string& c : calls) n += c == what ? 1 : 0;
    return n;
  }

  // --- IMacPort --------------------------------------------------------------------------------
  void ApplicationLoad() override { calls.push_back("ApplicationLoad"); }
  uint32_t OSVersion() override { return osVersion; }
  void* PushAutoreleasePool() override
  {
    ++openPools;
    // Any non-null token will do, as the pop ignores it.
    return this;
  }
  void PopAutoreleasePool(void*) override { --openPools; }

  IMacView CreateView(IGraphicsMac* editor) override
  {
    calls.push_back("CreateView");
    views.push_back(std::make_unique<FakeView>());
    views.back()->editor = editor;
    return views.back().get();
  }
  void AddSubview(INativeView parent, IMacView view) override
  {
    calls.push_back("AddSubview");
    View(view)->superview = parent;
    // The superview holds a reference of its own, as in AppKit.
    ++View(view)->references;
  }
  void ReleaseView(IMacView view) override
  {
    calls.push_back("ReleaseView");
    --View(view)->references;
  }
  IGraphicsMac* ViewEditor(IMacView view) override { return View(view)->editor; }
  void DetachView(IMacView view) override
  {
    calls.push_back("DetachView");
    // From here ViewEditor answers null, which tells the editor that the view has already left, so
    // it does not remove it a second time.
    View(view)->editor = nullptr;
  }
  void RemoveFromSuperview(IMacView view) override
  {
    calls.push_back("RemoveFromSuperview");
    // Only a view that still has a superview gives up that reference, so a repeated removal is not
    // counted twice.
    if (View(view)->superview) --View(view)->references;
    View(view)->superview = nullptr;
  }
  void KillTimer(IMacView view) override
  {
    calls.push_back("KillTimer");
    View(view)->timer = false;
  }
  void SetViewFrameSize(IMacView, int32_t w, int32_t h) override
  {
    calls.push_back("SetViewFrameSize " + std::to_string(w) + "x" + std::to_string(h));
  }
  void RemoveAllToolTips(IMacView view) override
  {
    calls.push_back("RemoveAllToolTips");
    View(view)->tooltips.clear();
  }
  void RegisterToolTip(IMacView view, const IRECT& rect) override
  {
    // Goes to the view's list and not to calls, so exact comparisons of the call order do not see
    // it.
    View(view)->tooltips.push_back(rect);
  }
  void EndUserInput(IMacView view) override
  {
    calls.push_back("EndUserInput");
    FakeView* v = View(view);
    v->textField = false;
    v->edControl = nullptr;
    v->edParam = nullptr;
  }
  IPopupMenu* ShowPopupMenu(IMacView, IPopupMenu& menu, const IMacRect& rect) override
  {
    calls.push_back("ShowPopupMenu");
    menuRects.push_back(rect);
    // Calling an empty std::function would throw, so an unset answer counts as a dismissed menu.
    return menuAnswer ? menuAnswer(menu) : nullptr;
  }
  void ShowTextEntry(IMacView view, IControl* control, IFxParameter* param, const IText&,
                     const char* initial, const IMacRect& rect) override
  {
    calls.push_back("ShowTextEntry");
    textEntries.push_back({control, param, initial, rect});
    FakeView* v = View(view);
    // An open field is left as it is: a second request is recorded but does not change the edited
    // control. A null control opens no field.
    if (control && !v->textField)
    {
      v->textField = true;
      v->edControl = control;
      v->edParam = param;
    }
  }
  bool ShowColorPanel(IMacView, const IColor& color) override
  {
    colorPanels.push_back(color);
    return true;
  }

  IMacContext CurrentContext() override { return hasContext ? this : nullptr; }
  double DeviceWidthOfPoint(IMacContext) override { return deviceWidthOfPoint; }
  IMacColorSpace CreateColorSpace(bool fromDisplay) override
  {
    ++colorSpacesMade;
    lastColorSpaceFromDisplay = fromDisplay;
    // The counter's address serves as a non-null handle. It is the same on each call, so a second
    // creation shows in the count and not in the handle.
    return &colorSpacesMade;
  }
  void ReleaseColorSpace(IMacColorSpace) override { ++colorSpacesReleased; }
  void DrawImage(IMacContext, IMacColorSpace space, const uint32_t* pixels, int32_t width,
                 int32_t height, int32_t rowPixels, int32_t destWidth, int32_t destHeight) override
  {
    DrawnImage image;
    image.width = width;
    image.height = height;
    image.rowPixels = rowPixels;
    image.destWidth = destWidth;
    image.destHeight = destHeight;
    // Taken from the caller's pointer, because the copy below has an address of its own.
    image.aligned = reinterpret_cast<uintptr_t>(pixels) % 32 == 0;
    // Copied because the editor reuses its buffer for the next frame. Whole rows are read, so the
    // buffer must hold rowPixels x height words; the cast widens the product before it is
    // multiplied.
    image.pixels.assign(pixels, pixels + static_cast<size_t>(rowPixels) * height);
    image.space = space;
    images.push_back(std::move(image));
  }

  MacAlertButton RunAlert(const char*, const char*, const MacAlertButtons& buttons) override
  {
    alerts.push_back(buttons);
    return alertPress;
  }
  bool BundleExecutablePath(const char* bundleId, IGrowString& out) override
  {
    auto it = bundlePaths.find(bundleId);
    if (it == bundlePaths.end()) return false;
    out.Set((it->second + "/Contents/MacOS/ZorvikTarnavelle").c_str());
    return true;
  }
  bool BundlePath(const char* bundleId, IGrowString& out) override
  {
    auto it = bundlePaths.find(bundleId);
    if (it == bundlePaths.end()) return false;
    out.Set(it->second.c_str());
    return true;
  }
  bool BundleResourcePath(const char* bundleId, const char* name, const char* type,
                          IGrowString& out) override
  {
    // Recorded before the lookups, so a test can tell a resource that was not found from one that
    // was never asked for. The type is only recorded; the lookup goes by name.
    resourceQueries.push_back(std::string(bundleId) + "|" + name + "|" + type);
    if (!bundlePaths.count(bundleId)) return false;
    auto it = resourcePaths.find(name);
    if (it == resourcePaths.end()) return false;
    out.Set(it->second.c_str());
    return true;
  }
  bool StandardFolder(MacFolder folder, bool systemDomain, IGrowString& out) override
  {
    // The desktop ignores the domain. In the other branch the temporary string lives until Set
    // returns, so its pointer is still valid there.
    if (folder == kMacFolderDesktop)
      out.Set((home + "/Desktop").c_str());
    else
      out.Set(systemDomain ? "/Library/Application Support"
                           : (home + "/Library/Application Support").c_str());
    return true;
  }
  void HomeFolder(IGrowString& out) override { out.Set(home.c_str()); }
  bool RunFilePanel(bool save, const char* name, const char* folder,
                    const std::vector<std::string>& types, IGrowString& chosen) override
  {
    // Name and folder are copied into strings and must not be null.
    filePanels.push_back({save, name, folder, types});
    // A cancelled panel leaves chosen untouched.
    if (filePanelChoice.empty()) return false;
    chosen.Set(filePanelChoice.c_str());
    return true;
  }
  bool OpenWebAddress(const char* address) override
  {
    // Recorded even when openResult makes the call fail, so an address missing from the list was
    // turned down by the editor itself.
    opened.push_back(address);
    return openResult;
  }
  bool PasteboardString(IGrowString& out) override
  {
    if (pasteboard.empty()) return false;
    out.Set(pasteboard.c_str());
    return true;
  }
  bool HideCursor() override
  {
    // A refused hide is recorded too; only the answer differs.
    calls.push_back("HideCursor");
    return hideCursorWorks;
  }
  bool ShowCursor() override
  {
    calls.push_back("ShowCursor");
    return showCursorWorks;
  }
  void MoveCursor(int32_t x, int32_t y) override { cursorMoves.emplace_back(x, y); }
  IMacPoint MouseLocation() override { return mouse; }
  double MainDisplayHeight() override { return displayHeight; }

  IMacWindow WrapHostWindow(void* windowRef) override
  {
    calls.push_back("WrapHostWindow");
    // The host's pointer is its own handle, so it comes back unchanged in CloseWindows.
    return windowRef;
  }
  IMacRect WindowFrame(IMacWindow) override { return hostFrame; }
  IMacWindow CreateChildWindow(const IMacRect& frame) override
  {
    calls.push_back("CreateChildWindow");
    childFrames.push_back(frame);
    return &childWindow;
  }
  INativeView ContentView(IMacWindow) override { return &childContent; }
  void ShowChildWindow(IMacWindow, IMacWindow) override { calls.push_back("ShowChildWindow"); }
  IMacWindow FirstChildWindow(IMacWindow) override { return &childWindow; }
  void CloseWindows(IMacWindow host, IMacWindow child) override
  {
    // The entry names the handles that arrived: "CloseWindows host child" means a non-null host
    // and this port's own child window.
    calls.push_back(std::string("CloseWindows") + (host ? " host" : "") +
                    (child == &childWindow ? " child" : ""));
  }

  // Only the addresses of these two matter, as distinct handles for the child window and its
  // content view.
  int childWindow = 0;
  int childContent = 0;
};
