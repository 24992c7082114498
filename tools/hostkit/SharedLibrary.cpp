/*
 * Loads one binary at a time and looks up its functions, with the system's handle as the only
 * state: null means nothing is loaded. Function pointers from a lookup are valid only until close,
 * which open and the destructor also call.
 */
#include "tools/hostkit/SharedLibrary.h"

#include <cstring>
#include <filesystem>

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#elif defined(__linux__)
#include <dlfcn.h>
#else
#error "the test hosts load modules on Linux and Windows only"
#endif

namespace hostkit {

bool SharedLibrary::open(const std::string& path, std::string& error)
{
  // Releases the previous binary first, so its handle is not lost; if loading then fails, the
  // object is left closed.
  close();
#if defined(_WIN32)
  handle_ = LoadLibraryW(std::filesystem::u8path(path).wstring().c_str());
  if (handle_ == nullptr)
  {
    error = "cannot load " + path + " (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
#else
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr)
  {
    // dlerror clears the message as it returns it, so it is called once and kept.
    const char* why = dlerror();
    error = "cannot load " + path + ": " + (why != nullptr ? why : "unknown error");
    return false;
  }
#endif
  return true;
}

void SharedLibrary::close()
{
  if (handle_ == nullptr) return;
#if defined(_WIN32)
  FreeLibrary(static_cast<HMODULE>(handle_));
#else
  dlclose(handle_);
#endif
  // Makes a second close, or the destructor after a close, do nothing.
  handle_ = nullptr;
}

SharedLibrary::AnyFunction SharedLibrary::findFunction(const char* name) const
{
  if (handle_ == nullptr) return nullptr;
#if defined(_WIN32)
  FARPROC proc = GetProcAddress(static_cast<HMODULE>(handle_), name);
  return reinterpret_cast<AnyFunction>(reinterpret_cast<void (*)()>(proc));
#else
  void* symbol = dlsym(handle_, name);
  AnyFunction proc = nullptr;
  static_assert(sizeof proc == sizeof symbol, "function and object pointers differ in size");
  // Copies the bits because C++ does not guarantee a cast from an object pointer to a function
  // pointer.
  std::memcpy(&proc, &symbol, sizeof proc);
  return proc;
#endif
}

}  // namespace hostkit
