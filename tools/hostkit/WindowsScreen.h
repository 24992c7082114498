#pragma once
// The Windows screen as the test hosts see it (Windows builds): its scale, and the picture of a
// window on it.

#include "tools/hostkit/Picture.h"

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace hostkit {

// [main thread] Makes this process aware of the display's dots per inch, as DAWs are, so that the
// screen reports its real scale (no-op where the system has no such setting).
void becomeDpiAware();
// [main thread] The screen's larger dots per inch.
int screenDpi();
// [main thread] A window's client area as it is on screen now. False when it cannot be read.
bool captureClient(HWND window, Picture& out);

}  // namespace hostkit

#endif
