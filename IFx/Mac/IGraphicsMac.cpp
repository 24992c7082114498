#include "IFx/Mac/IGraphicsMac.h"

#include <string>

#include "IFx/Controls/IControl.h"
#include "IFx/Core/IFxParameter.h"
#include "IFx/Graphics/ITextEntryCommit.h"
#include "IFx/Mac/MacBundle.h"
#include "IFx/Mac/MacRetina.h"
#include "platform/lice/LICE_PNG.h"
#include "platform/lice/LICE_SysBitmap.h"

namespace {
// An autorelease pool for the length of a scope.
class PoolScope
{
public:
  explicit PoolScope(IMacPort& port) : mPort(port), mPool(port.PushAutoreleasePool()) {}
  ~PoolScope() { mPort.PopAutoreleasePool(mPool); }
  PoolScope(const PoolScope&) = delete;
  PoolScope& operator=(const PoolScope&) = delete;

private:
  IMacPort& mPort;
  void* mPool;
};
}  // namespace

IGraphicsMac::IGraphicsMac(IFxBase* plug, int32_t width, int32_t height, int32_t frameRate,
                           IMacPort& port)
  : IGraphics(plug, width, height, frameRate), mPort(port)
{
  mPort.ApplicationLoad();
}

IGraphicsMac::~IGraphicsMac()
{
  // The plug-in is being destroyed (it deletes its editor): no host edit is ended from here.
  CloseView();
  if (mColorSpace) mPort.ReleaseColorSpace(mColorSpace);
  mColorSpace = nullptr;
  mRetinaBuffer.Release();
}

// --- Drawing -------------------------------------------------------------------------------------

bool IGraphicsMac::BlitBackBuffer(const IRECT& /*rect*/)
{
  // The whole back buffer is drawn; the clipping drawRect: runs under limits what changes.
  if (!mCocoaView) return false;
  IMacContext context = mPort.CurrentContext();
  if (!context) return false;
  if (!mColorSpace)
    mColorSpace = mPort.CreateColorSpace(mPort.OSVersion() >= kMacDisplayColorSpaceVersion);

  LICE_SysBitmap* backBuffer = BackBuffer();
  const uint32_t* pixels = backBuffer ? backBuffer->getBits() : nullptr;
  if (!pixels) return true;  // nothing drawn yet: no image to draw
  int32_t width = backBuffer->getWidth();
  int32_t height = backBuffer->getHeight();
  int32_t rowPixels = backBuffer->getRowSpan();

  if (MacIsHighDensity(mPort.DeviceWidthOfPoint(context)))
  {
    // Every pixel becomes a 2 x 2 block of device pixels. When the buffer cannot grow, this
    // frame is drawn from the back buffer as on a normal display.
    const int32_t doubledRow = MacDoubledRowPixels(width);
    const int32_t bytes = MacDoubledBufferBytes(height, doubledRow);
    if (bytes > 0 && mRetinaBuffer.Size() < bytes) mRetinaBuffer.Resize(bytes, false);
    if (bytes > 0 && mRetinaBuffer.Size() >= bytes)
    {
      uint32_t* doubled = MacAlignDoubled(mRetinaBuffer.Get());
      MacDoublePixels(pixels, rowPixels, width, height, doubled, doubledRow);
      pixels = doubled;
      width *= 2;
      height *= 2;
      rowPixels = doubledRow;
    }
  }
  mPort.DrawImage(context, mColorSpace, pixels, width, height, rowPixels,
                  TruncateToInt32(mWidth * DisplayScale()),
                  TruncateToInt32(mHeight * DisplayScale()));
  return true;
}

bool IGraphicsMac::MeasureText(IText& text, const char* str, IRECT& rect)
{
  PoolScope pool(mPort);
  return IGraphics::MeasureText(text, str, rect);
}

// --- View ----------------------------------------------------------------------------------------

INativeView IGraphicsMac::OpenEditor(INativeView parent)
{
  // The view, its timer and AppKit's bookkeeping autorelease; hosts may call without a pool.
  PoolScope pool(mPort);
  CloseEditor();
  mCocoaView = mPort.CreateView(this);
  if (mCocoaView && parent) mPort.AddSubview(parent, mCocoaView);
  // The new view starts with a full repaint.
  MarkAllControlsDirty();
  RefreshTooltips();
  return mCocoaView;
}

