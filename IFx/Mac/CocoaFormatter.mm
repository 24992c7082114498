#import "IFx/Mac/CocoaFormatter.h"

#include <vector>

#include "IFx/Mac/MacTextField.h"

@implementation CocoaFormatter

- (void)dealloc
{
  [filterCharacterSet release];
  [super dealloc];
}

- (BOOL)isPartialStringValid:(NSString*)partialString
            newEditingString:(NSString**)newString
            errorDescription:(NSString**)error
{
  (void)newString;
  (void)error;
  const NSUInteger length = [partialString length];
  if (filterCharacterSet)
  {
    for (NSUInteger i = 0; i < length; ++i)
      if (![filterCharacterSet characterIsMember:[partialString characterAtIndex:i]]) return NO;
  }
  // Length, then value, as the portable rule orders them.
  std::vector<uint16_t> units(length);
  for (NSUInteger i = 0; i < length; ++i) units[i] = [partialString characterAtIndex:i];
  MacFormatterRules rules;
  rules.maxLength = maxLength;
  rules.maxValue = maxValue;
  return MacIsPartialStringValid(units.data(), static_cast<int32_t>(length), rules) ? YES : NO;
}

- (void)setAcceptableCharacterSet:(NSCharacterSet*)characterSet
{
  [characterSet retain];
  [filterCharacterSet release];
  filterCharacterSet = characterSet;
}

- (void)setMaximumLength:(int)length
{
  maxLength = length;
}

- (void)setMaximumValue:(int)value
{
  maxValue = value;
}

- (NSString*)stringForObjectValue:(id)object
{
  return [object isKindOfClass:[NSString class]] ? (NSString*)object : nil;
}

- (BOOL)getObjectValue:(id*)object forString:(NSString*)string errorDescription:(NSString**)error
{
  (void)error;
  if (object && string) *object = [NSString stringWithString:string];
  return YES;
}

@end
