#import "IFx/Mac/IGraphicsCocoa.h"

#include <string>

#include "IFx/Controls/IControl.h"
#include "IFx/Core/IFxParameter.h"
#include "IFx/Graphics/IColor.h"
#include "IFx/Graphics/IText.h"
#include "IFx/Mac/CocoaFormatter.h"
#include "IFx/Mac/IGraphicsMac.h"
#include "IFx/Mac/IGraphicsMenuRcvr.h"
#include "IFx/Mac/IGraphicsNSMenu.h"
#include "IFx/Mac/MacGeometry.h"
#include "IFx/Mac/MacInput.h"
#include "IFx/Mac/MacMenu.h"
#include "IFx/Mac/MacTextField.h"

namespace {
// The event that opens a popup menu: application-defined, with these modifier flags.
constexpr NSUInteger kMenuEventModifierFlags = 15;

NSRect ToNSRect(const IMacRect& r) { return NSMakeRect(r.x, r.y, r.w, r.h); }
IMacRect FromNSRect(NSRect r)
{
  return IMacRect{r.origin.x, r.origin.y, r.size.width, r.size.height};
}

NSColor* ColorOf(const IColor& c)
{
  return [NSColor colorWithCalibratedRed:MacColorComponent(c.R)
                                   green:MacColorComponent(c.G)
                                    blue:MacColorComponent(c.B)
                                   alpha:MacColorComponent(c.A)];
}

NSString* StringOf(const char* utf8)
{
  NSString* s = utf8 ? [NSString stringWithUTF8String:utf8] : nil;
  return s ? s : [NSString string];
}

std::string StdStringOf(NSString* s)
{
  const char* utf8 = s ? [s UTF8String] : nullptr;
  return utf8 ? utf8 : "";
}

// The view the shared colour panel reports to; the panel offers no way to ask it.
id gColorPanelView = nil;

// The shared colour panel stops reporting to `view` (when it does) and, when asked, closes.
void LetGoOfColorPanel(id view, bool close)
{
  if (![NSColorPanel sharedColorPanelExists]) return;
  NSColorPanel* panel = [NSColorPanel sharedColorPanel];
  if (gColorPanelView == view)
  {
    [panel setTarget:nil];
    [panel setAction:nullptr];
    gColorPanelView = nil;
  }
  if (close) [panel close];
}
}  // namespace

@implementation IGraphicsCocoa

- (id)init
{
  self = [super init];
  if (self)
  {
    mGraphics = nullptr;
    mTimer = nil;
    mPrevX = 0;
    mPrevY = 0;
  }
  return self;
}

- (id)initWithIGraphics:(IGraphicsMac*)graphics
{
  const int32_t w = TruncateToInt32(graphics->Width() * graphics->DisplayScale());
  const int32_t h = graphics->ViewHeight();
  self = [super initWithFrame:NSMakeRect(0, 0, w, h)];
  if (!self) return nil;
  mGraphics = graphics;
  // The timer retains the view until killTimer; it fires in every mode a host runs, so the
  // editor keeps redrawing during the host's modal loops and mouse tracking.
  mTimer = [NSTimer timerWithTimeInterval:MacTimerInterval(graphics->FrameRate())
                                   target:self
                                 selector:@selector(onTimer:)
                                 userInfo:nil
                                  repeats:YES];
  CFRunLoopAddTimer(CFRunLoopGetCurrent(), (CFRunLoopTimerRef)mTimer, kCFRunLoopCommonModes);
  return self;
}

- (void)dealloc
{
  // The panel keeps no reference to its target: a view freed while the panel still reports to
  // it would receive the next colour change. Whoever removed the view, it lets go here at last.
  LetGoOfColorPanel(self, false);
  if (mTextFieldView)
  {
    [mTextFieldView setDelegate:nil];
    [mTextFieldView removeFromSuperview];
    [mTextFieldView release];
    mTextFieldView = nil;
  }
#if defined(GNUSTEP)
  [mAcceptedText release];
#endif
  [super dealloc];
}

- (BOOL)isOpaque
{
  return mGraphics ? YES : NO;
}

- (BOOL)acceptsFirstResponder
{
  return YES;
}

- (BOOL)acceptsFirstMouse:(NSEvent*)event
{
  (void)event;
  return YES;
}

- (void)viewDidMoveToWindow
{
  NSWindow* window = [self window];
  if (!window) return;
  [window makeFirstResponder:self];
  [window setAcceptsMouseMovedEvents:YES];
}