void IGraphicsMac::CloseEditor()
{
  if (!mCocoaView) return;
  // The view takes the mouse with it: an edit begun by a press would otherwise stay open for the
  // host until a next press that may never come.
  EndEditGesture();
  ReleaseMouseCapture();
  CloseView();
}

void IGraphicsMac::CloseView()
{
  if (!mCocoaView) return;
  PoolScope pool(mPort);
  IMacView view = mCocoaView;
  // An open text field goes first: it points at a control, and an editing end that AppKit
  // delivered after the close would apply typed text to a control the editor may have deleted.
  mPort.EndUserInput(view);
  mPort.RemoveAllToolTips(view);
  mPort.KillTimer(view);
  mCocoaView = nullptr;
  if (mPort.ViewEditor(view) == this)
  {
    // Detached before the removal, so the view's own removal does not close the editor again.
    mPort.DetachView(view);
    mPort.RemoveFromSuperview(view);
  }
  mPort.ReleaseView(view);
}

void IGraphicsMac::EndTextEntry()
{
  if (mCocoaView) mPort.EndUserInput(mCocoaView);
}

void IGraphicsMac::ResizeEditor(int32_t width, int32_t height)
{
  if (width == TruncateToInt32(mWidth * DisplayScale()) &&
      height == TruncateToInt32(mHeight * DisplayScale()))
    return;
  // The resize deletes every control; a text field must not keep pointing at one.
  if (mCocoaView) mPort.EndUserInput(mCocoaView);
  IGraphics::ResizeEditor(width, height);
  if (mCocoaView) mPort.SetViewFrameSize(mCocoaView, width, height);
}

void IGraphicsMac::RefreshTooltips()
{
  if (!mCocoaView || !mTooltipsEnabled) return;
  PoolScope pool(mPort);
  mPort.RemoveAllToolTips(mCocoaView);
  for (int32_t i = 0; i < mControls.Count(); ++i)
  {
    IControl* c = mControls.Get(i);
    if (c->GetTooltip()[0] && !c->IsHidden() && !c->GetTargetRECT().Empty())
      mPort.RegisterToolTip(mCocoaView, c->GetTargetRECT());
  }
}

const char* IGraphicsMac::TooltipText() const
{
  const IControl* c = mControls.Get(mMouseOverIndex);
  return c ? c->GetTooltip() : "";
}

void IGraphicsMac::SetPickedColor(int32_t red, int32_t green, int32_t blue)
{
  mPickedColor.R = red;
  mPickedColor.G = green;
  mPickedColor.B = blue;
}

void IGraphicsMac::CommitTextEntry(IControl* control, IFxParameter* param, const char* text)
{
  if (!control) return;
  if (!param)
  {
    control->ApplyTextFromUserInput(text ? text : "");
    return;
  }
  // The typed value is one edit of its own for the host, begun and ended around the change (the
  // press that opened the field ended its edit with its release).
  const int32_t paramIdx = control->ParamIdx();
  const bool gesture = mPlug && paramIdx >= 0;
  if (gesture) BeginEditGesture(paramIdx);
  control->ApplyValueFromUserInput(TextEntryCommitValue(*param, text));
  if (gesture) EndEditGesture();
}

// --- Prompts -------------------------------------------------------------------------------------

int32_t IGraphicsMac::ShowAlert(const char* text, const char* caption, int32_t type)
{
  const MacAlertButton pressed =
      mPort.RunAlert(text ? text : "", caption ? caption : "", MacAlertButtonsFor(type));
  return MacAlertAnswer(type, pressed);
}

IPopupMenu* IGraphicsMac::CreatePopupMenu(IPopupMenu& menu, const IRECT& rect)
{
  ReleaseMouseCapture();
  if (!mCocoaView) return nullptr;
  return mPort.ShowPopupMenu(mCocoaView, menu, MacViewRectFromEditor(rect, ViewHeight()));
}

void IGraphicsMac::CreateTextEntry(IControl* control, const IText& text, const IRECT& rect,
                                   const char* initial, IFxParameter* param)
{
  if (!mCocoaView) return;
  mPort.ShowTextEntry(mCocoaView, control, param, text, initial ? initial : "",
                      MacViewRectFromEditor(rect, ViewHeight()));
}

bool IGraphicsMac::PromptForColor(IColor& color, const char* /*prompt*/)
{
  return mCocoaView ? mPort.ShowColorPanel(mCocoaView, color) : false;
}

