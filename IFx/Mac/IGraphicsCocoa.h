#pragma once

// The editor view: a subview of the host's view that runs the redraw timer, draws the editor by
// asking IGraphics to paint into the back buffer, turns mouse, key and wheel events into the
// editor's dispatch calls, and hosts the value text field and the popup menus. Its decisions are
// the portable rules of MacGeometry, MacInput, MacTextField and MacMenu; this class only reads
// events and calls AppKit. Manual retain/release. [UI thread] everywhere.

#import <AppKit/AppKit.h>

#include "IFx/Graphics/IRECT.h"
#include "IFx/Mac/CocoaClassNames.h"
#include "platform/mac/GNUstepCompat.h"

class IControl;
class IFxParameter;
class IGraphicsMac;
class IPopupMenu;
struct IColor;
struct IText;

@interface IGraphicsCocoa : NSView {
  NSTimer* mTimer;              // not retained: the run loop holds it until killTimer
  NSTextField* mTextFieldView;  // retained; nil while no text entry is open
  IControl* mEdControl;         // the control whose value is being typed
  IFxParameter* mEdParam;       // its parameter; null when the control's own text is edited
  int32_t mPrevX;               // the last mouse position in editor pixels
  int32_t mPrevY;
  IColor* mColorPickerColor;
#if defined(GNUSTEP)
  NSString* mAcceptedText;  // retained: the field's last text its formatter accepted
#endif
@public
  IGraphicsMac* mGraphics;  // the owning editor; null once detached
}
- (id)init;
- (id)initWithIGraphics:(IGraphicsMac*)graphics;
// Lets go of the colour panel and the text field when the view goes, with or without an editor.
- (void)dealloc;
- (BOOL)isOpaque;
- (BOOL)acceptsFirstResponder;
- (BOOL)acceptsFirstMouse:(NSEvent*)event;
- (void)viewDidMoveToWindow;
- (void)drawRect:(NSRect)rect;
- (void)onTimer:(NSTimer*)timer;
- (void)getMouseXY:(NSEvent*)event x:(int32_t*)x y:(int32_t*)y;
- (void)mouseDown:(NSEvent*)event;
- (void)mouseUp:(NSEvent*)event;
- (void)mouseDragged:(NSEvent*)event;
- (void)rightMouseDown:(NSEvent*)event;
- (void)rightMouseUp:(NSEvent*)event;
- (void)rightMouseDragged:(NSEvent*)event;
- (void)mouseMoved:(NSEvent*)event;
- (void)keyDown:(NSEvent*)event;
- (void)scrollWheel:(NSEvent*)event;
- (void)killTimer;
- (void)removeFromSuperview;
- (void)controlTextDidEndEditing:(NSNotification*)notification;
// clang-format off
// The blank before each unnamed selector piece keeps the parameter's name out of the selector
// (clang: -Wmissing-selector-name); both compilers read the selectors createIPopupMenu:: and
// createTextEntry::::: from it.
- (IPopupMenu*)createIPopupMenu:(IPopupMenu*)menu :(NSRect)rect;
- (void)createTextEntry:(IControl*)control :(IFxParameter*)param :(const IText*)text
                       :(const char*)initial :(NSRect)rect;
// clang-format on
- (void)endUserInput;
- (NSString*)view:(NSView*)view
    stringForToolTip:(NSToolTipTag)tag
               point:(NSPoint)point
            userData:(void*)data;
- (void)registerToolTip:(IRECT)rect;
- (BOOL)PromptForColor:(const IColor*)color;
- (void)ColorUpdate:(NSColorPanel*)panel;
@end
