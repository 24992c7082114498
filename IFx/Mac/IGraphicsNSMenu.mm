#import "IFx/Mac/IGraphicsNSMenu.h"

#include "IFx/Core/IGrowString.h"
#include "IFx/Graphics/IPopupMenu.h"
#include "IFx/Mac/MacMenu.h"

@implementation IGraphicsNSMenu

- (id)initWithIPopupMenuAndReciever:(IPopupMenu*)menu:(NSView*)receiver
{
  self = [super initWithTitle:[NSString string]];
  if (!self) return nil;
  [self setAutoenablesItems:NO];
  mIPopupMenu = menu;
  if (!menu) return self;

  IGrowString title;
  for (int32_t i = 0; i < menu->NItems(); ++i)
  {
    const IPopupMenuEntry* entry = menu->GetItem(i);
    menu->DisplayText(i, title);
    NSString* text = [NSString stringWithUTF8String:title.Get()];
    if (!text) text = [NSString string];
    const MacMenuItemLook look = MacMenuItemLookOf(*entry);
    switch (look.kind)
    {
      case kMacMenuSubmenu:
      {
        NSMenuItem* item = [self addItemWithTitle:text
                                           action:nullptr
                                    keyEquivalent:[NSString string]];
        IGraphicsNSMenu* submenu =
            [[[IGraphicsNSMenu alloc] initWithIPopupMenuAndReciever:(entry->submenu
                                                                     ):(receiver)] autorelease];
        [self setSubmenu:submenu forItem:item];
        break;
      }
      case kMacMenuSeparator: [self addItem:[NSMenuItem separatorItem]]; break;
      default:
      {
        NSMenuItem* item = [self addItemWithTitle:text
                                           action:@selector(OnMenuSelection:)
                                    keyEquivalent:[NSString string]];
#if IFX_MENU_ITEMS_NEED_TARGET
        [item setTarget:receiver];
#endif
        if (look.indented) [item setIndentationLevel:1];
        [item setState:look.checked ? NSOnState : NSOffState];
        [item setEnabled:look.enabled ? YES : NO];
        break;
      }
    }
  }
  return self;
}

- (IPopupMenu*)AssociatedIPopupMenu
{
  return mIPopupMenu;
}

@end
