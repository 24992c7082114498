#import "IFx/Mac/CustomCocoaWindow.h"

@implementation CustomCocoaWindow

- (BOOL)canBecomeKeyWindow
{
  return YES;
}

@end