- (void)drawRect:(NSRect)rect
{
  if (mGraphics)
    mGraphics->PaintRect(MacEditorRectFromView(FromNSRect(rect), mGraphics->ViewHeight()));
}

- (void)onTimer:(NSTimer*)timer
{
  if (timer != mTimer || !mGraphics) return;
  IRECT dirty;
  if (mGraphics->CollectDirtyRect(dirty))
    [self setNeedsDisplayInRect:ToNSRect(MacViewRectFromEditor(dirty, mGraphics->ViewHeight()))];
}

- (void)getMouseXY:(NSEvent*)event x:(int32_t*)x y:(int32_t*)y
{
  if (!mGraphics) return;
  const NSPoint p = [self convertPoint:[event locationInWindow] fromView:nil];
  MacEditorPointFromView(IMacPoint{p.x, p.y}, mGraphics->ViewHeight(), x, y);
  mPrevX = *x;
  mPrevY = *y;
}

- (void)mouseDown:(NSEvent*)event
{
  if (!mGraphics) return;
  int32_t x = 0, y = 0;
  [self getMouseXY:event x:&x y:&y];
  const IMouseModifiers mod = MacMouseModifiers([event modifierFlags], false);
  if ([event clickCount] < 2)
    mGraphics->HandleMouseDown(x, y, mod);
  else
    mGraphics->HandleDoubleClick(x, y, mod);
}

- (void)mouseUp:(NSEvent*)event
{
  if (!mGraphics) return;
  int32_t x = 0, y = 0;
  [self getMouseXY:event x:&x y:&y];
  mGraphics->HandleMouseUp(x, y, MacMouseModifiers([event modifierFlags], false));
}

- (void)mouseDragged:(NSEvent*)event
{
  if (!mGraphics) return;
  int32_t x = 0, y = 0;
  [self getMouseXY:event x:&x y:&y];
  if (mTextFieldView) return;
  mGraphics->HandleMouseDrag(x, y, MacMouseModifiers([event modifierFlags], false));
}

- (void)rightMouseDown:(NSEvent*)event
{
  if (!mGraphics) return;
  int32_t x = 0, y = 0;
  [self getMouseXY:event x:&x y:&y];
  mGraphics->HandleMouseDown(x, y, MacMouseModifiers([event modifierFlags], true));
}

- (void)rightMouseUp:(NSEvent*)event
{
  if (!mGraphics) return;
  int32_t x = 0, y = 0;
  [self getMouseXY:event x:&x y:&y];
  mGraphics->HandleMouseUp(x, y, MacMouseModifiers([event modifierFlags], true));
}

- (void)rightMouseDragged:(NSEvent*)event
{
  if (!mGraphics) return;
  int32_t x = 0, y = 0;
  [self getMouseXY:event x:&x y:&y];
  if (mTextFieldView) return;
  mGraphics->HandleMouseDrag(x, y, MacMouseModifiers([event modifierFlags], true));
}

- (void)mouseMoved:(NSEvent*)event
{
  if (!mGraphics) return;
  int32_t x = 0, y = 0;
  [self getMouseXY:event x:&x y:&y];
  mGraphics->HandleMouseOver(x, y, MacMouseModifiers([event modifierFlags], false));
}

- (void)keyDown:(NSEvent*)event
{
  NSString* characters = [event charactersIgnoringModifiers];
  const NSUInteger length = [characters length];
  const unichar first = length == 1 ? [characters characterAtIndex:0] : 0;
  const uint16_t unit = first;
  const MacKeyResult key =
      MacMapKeyDown([event keyCode], length == 1 ? &unit : nullptr, static_cast<int32_t>(length));
  if (key.action == kMacKeyDrop) return;
  if (key.action == kMacKeyOffer && mGraphics && mGraphics->HandleKey(mPrevX, mPrevY, key.key))
    return;
  [[self nextResponder] keyDown:event];
}

- (void)scrollWheel:(NSEvent*)event
{
  if (!mGraphics) return;
  if (mTextFieldView) [self endUserInput];
  int32_t x = 0, y = 0;
  [self getMouseXY:event x:&x y:&y];
  mGraphics->HandleWheel(x, y, MacMouseModifiers([event modifierFlags], false),
                         MacWheelNotches([event deltaY]));
}

- (void)killTimer
{
  [mTimer invalidate];
  mTimer = nil;
}

