#pragma once

// What the macOS editor's Cocoa classes use of macOS that GNUstep does not provide, so the same
// Objective-C++ builds against GNUstep on Linux (for the smoke test) and against AppKit on a Mac.
// On macOS this header is empty: the real frameworks are used.
//
// Included by the Cocoa classes after AppKit. Limits of the GNUstep stand-ins:
//   - CoreGraphics: one image format (8-bit components, 32-bit pixels, first byte skipped, as
//     the editor's back buffer is described), drawn with NSBitmapImageRep into the current
//     graphics context; no high-density displays (a point is one device pixel); the cursor is
//     hidden and shown through NSCursor and cannot be moved.
//   - CoreFoundation: strings are NSStrings; the alert box is NSRunAlertPanel.
//   - libdispatch: dispatch_once_f through std::call_once.

#if defined(GNUSTEP)

#import <AppKit/AppKit.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>

// --- libdispatch ---------------------------------------------------------------------------------

typedef std::once_flag dispatch_once_t;
inline void dispatch_once_f(dispatch_once_t* predicate, void* context, void (*function)(void*))
{
  std::call_once(*predicate, function, context);
}

// --- AppKit --------------------------------------------------------------------------------------

// A GNUstep program has made its application object before any view exists.
inline BOOL NSApplicationLoad() { return YES; }

// The current names of event types and modifier flags (macOS 10.12), which GNUstep lacks.
constexpr NSEventType NSEventTypeLeftMouseDown = NSLeftMouseDown;
constexpr NSEventType NSEventTypeLeftMouseUp = NSLeftMouseUp;
constexpr NSEventType NSEventTypeLeftMouseDragged = NSLeftMouseDragged;
constexpr NSEventType NSEventTypeRightMouseDown = NSRightMouseDown;
constexpr NSEventType NSEventTypeRightMouseUp = NSRightMouseUp;
constexpr NSEventType NSEventTypeRightMouseDragged = NSRightMouseDragged;
constexpr NSEventType NSEventTypeScrollWheel = NSScrollWheel;
constexpr NSEventType NSEventTypeKeyDown = NSKeyDown;
constexpr NSEventType NSEventTypeApplicationDefined = NSApplicationDefined;
constexpr NSUInteger NSEventMaskAny = NSAnyEventMask;
constexpr NSUInteger NSEventModifierFlagShift = NSShiftKeyMask;
constexpr NSUInteger NSEventModifierFlagControl = NSControlKeyMask;
constexpr NSUInteger NSEventModifierFlagOption = NSAlternateKeyMask;
constexpr NSUInteger NSEventModifierFlagCommand = NSCommandKeyMask;

// GNUstep's graphics contexts have no CoreGraphics port (graphicsPort is null): the context
// object itself stands for it, and the CoreGraphics stand-ins below draw into the current one.
#define IFX_CONTEXT_IS_GRAPHICS_PORT 1

// --- CoreFoundation ------------------------------------------------------------------------------

typedef const void* CFTypeRef;
typedef NSString* CFStringRef;
typedef NSURL* CFURLRef;
typedef void* CFAllocatorRef;
typedef uint32_t CFStringEncoding;
typedef unsigned long CFOptionFlags;
typedef double CFTimeInterval;
typedef int32_t SInt32;
typedef NSRunLoop* CFRunLoopRef;
typedef NSTimer* CFRunLoopTimerRef;

constexpr CFStringEncoding kCFStringEncodingMacRoman = 0;
#define kCFAllocatorNull static_cast<CFAllocatorRef>(nullptr)

inline CFTypeRef CFRetain(CFTypeRef object) { return [(id)object retain]; }
inline void CFRelease(CFTypeRef object) { [(id)object release]; }

// A string of the text in the MacRoman encoding (copied: GNUstep has no no-copy form).
inline CFStringRef CFStringCreateWithCStringNoCopy(CFAllocatorRef, const char* text,
                                                   CFStringEncoding, CFAllocatorRef)
{
  return [[NSString alloc] initWithCString:(text ? text : "") encoding:NSMacOSRomanStringEncoding];
}

