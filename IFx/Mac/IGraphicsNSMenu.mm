#import "IFx/Mac/IGraphicsNSMenu.h"

#include "IFx/Core/IGrowString.h"
#include "IFx/Graphics/IPopupMenu.h"
#include "IFx/Mac/MacMenu.h"

@implementation IGraphicsNSMenu

// clang-format off
- (id)initWithIPopupMenuAndReciever:(IPopupMenu*)menu :(NSView*)receiver
// clang-format on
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
    if (look.kind == kMacMenuSeparator)
    {
      [self addItem:[NSMenuItem separatorItem]];
      continue;
    }
    const bool submenu = look.kind == kMacMenuSubmenu;
    NSMenuItem* item =
        [[[NSMenuItem alloc] initWithTitle:text
                                    action:submenu ? nullptr : @selector(OnMenuSelection:)
                             keyEquivalent:[NSString string]] autorelease];
    [self addItem:item];
    if (submenu)
    {
      IPopupMenu* model = entry->submenu;
      IGraphicsNSMenu* sub =
          [[[IGraphicsNSMenu alloc] initWithIPopupMenuAndReciever:(model):(receiver)] autorelease];
      [self setSubmenu:sub forItem:item];
      continue;
    }
    // The receiver is in no window, so no responder chain leads to it: the item names it as its
    // target, on a Mac as under GNUstep.
    [item setTarget:receiver];
    if (look.indented) [item setIndentationLevel:1];
    [item setState:look.checked ? NSControlStateValueOn : NSControlStateValueOff];
    [item setEnabled:look.enabled ? YES : NO];
  }
  return self;
}

- (IPopupMenu*)AssociatedIPopupMenu
{
  return mIPopupMenu;
}

@end
