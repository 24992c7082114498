// Smoke test of the macOS editor's Cocoa classes on GNUstep under Xvfb: the editor view in a real
// window, its redraw timer, drawing and reading back pixels, a mouse press and a key through the
// window, a popup menu dismissed from a timer, a value text field opened and committed, the
// view's removal with a text field and the colour panel open, the colour panel of a view that
// never had a superview, and the targets of a built menu's items.
//
// Prints one line per failed check and a closing "N passed, N failed" line; exits non-zero on any
// failure.

#import <AppKit/AppKit.h>

#include <cstdio>
#include <string>
#include <vector>

#include "IFx/Controls/IControl.h"
#include "IFx/Graphics/IPopupMenu.h"
#include "IFx/Mac/IGraphicsCocoa.h"
#include "IFx/Mac/IGraphicsMac.h"
#include "IFx/Mac/IGraphicsNSMenu.h"
#include "TestGesturePlugin.h"
#include "platform/lice/LICE_SysBitmap.h"
#include "platform/mac/GNUstepCompat.h"

namespace {

int gPassed = 0;
int gFailed = 0;

void Check(bool ok, const std::string& what)
{
  if (ok)
  {
    ++gPassed;
    return;
  }
  ++gFailed;
  std::printf("FAILED: %s\n", what.c_str());
}

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 524;

// A control that fills its rectangle with one colour and counts what the editor asks of it.
class SmokeControl : public IControl
{
public:
  SmokeControl(IFxBase* plug, const IRECT& rect, int32_t paramIdx, int r, int g, int b)
    : IControl(plug, rect, paramIdx), mColor(LICE_RGBA(r, g, b, 255))
  {
  }
  bool Paint(IGraphics* graphics) override
  {
    LICE_SysBitmap* bb = graphics->BackBuffer();
    const IRECT clip = mRect.Clip(graphics->GetDrawRect());
    for (int32_t y = clip.top; y < clip.bottom; ++y)
      for (int32_t x = clip.left; x < clip.right; ++x)
        bb->getBits()[y * bb->getRowSpan() + x] = mColor;
    ++paints;
    return true;
  }
  bool NeedsRedraw() override
  {
    ++redrawQueries;  // once per timer tick
    return IControl::NeedsRedraw();
  }
  void HandleMouseDown(int32_t x, int32_t y, const IMouseModifiers& mod) override
  {
    presses.push_back({x, y, mod.left, mod.right});
  }
  bool HandleKey(int32_t, int32_t, IKeyCode key) override
  {
    keys.push_back(key);
    return true;
  }
  void ApplyValueFromUserInput(double x) override { committed.push_back(x); }

  struct Press
  {
    int32_t x, y;
    bool left, right;
  };
  LICE_pixel mColor;
  int paints = 0;
  int redrawQueries = 0;
  std::vector<Press> presses;
  std::vector<IKeyCode> keys;
  std::vector<double> committed;
};

// Runs the current run loop in one mode only (a host's modal loop or mouse tracking).
void RunLoop(double seconds, NSString* mode)
{
  NSDate* until = [NSDate dateWithTimeIntervalSinceNow:seconds];
  while ([until timeIntervalSinceNow] > 0)
    [[NSRunLoop currentRunLoop] runMode:mode beforeDate:until];
}

// Runs the loop for `seconds` in the default mode, handling events as an application would.
void Spin(double seconds)
{
  NSDate* until = [NSDate dateWithTimeIntervalSinceNow:seconds];
  while ([until timeIntervalSinceNow] > 0)
  {
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    NSEvent* event = [NSApp nextEventMatchingMask:NSAnyEventMask
                                        untilDate:[NSDate dateWithTimeIntervalSinceNow:0.01]
                                           inMode:NSDefaultRunLoopMode
                                          dequeue:YES];
    if (event) [NSApp sendEvent:event];
    [pool release];
  }
}

NSEvent* MouseEvent(NSEventType type, NSWindow* window, NSPoint p)
{
  return [NSEvent mouseEventWithType:type
                            location:p
                       modifierFlags:0
                           timestamp:0
                        windowNumber:[window windowNumber]
                             context:nil
                         eventNumber:0
                          clickCount:1
                            pressure:1.0];
}

// The shared colour panel's target, read from its instance variable (the panel has no getter).
const void* PanelTarget(NSColorPanel* panel)
{
  Ivar ivar = class_getInstanceVariable([NSColorPanel class], "_target");
  if (!ivar) return reinterpret_cast<const void*>(-1);
  const char* base = reinterpret_cast<const char*>(panel);
  return *reinterpret_cast<void* const*>(base + ivar_getOffset(ivar));
}

// Items of the menu and its submenus that can be chosen and name `receiver` as their target;
// -1 when one of them names another.
int ItemsTargeting(NSMenu* menu, id receiver)
{
  int count = 0;
  for (NSInteger i = 0; i < [menu numberOfItems]; ++i)
  {
    NSMenuItem* item = (NSMenuItem*)[menu itemAtIndex:i];
    if ([item isSeparatorItem]) continue;
    if ([item submenu])
    {
      const int inner = ItemsTargeting([item submenu], receiver);
      if (inner < 0) return -1;
      count += inner;
      continue;
    }
    if ([item target] != receiver) return -1;
    ++count;
  }
  return count;
}

}  // namespace

