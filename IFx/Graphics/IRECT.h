#pragma once
// The framework's rectangle, IRECT: an integer rectangle in editor pixels (unscaled), right and
// bottom exclusive, where only the all-zero rectangle is empty. The drawing kit takes the same
// type, so it is defined with the kit (the layer below the framework) and provided here.

#include "platform/lice/IRECT.h"
