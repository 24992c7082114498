#pragma once

// The Windows editor window: the Win32 implementation of the editor object's platform slots.
//
// The editor is a child window ("IFxWndClass") inside the window the host hands to the plug-in.
// A window timer (every 1000 / frame rate ms) collects the dirty controls and invalidates their
// area; painting draws the controls into the back buffer in editor pixels and stretch-copies the
// damaged area to the window by the display scale (the screen's dots per inch over 96, asked at
// every use). Mouse and key messages become the editor's mouse and key dispatch.
//
// Coordinates: editor pixels are the layout's; window pixels are the client area's, editor pixels
// times the display scale. Areas are converted rounding outward (IDisplayScale.h), so a partial
// repaint at a fractional scale never leaves a seam.
//
// Text entry, popup menus, dialogs, the clipboard and the folder paths are not offered by this
// window yet: those slots answer "nothing chosen" / empty.
//
// Threads: everything runs on the thread that created the window, the host's UI thread.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>

#include "IFx/Graphics/IGraphics.h"

class IGraphicsWin : public IGraphics
{
public:
  // The id of the editor window's redraw timer.
  static constexpr UINT_PTR kEditorTimerId = 2;
  // The window class every editor window of the module uses.
  static constexpr const char* kWindowClassName = "IFxWndClass";

  // [set-up, not processing] No window yet; a frame rate of 0 or less gives 30 frames a second.
  // The creator sets the module instance (SetHInstance) before the first OpenEditor.
  IGraphicsWin(IFxBase* plug, int32_t width, int32_t height, int32_t frameRate = 0);
  // [UI thread] Closes a window that is still open.
  ~IGraphicsWin() override;

  // The module that owns the window class and the image resources.
  void SetHInstance(HINSTANCE instance) { mHInstance = instance; }
  HINSTANCE GetHInstance() const { return mHInstance; }

  // --- Platform slots [UI thread] ------------------------------------------------------------

  // Copies the editor-pixel area to the window inside the paint cycle, stretched by the scale.
  bool BlitBackBuffer(const IRECT& rect) override;
  void EndTextEntry() override {}
  // Changes the editor size (editor pixels): new back buffer, the plug-in asks the host for the
  // window's size, and the window (and, for hosts other than VST3 and RTAS, its parents) grow or
  // shrink by the difference in window pixels. In AAX the host sizes the editor window itself.
  void ResizeEditor(int32_t width, int32_t height) override;
  bool IsWindowOpen() override { return mWindow != nullptr; }
  const char* GuiApiName() override { return "Windows GDI"; }
  int32_t ShowAlert(const char* text, const char* caption, int32_t type) override;
  IPopupMenu* CreatePopupMenu(IPopupMenu& menu, const IRECT& rect) override;
  void CreateTextEntry(IControl* control, const IText& text, const IRECT& rect, const char* initial,
                       IFxParameter* param) override;
  void ExecutablePath(IGrowString& path) override;
  void PluginFolderPath(IGrowString& path) override;
  void DesktopFolderPath(IGrowString& path) override;
  void DocumentsFolderPath(IGrowString& path) override;
  void AppSupportFolderPath(IGrowString& path, bool system) override;
  void AppSupportFolderPath(IGrowString& path) override { AppSupportFolderPath(path, false); }
  void AskForFile(IGrowString& file, int32_t action, IGrowString& folder,
                  const char* extensions) override;
  bool PromptForColor(IColor& color, const char* prompt) override;
  bool OpenLocation(const char* target, const char* caption, const char* confirm,
                    const char* offline) override;
  // Creates the editor window as a child of `parent` (an HWND) and starts its timer; an open
  // window moves into the new parent at its old place. Null when the window cannot be made.
  INativeView OpenEditor(INativeView parent) override;
  // Destroys the window (its timer and tooltip go with it).
  void CloseEditor() override;
  INativeView NativeView() override { return mWindow; }
  bool ClipboardText(IGrowString& text) override;
  // Layered alpha (0..255) of the host's window.
  void SetWindowAlpha(int32_t alpha) override;
  // The screen's larger dots per inch over 96, at least 1; asked afresh every time.
  double DisplayScale() override;
  void SetCursorKind(ICursorKind kind) override;
  void HideCursor() override;
  void ShowCursor() override;
  void RefreshTooltips() override {}
  // The "PNG" resource `id` of the module, decoded; null for a name not ending in ".png" (any
  // case) or a resource that is missing or cannot be decoded.
  LICE_IBitmap* LoadBitmapResource(int32_t id, const char* name) override;

  // --- Tooltips [UI thread] --------------------------------------------------------------------

  void ShowTooltip(const char* text);
  void HideTooltip();
  HWND TooltipWindow() const { return mTooltipWindow; }

  // The window procedure of "IFxWndClass". [UI thread] No exception leaves it.
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  // Editor windows of this module open right now.
  static int32_t OpenWindowCount();

private:
  // The message handling of an open window (exceptions are caught by WindowProc).
  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void OnTimer();
  void OnPaint();
  void OnButtonDown(WPARAM wParam, LPARAM lParam);
  void OnMouseMove(WPARAM wParam, LPARAM lParam);
  void OnWheel(WPARAM wParam, LPARAM lParam);
  LRESULT OnKeyDown(HWND window, WPARAM wParam, LPARAM lParam);
  void OnMouseHover();
  // Sends the message on to the root window (the host keeps its shortcuts), then lets the
  // default procedure answer.
  LRESULT ForwardToRoot(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void CreateTooltip();

  // Process-wide (one per module) state of the editor windows, touched only on the UI thread:
  // the open windows (the window class is registered while one is open) and the frame rate of
  // the window being created, which its creation message reads for the timer period.
  static int32_t gEditorWindowCount;
  static double gEditorFrameRate;

  HINSTANCE mHInstance = nullptr;
  HWND mWindow = nullptr;
  HWND mTooltipWindow = nullptr;
  bool mTooltipShown = false;
  int32_t mTooltipIndex = -1;
  HWND mParentWindow = nullptr;
  // Set by BlitBackBuffer: the paint message's cycle (BeginPaint, EndPaint) has run.
  bool mPaintCycleEnded = false;
};
