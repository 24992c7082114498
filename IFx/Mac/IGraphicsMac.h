#pragma once

// The macOS editor object: IGraphics with its platform slots filled for a Cocoa view. It lives as
// long as the plug-in; while the editor is open it holds a reference to its view
// (IGraphicsCocoa), which runs the redraw timer and delivers the input. It draws the back buffer
// into the view at 1.0 points per editor pixel, doubling every pixel on high-density displays,
// and finds its images in the plug-in bundle by the bundle identifier.
//
// What it asks of the system goes through its port (IMacPort): the Cocoa one in the macOS build,
// a recording fake in the native tests. Everything runs on the host's main thread.

#include <cstdint>

#include "IFx/Core/IGrowBuffer.h"
#include "IFx/Core/IGrowString.h"
#include "IFx/Graphics/IGraphics.h"
#include "IFx/Mac/IMacPort.h"

#if IFX_GFX_WIN_EDITOR
#error "IGraphicsMac is the macOS flavour's editor object (IFX_TARGET_MACOS)"
#endif

class LICE_IBitmap;

// The action of AskForFile that shows a save panel (any other shows an open panel).
constexpr int32_t kMacFileSave = 1;
// From this system version on, the display's own colour space is used for drawing.
constexpr uint32_t kMacDisplayColorSpaceVersion = 0x1070;

class IGraphicsMac : public IGraphics
{
public:
  // [set-up, not processing] No view yet; then prepares AppKit (port.ApplicationLoad). The port
  // must outlive the object.
  IGraphicsMac(IFxBase* plug, int32_t width, int32_t height, int32_t frameRate, IMacPort& port);

  // --- Slots of the macOS table [UI thread] ------------------------------------------------------
  bool BlitBackBuffer(const IRECT& rect) override;
  bool MeasureText(IText& text, const char* str, IRECT& rect) override;
  void EndTextEntry() override;
  void ResizeEditor(int32_t width, int32_t height) override;
  bool IsWindowOpen() override { return mCocoaView != nullptr; }
  const char* GuiApiName() override { return "Cocoa GUI"; }
  // Type 1 OK/Cancel, 2 OK, 3 Yes/No/Cancel, 4 Yes/No; answers the pressed button's code
  // (OK 1, Cancel 2, Yes 6, No 7), 0 when none.
  int32_t ShowAlert(const char* text, const char* caption, int32_t type) override;
  IPopupMenu* CreatePopupMenu(IPopupMenu& menu, const IRECT& rect) override;
  void CreateTextEntry(IControl* control, const IText& text, const IRECT& rect, const char* initial,
                       IFxParameter* param) override;
  void ExecutablePath(IGrowString& path) override;
  void PluginFolderPath(IGrowString& path) override;
  void DesktopFolderPath(IGrowString& path) override;
  void AppSupportFolderPath(IGrowString& path, bool system) override;
  void MusicFolderPath(IGrowString& path) override;
  void AskForFile(IGrowString& file, int32_t action, IGrowString& folder,
                  const char* extensions) override;
  bool PromptForColor(IColor& color, const char* prompt) override;
  // Opens `target` only when it is an http:// or https:// address; true only when the system
  // opened it. The further arguments are not used on macOS.
  bool OpenLocation(const char* target, const char* caption, const char* confirm,
                    const char* offline) override;
  // Closes an open view, makes a new one and adds it to `parent` (when given).
  INativeView OpenEditor(INativeView parent) override;
  void OpenInCarbonWindow(INativeView window) override;
  void CloseCarbonWindow() override;
  // Lets go of the view; a drag in progress ends its host edit, since its release will never
  // reach the editor.
  void CloseEditor() override;
  INativeView NativeView() override { return mCocoaView; }
  bool ClipboardText(IGrowString& text) override;
  ~IGraphicsMac() override;
  double DisplayScale() override { return 1.0; }
  void HideCursor() override;
  void ShowCursor() override;
  void RefreshTooltips() override;
  LICE_IBitmap* LoadBitmapResource(int32_t id, const char* name) override;

  // --- Further operations [UI thread] ------------------------------------------------------------

  // OpenEditor by another name.
  INativeView AttachCocoaView(INativeView parent) { return OpenEditor(parent); }
  // [set-up, not processing]
  void SetBundleIdentifier(const char* identifier) { mBundleIdentifier.Set(identifier); }
  const char* BundleIdentifier() const { return mBundleIdentifier.Get(); }

  // --- For the view (IGraphicsCocoa) [UI thread] -------------------------------------------------

  // H of the view's conversions: the editor's height in points.
  int32_t ViewHeight() { return MacViewHeight(mHeight, DisplayScale()); }
  // The colour panel's choice; alpha is left as it is.
  void SetPickedColor(int32_t red, int32_t green, int32_t blue);
  // The tooltip of the control under the mouse; "" for none.
  const char* TooltipText() const;
  // Applies a committed text entry: to the parameter through the commit rule, as one host edit
  // of its own (begin, perform, end), or as the control's own text when there is no parameter.
  // Nothing without a control.
  void CommitTextEntry(IControl* control, IFxParameter* param, const char* text);

  IMacPort& Port() { return mPort; }

private:
  // Lets go of an open view: CloseEditor without ending a host edit (the destructor's part, when
  // the plug-in can no longer be told).
  void CloseView();

  IMacView mCocoaView = nullptr;
  IGrowString mBundleIdentifier{IGrowString::kDefaultGranularity};
  IMacColorSpace mColorSpace = nullptr;
  IGrowBuffer mRetinaBuffer{IGrowBuffer::kDefaultGranularity};
  IMacWindow mHostWindow = nullptr;
  IMacPort& mPort;
};

// [UI thread] Or the plug-in's constructor. The PNG image `name` from the Resources of the bundle
// `bundleId` (its last path component without the extension, of type png) as a new bitmap; null
// for no name, a name not ending in ".png", a missing bundle or resource, or an undecodable file.
LICE_IBitmap* LoadPNGFromBundle(IMacPort& port, const char* bundleId, const char* name);

// --- The Cocoa build's entry points (IGraphicsMac.mm) ---------------------------------------------

// [set-up, not processing] An editor object on the Cocoa port with the bundle identifier
// "com.Zorvik.vst3.ZorvikTarnavelle".
IGraphicsMac* CreateMacGraphics(IFxBase* plug, int32_t width, int32_t height, int32_t frameRate);
// [UI thread] LoadPNGFromBundle on the Cocoa port.
LICE_IBitmap* LoadPNGFromBundle(const char* bundleId, const char* name);
// [any thread] The running system's version, read once per process (0x1095 for 10.9.5).
uint32_t MacOSVersion();
uint32_t GetUserOSVersion();