// The run loop's common modes; GNUstep's timers do not honour the constant, so a timer added
// for it is added to each of the modes a host runs (normal, modal panels, mouse tracking).
#define kCFRunLoopCommonModes NSRunLoopCommonModes
inline CFRunLoopRef CFRunLoopGetCurrent() { return [NSRunLoop currentRunLoop]; }
inline void CFRunLoopAddTimer(CFRunLoopRef loop, CFRunLoopTimerRef timer, CFStringRef mode)
{
  if (![mode isEqualToString:NSRunLoopCommonModes])
  {
    [loop addTimer:timer forMode:mode];
    return;
  }
  [loop addTimer:timer forMode:NSDefaultRunLoopMode];
  [loop addTimer:timer forMode:NSModalPanelRunLoopMode];
  [loop addTimer:timer forMode:NSEventTrackingRunLoopMode];
}

enum : CFOptionFlags
{
  kCFUserNotificationStopAlertLevel = 0,
  kCFUserNotificationNoteAlertLevel = 1,
  kCFUserNotificationCautionAlertLevel = 2,
  kCFUserNotificationPlainAlertLevel = 3,
};
enum : CFOptionFlags
{
  kCFUserNotificationDefaultResponse = 0,
  kCFUserNotificationAlternateResponse = 1,
  kCFUserNotificationOtherResponse = 2,
  kCFUserNotificationCancelResponse = 3,
};

// A modal alert; a null default title is "OK", null further titles show no such button.
inline SInt32 CFUserNotificationDisplayAlert(CFTimeInterval, CFOptionFlags, CFURLRef, CFURLRef,
                                             CFURLRef, CFStringRef header, CFStringRef message,
                                             CFStringRef defaultButton, CFStringRef alternateButton,
                                             CFStringRef otherButton, CFOptionFlags* response)
{
  const NSInteger pressed =
      NSRunAlertPanel(header, @"%@", defaultButton, alternateButton, otherButton, message);
  if (response)
  {
    switch (pressed)
    {
      case NSAlertDefaultReturn: *response = kCFUserNotificationDefaultResponse; break;
      case NSAlertAlternateReturn: *response = kCFUserNotificationAlternateResponse; break;
      case NSAlertOtherReturn: *response = kCFUserNotificationOtherResponse; break;
      default: *response = kCFUserNotificationCancelResponse; break;
    }
  }
  return pressed == NSAlertErrorReturn ? -1 : 0;
}

// --- CoreGraphics --------------------------------------------------------------------------------

typedef NSRect CGRect;
typedef NSSize CGSize;
typedef NSPoint CGPoint;
typedef uint32_t CGDirectDisplayID;
typedef int32_t CGError;
typedef uint32_t CGBitmapInfo;
typedef int32_t CGColorRenderingIntent;
typedef NSString* CGColorSpaceRef;  // the colour space's name
typedef void (*CGDataProviderReleaseDataCallback)(void* info, const void* data, size_t size);

constexpr CGError kCGErrorSuccess = 0;
constexpr CGError kCGErrorNotImplemented = 1006;
constexpr CGBitmapInfo kCGImageAlphaNoneSkipFirst = 6;
constexpr CGColorRenderingIntent kCGRenderingIntentDefault = 0;

inline CGRect CGRectMake(CGFloat x, CGFloat y, CGFloat w, CGFloat h)
{
  return NSMakeRect(x, y, w, h);
}
inline CGSize CGSizeMake(CGFloat w, CGFloat h) { return NSMakeSize(w, h); }
inline CGPoint CGPointMake(CGFloat x, CGFloat y) { return NSMakePoint(x, y); }

