#pragma once

// Filters what may be typed into the value text field: the parameter's characters, the control's
// maximum length and an optional maximum value (MacTextField's rules). [UI thread]

#import <AppKit/AppKit.h>

#include "IFx/Mac/CocoaClassNames.h"
#include "platform/mac/GNUstepCompat.h"

@interface CocoaFormatter : NSFormatter {
  NSCharacterSet* filterCharacterSet;  // retained; nil lets every character through
  int maxLength;                       // 0: no limit
  int maxValue;                        // 0: no limit
}
- (void)dealloc;
- (BOOL)isPartialStringValid:(NSString*)partialString
            newEditingString:(NSString**)newString
            errorDescription:(NSString**)error;
- (void)setAcceptableCharacterSet:(NSCharacterSet*)characterSet;
- (void)setMaximumLength:(int)length;
- (void)setMaximumValue:(int)value;
- (NSString*)stringForObjectValue:(id)object;
- (BOOL)getObjectValue:(id*)object forString:(NSString*)string errorDescription:(NSString**)error;
@end
