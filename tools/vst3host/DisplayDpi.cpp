/*
 * Repeats the whole program at another display setting, for Wine only. runAtDpi switches the
 * registry value through a DpiSetting object, starts the same command line with a marker in its
 * environment, waits for it and passes on its exit code. The object's lifetime spans the wait, so
 * the old setting returns when the function does, on failures as well.
 */
#include "tools/vst3host/DisplayDpi.h"

#if defined(_WIN32)

#include <cstdlib>
#include <vector>

#include "tools/hostkit/WindowsScreen.h"

namespace vst3host {

namespace {
constexpr const char* kDesktopKey = "Control Panel\\Desktop";
constexpr const char* kDpiValue = "LogPixels";
// Set for the run at another setting, so that it never starts a run of its own.
constexpr const char* kRunMarker = "ZT_VST3HOST_AT_DPI";

// Wine's ntdll exports wine_get_version; the one in Windows does not.
bool underWine()
{
  HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// The prefix's setting while it lives, restored (or removed, when there was none) afterwards.
class DpiSetting
{
public:
  explicit DpiSetting(DWORD dpi)
  {
    // On failure key_ and switched_ keep the destructor from touching the registry, and switched()
    // tells the caller.
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kDesktopKey, 0, nullptr, 0,
                        KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key_, nullptr) != ERROR_SUCCESS)
    {
      key_ = nullptr;
      return;
    }
    DWORD size = sizeof(old_), type = 0;
    // The old value must be read before the new one is written below, or there would be nothing to
    // restore.
    hadOld_ = RegQueryValueExA(key_, kDpiValue, nullptr, &type, reinterpret_cast<BYTE*>(&old_),
                               &size) == ERROR_SUCCESS &&
              type == REG_DWORD;
    switched_ = RegSetValueExA(key_, kDpiValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi),
                               sizeof(dpi)) == ERROR_SUCCESS;
  }
  ~DpiSetting()
  {
    if (!key_) return;
    if (switched_)
    {
      if (hadOld_)
        RegSetValueExA(key_, kDpiValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&old_),
                       sizeof(old_));
      else
        RegDeleteValueA(key_, kDpiValue);
    }
    RegCloseKey(key_);
  }
  // A copy would restore the value and close the key a second time.
  DpiSetting(const DpiSetting&) = delete;
  DpiSetting& operator=(const DpiSetting&) = delete;
  bool switched() const { return switched_; }

private:
  HKEY key_ = nullptr;
  DWORD old_ = 0;
  bool hadOld_ = false;
  bool switched_ = false;
};
}  // namespace

bool runAtDpi(int dpi, int& code, std::string& error)
{
  const std::string current = std::to_string(hostkit::screenDpi());
  // The marker means this is already the second run. It got here because the display still differs
  // from the wanted setting, and starting another run would repeat that without end.
  if (std::getenv(kRunMarker))
  {
    error = "the display stayed at " + current + " dpi instead of " + std::to_string(dpi);
    return false;
  }
  if (!underWine())
  {
    error = "the display is at " + current +
            " dpi; Windows changes that only in its display "
            "settings (and after signing in again)";
    return false;
  }
  DpiSetting setting(static_cast<DWORD>(dpi));
  if (!setting.switched())
  {
    error = "cannot switch the Wine prefix's display setting";
    return false;
  }
  SetEnvironmentVariableA(kRunMarker, "1");
  const wchar_t* commandLine = GetCommandLineW();
  // CreateProcessW may write to its command line, so it gets a modifiable copy. The + 1 includes
  // the terminator.
  std::vector<wchar_t> line(commandLine, commandLine + wcslen(commandLine) + 1);
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  // The null environment block passes on this process's environment with the marker in it, and
  // TRUE passes on inheritable handles.
  const BOOL started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                      nullptr, &startup, &process);
  // The new process has its own copy of the environment by now, so the marker can go from this
  // one.
  SetEnvironmentVariableA(kRunMarker, nullptr);
  if (!started)
  {
    error = "cannot start the run at " + std::to_string(dpi) + " dpi";
    return false;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  // This value stands as a failure if the exit code cannot be read.
  DWORD exitCode = 1;
  GetExitCodeProcess(process.hProcess, &exitCode);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  code = static_cast<int>(exitCode);
  return true;
}

}  // namespace vst3host

#endif
