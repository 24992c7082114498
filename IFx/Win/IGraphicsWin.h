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
// The message box, the file and colour dialogs (IGraphicsWinDialogs.cpp), opening a link, the
// clipboard and the folder paths (IGraphicsWinServices.cpp) reach the shell, the Internet state
// and the message box through IWinSystemCalls, which tests replace.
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
#include <memory>

#include "IFx/Core/IGrowString.h"
#include "IFx/Graphics/IGraphics.h"

class IPopupMenu;

// The state of an open value box (text entry); the next timer tick acts on it.
enum class ITextEntryState : int32_t
{
  Idle = 0,       // nothing pending (also right after the box opens)
  Focused = 1,    // the box got the focus back: the editor window passes its messages on
  Repainted = 2,  // the editor repainted around the box on the last tick
  Cancel = 3,     // the next tick closes the box without applying
  Commit = 4,     // the next tick applies the typed text and closes the box
};

class IGraphicsWin : public IGraphics
{
public:
  // The id of the editor window's redraw timer.
  static constexpr UINT_PTR kEditorTimerId = 2;
  // The window class every editor window of the module uses.
  static constexpr const char* kWindowClassName = "IFxWndClass";
  // The child id of the value box.
  static constexpr int kTextEntryId = 99;

  // [set-up, not processing] No window yet; a frame rate of 0 or less gives 30 frames a second.
  // The creator sets the module instance (SetHInstance) before the first OpenEditor.
  IGraphicsWin(IFxBase* plug, int32_t width, int32_t height, int32_t frameRate = 0);
  // [UI thread] Closes a window that is still open. Reached from the plug-in's own destruction,
  // when its format binding is gone: an edit still open is dropped, not reported.
  ~IGraphicsWin() override;

  // The module that owns the window class and the image resources.
  void SetHInstance(HINSTANCE instance) { mHInstance = instance; }
  HINSTANCE GetHInstance() const { return mHInstance; }

  // --- Platform slots [UI thread] ------------------------------------------------------------

  // Copies the editor-pixel area to the window inside the paint cycle, stretched by the scale.
  bool BlitBackBuffer(const IRECT& rect) override;
  // Cancels the open value box on the next tick; nothing when no box is open.
  void EndTextEntry() override;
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
  // window moves into the new parent at its old place. Null when the window cannot be made; the
  // editor is then closed as before and the window class is left registered only for the
  // module's other open windows.
  INativeView OpenEditor(INativeView parent) override;
  // Ends a press in progress (its host edit too), then destroys the window (its timer, tooltip
  // and value box go with it). An open value box is dropped without applying its text. A window
  // that cannot be destroyed is let go all the same: nothing it receives reaches the editor.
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
  // The value box's procedure in place of the EDIT class's while the box is open: Return, Escape,
  // focus changes and the character filter. [UI thread] No exception leaves it.
  static LRESULT CALLBACK TextEntryProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  // --- Value box and menus [UI thread] ---------------------------------------------------------
  // Value boxes (IGraphicsWinText.cpp): a Win32 EDIT child (id 99) over the prompting control;
  // its keys and focus move ITextEntryState, and the next timer tick completes it (applies or
  // drops the typed text). Popup menus (IGraphicsWinMenu.cpp): a native menu built from the
  // IPopupMenu model, shown modally, the chosen entry written back into the model.

  // The open value box, null when none.
  HWND TextEntryWindow() const { return mEntryWindow; }
  ITextEntryState TextEntryState() const { return mEntryState; }
  // The native menu of `menu`: its entries take the command ids base, base + 1, ... and base
  // moves past them before each submenu (depth first) takes the next block. Null when no menu can
  // be made.
  static HMENU BuildNativeMenu(const IPopupMenu& menu, int32_t& base);
  // The (sub)menu that owns command `id` in BuildNativeMenu's numbering from `base`, with the
  // entry's position in `index`; null when no menu owns it.
  static IPopupMenu* FindPopupSubmenu(int32_t id, int32_t& index, int32_t& base, IPopupMenu& menu);

  // Editor windows of this module open right now.
  static int32_t OpenWindowCount();