// Dismisses the open popup menu from inside its tracking loop: a press and release far away from
// it, as a user clicking beside the menu.
@interface SmokeMenuDismisser : NSObject {
@public
  NSWindow* window;
  int fired;
}
- (void)dismiss:(NSTimer*)timer;
@end

@implementation SmokeMenuDismisser
- (void)dismiss:(NSTimer*)timer
{
  (void)timer;
  ++fired;
  const NSPoint far = NSMakePoint(kWidth - 5, kHeight - 5);
  [NSApp postEvent:MouseEvent(NSLeftMouseDown, window, far) atStart:NO];
  [NSApp postEvent:MouseEvent(NSLeftMouseUp, window, far) atStart:NO];
}
@end

int main()
{
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  [NSApplication sharedApplication];

  TestGesturePlugin plug;
  IGraphicsMac* gui = CreateMacGraphics(&plug, kWidth, kHeight, 0);
  auto* background = new SmokeControl(&plug, IRECT(0, 0, kWidth, kHeight), -1, 0x20, 0x30, 0x40);
  auto* knob = new SmokeControl(&plug, IRECT(100, 50, 200, 150), 1, 0xC0, 0x80, 0x10);
  gui->AddControl(background);
  gui->AddControl(knob);
  plug.AttachGUI(gui);

  Check(std::string(gui->BundleIdentifier()) == "com.Zorvik.vst3.ZorvikTarnavelle",
        "bundle identifier");
  Check(std::string(object_getClassName([IGraphicsCocoa class])) ==
            "IGraphicsCocoa_vZorvikTarnavelle_vst3",
        "view class name");

  NSWindow* window = [[NSWindow alloc] initWithContentRect:NSMakeRect(50, 50, kWidth, kHeight)
                                                 styleMask:NSTitledWindowMask
                                                   backing:NSBackingStoreBuffered
                                                     defer:NO];
  [window makeKeyAndOrderFront:nil];
  NSView* host = [window contentView];
  IGraphicsCocoa* view = (IGraphicsCocoa*)gui->OpenEditor(host);
  Check(view != nil && [view superview] == host, "editor view added to the host view");
  Check(NSEqualRects([view frame], NSMakeRect(0, 0, kWidth, kHeight)), "view is 640 x 524 points");

  // --- Timer: 25 ticks a second, also in the mouse-tracking mode ------------------------------
  const int before = knob->redrawQueries;
  Spin(1.0);
  const int ticks = knob->redrawQueries - before;
  std::printf("timer ticks in one second: %d\n", ticks);
  Check(ticks >= 12 && ticks <= 27, "about 25 timer ticks a second");
  const int beforeTracking = knob->redrawQueries;
  RunLoop(0.3, NSEventTrackingRunLoopMode);
  Check(knob->redrawQueries > beforeTracking, "timer fires while the host tracks the mouse");

  // --- Drawing: the timer found the dirty controls, the view painted them ----------------------
  Check(knob->paints > 0 && background->paints > 0, "dirty controls painted");
  const auto* bytes = reinterpret_cast<const unsigned char*>(gui->BackBuffer()->getBits());
  const size_t at = (static_cast<size_t>(60) * kWidth + 110) * 4;
  Check(
      bytes[at] == 0xFF && bytes[at + 1] == 0xC0 && bytes[at + 2] == 0x80 && bytes[at + 3] == 0x10,
      "back buffer bytes are A, R, G, B");
  NSBitmapImageRep* shot = [view bitmapImageRepForCachingDisplayInRect:[view bounds]];
  [view cacheDisplayInRect:[view bounds] toBitmapImageRep:shot];
  const auto pixelAt = [&](int x, int y) {
    NSColor* c = [[shot colorAtX:x y:y] colorUsingColorSpaceName:NSDeviceRGBColorSpace];
    return std::vector<int>{static_cast<int>([c redComponent] * 255 + 0.5),
                            static_cast<int>([c greenComponent] * 255 + 0.5),
                            static_cast<int>([c blueComponent] * 255 + 0.5)};
  };
  Check(pixelAt(110, 60) == std::vector<int>{0xC0, 0x80, 0x10}, "read back the knob's colour");
  Check(pixelAt(300, 300) == std::vector<int>{0x20, 0x30, 0x40}, "read back the background");

  // --- A mouse press and a key through the window ---------------------------------------------
  // View point (112, H - 63) is editor pixel (110, 60).
  [window sendEvent:MouseEvent(NSLeftMouseDown, window, NSMakePoint(112, kHeight - 63))];
  [window sendEvent:MouseEvent(NSLeftMouseUp, window, NSMakePoint(112, kHeight - 63))];
  Check(knob->presses.size() == 1 && knob->presses[0].x == 110 && knob->presses[0].y == 60 &&
            knob->presses[0].left && !knob->presses[0].right,
        "mouse-down reached the control at its editor pixel");
  Check(plug.Trace({"begin", "end"}) == std::vector<std::string>{"begin:1", "end:1"},
        "press and release made one edit gesture");
  NSEvent* key = [NSEvent keyEventWithType:NSKeyDown
                                  location:NSZeroPoint
                             modifierFlags:0
                                 timestamp:0
                              windowNumber:[window windowNumber]
                                   context:nil
                                characters:[NSString stringWithUTF8String:"a"]
               charactersIgnoringModifiers:[NSString stringWithUTF8String:"a"]
                                 isARepeat:NO
                                   keyCode:0];
  [window sendEvent:key];
  Check(knob->keys.size() == 1 && knob->keys[0] == KEY_ALPHA_A, "key reached the control");

  // --- A popup menu built and dismissed from a timer -------------------------------------------
  SmokeMenuDismisser* dismisser = [[SmokeMenuDismisser alloc] init];
  dismisser->window = window;
  NSTimer* timer = [NSTimer timerWithTimeInterval:0.3
                                           target:dismisser
                                         selector:@selector(dismiss:)
                                         userInfo:nil
                                          repeats:NO];
  CFRunLoopAddTimer(CFRunLoopGetCurrent(), (CFRunLoopTimerRef)timer, kCFRunLoopCommonModes);
  IPopupMenu menu;
  menu.AddItem("Low pass");
  menu.AddItem("High pass", IPopupMenuEntry::kChecked);
  menu.AddItem("Band pass");
  IPopupMenu* chosen = gui->CreatePopupMenu(menu, IRECT(100, 50, 200, 150));
  Check(dismisser->fired == 1, "the timer fired inside the menu's loop");
  Check(chosen == nullptr && menu.GetChosenItemIdx() == -1, "dismissed menu chose nothing");
  [timer invalidate];
  [dismisser release];

  // --- A value text field opened and committed -------------------------------------------------
  gui->CreateTextEntry(knob, knob->GetText(), IRECT(100, 50, 200, 70), "50", plug.GetParam(1));
  NSTextField* field = nil;
  NSArray* subviews = [view subviews];
  for (NSUInteger i = 0; i < [subviews count]; ++i)
    if ([[subviews objectAtIndex:i] isKindOfClass:[NSTextField class]])
      field = (NSTextField*)[subviews objectAtIndex:i];
  Check(field != nil && [[field stringValue] isEqualToString:[NSString stringWithUTF8String:"50"]],
        "text field opened with the value");
  [field setStringValue:[NSString stringWithUTF8String:"25"]];
  [view controlTextDidEndEditing:[NSNotification
                                     notificationWithName:NSControlTextDidEndEditingNotification
                                                   object:field]];
  Check(knob->committed.size() == 1 && knob->committed[0] == 0.25, "typed 25 committed as 0.25");
  Check([field superview] == nil, "text field closed after the commit");

  // --- Removal with an open text field and the colour panel ------------------------------------
  gui->CreateTextEntry(knob, knob->GetText(), IRECT(100, 50, 200, 70), "25", plug.GetParam(1));
  IColor color(255, 10, 20, 30);
  Check(gui->PromptForColor(color, "colour"), "colour panel opened");
  NSColorPanel* panel = [NSColorPanel sharedColorPanel];
  [view ColorUpdate:panel];
  Check(gui->PickedColor() == IColor(255, 10, 20, 30), "colour panel reports to the editor");
  [view retain];
  [view removeFromSuperview];  // the host takes the view away
  Check(!gui->IsWindowOpen(), "the host's removal closed the editor");
  Check(view->mGraphics == nullptr, "the removed view has no editor");
  [panel setColor:[NSColor colorWithCalibratedRed:1.0 green:1.0 blue:1.0 alpha:1.0]];
  [view ColorUpdate:panel];  // a late panel change goes nowhere
  Check(gui->PickedColor() == IColor(255, 10, 20, 30), "no colour taken after the removal");
  [view controlTextDidEndEditing:nil];  // a late editing end applies nothing
  Check(knob->committed.size() == 1, "no text applied after the removal");
  [view release];

  // Open and close again from the editor's side.
  gui->OpenEditor(host);
  Spin(0.1);
  gui->CloseEditor();
  Check([[host subviews] count] == 0, "CloseEditor removed the view");

  // --- The colour panel and a view that never had a superview ----------------------------------
  // Fault: the view's removal returned early without a superview, and the view had no dealloc,
  // so the panel kept reporting to the freed view (use after free at the next colour change).
  gui->OpenEditor(nullptr);
  const void* parentless = gui->NativeView();
  Check(gui->PromptForColor(color, "colour"), "colour panel opened for a view without parent");
  Check(PanelTarget(panel) == parentless, "the panel reports to that view");
  gui->CloseEditor();  // the view is released, and freed
  Check(PanelTarget(panel) == nullptr, "the closed view's panel reports to nobody");
  [panel setColor:[NSColor colorWithCalibratedRed:0.5 green:0.5 blue:0.5 alpha:1.0]];
  Check(gui->PickedColor() == IColor(255, 10, 20, 30), "no colour taken after the close");

  // --- Menu items name their receiver as target -------------------------------------------------
  // The receiver is in no window: an item without a target reaches it on no platform.
  IPopupMenu divisions;
  divisions.AddItem("1/4 bar");
  divisions.AddItem("1/2 bar");
  IPopupMenu outer;
  outer.AddItem("Low pass");
  outer.AddSeparator();
  outer.AddItem("Divisions", IPopupMenuEntry::kNoFlags, &divisions);
  NSView* receiver = [[[NSView alloc] initWithFrame:NSMakeRect(0, 0, 10, 10)] autorelease];
  IGraphicsNSMenu* built =
      [[[IGraphicsNSMenu alloc] initWithIPopupMenuAndReciever:(&outer):(receiver)] autorelease];
  Check(ItemsTargeting(built, receiver) == 3, "the three choices target the receiver");

  [window close];
  std::printf("%d passed, %d failed\n", gPassed, gFailed);
  [pool release];
  return gFailed == 0 ? 0 : 1;
}