- (void)removeFromSuperview
{
  if (![self superview])
  {
    // Not in a superview: AppKit's own bookkeeping while the view is being added (the editor
    // stays), or a view its editor has already let go of (opened without a parent, then
    // closed), which must not leave the colour panel reporting to it.
    if (!mGraphics) LetGoOfColorPanel(self, false);
    [super removeFromSuperview];
    return;
  }
  // The superview's reference may be the last one; the view lives to the end of this method.
  [self retain];
  [self endUserInput];
  // The panel must not call back into this view once it is gone.
  LetGoOfColorPanel(self, true);
  if (mGraphics)
  {
    IGraphicsMac* graphics = mGraphics;
    mGraphics = nullptr;
    graphics->CloseEditor();
  }
  [super removeFromSuperview];
  [self release];
}

- (void)controlTextDidEndEditing:(NSNotification*)notification
{
  (void)notification;
  // Only a field this view still hosts, for a control of a live editor, applies its text.
  if (mTextFieldView && mGraphics && mEdControl)
  {
    IGraphicsMac* graphics = mGraphics;
    IControl* control = mEdControl;
    IFxParameter* param = mEdParam;
    const std::string typed = StdStringOf([mTextFieldView stringValue]);
    // The field goes before the value is applied: the host hears of the edit and may close the
    // editor or ask for another field meanwhile.
    [self endUserInput];
    graphics->CommitTextEntry(control, param, typed.c_str());
  }
  else
  {
    [self endUserInput];
  }
  [self setNeedsDisplay:YES];
}

// clang-format off
- (IPopupMenu*)createIPopupMenu:(IPopupMenu*)menu :(NSRect)rect
// clang-format on
{
  if (!menu) return nullptr;
  IGraphicsMenuRcvr* receiver = [[[IGraphicsMenuRcvr alloc] initWithFrame:rect] autorelease];
  IGraphicsNSMenu* nsMenu =
      [[[IGraphicsNSMenu alloc] initWithIPopupMenuAndReciever:(menu):(receiver)] autorelease];

  // The place in the window's points, which the event takes. (The base conversion that AppKit
  // deprecated gave backing-store pixels on a high-density screen, to be divided by the screen's
  // scale again; converting to the window gives the same point directly.)
  const IMacPoint anchor = MacPopupMenuAnchor(FromNSRect(rect));
  const NSPoint place = [self convertPoint:NSMakePoint(anchor.x, anchor.y) toView:nil];
  NSWindow* window = [self window];

  NSEvent* event = [NSEvent otherEventWithType:NSEventTypeApplicationDefined
                                      location:place
                                 modifierFlags:kMenuEventModifierFlags
                                     timestamp:0
                                  windowNumber:[window windowNumber]
                                       context:[NSGraphicsContext currentContext]
                                       subtype:0
                                         data1:0
                                         data2:0];
  [NSMenu popUpContextMenu:nsMenu withEvent:event forView:receiver];

  NSMenuItem* chosen = [receiver MenuItem];
  if (!chosen) return nullptr;
  NSMenu* owner = [chosen menu];
  if (![owner isKindOfClass:[IGraphicsNSMenu class]]) return nullptr;
  return MacMenuAnswer([(IGraphicsNSMenu*)owner AssociatedIPopupMenu],
                       static_cast<int32_t>([owner indexOfItem:chosen]));
}

// clang-format off
- (void)createTextEntry:(IControl*)control :(IFxParameter*)param :(const IText*)text
                       :(const char*)initial :(NSRect)rect
