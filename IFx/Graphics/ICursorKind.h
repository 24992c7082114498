#pragma once

#include <cstdint>

// The mouse cursor shapes the editor can ask its window for (IGraphics::SetCursorKind).
enum ICursorKind : int32_t
{
  kCursorArrow = 0,
  kCursorIBeam = 1,
  kCursorWait = 2,
  kCursorCross = 3,
  kCursorUpArrow = 4,
  kCursorSizeNWSE = 5,
  kCursorSizeNESW = 6,
  kCursorSizeWE = 7,
  kCursorSizeNS = 8,
  kCursorSizeAll = 9,
  kCursorNo = 10,
  kCursorHand = 11,
  kCursorAppStarting = 12,  // arrow with a busy sign
  kCursorHelp = 13,         // arrow with a question mark
};
