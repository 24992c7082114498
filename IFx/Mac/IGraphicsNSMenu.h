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
// Items send OnMenuSelection: to the receiver, their target on every platform.
// clang-format off
// The blank before the unnamed selector piece keeps "menu" out of the selector (clang:
// -Wmissing-selector-name): the selector is initWithIPopupMenuAndReciever:: for both compilers.
- (id)initWithIPopupMenuAndReciever:(IPopupMenu*)menu :(NSView*)receiver;
// clang-format on
- (IPopupMenu*)AssociatedIPopupMenu;
@end