inline CGDirectDisplayID CGMainDisplayID() { return 0; }
inline size_t CGDisplayPixelsHigh(CGDirectDisplayID)
{
  NSScreen* screen = [NSScreen mainScreen];
  return screen ? static_cast<size_t>([screen frame].size.height) : 0;
}
inline CGError CGDisplayHideCursor(CGDirectDisplayID)
{
  [NSCursor hide];
  return kCGErrorSuccess;
}
inline CGError CGDisplayShowCursor(CGDirectDisplayID)
{
  [NSCursor unhide];
  return kCGErrorSuccess;
}
inline CGError CGDisplayMoveCursorToPoint(CGDirectDisplayID, CGPoint)
{
  return kCGErrorNotImplemented;
}

inline CGColorSpaceRef CGColorSpaceCreateDeviceRGB() { return [NSDeviceRGBColorSpace retain]; }
// No display profiles: the caller falls back to device RGB.
inline CGColorSpaceRef CGDisplayCopyColorSpace(CGDirectDisplayID) { return nil; }
inline void CGColorSpaceRelease(CGColorSpaceRef space) { [space release]; }

// A point is one device pixel.
inline CGSize CGContextConvertSizeToDeviceSpace(CGContextRef, CGSize size) { return size; }

struct ZtGSDataProvider
{
  const void* data;
  size_t size;
};
typedef ZtGSDataProvider* CGDataProviderRef;
inline CGDataProviderRef CGDataProviderCreateWithData(void*, const void* data, size_t size,
                                                      CGDataProviderReleaseDataCallback)
{
  return new ZtGSDataProvider{data, size};
}
inline void CGDataProviderRelease(CGDataProviderRef provider) { delete provider; }

// GNUstep declares the image type without defining it; here it is an opaque RGBA bitmap copy.
struct CGImage
{
  NSBitmapImageRep* rep;
};

inline CGImageRef CGImageCreate(size_t width, size_t height, size_t bitsPerComponent,
                                size_t bitsPerPixel, size_t bytesPerRow, CGColorSpaceRef space,
                                CGBitmapInfo bitmapInfo, CGDataProviderRef provider,
                                const CGFloat* /*decode*/, bool /*interpolate*/,
                                CGColorRenderingIntent)
{
  constexpr size_t kComponentBits = 8, kPixelBits = 32, kPixelBytes = 4;
  if (bitsPerComponent != kComponentBits || bitsPerPixel != kPixelBits ||
      bitmapInfo != kCGImageAlphaNoneSkipFirst || !provider || !provider->data || width == 0 ||
      height == 0 || bytesPerRow < width * kPixelBytes || provider->size < bytesPerRow * height)
    return nullptr;
  NSBitmapImageRep* rep = [[NSBitmapImageRep alloc]
      initWithBitmapDataPlanes:nullptr
                    pixelsWide:static_cast<NSInteger>(width)
                    pixelsHigh:static_cast<NSInteger>(height)
                 bitsPerSample:8
               samplesPerPixel:4
                      hasAlpha:YES
                      isPlanar:NO
                colorSpaceName:(space ? space : NSDeviceRGBColorSpace)bytesPerRow
                              :static_cast<NSInteger>(width * kPixelBytes)
                  bitsPerPixel:32];
  if (!rep) return nullptr;
  // Bytes X, R, G, B in: R, G, B and an opaque alpha out.
  const auto* in = static_cast<const unsigned char*>(provider->data);
  unsigned char* out = [rep bitmapData];
  for (size_t y = 0; y < height; ++y)
  {
    const unsigned char* src = in + y * bytesPerRow;
    unsigned char* dst = out + y * width * kPixelBytes;
    for (size_t x = 0; x < width; ++x, src += kPixelBytes, dst += kPixelBytes)
    {
      dst[0] = src[1];
      dst[1] = src[2];
      dst[2] = src[3];
      dst[3] = 255;
    }
  }
  return new CGImage{rep};
}
inline void CGImageRelease(CGImageRef image)
{
  if (!image) return;
  [image->rep release];
  delete image;
}
// Draws into the current graphics context (the view's, while it draws), upright.
inline void CGContextDrawImage(CGContextRef, CGRect rect, CGImageRef image)
{
  if (image) [image->rep drawInRect:rect];
}

#endif  // GNUSTEP