void IGraphicsMac::AskForFile(IGrowString& file, int32_t action, IGrowString& folder,
                              const char* extensions)
{
  if (!IsWindowOpen())
  {
    file.Set("");
    return;
  }
  const std::string name = file.Get();
  if (folder.Length() == 0) folder.Set("~/Desktop");
  const std::string start = folder.Get();
  file.Set("");

  IGrowString chosen;
  if (mPort.RunFilePanel(action == kMacFileSave, name.c_str(), start.c_str(),
                         MacSplitFileTypes(extensions), chosen))
  {
    file.Set(chosen.Get());
    MacParentFolder(chosen.Get(), folder);
  }
}

bool IGraphicsMac::OpenLocation(const char* target, const char* /*caption*/,
                                const char* /*confirm*/, const char* /*offline*/)
{
  // Web addresses only: a file path would be opened by whatever application claims it.
  if (!MacIsWebAddress(target)) return false;
  return mPort.OpenWebAddress(target);
}

// --- Paths, clipboard, cursor --------------------------------------------------------------------

void IGraphicsMac::ExecutablePath(IGrowString& path)
{
  mPort.BundleExecutablePath(mBundleIdentifier.Get(), path);
}

void IGraphicsMac::PluginFolderPath(IGrowString& path)
{
  IGrowString bundle;
  if (mPort.BundlePath(mBundleIdentifier.Get(), bundle)) MacParentFolder(bundle.Get(), path);
}

void IGraphicsMac::DesktopFolderPath(IGrowString& path)
{
  mPort.StandardFolder(kMacFolderDesktop, false, path);
}

void IGraphicsMac::AppSupportFolderPath(IGrowString& path, bool system)
{
  mPort.StandardFolder(kMacFolderAppSupport, system, path);
}

void IGraphicsMac::MusicFolderPath(IGrowString& path)
{
  mPort.HomeFolder(path);
  path.Append("/Music");
}

bool IGraphicsMac::ClipboardText(IGrowString& text)
{
  if (mPort.PasteboardString(text)) return true;
  text.Set("");
  return false;
}

void IGraphicsMac::HideCursor()
{
  if (mCursorHidden) return;
  if (mPort.HideCursor()) mCursorHidden = true;
  MacTopLeftScreenPoint(mPort.MouseLocation(), mPort.MainDisplayHeight(), &mHiddenCursorX,
                        &mHiddenCursorY);
}

void IGraphicsMac::ShowCursor()
{
  if (!mCursorHidden) return;
  mPort.MoveCursor(mHiddenCursorX, mHiddenCursorY);
  if (mPort.ShowCursor()) mCursorHidden = false;
}

// --- Images --------------------------------------------------------------------------------------

LICE_IBitmap* IGraphicsMac::LoadBitmapResource(int32_t /*id*/, const char* name)
{
  return LoadPNGFromBundle(mPort, mBundleIdentifier.Get(), name);
}

LICE_IBitmap* LoadPNGFromBundle(IMacPort& port, const char* bundleId, const char* name)
{
  if (!name || !MacIsPngName(name)) return nullptr;
  PoolScope pool(port);
  IGrowString resource;
  MacBundleResourceName(name, resource);
  IGrowString path;
  if (!port.BundleResourcePath(bundleId ? bundleId : "", resource.Get(), "png", path) ||
      path.Length() == 0)
    return nullptr;
  return LICE_LoadPNG(path.Get());
}

// --- A Carbon host's window ----------------------------------------------------------------------

void IGraphicsMac::OpenInCarbonWindow(INativeView window)
{
  PoolScope pool(mPort);
  IMacWindow host = mPort.WrapHostWindow(window);
  const IMacRect frame = host ? mPort.WindowFrame(host) : IMacRect();
  const int32_t w = TruncateToInt32(mWidth * DisplayScale());
  const int32_t h = TruncateToInt32(mHeight * DisplayScale());
  IMacWindow child = mPort.CreateChildWindow(MacChildWindowFrame(frame, w, h));
  OpenEditor(child ? mPort.ContentView(child) : nullptr);
  if (host && child) mPort.ShowChildWindow(host, child);
  mHostWindow = host;
}

void IGraphicsMac::CloseCarbonWindow()
{
  if (!mHostWindow) return;
  PoolScope pool(mPort);
  IMacWindow child = mPort.FirstChildWindow(mHostWindow);
  CloseEditor();
  mPort.CloseWindows(mHostWindow, child);
  mHostWindow = nullptr;
}
