#pragma once

#include <cstdint>

#include "IFx/Controls/IControl.h"

// Field sizes of IURLControl's texts, terminator included.
constexpr int32_t kURLTextSize = 256;
constexpr int32_t kURLErrorTextSize = 1024;

// An invisible area that opens a web link on a press (and a backup link when the first one
// could not be opened).
class IURLControl : public IControl
{
public:
  // [set-up, not processing] Texts cut to their fields; null and "" leave a field empty. No
  // parameter, blend (Normal, 1.0).
  IURLControl(IFxBase* plug, const IRECT& rect, const char* url, const char* backupURL = nullptr,
              const char* errorMessage = nullptr);

  // [UI thread] OpenLocation(url, error message) on the editor, then, unless that succeeded,
  // OpenLocation(backup url, error message); empty links are skipped.
  void HandleMouseDown(int32_t x, int32_t y, const IMouseModifiers& mod) override;
  // [UI thread] Draws nothing. True.
  bool Paint(IGraphics* graphics) override;

  const char* URL() const { return mURL; }
  const char* BackupURL() const { return mBackupURL; }
  const char* ErrorMessage() const { return mErrorMessage; }

protected:
  char mURL[kURLTextSize] = {};
  char mBackupURL[kURLTextSize] = {};
  char mErrorMessage[kURLErrorTextSize] = {};
};
