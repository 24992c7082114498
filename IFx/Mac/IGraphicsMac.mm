// The Cocoa side of the macOS editor object: its port over AppKit, Foundation and CoreGraphics,
// the factory, the bundle image loader and the system version probe.

#import <AppKit/AppKit.h>

#include "IFx/Graphics/IPopupMenu.h"
#include "IFx/Mac/CustomCocoaWindow.h"
#include "IFx/Mac/IGraphicsCocoa.h"
#include "IFx/Mac/IGraphicsMac.h"
#include "IFx/Mac/MacBundle.h"
#include "IFx/Mac/MacTextField.h"
#include "platform/mac/GNUstepCompat.h"

namespace {
constexpr size_t kPixelBytes = 4;
constexpr size_t kBitsPerComponent = 8;
constexpr size_t kBitsPerPixel = 32;
constexpr double kChildWindowDelay = 0.05;  // seconds before the child window comes forward
constexpr CFOptionFlags kAlertResponseMask = 0x3;

NSString* StringOf(const char* utf8)
{
  NSString* s = utf8 ? [NSString stringWithUTF8String:utf8] : nil;
  return s ? s : [NSString string];
}

// A button title for the alert, or none.
CFStringRef AlertTitle(const char* title)
{
  return title ? CFStringCreateWithCStringNoCopy(nullptr, title, kCFStringEncodingMacRoman,
                                                 kCFAllocatorNull)
               : nullptr;
}

void ReleaseTitle(CFStringRef title)
{
  if (title) CFRelease(title);
}

IGraphicsCocoa* ViewOf(IMacView view) { return (IGraphicsCocoa*)view; }
NSWindow* WindowOf(IMacWindow window) { return (NSWindow*)window; }

bool SetFromString(NSString* s, IGrowString& out)
{
  const char* utf8 = s ? [s UTF8String] : nullptr;
  if (!utf8) return false;
  out.Set(utf8);
  return true;
}

NSBundle* BundleOf(const char* identifier)
{
  return [NSBundle bundleWithIdentifier:StringOf(identifier)];
}

// The port over AppKit. Stateless: one serves every editor of the process.
class CocoaMacPort : public IMacPort
{
public:
  void ApplicationLoad() override { NSApplicationLoad(); }
  uint32_t OSVersion() override { return MacOSVersion(); }
  void* PushAutoreleasePool() override { return [[NSAutoreleasePool alloc] init]; }
  void PopAutoreleasePool(void* pool) override { [(NSAutoreleasePool*)pool release]; }

  IMacView CreateView(IGraphicsMac* editor) override
  {
    return [[IGraphicsCocoa alloc] initWithIGraphics:editor];
  }
  void AddSubview(INativeView parent, IMacView view) override
  {
    [(NSView*)parent addSubview:ViewOf(view)];
  }
  void ReleaseView(IMacView view) override { [ViewOf(view) release]; }
  IGraphicsMac* ViewEditor(IMacView view) override { return ViewOf(view)->mGraphics; }
  void DetachView(IMacView view) override { ViewOf(view)->mGraphics = nullptr; }
  void RemoveFromSuperview(IMacView view) override { [ViewOf(view) removeFromSuperview]; }
  void KillTimer(IMacView view) override { [ViewOf(view) killTimer]; }
  void SetViewFrameSize(IMacView view, int32_t width, int32_t height) override
  {
    [ViewOf(view) setFrameSize:NSMakeSize(width, height)];
  }
  void RemoveAllToolTips(IMacView view) override { [ViewOf(view) removeAllToolTips]; }
  void RegisterToolTip(IMacView view, const IRECT& rect) override
  {
    [ViewOf(view) registerToolTip:rect];
  }
  void EndUserInput(IMacView view) override { [ViewOf(view) endUserInput]; }
  IPopupMenu* ShowPopupMenu(IMacView view, IPopupMenu& menu, const IMacRect& rect) override
  {
    const NSRect frame = NSMakeRect(rect.x, rect.y, rect.w, rect.h);
    return [ViewOf(view) createIPopupMenu:(&menu):(frame)];
  }
  void ShowTextEntry(IMacView view, IControl* control, IFxParameter* param, const IText& text,
                     const char* initial, const IMacRect& rect) override
  {
    const IText* style = &text;
    const NSRect frame = NSMakeRect(rect.x, rect.y, rect.w, rect.h);
    [ViewOf(view) createTextEntry:(control):(param):(style):(initial):(frame)];
  }
  bool ShowColorPanel(IMacView view, const IColor& color) override
  {
    return [ViewOf(view) PromptForColor:&color] ? true : false;
  }

