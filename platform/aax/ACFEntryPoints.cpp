#include "platform/aax/ACFEntryPoints.h"

#include "platform/HostBoundary.h"
#include "platform/aax/AAX_CHostServices.h"
#include "platform/aax/AAX_Errors.h"
#include "platform/aax/CACFUnknown.h"

// The exported entry points stay visible when the module is built with hidden symbols.
#if defined(_WIN32)
#define AAX_ENTRY_EXPORT
#else
#define AAX_ENTRY_EXPORT __attribute__((visibility("default")))
#endif

namespace {
// ACFCanUnloadNow's answer while objects of the module are alive.
constexpr AAX_Result kObjectsAlive = 1;
}  // namespace

extern "C" {

AAX_ENTRY_EXPORT AAX_Result ACFStartup(AAX_IHostServices* services)
{
  AAX_CHostServices::Set(services);
  return AAX_SUCCESS;
}

AAX_ENTRY_EXPORT AAX_Result ACFShutdown()
{
  AAX_CHostServices::Set(nullptr);
  return AAX_SUCCESS;
}

AAX_ENTRY_EXPORT AAX_Result ACFRegisterPlugin(AAX_ICollection* collection)
{
  if (!collection) return AAX_ERROR_NULL_OBJECT;
  // The description is the plug-in's code (it allocates descriptors and texts).
  return CallAtHostBoundary(AAX_ERROR_PLUGIN_FAILURE, [&] { return DescribeEffects(collection); });
}

AAX_ENTRY_EXPORT AAX_Result ACFRegisterComponent() { return AAX_SUCCESS; }

AAX_ENTRY_EXPORT AAX_Result ACFGetClassFactory(void** factory)
{
  if (factory) *factory = nullptr;
  return AAX_ERROR_NULL_OBJECT;
}

AAX_ENTRY_EXPORT AAX_Result ACFCanUnloadNow()
{
  return CACFUnknown::LiveObjects() == 0 ? AAX_SUCCESS : kObjectsAlive;
}

AAX_ENTRY_EXPORT AAX_Result ACFGetSDKVersion(uint64_t* version)
{
  if (!version) return AAX_ERROR_NULL_OBJECT;
  *version = kAAX_LayerVersion;
  return AAX_SUCCESS;
}

}  // extern "C"