// clang-format on
{
  // One text entry at a time.
  if (!control || !text || mTextFieldView) return;
  mTextFieldView = [[NSTextField alloc] initWithFrame:rect];

  NSFont* font = [NSFont fontWithName:StringOf(text->font) size:MacTextFieldFontSize(text->size)];
  if (font) [mTextFieldView setFont:font];
  switch (MacTextFieldAlignment(text->align))
  {
    case kMacAlignLeft: [mTextFieldView setAlignment:NSTextAlignmentLeft]; break;
    case kMacAlignCenter: [mTextFieldView setAlignment:NSTextAlignmentCenter]; break;
    case kMacAlignRight: [mTextFieldView setAlignment:NSTextAlignmentRight]; break;
    default: break;
  }
  if (param)
  {
    CocoaFormatter* formatter = [[[CocoaFormatter alloc] init] autorelease];
    [formatter setAcceptableCharacterSet:[NSCharacterSet
                                             characterSetWithCharactersInString:
                                                 StringOf(MacAcceptableCharacters(param->Kind()))]];
    [formatter setMaximumLength:control->TextEntryLength()];
    [mTextFieldView setFormatter:formatter];
  }
  [[mTextFieldView cell] setLineBreakMode:NSLineBreakByTruncatingTail];
  [mTextFieldView setAllowsEditingTextAttributes:NO];
  [mTextFieldView setTextColor:ColorOf(text->entryForeground)];
  [mTextFieldView setBackgroundColor:ColorOf(text->entryBackground)];
  [mTextFieldView setStringValue:StringOf(initial)];
#if defined(GNUSTEP)
  [mAcceptedText release];
  mAcceptedText = [[mTextFieldView stringValue] copy];
#endif
  [mTextFieldView setBordered:NO];
  [mTextFieldView setFocusRingType:NSFocusRingTypeNone];
  [mTextFieldView setDelegate:(id)self];

  [self addSubview:mTextFieldView];
  NSWindow* window = [self window];
  [window makeKeyAndOrderFront:nil];
  [window makeFirstResponder:mTextFieldView];
  mEdParam = param;
  mEdControl = control;
}

- (void)endUserInput
{
  if (mTextFieldView)
  {
    // No delegate first: removing the field ends its editing, which must not apply the text.
    [mTextFieldView setDelegate:nil];
    [mTextFieldView removeFromSuperview];
    // Autoreleased, not released: this may run inside the field's own end of editing (Return
    // typed), which still sends the field its action once its delegate has been told.
    [mTextFieldView autorelease];
    mTextFieldView = nil;
    NSWindow* window = [self window];
    if (window) [window makeFirstResponder:self];
  }
  mEdControl = nullptr;
  mEdParam = nullptr;
}

#if defined(GNUSTEP)
// GNUstep keeps a keystroke that the field's formatter refused (AppKit drops it, leaving the text
// as it was): the field is given back the last text the formatter accepted.
- (void)controlTextDidChange:(NSNotification*)notification
{
  NSTextField* field = [notification object];
  if (field != mTextFieldView) return;
  NSString* text = [[field currentEditor] string];
  NSFormatter* formatter = [field formatter];
  if (text && (!formatter || [formatter isPartialStringValid:text
                                            newEditingString:nullptr
                                            errorDescription:nullptr]))
  {
    [mAcceptedText release];
    mAcceptedText = [text copy];
  }
}

- (void)control:(NSControl*)control
    didFailToValidatePartialString:(NSString*)string
                  errorDescription:(NSString*)error
{
  (void)string;
  (void)error;
  if (control != mTextFieldView || !mAcceptedText) return;
  [[control currentEditor] setString:mAcceptedText];
}
#endif

- (NSString*)view:(NSView*)view
    stringForToolTip:(NSToolTipTag)tag
               point:(NSPoint)point
            userData:(void*)data
{
  (void)view;
  (void)tag;
  (void)point;
  (void)data;
  return StringOf(mGraphics ? mGraphics->TooltipText() : "");
}

- (void)registerToolTip:(IRECT)rect
{
  if (!mGraphics) return;
  [self addToolTipRect:ToNSRect(MacViewRectFromEditor(rect, mGraphics->ViewHeight()))
                 owner:self
              userData:nullptr];
}

- (BOOL)PromptForColor:(const IColor*)color
{
  if (!color) return NO;
  NSColor* initial = [NSColor colorWithCalibratedRed:MacColorComponent(color->R)
                                               green:MacColorComponent(color->G)
                                                blue:MacColorComponent(color->B)
                                               alpha:1.0];
  NSColorPanel* panel = [NSColorPanel sharedColorPanel];
  [panel orderFront:nil];
  [panel setTarget:self];
  [panel setColor:initial];
  [panel setAction:@selector(ColorUpdate:)];
  gColorPanelView = self;
  return YES;
}

- (void)ColorUpdate:(NSColorPanel*)panel
{
  // A panel change after the editor let go of the view goes nowhere.
  if (!mGraphics) return;
  // Calibrated (generic) RGB, whatever space the user picked in.
  NSColor* color = [[panel color] colorUsingColorSpace:[NSColorSpace genericRGBColorSpace]];
  if (!color) return;
  mGraphics->SetPickedColor(MacPickedComponent([color redComponent]),
                            MacPickedComponent([color greenComponent]),
                            MacPickedComponent([color blueComponent]));
}

@end
