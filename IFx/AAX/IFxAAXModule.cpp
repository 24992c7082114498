// The AAX module's entry: keeps the module handle. Compiled into the module itself (a DllMain in
// a static library would lose against the runtime's default one).

#include "IFx/AAX/IFxAAXModule.h"

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

void* gModuleInstance = nullptr;

#if defined(_WIN32)
// [the loader's thread] For every reason: the handle is the module's, whatever the call.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD /*reason*/, LPVOID /*reserved*/)
{
  gModuleInstance = instance;
  return TRUE;
}
#endif
