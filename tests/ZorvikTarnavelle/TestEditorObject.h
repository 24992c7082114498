#pragma once

// The in-process test programs' editor object (TestEditorObject.cpp): CreateEditorObject makes a
// TestGraphics whose images are made in memory, one flat colour per image and frame.

#include <cstdint>

#include "TestGraphics.h"

constexpr int kTestImageBlue = 0x80;

// The colour of every pixel of frame `frame` (1-based) of the test image `id`.
LICE_pixel TestImagePixel(int32_t id, int32_t frame);
