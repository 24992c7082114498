/*
 * Translates native modifier flags and key presses into the editor's own types, working only from
 * the arguments.
 */
#include "IFx/Mac/MacInput.h"

IMouseModifiers MacMouseModifiers(uint64_t modifierFlags, bool rightButtonEvent)
{
  IMouseModifiers mod;
  mod.left = !rightButtonEvent;
  // Command makes a left click count as a right one too; `left` stays set, so both flags are then
  // true.
  mod.right = rightButtonEvent || (modifierFlags & kMacCommandKeyMask) != 0;
  mod.shift = (modifierFlags & kMacShiftKeyMask) != 0;
  mod.control = (modifierFlags & kMacControlKeyMask) != 0;
  mod.alt = (modifierFlags & kMacAlternateKeyMask) != 0;
  return mod;
}

MacKeyResult MacMapKeyDown(uint16_t keyCode, const uint16_t* characters, int32_t length)
{
  MacKeyResult result;
  if (!characters || length != 1) return result;  // dropped

  result.action = kMacKeyOffer;
  // The key code is checked before the character, because AppKit reports arrow keys as private-use
  // characters that the ranges below would pass on.
  switch (keyCode)
  {
    case kMacKeySpace: result.key = KEY_SPACE; return result;
    case kMacKeyUpArrow: result.key = KEY_UPARROW; return result;
    case kMacKeyDownArrow: result.key = KEY_DOWNARROW; return result;
    case kMacKeyLeftArrow: result.key = KEY_LEFTARROW; return result;
    case kMacKeyRightArrow: result.key = KEY_RIGHTARROW; return result;
    default: break;
  }
  // Upper and lower case share one key: 'C' and 'c' both give KEY_ALPHA_A + 2. This relies on
  // consecutive digit and letter codes.
  const uint16_t c = characters[0];
  if (c >= '0' && c <= '9')
    result.key = static_cast<IKeyCode>(KEY_DIGIT_0 + (c - '0'));
  else if (c >= 'A' && c <= 'Z')
    result.key = static_cast<IKeyCode>(KEY_ALPHA_A + (c - 'A'));
  else if (c >= 'a' && c <= 'z')
    result.key = static_cast<IKeyCode>(KEY_ALPHA_A + (c - 'a'));
  else
    result.action = kMacKeyPassOn;
  return result;
}