  IMacContext CurrentContext() override
  {
    NSGraphicsContext* current = [NSGraphicsContext currentContext];
#if IFX_CONTEXT_IS_GRAPHICS_PORT
    return current;
#else
    // The CoreGraphics context the view draws into (graphicsPort before macOS 10.10).
    return current ? [current CGContext] : nullptr;
#endif
  }
  double DeviceWidthOfPoint(IMacContext context) override
  {
    return CGContextConvertSizeToDeviceSpace((CGContextRef)context, CGSizeMake(1, 1)).width;
  }
  IMacColorSpace CreateColorSpace(bool fromDisplay) override
  {
    CGColorSpaceRef space = fromDisplay ? CGDisplayCopyColorSpace(CGMainDisplayID()) : nullptr;
    if (!space) space = CGColorSpaceCreateDeviceRGB();
    return (void*)space;
  }
  void ReleaseColorSpace(IMacColorSpace space) override
  {
    CGColorSpaceRelease((CGColorSpaceRef)space);
  }
  void DrawImage(IMacContext context, IMacColorSpace space, const uint32_t* pixels, int32_t width,
                 int32_t height, int32_t rowPixels, int32_t destWidth, int32_t destHeight) override
  {
    const size_t bytesPerRow = static_cast<size_t>(rowPixels) * kPixelBytes;
    CGDataProviderRef provider = CGDataProviderCreateWithData(
        nullptr, pixels, bytesPerRow * static_cast<size_t>(height), nullptr);
    // The back buffer's bytes A, R, G, B: 8-bit components, the first byte of a pixel skipped.
    CGImageRef image =
        CGImageCreate(width, height, kBitsPerComponent, kBitsPerPixel, bytesPerRow,
                      (CGColorSpaceRef)space, (CGBitmapInfo)kCGImageAlphaNoneSkipFirst, provider,
                      nullptr, false, kCGRenderingIntentDefault);
    CGDataProviderRelease(provider);
    if (!image) return;
    CGContextDrawImage((CGContextRef)context, CGRectMake(0, 0, destWidth, destHeight), image);
    CGImageRelease(image);
  }

  MacAlertButton RunAlert(const char* text, const char* caption,
                          const MacAlertButtons& buttons) override
  {
    CFStringRef message = AlertTitle(text);
    CFStringRef header = AlertTitle(caption);
    CFStringRef defaultButton = AlertTitle(buttons.defaultTitle);
    CFStringRef alternateButton = AlertTitle(buttons.alternateTitle);
    CFStringRef otherButton = AlertTitle(buttons.otherTitle);
    CFOptionFlags response = 0;
    const SInt32 failed = CFUserNotificationDisplayAlert(
        0, kCFUserNotificationNoteAlertLevel, nullptr, nullptr, nullptr, header, message,
        defaultButton, alternateButton, otherButton, &response);
    for (CFStringRef s : {message, header, defaultButton, alternateButton, otherButton})
      ReleaseTitle(s);
    if (failed) return kMacAlertNoButton;
    switch (response & kAlertResponseMask)
    {
      case kCFUserNotificationDefaultResponse: return kMacAlertDefaultButton;
      case kCFUserNotificationAlternateResponse: return kMacAlertAlternateButton;
      case kCFUserNotificationOtherResponse: return kMacAlertOtherButton;
      default: return kMacAlertNoButton;
    }
  }

  bool BundleExecutablePath(const char* bundleId, IGrowString& out) override
  {
    return SetFromString([BundleOf(bundleId) executablePath], out);
  }
  bool BundlePath(const char* bundleId, IGrowString& out) override
  {
    return SetFromString([BundleOf(bundleId) bundlePath], out);
  }
  bool BundleResourcePath(const char* bundleId, const char* name, const char* type,
                          IGrowString& out) override
  {
    NSBundle* bundle = BundleOf(bundleId);
    if (!bundle) return false;
    return SetFromString([bundle pathForResource:StringOf(name) ofType:StringOf(type)], out);
  }
  bool StandardFolder(MacFolder folder, bool systemDomain, IGrowString& out) override
  {
    NSArray* paths = NSSearchPathForDirectoriesInDomains(
        folder == kMacFolderDesktop ? NSDesktopDirectory : NSApplicationSupportDirectory,
        systemDomain ? NSSystemDomainMask : NSUserDomainMask, YES);
    if ([paths count] == 0) return false;
    return SetFromString([[paths objectAtIndex:0] stringByExpandingTildeInPath], out);
  }
  void HomeFolder(IGrowString& out) override
  {
    if (!SetFromString(NSHomeDirectory(), out)) out.Set("");
  }
  bool RunFilePanel(bool save, const char* name, const char* folder,
                    const std::vector<std::string>& types, IGrowString& chosen) override
  {
    NSMutableArray* typeList = [NSMutableArray array];
    for (const std::string& t : types) [typeList addObject:StringOf(t.c_str())];
    NSSavePanel* panel = nil;
    if (save)
    {
      panel = [NSSavePanel savePanel];
      [panel setAllowsOtherFileTypes:NO];
    }
    else
    {
      NSOpenPanel* open = [NSOpenPanel openPanel];
      [open setCanChooseFiles:YES];
      [open setCanChooseDirectories:NO];
      [open setResolvesAliases:YES];
      panel = open;
    }
    [panel setAllowedFileTypes:typeList];
    [panel setDirectoryURL:[NSURL fileURLWithPath:[StringOf(folder) stringByExpandingTildeInPath]]];
    [panel setNameFieldStringValue:StringOf(name)];
    if ([panel runModal] != NSModalResponseOK) return false;
    return SetFromString([[panel URL] path], chosen);
  }
  bool OpenWebAddress(const char* address) override
  {
    NSURL* url = [NSURL URLWithString:StringOf(address)];
    if (!url) return false;
    return [[NSWorkspace sharedWorkspace] openURL:url] ? true : false;
  }
  bool PasteboardString(IGrowString& out) override
  {
    return SetFromString([[NSPasteboard generalPasteboard] stringForType:NSPasteboardTypeString],
                         out);
  }
  bool HideCursor() override { return CGDisplayHideCursor(CGMainDisplayID()) == kCGErrorSuccess; }
  bool ShowCursor() override { return CGDisplayShowCursor(CGMainDisplayID()) == kCGErrorSuccess; }
  void MoveCursor(int32_t x, int32_t y) override
  {
    CGDisplayMoveCursorToPoint(CGMainDisplayID(), CGPointMake(x, y));
  }
  IMacPoint MouseLocation() override
  {
    const NSPoint p = [NSEvent mouseLocation];
    return IMacPoint{p.x, p.y};
  }
  double MainDisplayHeight() override
  {
    return static_cast<double>(CGDisplayPixelsHigh(CGMainDisplayID()));
  }

