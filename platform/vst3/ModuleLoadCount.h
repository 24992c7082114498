// Load count of a plug-in module, shared by every platform's pair of module entry points.
#pragma once

#include "pluginterfaces/base/ftypes.h"

#include <mutex>

namespace Steinberg {

// Hosts may call a module's entry function more than once (several hosting components in one
// process) and must call the exit function as often. The first entry keeps the module handle
// and runs the module's init hook; the exit that brings the count back to 0 runs the de-init
// hook and forgets the handle. An exit without a matching entry is refused and leaves the count
// at 0, so a later entry still initialises. A failing init hook leaves the module unloaded
// (count 0), so the host may try again. The hooks run under the count's lock: they must not
// call the entry functions themselves.
class ModuleLoadCount
{
public:
  using Hook = bool (*)();

  ModuleLoadCount(Hook init, Hook deinit) : initHook(init), deinitHook(deinit) {}
  ModuleLoadCount(const ModuleLoadCount&) = delete;
  ModuleLoadCount& operator=(const ModuleLoadCount&) = delete;

  // [any thread] Returns what the init hook returned on the first entry, true afterwards.
  // handle: the platform's module handle, kept from the first successful entry.
  bool enter(void* handle);
  // [any thread] False when there was no entry to match; else what the de-init hook
  // returned on the last exit, true before that.
  bool exit();

  int32 count() const;
  void* handle() const;

private:
  mutable std::mutex mutex;
  Hook initHook;
  Hook deinitHook;
  int32 entries = 0;
  void* moduleHandle = nullptr;
};

}  // namespace Steinberg
