/*
 * Gives a plug-in the host's name and refuses to create objects, recording both requests in the
 * call log so that a run shows what was asked.
 */
#include "tools/vst3host/HostApplication.h"

#include "tools/vst3host/Text.h"

namespace vst3host {

using namespace Steinberg;

tresult PLUGIN_API HostApplication::queryInterface(const TUID iid, void** obj)
{
  if (obj == nullptr) return kInvalidArgument;
  if (FUnknownPrivate::iidEqual(iid, Vst::IHostApplication::iid) ||
      FUnknownPrivate::iidEqual(iid, FUnknown::iid))
  {
    *obj = static_cast<Vst::IHostApplication*>(this);
    // The pointer handed out counts as one reference, which the plug-in has to give back with
    // release.
    addRef();
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

tresult PLUGIN_API HostApplication::getName(Vst::String128 name)
{
  log_.record("host.getName");
  if (name == nullptr) return kInvalidArgument;
  toUtf16(name_, name, 128);
  return kResultOk;
}

tresult PLUGIN_API HostApplication::createInstance(TUID, TUID, void** obj)
{
  log_.record("host.createInstance");
  if (obj != nullptr) *obj = nullptr;
  return kNoInterface;
}

}  // namespace vst3host
