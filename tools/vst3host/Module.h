#pragma once
// A loaded VST3 module (bundle), reached only through its exported entry points, as a DAW
// does: load the binary, ModuleEntry (Linux) or InitDll (Windows, when exported),
// GetPluginFactory, ... and on destruction release the factory, ModuleExit/ExitDll, unload.
// A Linux module of the macOS flavour built against GNUstep exports the macOS pair instead:
// bundleEntry with a bundle reference that the host's Cocoa layer makes (setBundleRefs), and
// bundleExit.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pluginterfaces/base/ipluginbase.h"
#include "tools/hostkit/CallLog.h"
#include "tools/hostkit/SharedLibrary.h"
#include "tools/vst3host/HostApplication.h"

namespace vst3host {

using ClassId = std::array<char, 16>;

struct FactoryInfo
{
  std::string vendor, url, email;
  std::int32_t flags = 0;
};

struct ClassInfo
{
  std::int32_t index = 0;
  ClassId cid{};
  std::string name, category, subCategories, vendor, version, sdkVersion;
  std::int32_t cardinality = 0;
  std::uint32_t classFlags = 0;
};

// How the host makes the bundle reference a macOS-flavour module's bundleEntry takes: on a Mac a
// CFBundleRef of the bundle folder, under GNUstep an NSBundle of it (CocoaHost.h installs it).
struct BundleRefs
{
  void* (*create)(const std::string& bundleFolder) = nullptr;  // null when it cannot be made
  void (*release)(void* ref) = nullptr;
};
// [main thread] Before loading such modules; without it they do not load.
void setBundleRefs(const BundleRefs& refs);

class Module
{
public:
  // [main thread] Loads the bundle folder at path (on Windows also a single-file module).
  // The log must outlive the module. Returns null with a message in error on failure.
  static std::shared_ptr<Module> load(const std::string& path, hostkit::CallLog& log,
                                      std::string& error);

  ~Module();
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  // [main thread]
  const std::string& binaryPath() const { return binaryPath_; }
  Steinberg::IPluginFactory* factory() const { return factory_; }
  FactoryInfo factoryInfo() const;
  std::vector<ClassInfo> classes() const;
  hostkit::CallLog& log() const { return log_; }

private:
  Module(hostkit::CallLog& log) : log_(log), context_(log) {}
  bool open(const std::string& path, std::string& error);
  void close();

  hostkit::CallLog& log_;
  HostApplication context_;  // handed to IPluginFactory3::setHostContext
  std::string binaryPath_;
  hostkit::SharedLibrary library_;
  bool entered_ = false;       // the module init entry point succeeded
  bool bundleEntry_ = false;   // the module has the macOS pair (bundleEntry, bundleExit)
  void* bundleRef_ = nullptr;  // what bundleEntry was given; released after bundleExit
  Steinberg::IPluginFactory* factory_ = nullptr;
  Steinberg::IPluginFactory2* factory2_ = nullptr;
  Steinberg::IPluginFactory3* factory3_ = nullptr;
};

}  // namespace vst3host
