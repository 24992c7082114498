/*
 * Counts module entries under a mutex, running the init hook on the first entry and the deinit
 * hook on the exit that balances the last.
 */
#include "platform/vst3/ModuleLoadCount.h"

namespace Steinberg {

bool ModuleLoadCount::enter(void* handle)
{
  std::lock_guard<std::mutex> guard(mutex);
  if (entries > 0)
  {
    ++entries;
    return true;
  }
  moduleHandle = handle;
  entries = 1;
  // The hook runs with the mutex held, so it must not call back into this object.
  if (initHook && !initHook())
  {
    entries = 0;
    moduleHandle = nullptr;
    return false;
  }
  return true;
}

bool ModuleLoadCount::exit()
{
  std::lock_guard<std::mutex> guard(mutex);
  if (entries <= 0) return false;
  if (--entries > 0) return true;
  const bool result = deinitHook ? deinitHook() : true;
  moduleHandle = nullptr;
  return result;
}

int32 ModuleLoadCount::count() const
{
  std::lock_guard<std::mutex> guard(mutex);
  return entries;
}

void* ModuleLoadCount::handle() const
{
  std::lock_guard<std::mutex> guard(mutex);
  return moduleHandle;
}

}  // namespace Steinberg
