#pragma once

// The native half of the macOS editor object: every call IGraphicsMac makes into AppKit,
// Foundation and CoreGraphics, as one small C++ interface. IGraphicsMac decides (what to show,
// where, what an answer means); the port only does. The Cocoa build implements it in
// IGraphicsMac.mm; the native tests use a recording fake.
//
// Native objects are opaque handles. Every call runs on the host's main thread.

#include <cstdint>
#include <string>
#include <vector>

#include "IFx/Core/IGrowString.h"
#include "IFx/Graphics/IColor.h"
#include "IFx/Graphics/IGraphics.h"
#include "IFx/Graphics/IRECT.h"
#include "IFx/Graphics/IText.h"
#include "IFx/Mac/MacAlert.h"
#include "IFx/Mac/MacGeometry.h"

class IControl;
class IFxParameter;
class IGraphicsMac;
class IPopupMenu;

// The editor view (an IGraphicsCocoa instance), a CoreGraphics context and colour space, and a
// window.
using IMacView = void*;
using IMacContext = void*;
using IMacColorSpace = void*;
using IMacWindow = void*;

// The folders the editor asks the system for.
enum MacFolder : int32_t
{
  kMacFolderDesktop = 0,
  kMacFolderAppSupport = 1,
};

class IMacPort
{
public:
  virtual ~IMacPort() = default;

  // --- Process ---------------------------------------------------------------------------------
  // Prepares AppKit for use inside a host that may not have done so.
  virtual void ApplicationLoad() = 0;
  // The running system's version (MacParseOSVersion of the system's ProductVersion; 0 when it
  // cannot be read), read once per process.
  virtual uint32_t OSVersion() = 0;
  // An autorelease pool around work that may autorelease native objects.
  virtual void* PushAutoreleasePool() = 0;
  virtual void PopAutoreleasePool(void* pool) = 0;

  // --- The editor view -------------------------------------------------------------------------
  // A new view for the editor, its frame the editor's size in points, its redraw timer running;
  // the caller holds one reference.
  virtual IMacView CreateView(IGraphicsMac* editor) = 0;
  virtual void AddSubview(INativeView parent, IMacView view) = 0;
  virtual void ReleaseView(IMacView view) = 0;
  // The editor the view still refers to, null once detached.
  virtual IGraphicsMac* ViewEditor(IMacView view) = 0;
  // Clears the view's editor reference (from then on it draws and handles nothing).
  virtual void DetachView(IMacView view) = 0;
  virtual void RemoveFromSuperview(IMacView view) = 0;
  virtual void KillTimer(IMacView view) = 0;
  virtual void SetViewFrameSize(IMacView view, int32_t width, int32_t height) = 0;
  virtual void RemoveAllToolTips(IMacView view) = 0;
  // A tooltip area, in editor pixels (the view converts it).
  virtual void RegisterToolTip(IMacView view, const IRECT& rect) = 0;
  // Removes an open text field without applying its text; nothing when none is open.
  virtual void EndUserInput(IMacView view) = 0;
  // Shows the menu modally at the control rectangle (view coordinates); the model holding the
  // chosen item with its chosen index set, or null.
  virtual IPopupMenu* ShowPopupMenu(IMacView view, IPopupMenu& menu, const IMacRect& rect) = 0;
  // Opens the text field over the rectangle (view coordinates).
  virtual void ShowTextEntry(IMacView view, IControl* control, IFxParameter* param,
                             const IText& text, const char* initial, const IMacRect& rect) = 0;
  // Brings the shared colour panel forward with that colour, its changes going to the view.
  virtual bool ShowColorPanel(IMacView view, const IColor& color) = 0;

  // --- Drawing ---------------------------------------------------------------------------------
  // The view's current CoreGraphics context (flipped), null when there is none.
  virtual IMacContext CurrentContext() = 0;
  // Device pixels across one point in that context.
  virtual double DeviceWidthOfPoint(IMacContext context) = 0;
  // The main display's colour space when asked and available, else device RGB.
  virtual IMacColorSpace CreateColorSpace(bool fromDisplay) = 0;
  virtual void ReleaseColorSpace(IMacColorSpace space) = 0;
  // Draws an image of width x height pixels (bytes A, R, G, B; alpha ignored; rows rowPixels
  // apart) into (0, 0, destWidth, destHeight) points.
  virtual void DrawImage(IMacContext context, IMacColorSpace space, const uint32_t* pixels,
                         int32_t width, int32_t height, int32_t rowPixels, int32_t destWidth,
                         int32_t destHeight) = 0;

  // --- Services --------------------------------------------------------------------------------
  // A modal alert; which button closed it.
  virtual MacAlertButton RunAlert(const char* text, const char* caption,
                                  const MacAlertButtons& buttons) = 0;
  // Paths of the bundle with that identifier; false (out unchanged) when there is none.
  virtual bool BundleExecutablePath(const char* bundleId, IGrowString& out) = 0;
  virtual bool BundlePath(const char* bundleId, IGrowString& out) = 0;
  virtual bool BundleResourcePath(const char* bundleId, const char* name, const char* type,
                                  IGrowString& out) = 0;
  // A standard folder, tilde expanded; false (out unchanged) when the system names none.
  virtual bool StandardFolder(MacFolder folder, bool systemDomain, IGrowString& out) = 0;
  virtual void HomeFolder(IGrowString& out) = 0;
  // A modal save (or open) panel starting in `folder` with `name`; true and the chosen path
  // when confirmed.
  virtual bool RunFilePanel(bool save, const char* name, const char* folder,
                            const std::vector<std::string>& types, IGrowString& chosen) = 0;
  // Opens a web address in the user's browser; false when no URL could be made of it or the
  // system did not open it.
  virtual bool OpenWebAddress(const char* address) = 0;
  // The general pasteboard's string; false when it holds none.
  virtual bool PasteboardString(IGrowString& out) = 0;
  // The mouse cursor on the main display; true when the system did it.
  virtual bool HideCursor() = 0;
  virtual bool ShowCursor() = 0;
  virtual void MoveCursor(int32_t x, int32_t y) = 0;
  // The mouse position (bottom-left origin) and the main display's height in pixels.
  virtual IMacPoint MouseLocation() = 0;
  virtual double MainDisplayHeight() = 0;

  // --- A Carbon host's window ------------------------------------------------------------------
  // The host window wrapped for AppKit (a reference the caller releases with CloseWindows).
  virtual IMacWindow WrapHostWindow(void* windowRef) = 0;
  virtual IMacRect WindowFrame(IMacWindow window) = 0;
  // A borderless, opaque, shadowless child window at `frame`, and its content view.
  virtual IMacWindow CreateChildWindow(const IMacRect& frame) = 0;
  virtual INativeView ContentView(IMacWindow window) = 0;
  // Attaches the child above the host and brings both forward.
  virtual void ShowChildWindow(IMacWindow host, IMacWindow child) = 0;
  // The host's first child window, null when none.
  virtual IMacWindow FirstChildWindow(IMacWindow host) = 0;
  // Orders out and closes the child (when given) and the host, detaching the child first.
  virtual void CloseWindows(IMacWindow host, IMacWindow child) = 0;
};
