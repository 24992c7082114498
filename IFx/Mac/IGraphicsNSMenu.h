#pragma once

// A native menu built from a popup menu model (IPopupMenu), submenus included; it keeps the model
// so the chosen item can be answered with the model that holds it. [UI thread]

#import <AppKit/AppKit.h>

#include "IFx/Mac/CocoaClassNames.h"
#include "platform/mac/GNUstepCompat.h"

class IPopupMenu;

@interface IGraphicsNSMenu : NSMenu {
  IPopupMenu* mIPopupMenu;
}
// Items send OnMenuSelection: to the receiver.
- (id)initWithIPopupMenuAndReciever:(IPopupMenu*)menu:(NSView*)receiver;
- (IPopupMenu*)AssociatedIPopupMenu;
@end
