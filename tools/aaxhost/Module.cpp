/*
 * Takes a module through its ACF life: start-up with the host services, registration into the
 * collection and, on destruction, the unload query, shutdown and closing of the library. Entry
 * points come from a bundle's binary through load or from the caller through fromEntryPoints, and
 * both then share start. A failure on either way gives null and a message.
 */
#include "tools/aaxhost/Module.h"

#include "platform/aax/AAX_Errors.h"
#include "tools/hostkit/BundleBinary.h"

namespace aaxhost {

namespace {

// Where an AAX bundle keeps this platform's binary.
hostkit::BundleLayout bundleLayout()
{
#if defined(_WIN32)
  return {"an AAX bundle folder", "x64", ".aaxplugin"};
#else
  return {"an AAX bundle folder", hostkit::linuxPlatformFolder(), ".so"};
#endif
}

}  // namespace

std::shared_ptr<Module> Module::load(const std::string& path, hostkit::CallLog& log,
                                     std::string& error)
{
  std::shared_ptr<Module> module(new Module(log));
  if (!module->open(path, error) || !module->start(error)) return nullptr;
  return module;
}

std::shared_ptr<Module> Module::fromEntryPoints(const EntryPoints& entryPoints,
                                                hostkit::CallLog& log, std::string& error)
{
  std::shared_ptr<Module> module(new Module(log));
  module->entry_ = entryPoints;
  module->binaryPath_ = "(linked into the program)";
  if (!module->start(error)) return nullptr;
  return module;
}

bool Module::open(const std::string& path, std::string& error)
{
  if (!hostkit::findBundleBinary(path, bundleLayout(), binaryPath_, error) ||
      !library_.open(binaryPath_, error))
    return false;
  // The lookups are not checked here; start tests all seven pointers, whichever way they came.
  entry_.startup = library_.find<ACFStartupProc>("ACFStartup");
  entry_.shutdown = library_.find<ACFShutdownProc>("ACFShutdown");
  entry_.registerPlugin = library_.find<ACFRegisterPluginProc>("ACFRegisterPlugin");
  entry_.registerComponent = library_.find<ACFRegisterComponentProc>("ACFRegisterComponent");
  entry_.getClassFactory = library_.find<ACFGetClassFactoryProc>("ACFGetClassFactory");
  entry_.canUnloadNow = library_.find<ACFCanUnloadNowProc>("ACFCanUnloadNow");
  entry_.getSDKVersion = library_.find<ACFGetSDKVersionProc>("ACFGetSDKVersion");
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
  // Set before registration, so that a failure there is still followed by ACFShutdown, while a
  // failed start-up is not.
  started_ = true;
  log_.record("ACFRegisterPlugin");
  registerResult_ = e.registerPlugin(&collection_);
  if (registerResult_ != AAX_SUCCESS)
  {
    error = "ACFRegisterPlugin failed with " + std::to_string(registerResult_);
    close();
    return false;
  }
  // Registration can report success without adding an effect, which is treated as a failure.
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
  // Points into the collection's registration, so it must not outlive the module.
  return effects.empty() ? nullptr : &effects.front();
}

Module::~Module() { close(); }

void Module::close()
{
  // A failed start closes the module and the destructor closes it again; the cleared flag keeps
  // the second pass from repeating the ACF calls.
  if (started_)
  {
    log_.record("ACFCanUnloadNow");
    // A refusal is logged as a violation but does not stop the shutdown.
    if (entry_.canUnloadNow() != AAX_SUCCESS)
      log_.violation("ACFCanUnloadNow: objects of the module are still alive at unload");
    log_.record("ACFShutdown");
    if (entry_.shutdown() != AAX_SUCCESS) log_.violation("ACFShutdown failed");
    started_ = false;
  }
  // Comes last because the entry points called above lie in the library.
  library_.close();
}

}  // namespace aaxhost
