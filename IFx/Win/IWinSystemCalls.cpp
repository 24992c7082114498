#include "IFx/Win/IWinSystemCalls.h"

#include <shellapi.h>

#include <cwchar>

namespace {
// A system DLL from the system folder only: a DLL of the same name in the host's folder or the
// current folder is never loaded in its place. Without the search flag (systems before it), by
// its full path in the system folder. Null when it cannot be loaded.
HMODULE LoadSystemLibrary(const wchar_t* name)
{
  if (HMODULE module = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) return module;
  wchar_t path[MAX_PATH];
  const UINT length = GetSystemDirectoryW(path, MAX_PATH);
  const size_t nameLength = wcslen(name);
  if (length == 0 || length + 1 + nameLength >= MAX_PATH) return nullptr;
  path[length] = L'\\';
  wcscpy(path + length + 1, name);
  return LoadLibraryExW(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

// InternetGetConnectedState from wininet.dll, loaded once; false when it is not available.
BOOL WINAPI ConnectedState(LPDWORD flags, DWORD reserved)
{
  static const IWinSystemCalls::ConnectedStateFn function = [] {
    HMODULE wininet = LoadSystemLibrary(L"wininet.dll");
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
