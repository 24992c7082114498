#pragma once

// How the macOS editor view reads mouse modifiers and keys from AppKit events.

#include <cstdint>

#include "IFx/Graphics/IKeyCode.h"
#include "IFx/Graphics/IMouseModifiers.h"

// Modifier bits of an event's modifierFlags (AppKit's device-independent masks).
constexpr uint64_t kMacShiftKeyMask = 1ull << 17;
constexpr uint64_t kMacControlKeyMask = 1ull << 18;
constexpr uint64_t kMacAlternateKeyMask = 1ull << 19;
constexpr uint64_t kMacCommandKeyMask = 1ull << 20;

// Hardware key codes the editor maps before looking at the character.
constexpr uint16_t kMacKeySpace = 49;
constexpr uint16_t kMacKeyLeftArrow = 123;
constexpr uint16_t kMacKeyRightArrow = 124;
constexpr uint16_t kMacKeyDownArrow = 125;
constexpr uint16_t kMacKeyUpArrow = 126;

// [any thread] The modifiers of a mouse event. Left-button events (presses, releases, drags,
// moves, wheel turns) always carry left, and the Command key adds right, so a Command-click is a
// right click to the editor; right-button events carry right only. Shift, Control and Option come
// from their masks.
IMouseModifiers MacMouseModifiers(uint64_t modifierFlags, bool rightButtonEvent);

// What keyDown: does with a key event.
enum MacKeyAction : int32_t
{
  kMacKeyDrop = 0,    // not exactly one character: ignored, not passed on
  kMacKeyPassOn = 1,  // no editor key: the next responder gets it
  kMacKeyOffer = 2,   // offered to the editor as `key`; passed on when nobody takes it
};

struct MacKeyResult
{
  MacKeyAction action = kMacKeyDrop;
  IKeyCode key = KEY_SPACE;
};

// [any thread] Maps a key press: the hardware key codes of space and the arrows first, then the
// one character of charactersIgnoringModifiers (UTF-16): digits and letters A..Z in either case.
MacKeyResult MacMapKeyDown(uint16_t keyCode, const uint16_t* characters, int32_t length);
