#pragma once

// Build flavour of the framework.
//
// The three shipped builds (Windows VST3, Windows AAX, macOS VST3) differ in a few observable
// ways. The build system defines one target and one format; every difference below is a single
// switch derived from them, so code tests the switch, never the platform directly.
//
//   IFX_TARGET_WINDOWS / IFX_TARGET_MACOS   which shipped build's behaviour this is
//   IFX_FORMAT_VST3 / IFX_FORMAT_AAX        which plug-in format binds the core
//
// A compiler targeting Windows or macOS implies the target; otherwise (the native Linux build)
// the Windows VST3 behaviour is the default.

#if !defined(IFX_TARGET_WINDOWS) && !defined(IFX_TARGET_MACOS)
#if defined(__APPLE__)
#define IFX_TARGET_MACOS 1
#else
#define IFX_TARGET_WINDOWS 1
#endif
#endif
#ifndef IFX_TARGET_WINDOWS
#define IFX_TARGET_WINDOWS 0
#endif
#ifndef IFX_TARGET_MACOS
#define IFX_TARGET_MACOS 0
#endif
#if IFX_TARGET_WINDOWS == IFX_TARGET_MACOS
#error "Exactly one of IFX_TARGET_WINDOWS and IFX_TARGET_MACOS must be set"
#endif

#if !defined(IFX_FORMAT_VST3) && !defined(IFX_FORMAT_AAX)
#define IFX_FORMAT_VST3 1
#endif
#ifndef IFX_FORMAT_VST3
#define IFX_FORMAT_VST3 0
#endif
#ifndef IFX_FORMAT_AAX
#define IFX_FORMAT_AAX 0
#endif
#if IFX_FORMAT_VST3 == IFX_FORMAT_AAX
#error "Exactly one of IFX_FORMAT_VST3 and IFX_FORMAT_AAX must be set"
#endif
#if IFX_FORMAT_AAX && !IFX_TARGET_WINDOWS
#error "The AAX build exists for Windows only"
#endif

// --- Switches -------------------------------------------------------------------------------

// The saved parameter block starts with the int32 parameter count (Windows builds).
#define IFX_STATE_WRITES_COUNT IFX_TARGET_WINDOWS

// The plug-in lock: a Windows critical section when compiled for Windows, otherwise a recursive
// pthread mutex (the macOS build, and the native build of any flavour).
#if defined(_WIN32)
#define IFX_LOCK_CRITICAL_SECTION 1
#else
#define IFX_LOCK_CRITICAL_SECTION 0
#endif

// The plug-in base's virtual table of the macOS build: no SpareHookA/SpareHookC, and
// SerializeParams/UnserializeParams are virtual operations of their own.
#define IFX_BASE_MAC_SLOTS IFX_TARGET_MACOS

// The editor carries a cairo overlay over its back buffer (Windows builds).
#define IFX_CAIRO_OVERLAY IFX_TARGET_WINDOWS

// The Windows builds can carry a resize manager (IFx/Win/IResizeManager.h): the plug-in base
// attaches its handles to the editor and stores its size entries in the parameter block. The
// macOS build has none.
#define IFX_RESIZE_MANAGER IFX_TARGET_WINDOWS

// Framework extras that only the macOS build carries (integer parameters, version and host-name
// helpers, ...); nothing in this plug-in calls them.
#define IFX_MAC_EXTRAS IFX_TARGET_MACOS
