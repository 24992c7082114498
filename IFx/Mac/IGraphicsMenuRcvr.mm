#import "IFx/Mac/IGraphicsMenuRcvr.h"

@implementation IGraphicsMenuRcvr

- (void)dealloc
{
  [nsMenuItem release];
  [super dealloc];
}

- (NSMenuItem*)MenuItem
{
  return nsMenuItem;
}

- (void)OnMenuSelection:(NSMenuItem*)item
{
  [item retain];
  [nsMenuItem release];
  nsMenuItem = item;
}

@end
