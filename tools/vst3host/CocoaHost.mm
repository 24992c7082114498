#import <AppKit/AppKit.h>

#include "tools/vst3host/CocoaHost.h"

#include <cstdlib>
#include <filesystem>

#include "platform/mac/GNUstepCompat.h"
#include "tools/vst3host/Module.h"
#include "tools/vst3host/PlugFrame.h"

// Chooses in (or dismisses) the popup menu that the plug-in shows in its modal loop: a timer
// that fires inside the loop, finds the menu's window and acts once.
@interface ZtMenuChooser : NSObject {
@public
  NSString* choice;  // retained; empty: dismiss
  NSWindow* editorWindow;
  NSMutableArray* titles;  // retained: the menu's item titles
  BOOL acted;
}
- (void)tick:(NSTimer*)timer;
@end

namespace {
NSMenuView* FindMenuView(NSView* view)
{
  if ([view isKindOfClass:[NSMenuView class]]) return (NSMenuView*)view;
  NSArray* subviews = [view subviews];
  for (NSUInteger i = 0; i < [subviews count]; ++i)
    if (NSMenuView* found = FindMenuView([subviews objectAtIndex:i])) return found;
  return nil;
}

void PostClick(NSWindow* window, NSPoint where)
{
  for (NSEventType type : {NSEventTypeLeftMouseDown, NSEventTypeLeftMouseUp})
    [NSApp postEvent:[NSEvent mouseEventWithType:type
                                        location:where
                                   modifierFlags:0
                                       timestamp:0
                                    windowNumber:[window windowNumber]
                                         context:nil
                                     eventNumber:0
                                      clickCount:1
                                        pressure:1.0f]
             atStart:NO];
}
}  // namespace

@implementation ZtMenuChooser
- (void)tick:(NSTimer*)timer
{
  if (acted) return;
  NSArray* windows = [NSApp windows];
  for (NSUInteger w = 0; w < [windows count]; ++w)
  {
    NSWindow* window = [windows objectAtIndex:w];
    if (window == editorWindow || ![window isVisible]) continue;
    NSMenuView* menuView = FindMenuView([window contentView]);
    NSMenu* menu = [menuView menu];
    if (!menu || [menu numberOfItems] == 0) continue;
    acted = YES;
    [timer invalidate];
    for (NSInteger i = 0; i < [menu numberOfItems]; ++i)
      [titles addObject:[[menu itemAtIndex:i] title]];
    const NSInteger index = [choice length] ? [menu indexOfItemWithTitle:choice] : -1;
    // The item's own action, as a click on it sends it; then a click beside the menu ends the
    // menu's loop without another choice.
    if (index >= 0) [menu performActionForItemAtIndex:index];
    const NSRect frame = [editorWindow frame];
    PostClick(editorWindow, NSMakePoint(frame.size.width - 2, 2));
    return;
  }
}
@end

