#pragma once

// Receives the item chosen in an editor popup menu. [UI thread]

#import <AppKit/AppKit.h>

#include "IFx/Mac/CocoaClassNames.h"
#include "platform/mac/GNUstepCompat.h"

@interface IGraphicsMenuRcvr : NSView {
  NSMenuItem* nsMenuItem;  // retained; nil until a choice
}
- (NSMenuItem*)MenuItem;
- (void)OnMenuSelection:(NSMenuItem*)item;
@end
