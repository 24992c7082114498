#include "tools/aaxhost/Module.h"

#include <cstring>
#include <filesystem>

#include "platform/aax/AAX_Errors.h"

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#elif defined(__linux__)
#include <dlfcn.h>
#include <sys/utsname.h>
#else
#error "aaxhost loads modules on Linux and Windows only"
#endif

namespace aaxhost {

namespace fs = std::filesystem;

namespace {

// The folder inside Contents/ that holds this platform's binary, and the binary's suffix.
std::string platformFolder()
{
#if defined(_WIN32)
  return "x64";
#else
  struct utsname names
  {
  };
  if (uname(&names) != 0) return "x86_64-linux";
  return std::string(names.machine) + "-linux";
#endif
}

#if defined(_WIN32)
constexpr const char* kBinarySuffix = ".aaxplugin";
#else
constexpr const char* kBinarySuffix = ".so";
#endif

bool resolveBinary(const std::string& path, std::string& binary, std::string& error)
{
  std::error_code ec;
  const fs::path p = fs::u8path(path);
  if (fs::is_directory(p, ec))
  {
    fs::path folder = p;
    if (!folder.has_filename()) folder = folder.parent_path();  // trailing separator
    const fs::path bin =
        folder / "Contents" / platformFolder() / (folder.stem().u8string() + kBinarySuffix);
    if (!fs::is_regular_file(bin, ec))
    {
      error = "bundle has no binary at " + bin.u8string();
      return false;
    }
    binary = bin.u8string();
    return true;
  }
#if defined(_WIN32)
  if (fs::is_regular_file(p, ec))
  {
    binary = p.u8string();
    return true;
  }
#endif
  error = fs::exists(p, ec) ? path + " is not an AAX bundle folder" : path + " does not exist";
  return false;
}

template <typename Proc>
Proc findProc(void* library, const char* name)
{
#if defined(_WIN32)
  FARPROC proc = GetProcAddress(static_cast<HMODULE>(library), name);
  return reinterpret_cast<Proc>(reinterpret_cast<void (*)()>(proc));
#else
  void* symbol = dlsym(library, name);
  Proc proc = nullptr;
  static_assert(sizeof proc == sizeof symbol, "function and object pointers differ in size");
  std::memcpy(&proc, &symbol, sizeof proc);
  return proc;
#endif
}

}  // namespace

std::shared_ptr<Module> Module::load(const std::string& path, vst3host::CallLog& log,
                                     std::string& error)
{
  std::shared_ptr<Module> module(new Module(log));
  if (!module->open(path, error) || !module->start(error)) return nullptr;
  return module;
}

std::shared_ptr<Module> Module::fromEntryPoints(const EntryPoints& entryPoints,
                                                vst3host::CallLog& log, std::string& error)
{
  std::shared_ptr<Module> module(new Module(log));
  module->entry_ = entryPoints;
  module->binaryPath_ = "(linked into the program)";
  if (!module->start(error)) return nullptr;
  return module;
}

bool Module::open(const std::string& path, std::string& error)
{
  if (!resolveBinary(path, binaryPath_, error)) return false;
#if defined(_WIN32)
  library_ = LoadLibraryW(fs::u8path(binaryPath_).wstring().c_str());
  if (!library_)
  {
    error = "cannot load " + binaryPath_ + " (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
#else
  library_ = dlopen(binaryPath_.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library_)
  {
    const char* why = dlerror();
    error = "cannot load " + binaryPath_ + ": " + (why ? why : "unknown error");
    return false;
  }
#endif
  entry_.startup = findProc<ACFStartupProc>(library_, "ACFStartup");
  entry_.shutdown = findProc<ACFShutdownProc>(library_, "ACFShutdown");
  entry_.registerPlugin = findProc<ACFRegisterPluginProc>(library_, "ACFRegisterPlugin");
  entry_.registerComponent = findProc<ACFRegisterComponentProc>(library_, "ACFRegisterComponent");
  entry_.getClassFactory = findProc<ACFGetClassFactoryProc>(library_, "ACFGetClassFactory");
  entry_.canUnloadNow = findProc<ACFCanUnloadNowProc>(library_, "ACFCanUnloadNow");
  entry_.getSDKVersion = findProc<ACFGetSDKVersionProc>(library_, "ACFGetSDKVersion");
  return true;
}

bool Module::start(std::string& error)
{
  const EntryPoints& e = entry_;
  if (!e.startup || !e.shutdown || !e.registerPlugin || !e.registerComponent ||
      !e.getClassFactory || !e.canUnloadNow || !e.getSDKVersion)
  {
    error = "the module does not export all seven ACF entry points";
    close();
    return false;
  }
  log_.record("ACFStartup");
  if (e.startup(&services_) != AAX_SUCCESS)
  {
    error = "ACFStartup failed";
    close();
    return false;
  }
  started_ = true;
  log_.record("ACFRegisterPlugin");
  registerResult_ = e.registerPlugin(&collection_);
  if (registerResult_ != AAX_SUCCESS)
  {
    error = "ACFRegisterPlugin failed with " + std::to_string(registerResult_);
    close();
    return false;
  }
  if (!effect())
  {
    error = "the module describes no effect";
    close();
    return false;
  }
  return true;
}

const EffectRecord* Module::effect() const
{
  const auto& effects = collection_.registration().effects;
  return effects.empty() ? nullptr : &effects.front();
}

Module::~Module() { close(); }

void Module::close()
{
  if (started_)
  {
    log_.record("ACFCanUnloadNow");
    if (entry_.canUnloadNow() != AAX_SUCCESS)
      log_.violation("ACFCanUnloadNow: objects of the module are still alive at unload");
    log_.record("ACFShutdown");
    if (entry_.shutdown() != AAX_SUCCESS) log_.violation("ACFShutdown failed");
    started_ = false;
  }
  if (!library_) return;
#if defined(_WIN32)
  FreeLibrary(static_cast<HMODULE>(library_));
#else
  dlclose(library_);
#endif
  library_ = nullptr;
}

}  // namespace aaxhost
