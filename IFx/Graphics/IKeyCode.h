#pragma once

#include <cstdint>

// The editor's key codes. Keys outside this set are not delivered to the editor.
enum IKeyCode : int32_t
{
  KEY_SPACE = 0,
  KEY_UPARROW = 1,
  KEY_DOWNARROW = 2,
  KEY_LEFTARROW = 3,
  KEY_RIGHTARROW = 4,
  KEY_DIGIT_0 = 5,  // ..KEY_DIGIT_9 = 14
  KEY_DIGIT_9 = 14,
  KEY_ALPHA_A = 15,  // ..KEY_ALPHA_Z = 40
  KEY_ALPHA_Z = 40,
};