  // --- Dialogs and services [UI thread] --------------------------------------------------------

  // The folder of a module's file with its trailing backslash (null: the host executable);
  // empty when the name has no backslash before its last character, or does not fit the
  // 256-character name buffer.
  static void GetModuleFolder(HMODULE module, IGrowString& folder);
  // The host's top-level window that alerts are owned by, once ShowAlert has looked for it.
  HWND HostTopWindow() const { return mHostTopWindow; }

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
  // default procedure answer. A key that comes back while it is being forwarded (a host handing
  // keys to its focused window) is not forwarded again.
  LRESULT ForwardToRoot(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // The window is being destroyed (WM_NCDESTROY), also by the host with its own window before
  // the view is removed: the editor lets go of it as CloseEditor does.
  void OnWindowDestroyed(HWND window);
  // Forgets `window` if it is the editor's: no timer, no user data (later messages go to the
  // default procedure), not counted as open. The window class stays until UnregisterIfUnused.
  void DetachWindow(HWND window);
  // Unregisters the window class once no editor window of the module is open.
  void UnregisterClassIfUnused();
  void CreateTooltip();
  void DestroyTooltip();
  // The value box's colours (WM_CTLCOLOREDIT): 0 when no box is open.
  LRESULT OnEntryColors(HDC dc);
  // The tick's work on an open box whose state is not Idle.
  void CompleteTextEntry();
  // Destroys the box (and its font) and forgets it, applying nothing; state Idle.
  void CloseTextEntry();
  // The box's rectangle in the editor window's client pixels; false when no box is open.
  bool TextEntryClientRect(RECT& rect) const;

  // Process-wide (one per module) state of the editor windows, touched only on the UI thread:
  // the open windows (counted from their creation message until they are detached), whether
  // this module's window class is registered (from the first window until the last is gone),
  // and the frame rate of the window being created, which its creation message reads for the
  // timer period.
  static int32_t gEditorWindowCount;
  static bool gEditorClassRegistered;
  static double gEditorFrameRate;

  HINSTANCE mHInstance = nullptr;
  HWND mWindow = nullptr;
  HWND mTooltipWindow = nullptr;
  bool mTooltipShown = false;
  int32_t mTooltipIndex = -1;
  HWND mParentWindow = nullptr;
  // The open value box: the EDIT window, the control that opened it, the parameter typed (null
  // for the control's own text), the EDIT class's procedure, its state and its font (owned).
  HWND mEntryWindow = nullptr;
  IControl* mEntryControl = nullptr;
  IFxParameter* mEntryParam = nullptr;
  WNDPROC mEntryPrevProc = nullptr;
  ITextEntryState mEntryState = ITextEntryState::Idle;
  HFONT mEntryFont = nullptr;
  // Set by BlitBackBuffer: the paint message's cycle (BeginPaint, EndPaint) has run.
  bool mPaintCycleEnded = false;
  // The cursor last set by SetCursorKind. With hover tracking on (resize handles), the window
  // keeps showing it when the system asks for the cursor before every mouse move, instead of
  // the class's arrow flickering in between.
  ICursorKind mCursorKind = kCursorArrow;

  // Alerts and the colour dialog (IGraphicsWinDialogs.cpp).
  // The class name of a window (GetClassName, 128 characters).
  static void GetHostTopWindowClass(HWND window, IGrowString& className);
  // EnumWindows callback: takes the first top-level window of this process whose class is the
  // stored host class; lParam is the editor.
  static BOOL CALLBACK FindHostTopWindowProc(HWND window, LPARAM lParam);
  // Finds the host's top-level window when it is not known or no longer a window.
  void FindHostTopWindow();
  // The colour dialog's hook: the prompt becomes its title.
  static UINT_PTR CALLBACK ColorDialogHookProc(HWND dialog, UINT message, WPARAM wParam,
                                               LPARAM lParam);

  static constexpr int32_t kCustomColorCount = 16;
  std::unique_ptr<COLORREF[]> mCustomColors;  // made by the first PromptForColor
  DWORD mProcessId = 0;
  HWND mHostTopWindow = nullptr;
  IGrowString mHostTopWindowClass;
};
