#include "platform/vst3/ModuleEntry.h"

#include "platform/HostBoundary.h"
#include "platform/vst3/ModuleLoadCount.h"

#if SMTG_OS_WINDOWS
#include <windows.h>
#elif SMTG_OS_MACOS
#include <CoreFoundation/CoreFoundation.h>
#include <vector>
#elif ZT_VST3_BUNDLE_ENTRY
// GNUstep (this file compiled as Objective-C++): CFRetain and CFRelease of the host's NSBundle.
#include "platform/mac/GNUstepCompat.h"
#include <vector>
#endif

void* moduleHandle = nullptr;

namespace {
Steinberg::ModuleLoadCount& loadCount()
{
  static Steinberg::ModuleLoadCount count(&InitModule, &DeinitModule);
  return count;
}
}  // namespace

#if SMTG_OS_WINDOWS

// [set-up, not processing] Under the loader lock. Only stores the handle: nothing here may load
// other DLLs or wait for another thread.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/)
{
  if (reason == DLL_PROCESS_ATTACH) moduleHandle = instance;
  return TRUE;
}

// Optional for hosts: the SDK's hosting code calls it after LoadLibrary when it is exported.
bool InitDll()
{
  return CallAtHostBoundary(false, [] { return loadCount().enter(moduleHandle); });
}

bool ExitDll()
{
  return CallAtHostBoundary(false, [] { return loadCount().exit(); });
}

#elif ZT_VST3_BUNDLE_ENTRY

namespace {
// Every non-null bundle ref passed in is retained until the last bundleExit.
std::vector<CFBundleRef>& retainedBundles()
{
  static std::vector<CFBundleRef> bundles;
  return bundles;
}
}  // namespace

bool bundleEntry(CFBundleRef bundle)
{
  // Some hosts probe with a null ref; it neither counts nor fails.
  if (bundle == nullptr) return true;
  return CallAtHostBoundary(false, [&] {
    // Room for the ref first (may throw), so a counted entry is always retained.
    retainedBundles().reserve(retainedBundles().size() + 1);
    if (!loadCount().enter(bundle)) return false;
    CFRetain(bundle);
    retainedBundles().push_back(bundle);
    moduleHandle = loadCount().handle();
    return true;
  });
}

bool bundleExit()
{
  return CallAtHostBoundary(false, [] {
    if (loadCount().count() == 0) return false;
    const bool result = loadCount().exit();
    if (loadCount().count() == 0)
    {
      for (CFBundleRef bundle : retainedBundles()) CFRelease(bundle);
      retainedBundles().clear();
      moduleHandle = nullptr;
    }
    return result;
  });
}

#else

// Required by the SDK's Linux hosting code and validator, which refuse a module without it.
bool ModuleEntry(void* sharedLibraryHandle)
{
  return CallAtHostBoundary(false, [&] {
    const bool result = loadCount().enter(sharedLibraryHandle);
    moduleHandle = loadCount().handle();
    return result;
  });
}

bool ModuleExit()
{
  return CallAtHostBoundary(false, [] {
    const bool result = loadCount().exit();
    moduleHandle = loadCount().handle();
    return result;
  });
}

#endif
