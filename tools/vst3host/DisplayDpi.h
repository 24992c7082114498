#pragma once
// Showing a plug-in's editor at another display setting than the screen's (Windows build).

#include <string>

#if defined(_WIN32)
namespace vst3host {

// [main thread] Runs this program again with the same command line while the display is set to
// `dpi` dots per inch, and leaves the run's exit code in `code`. Only under Wine, where the
// setting is the prefix's registry value HKCU\Control Panel\Desktop\LogPixels: it is switched for
// the run and restored afterwards (other programs started meanwhile in the same prefix see it
// too). False with error on Windows itself (the setting changes only by signing in again), in
// the run itself, or when the setting cannot be switched.
bool runAtDpi(int dpi, int& code, std::string& error);

}  // namespace vst3host
#endif