namespace vst3host {

using namespace Steinberg;

namespace {

NSString* StringOf(const std::string& utf8)
{
  NSString* s = [NSString stringWithUTF8String:utf8.c_str()];
  return s ? s : [NSString string];
}

// The bundle reference of a macOS-flavour module: an NSBundle of its folder (retained), from
// which the plug-in finds its resources by the bundle identifier.
void* CreateBundleRef(const std::string& bundleFolder)
{
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(bundleFolder, ec);
  if (ec) return nullptr;
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  NSBundle* bundle = [[NSBundle alloc] initWithPath:StringOf(absolute.lexically_normal().string())];
  [pool release];
  return bundle;
}

void ReleaseBundleRef(void* ref)
{
  // The bundle's teardown autoreleases; without a pool GNUstep complains under its bundle lock.
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  [(NSBundle*)ref release];
  [pool release];
}

// The host's frame resizes the window's content to the view's new size.
void ResizeWindow(void* window, int32 width, int32 height)
{
  [(NSWindow*)window setContentSize:NSMakeSize(width, height)];
}

NSWindow* WindowOf(void* window) { return (NSWindow*)window; }

NSUInteger FlagsOf(unsigned modifiers)
{
  NSUInteger flags = 0;
  if (modifiers & kCocoaShift) flags |= NSEventModifierFlagShift;
  if (modifiers & kCocoaControl) flags |= NSEventModifierFlagControl;
  if (modifiers & kCocoaAlt) flags |= NSEventModifierFlagOption;
  if (modifiers & kCocoaCommand) flags |= NSEventModifierFlagCommand;
  return flags;
}
}  // namespace

void installCocoaHost()
{
  BundleRefs refs;
  refs.create = &CreateBundleRef;
  refs.release = &ReleaseBundleRef;
  setBundleRefs(refs);
}

std::unique_ptr<CocoaEditorWindow> CocoaEditorWindow::open(Vst::IEditController* controller,
                                                           std::string& error, int x, int y)
{
  if (!controller)
  {
    error = "no edit controller";
    return nullptr;
  }
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  std::unique_ptr<CocoaEditorWindow> w = openIn(controller, error, x, y);
  [pool release];
  return w;
}

std::unique_ptr<CocoaEditorWindow> CocoaEditorWindow::openIn(Vst::IEditController* controller,
                                                             std::string& error, int x, int y)
{
  std::unique_ptr<CocoaEditorWindow> w(new CocoaEditorWindow());
  if (!createEditorView(controller, kPlatformTypeNSView, "an NSView", w->view_, w->size_, error))
    return nullptr;
  // AppKit needs its application object, and GNUstep's an X display, before the first window.
  if (!std::getenv("DISPLAY"))
  {
    error = "no X display for the editor's window (run it under xvfb-run)";
    return nullptr;
  }
  [NSApplication sharedApplication];
  NSWindow* window = [[NSWindow alloc]
      initWithContentRect:NSMakeRect(x, y, w->size_.getWidth(), w->size_.getHeight())
                styleMask:NSWindowStyleMaskTitled
                  backing:NSBackingStoreBuffered
                    defer:NO];
  if (!window)
  {
    error = "cannot create the host window";
    return nullptr;
  }
  [window setReleasedWhenClosed:NO];
  w->window_ = window;
  [window makeKeyAndOrderFront:nil];
  w->frame_ = std::make_unique<PlugFrame>(window, ResizeWindow);
  w->view_->setFrame(w->frame_.get());
  if (w->view_->attached([window contentView], kPlatformTypeNSView) != kResultOk)
  {
    error = "the editor view refused the host view";
    return nullptr;
  }
  w->attached_ = true;
  run(0.0);
  return w;
}

CocoaEditorWindow::~CocoaEditorWindow()
{
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  if (view_)
  {
    if (attached_) view_->removed();
    view_->setFrame(nullptr);
    view_->release();
  }
  if (NSWindow* window = WindowOf(window_))
  {
    [window orderOut:nil];
    [window close];
    [window release];
  }
  [pool release];
  run(0.0);
}

void* CocoaEditorWindow::hostView() const { return [WindowOf(window_) contentView]; }

int CocoaEditorWindow::editorSubviewCount() const
{
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  const int count = static_cast<int>([[[WindowOf(window_) contentView] subviews] count]);
  [pool release];
  return count;
}

void CocoaEditorWindow::run(double seconds)
{
  // At least one pass: pending events, then the redraws AppKit does between events.
  NSAutoreleasePool* outer = [[NSAutoreleasePool alloc] init];
  NSDate* until = [NSDate dateWithTimeIntervalSinceNow:seconds];
  do
  {
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    NSEvent* event = [NSApp nextEventMatchingMask:NSEventMaskAny
                                        untilDate:[NSDate dateWithTimeIntervalSinceNow:0.005]
                                           inMode:NSDefaultRunLoopMode
                                          dequeue:YES];
    if (event) [NSApp sendEvent:event];
    [pool release];
  } while ([until timeIntervalSinceNow] > 0);
  [outer release];
}

void CocoaEditorWindow::sendMouse(int type, int x, int y, int clickCount, unsigned modifiers,
                                  double deltaY)
{
  NSWindow* window = WindowOf(window_);
  NSView* host = [window contentView];
  // The host view's points from its top left, as the window's coordinates.
  const NSPoint inView = NSMakePoint(x, [host bounds].size.height - y);
  const NSPoint inWindow = [host convertPoint:inView toView:nil];
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  NSEvent* event = [NSEvent mouseEventWithType:static_cast<NSEventType>(type)
                                      location:inWindow
                                 modifierFlags:FlagsOf(modifiers)
                                     timestamp:0
                                  windowNumber:[window windowNumber]
                                       context:nil
                                   eventNumber:0
                                    clickCount:clickCount
                                      pressure:1.0f
                                  buttonNumber:0
                                        deltaX:0
                                        deltaY:deltaY
                                        deltaZ:0];
  [window sendEvent:event];
  [pool release];
}

void CocoaEditorWindow::press(int x, int y, bool right, int clickCount, unsigned modifiers)
{
  sendMouse(right ? NSEventTypeRightMouseDown : NSEventTypeLeftMouseDown, x, y, clickCount,
            modifiers);
}

void CocoaEditorWindow::drag(int x, int y, bool right, unsigned modifiers)
{
  sendMouse(right ? NSEventTypeRightMouseDragged : NSEventTypeLeftMouseDragged, x, y, 1, modifiers);
}

void CocoaEditorWindow::release(int x, int y, bool right, unsigned modifiers)
{
  sendMouse(right ? NSEventTypeRightMouseUp : NSEventTypeLeftMouseUp, x, y, 1, modifiers);
}

void CocoaEditorWindow::doubleClick(int x, int y)
{
  press(x, y, false, 1);
  release(x, y);
  press(x, y, false, 2);
  release(x, y);
}

void CocoaEditorWindow::wheel(int x, int y, double deltaY)
{
  sendMouse(NSEventTypeScrollWheel, x, y, 0, 0, deltaY);
}

void CocoaEditorWindow::key(const std::string& characters, unsigned short keyCode)
{
  NSWindow* window = WindowOf(window_);
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  NSEvent* event = [NSEvent keyEventWithType:NSEventTypeKeyDown
                                    location:NSZeroPoint
                               modifierFlags:0
                                   timestamp:0
                                windowNumber:[window windowNumber]
                                     context:nil
                                  characters:StringOf(characters)
                 charactersIgnoringModifiers:StringOf(characters)
                                   isARepeat:NO
                                     keyCode:keyCode];
  [window sendEvent:event];
  [pool release];
}

std::vector<std::string> CocoaEditorWindow::withMenu(const std::string& choice,
                                                     void (*action)(void*), void* context)
{
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  ZtMenuChooser* chooser = [[ZtMenuChooser alloc] init];
  chooser->choice = [StringOf(choice) retain];
  chooser->editorWindow = WindowOf(window_);
  chooser->titles = [[NSMutableArray alloc] init];
  constexpr double kLookEvery = 0.05;  // seconds
  NSTimer* timer = [NSTimer timerWithTimeInterval:kLookEvery
                                           target:chooser
                                         selector:@selector(tick:)
                                         userInfo:nil
                                          repeats:YES];
  CFRunLoopAddTimer(CFRunLoopGetCurrent(), (CFRunLoopTimerRef)timer, kCFRunLoopCommonModes);
  action(context);
  [timer invalidate];
  std::vector<std::string> titles;
  for (NSUInteger i = 0; i < [chooser->titles count]; ++i)
    titles.push_back([[chooser->titles objectAtIndex:i] UTF8String]);
  [chooser->titles release];
  [chooser->choice release];
  [chooser release];
  [pool release];
  return titles;
}

bool CocoaEditorWindow::capture(hostkit::Picture& out) const
{
  NSView* host = [WindowOf(window_) contentView];
  if (!host) return false;
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  // What the window's backing store holds for the host view: the editor as it was last drawn.
  [host lockFocus];
  NSBitmapImageRep* rep =
      [[[NSBitmapImageRep alloc] initWithFocusedViewRect:[host bounds]] autorelease];
  [host unlockFocus];
  bool ok = false;
  if (rep && [rep pixelsWide] > 0 && [rep pixelsHigh] > 0)
  {
    out.width = static_cast<int>([rep pixelsWide]);
    out.height = static_cast<int>([rep pixelsHigh]);
    out.pixels.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
    const NSInteger samples = [rep samplesPerPixel];
    const NSInteger bits = [rep bitsPerSample];
    const unsigned char* data = [rep bitmapData];
    ok = data && bits == 8 && samples >= 3 && ![rep isPlanar];
    for (int y = 0; ok && y < out.height; ++y)
    {
      const unsigned char* row = data + y * [rep bytesPerRow];
      for (int x = 0; x < out.width; ++x)
      {
        const unsigned char* p = row + x * ([rep bitsPerPixel] / 8);
        out.pixels[static_cast<size_t>(y) * static_cast<size_t>(out.width) +
                   static_cast<size_t>(x)] = (static_cast<std::uint32_t>(p[0]) << 16) |
                                             (static_cast<std::uint32_t>(p[1]) << 8) | p[2];
      }
    }
  }
  [pool release];
  return ok;
}

void CocoaEditorWindow::removeEditorSubviews()
{
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  NSView* host = [WindowOf(window_) contentView];
  // A copy: each removal changes the host's list.
  NSArray* subviews = [[[host subviews] copy] autorelease];
  for (NSUInteger i = 0; i < [subviews count]; ++i)
    [[subviews objectAtIndex:i] removeFromSuperview];
  [pool release];
}

void CocoaEditorWindow::detach()
{
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  if (view_ && attached_) view_->removed();
  attached_ = false;
  [pool release];
}

}  // namespace vst3host