  IMacWindow WrapHostWindow(void* windowRef) override
  {
    if (!windowRef) return nullptr;
    NSWindow* host = [[NSWindow alloc] initWithWindowRef:windowRef];
    [host setCanHide:YES];
    [host setReleasedWhenClosed:YES];
    return host;
  }
  IMacRect WindowFrame(IMacWindow window) override
  {
    const NSRect f = [WindowOf(window) frame];
    return IMacRect{f.origin.x, f.origin.y, f.size.width, f.size.height};
  }
  IMacWindow CreateChildWindow(const IMacRect& frame) override
  {
    CustomCocoaWindow* child = [[CustomCocoaWindow alloc]
        initWithContentRect:NSMakeRect(frame.x, frame.y, frame.w, frame.h)
                  styleMask:NSWindowStyleMaskBorderless
                    backing:NSBackingStoreBuffered
                      defer:NO];
    [child setOpaque:YES];
    [child setCanHide:YES];
    [child setHasShadow:NO];
    [child setReleasedWhenClosed:YES];
    return child;
  }
  INativeView ContentView(IMacWindow window) override { return [WindowOf(window) contentView]; }
  void ShowChildWindow(IMacWindow host, IMacWindow child) override
  {
    [WindowOf(host) addChildWindow:WindowOf(child) ordered:NSWindowAbove];
    [WindowOf(host) orderFront:nil];
    [WindowOf(host) display];
    [WindowOf(child) performSelector:@selector(orderFront:)
                          withObject:nil
                          afterDelay:kChildWindowDelay];
  }
  IMacWindow FirstChildWindow(IMacWindow host) override
  {
    NSArray* children = [WindowOf(host) childWindows];
    return [children count] ? [children objectAtIndex:0] : nullptr;
  }
  void CloseWindows(IMacWindow host, IMacWindow child) override
  {
    // The child is detached before it closes: closing releases it.
    if (child) [WindowOf(child) orderOut:nil];
    [WindowOf(host) orderOut:nil];
    if (child)
    {
      [WindowOf(host) removeChildWindow:WindowOf(child)];
      [WindowOf(child) close];
    }
    [WindowOf(host) close];
  }
};

CocoaMacPort& CocoaPort()
{
  static CocoaMacPort port;
  return port;
}

// The system version, read once per process.
uint32_t gMacOSVersion = 0;
dispatch_once_t gMacOSVersionOnce;

void ReadMacOSVersion(void*)
{
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  NSDictionary* info = [NSDictionary dictionaryWithContentsOfFile:StringOf(kMacSystemVersionFile)];
  NSString* version = [info objectForKey:StringOf("ProductVersion")];
  if ([version isKindOfClass:[NSString class]])
    gMacOSVersion = MacParseOSVersion([version UTF8String]);
  [pool release];
}
}  // namespace

IGraphicsMac* CreateMacGraphics(IFxBase* plug, int32_t width, int32_t height, int32_t frameRate)
{
  auto* graphics = new IGraphicsMac(plug, width, height, frameRate, CocoaPort());
  graphics->SetBundleIdentifier(kMacBundleIdentifier);
  return graphics;
}

LICE_IBitmap* LoadPNGFromBundle(const char* bundleId, const char* name)
{
  return LoadPNGFromBundle(CocoaPort(), bundleId, name);
}

uint32_t MacOSVersion()
{
  dispatch_once_f(&gMacOSVersionOnce, nullptr, ReadMacOSVersion);
  return gMacOSVersion;
}

uint32_t GetUserOSVersion() { return MacOSVersion(); }
