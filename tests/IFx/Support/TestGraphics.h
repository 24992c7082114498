#pragma once

// An editor object for tests: it fills the platform slots of IGraphics with a settable display
// scale, scripted answers for popup menus and text entries, images made in memory, and a record
// of every platform call. A plain control that records its paints completes it.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "IFx/Controls/IControl.h"
#include "IFx/Core/IFxParameter.h"
#include "IFx/Graphics/IGraphics.h"
#include "IFx/Graphics/IPopupMenu.h"
#include "platform/lice/LICE_MemBitmap.h"

// A shown popup menu as the platform saw it.
struct ShownMenu
{
  std::vector<std::string> texts;  // entry texts with their number prefixes
  std::vector<int32_t> flags;
  IRECT rect;
};

// An opened text entry.
struct OpenedTextEntry
{
  IControl* control = nullptr;
  IRECT rect;
  std::string initial;
  IFxParameter* param = nullptr;
  IText style;
};

class TestGraphics : public IGraphics
{
public:
  TestGraphics(IFxBase* plug, int32_t width = 640, int32_t height = 524, int32_t frameRate = 0)
    : IGraphics(plug, width, height, frameRate)
  {
  }

  // --- Script ----------------------------------------------------------------------------------

  double displayScale = 1.0;
  bool blitResult = true;
  // The next popup menu's answer: the position to choose, or -1 to dismiss it.
  int32_t menuChoice = -1;
  // Called when a menu or text entry opens (for instance to check the gesture state then).
  std::function<void()> onPrompt;
  // Images by resource id: LoadBitmapResource makes a new copy of the stored pixels each time;
  // an id without an entry (or with a loader that returns null) is a missing image.
  std::map<int32_t, std::function<LICE_IBitmap*()>> images;

  // --- Record ----------------------------------------------------------------------------------

  std::vector<IRECT> blits;
  std::vector<ShownMenu> menus;
  std::vector<OpenedTextEntry> textEntries;
  std::vector<std::pair<int32_t, std::string>> imageLoads;  // id, name as received
  int32_t endTextEntryCalls = 0;

  // Test access to the editor's protected state.
#if IFX_GFX_WIN_EDITOR
  using IGraphics::mBitmapScale;
#endif
  using IGraphics::mCaptureIndex;
  using IGraphics::mDrawRect;
  using IGraphics::mIdleTicks;
  using IGraphics::mMouseX;
  using IGraphics::mMouseY;

  // A memory image of w x h pixels filled by fill(x, y).
  static std::function<LICE_IBitmap*()> MakeImage(int32_t w, int32_t h,
                                                  std::function<LICE_pixel(int, int)> fill)
  {
    return [w, h, fill]() -> LICE_IBitmap* {
      auto* bitmap = new LICE_MemBitmap(w, h, 4);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) bitmap->getBits()[y * bitmap->getRowSpan() + x] = fill(x, y);
      return bitmap;
    };
  }

  // --- Platform slots --------------------------------------------------------------------------

  bool BlitBackBuffer(const IRECT& rect) override
  {
    blits.push_back(rect);
    return blitResult;
  }
  void EndTextEntry() override { ++endTextEntryCalls; }
  int32_t ShowAlert(const char*, const char*, int32_t) override { return 0; }
  IPopupMenu* CreatePopupMenu(IPopupMenu& menu, const IRECT& rect) override
  {
    ShownMenu shown;
    shown.rect = rect;
    IGrowString text;
    for (int32_t i = 0; i < menu.NItems(); ++i)
    {
      menu.DisplayText(i, text);
      shown.texts.push_back(text.Get());
      shown.flags.push_back(menu.GetItem(i)->flags);
    }
    menus.push_back(shown);
    if (onPrompt) onPrompt();
    if (menuChoice < 0 || menuChoice >= menu.NItems()) return nullptr;
    menu.SetChosenItemIdx(menuChoice);
    return &menu;
  }
  void CreateTextEntry(IControl* control, const IText& text, const IRECT& rect, const char* initial,
                       IFxParameter* param) override
  {
    textEntries.push_back({control, rect, initial ? initial : "", param, text});
    if (onPrompt) onPrompt();
  }
  void ExecutablePath(IGrowString& path) override { path.Set(""); }
  void PluginFolderPath(IGrowString& path) override { path.Set(""); }
  void DesktopFolderPath(IGrowString& path) override { path.Set(""); }
#if IFX_GFX_WIN_EDITOR
  void DocumentsFolderPath(IGrowString& path) override { path.Set(""); }
  void AppSupportFolderPath(IGrowString& path, bool) override { path.Set(""); }
  void AppSupportFolderPath(IGrowString& path) override { path.Set(""); }
  void SetWindowAlpha(int32_t) override {}
#else
  void AppSupportFolderPath(IGrowString& path, bool) override { path.Set(""); }
  void MusicFolderPath(IGrowString& path) override { path.Set(""); }
#endif
  void AskForFile(IGrowString& file, int32_t, IGrowString&, const char*) override { file.Set(""); }
  bool PromptForColor(IColor&, const char*) override { return false; }
  bool OpenLocation(const char*, const char*, const char*, const char*) override { return false; }
  INativeView OpenEditor(INativeView parent) override
  {
    mView = parent;
    MarkAllControlsDirty();
    return mView;
  }
  void CloseEditor() override { mView = nullptr; }
  INativeView NativeView() override { return mView; }
  bool ClipboardText(IGrowString& text) override
  {
    text.Set("");
    return false;
  }
  double DisplayScale() override { return displayScale; }
  void RefreshTooltips() override {}
  LICE_IBitmap* LoadBitmapResource(int32_t id, const char* name) override
  {
    imageLoads.emplace_back(id, name ? name : "");
    auto it = images.find(id);
    return it == images.end() ? nullptr : it->second();
  }

private:
  INativeView mView = nullptr;
};

// A control that records what the editor asks of it; its paint blits a strip (when given) from
// (0, 0) with the control's blend.
class TestControl : public IControl
{
public:
  TestControl(IFxBase* plug, const IRECT& rect, int32_t paramIdx = -1,
              const IBitmapStrip* strip = nullptr)
    : IControl(plug, rect, paramIdx), mStrip(strip)
  {
  }

  bool Paint(IGraphics* graphics) override
  {
    ++paints;
    const IBlend blend = mBlend;
    if (mStrip) graphics->BlitBitmap(mStrip, mRect, 0, 0, &blend);
    return true;
  }
  void HandleIdle() override { ++idles; }

  // Test access to protected state.
  using IControl::mDefaultValue;
  using IControl::mNoValuePrompt;
  using IControl::mValue;
  void ClearNoValuePrompt() { mNoValuePrompt = false; }

  int32_t paints = 0;
  int32_t idles = 0;

private:
  const IBitmapStrip* mStrip;
};
