#pragma once

#include <cstdint>

#include "IFx/Controls/IControl.h"
#include "IFx/Core/IGrowString.h"
#include "IFx/Graphics/IBitmapStrip.h"

// Where a file selector stands.
enum IFileSelectorState : int32_t
{
  kFSNone = 0,       // idle
  kFSSelecting = 1,  // the file panel is open
  kFSDone = 2,       // a choice ended; one more redraw is due
};

// An area that opens the editor's file panel on a press and keeps the chosen path; its value
// toggles 0, 1, 0 with every selection. While the panel is open it shows its image.
class IFileSelectorControl : public IControl
{
public:
  // [set-up, not processing] `fileAction` as IGraphics::AskForFile takes it (1 saves, any other
  // opens); `extensions` space-separated. Blend (Normal, 1.0).
  IFileSelectorControl(IFxBase* plug, const IRECT& rect, int32_t paramIdx,
                       const IBitmapStripRef& bitmap, int32_t fileAction, const char* dir = "",
                       const char* extensions = "");

  // [UI thread] With an editor: AskForFile (blocks while the panel is open), then the value
  // toggles and is reported. Any button.
  void HandleMouseDown(int32_t x, int32_t y, const IMouseModifiers& mod) override;
  // [UI thread] The image over mRect while selecting. True.
  bool Paint(IGraphics* graphics) override;
  // [UI thread] True when dirty; once more after a selection ended.
  bool NeedsRedraw() override;

  // The chosen path ("" when none or cancelled).
  void GetLastSelectedFile(IGrowString& out) const { out.Set(mFile.Get()); }
  void SetLastSelectedFile(const char* file) { mFile.Set(file ? file : ""); }
  const char* Dir() const { return mDir.Get(); }
  IFileSelectorState State() const { return mState; }

protected:
  IBitmapStripRef mBitmap;
  IGrowString mDir;
  IGrowString mFile;
  IGrowString mExtensions;
  int32_t mFileAction = 0;
  IFileSelectorState mState = kFSNone;
};
