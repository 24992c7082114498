#pragma once

// Editor-toolkit differences between the shipped builds, each one switch derived from the build
// flavour (IFx/Core/IFxConfig.h).

#include "IFx/Core/IFxConfig.h"

// The Windows builds keep every loaded strip record in a process-wide strip cache and controls
// point at those records; the macOS build returns strip records by value.
#define IFX_GFX_STRIP_CACHE IFX_TARGET_WINDOWS

// A change made in one control is shown on every control of the same parameter at once, and a
// changed control stays dirty for one more paint (Windows builds). In the macOS build only the
// changed control shows it until the value comes back from the plug-in.
#define IFX_GFX_SHARE_CHANGES IFX_TARGET_WINDOWS

// Text styles carry a vertical alignment, default text size 12 (Windows builds); the macOS build
// has no vertical alignment and size 11.
#define IFX_GFX_TEXT_VALIGN IFX_TARGET_WINDOWS

// Editor object of the Windows builds: 30 frames a second by default, idle hooks on every second
// clean tick, the resize-related members and the Windows slot table. The macOS editor runs at
// 25 frames a second, runs its idle hooks through RunIdleHooks on every 21st clean tick and
// prompts over 1.2 times the control's size.
#define IFX_GFX_WIN_EDITOR IFX_TARGET_WINDOWS
