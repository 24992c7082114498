#pragma once
// A loaded AAX module (bundle), reached only through its exported ACF entry points, as an AAX
// host does: load the binary, resolve all seven entry points, ACFStartup with the host's
// services, ACFRegisterPlugin with the host's collection (the module describes its effects);
// on destruction ACFCanUnloadNow (objects still alive are a protocol violation), ACFShutdown,
// unload.
//
// The same host can drive a module linked into the test program, through the entry points'
// addresses (fromEntryPoints).

#include <cstdint>
#include <memory>
#include <string>

#include "platform/aax/ACFEntryPoints.h"
#include "tools/aaxhost/Description.h"
#include "tools/aaxhost/HostServices.h"
#include "tools/hostkit/CallLog.h"
#include "tools/hostkit/SharedLibrary.h"

namespace aaxhost {

struct EntryPoints
{
  ACFStartupProc startup = nullptr;
  ACFShutdownProc shutdown = nullptr;
  ACFRegisterPluginProc registerPlugin = nullptr;
  ACFRegisterComponentProc registerComponent = nullptr;
  ACFGetClassFactoryProc getClassFactory = nullptr;
  ACFCanUnloadNowProc canUnloadNow = nullptr;
  ACFGetSDKVersionProc getSDKVersion = nullptr;
};

class Module
{
public:
  // [main thread] The bundle folder at `path` (<name>.aaxplugin; on Windows also the binary
  // itself). The log must outlive the module. Null with a message in error on failure, also when
  // registration fails or describes no effect.
  static std::shared_ptr<Module> load(const std::string& path, hostkit::CallLog& log,
                                      std::string& error);
  // [main thread] A module linked into the program, through its entry points' addresses.
  static std::shared_ptr<Module> fromEntryPoints(const EntryPoints& entryPoints,
                                                 hostkit::CallLog& log, std::string& error);

  ~Module();
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  const std::string& binaryPath() const { return binaryPath_; }
  const EntryPoints& entryPoints() const { return entry_; }
  AAX_Result registerResult() const { return registerResult_; }
  const Registration& registration() const { return collection_.registration(); }
  // The first effect the module added; null when there is none.
  const EffectRecord* effect() const;
  HostServices& services() { return services_; }
  hostkit::CallLog& log() const { return log_; }

private:
  explicit Module(hostkit::CallLog& log) : log_(log) {}
  bool open(const std::string& path, std::string& error);
  bool start(std::string& error);
  void close();

  hostkit::CallLog& log_;
  HostServices services_;
  Collection collection_;
  std::string binaryPath_;
  hostkit::SharedLibrary library_;
  EntryPoints entry_;
  bool started_ = false;
  AAX_Result registerResult_ = 0;
};

}  // namespace aaxhost
