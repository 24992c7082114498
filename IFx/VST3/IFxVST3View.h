#pragma once

// The editor view a VST3 host asks for (IPlugView): it reports the editor's size and the window
// systems it supports, opens the editor window inside the host's window when the host attaches
// it and closes it when the host removes it. The editor object and its controls live as long as
// the plug-in; only the native window comes and goes.
//
// The view holds a reference to its plug-in for its whole life and is listed in the plug-in's
// open views (IFxVST3::mViews) until it is destroyed.
//
// Threads: every call comes from the host's UI thread and takes no lock.

#include "public.sdk/source/common/pluginview.h"

class IFxVST3;

class IFxVST3View : public Steinberg::CPluginView
{
public:
  // [UI thread] Adds a reference to `plug`.
  explicit IFxVST3View(IFxVST3* plug);
  // [UI thread] Ends a press in progress in the editor when the host did not remove the view
  // first, leaves the plug-in's view list, then releases the plug-in.
  ~IFxVST3View() override;

  // [UI thread] "HWND" in the Windows build, "NSView" and "HIView" in the macOS build; nothing
  // without an editor.
  Steinberg::tresult PLUGIN_API isPlatformTypeSupported(Steinberg::FIDString type) override;
  // [UI thread] Opens the editor window in `parent` (for a supported window type), then the
  // plug-in's GUIOpened. kResultFalse without an editor.
  Steinberg::tresult PLUGIN_API attached(void* parent, Steinberg::FIDString type) override;
  // [UI thread] A press in progress in the editor ends (its host edit too), the plug-in's
  // GUIClosed, then the editor window is destroyed.
  Steinberg::tresult PLUGIN_API removed() override;
  // [UI thread] The editor's size in the window's pixels (display scale included).
  Steinberg::tresult PLUGIN_API getSize(Steinberg::ViewRect* size) override;
  // [UI thread] Keeps the host's rectangle; after a resize the plug-in asked for, tells it.
  Steinberg::tresult PLUGIN_API onSize(Steinberg::ViewRect* newSize) override;

  // [UI thread] The plug-in asked the host's frame to resize this view.
  void SetResizePending() { mResizePending = true; }
  bool ResizePending() const { return mResizePending; }
  // The host's frame, null until the host sets one.
  Steinberg::IPlugFrame* Frame() const { return plugFrame; }

private:
  IFxVST3* mPlug = nullptr;
  bool mResizePending = false;
};
