#pragma once

// The borderless child window over a Carbon host window; it can become the key window, so the
// editor in it gets the keyboard. [UI thread]

#import <AppKit/AppKit.h>

#include "IFx/Mac/CocoaClassNames.h"
#include "platform/mac/GNUstepCompat.h"

@interface CustomCocoaWindow : NSWindow
- (BOOL)canBecomeKeyWindow;
@end
