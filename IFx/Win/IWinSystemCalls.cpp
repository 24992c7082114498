#include "IFx/Win/IWinSystemCalls.h"

#include <shellapi.h>

namespace {
// InternetGetConnectedState from wininet.dll, loaded once; false when it is not available.
BOOL WINAPI ConnectedState(LPDWORD flags, DWORD reserved)
{
  static const IWinSystemCalls::ConnectedStateFn function = [] {
    HMODULE wininet = LoadLibraryA("wininet.dll");
    FARPROC found = wininet ? GetProcAddress(wininet, "InternetGetConnectedState") : nullptr;
    return reinterpret_cast<IWinSystemCalls::ConnectedStateFn>(reinterpret_cast<void (*)()>(found));
  }();
  if (!function)
  {
    if (flags) *flags = 0;
    return FALSE;
  }
  return function(flags, reserved);
}
}  // namespace

IWinSystemCalls IWinSystemCalls::Defaults()
{
  return IWinSystemCalls{ShellExecuteA, ConnectedState, MessageBoxA};
}

IWinSystemCalls& IWinSystemCalls::Current()
{
  static IWinSystemCalls current = Defaults();
  return current;
}
