// The plug-in module's exported entry points and its module-wide handle.
//
// A host loads the module, calls the platform's entry function (Linux ModuleEntry, Windows
// InitDll when exported, macOS bundleEntry), then GetPluginFactory, and before unloading the
// matching exit function. The macOS flavour built against GNUstep (a Linux module) has the
// macOS entry points too (ZT_VST3_BUNDLE_ENTRY); its host hands it an NSBundle for the bundle
// folder as the bundle reference. Entry calls are counted (ModuleLoadCount): the first one runs
// InitModule, the exit that balances the last one runs DeinitModule.
#pragma once

#include "pluginterfaces/base/fplatform.h"

#if SMTG_OS_MACOS || defined(GNUSTEP)
#define ZT_VST3_BUNDLE_ENTRY 1
#else
#define ZT_VST3_BUNDLE_ENTRY 0
#endif

// Hooks that every plug-in module defines (the link fails without them).
// [host's loading thread] Return false to refuse the load.
bool InitModule();
// [host's unloading thread] Result is handed back to the host by the last exit call.
bool DeinitModule();

// The module's handle, for code that reads the module's own resources:
//  Windows: the DLL's HINSTANCE, stored by DllMain when the process attaches the DLL, so it is
//           valid even for a host that never calls InitDll;
//  macOS:   the CFBundleRef passed to the first bundleEntry (GNUstep: the host's NSBundle);
//  Linux:   the dlopen handle passed to the first ModuleEntry.
// On macOS and Linux it is null again once the last exit call has run.
extern void* moduleHandle;

#if ZT_VST3_BUNDLE_ENTRY
typedef struct __CFBundle* CFBundleRef;
#endif

// [host's loading/unloading thread] Entry: true when the module is ready (the first call's
// result is InitModule's). Exit: false without a matching entry; the last one returns
// DeinitModule's result.
extern "C" {
#if SMTG_OS_WINDOWS
SMTG_EXPORT_SYMBOL bool InitDll();
SMTG_EXPORT_SYMBOL bool ExitDll();
#elif ZT_VST3_BUNDLE_ENTRY
SMTG_EXPORT_SYMBOL bool bundleEntry(CFBundleRef bundle);
SMTG_EXPORT_SYMBOL bool bundleExit();
#else
SMTG_EXPORT_SYMBOL bool ModuleEntry(void* sharedLibraryHandle);
SMTG_EXPORT_SYMBOL bool ModuleExit();
#endif
}
