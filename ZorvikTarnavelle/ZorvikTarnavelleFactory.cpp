#include "ZorvikTarnavelle/ZorvikTarnavelleFactory.h"

#include <atomic>
#include <mutex>
#include <new>

#include "IFx/Core/IFxConfig.h"
#include "ZorvikTarnavelle/ZorvikTarnavelle.h"
#include "platform/HostBoundary.h"
#if IFX_CAIRO_OVERLAY
#include "IFx/Graphics/ICairoOverlay.h"
#endif
#include "platform/vst3/CPluginFactory.h"
#include "platform/vst3/ModuleEntry.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"

using namespace Steinberg;

void* gModuleInstance = nullptr;

namespace {
std::atomic<int> gConstructionsInProgress{0};

// The module handle the loader gave the module (Windows: stored by DllMain at process attach,
// so a host that skips InitDll still has it), kept for the editor's resources.
void KeepModuleInstance()
{
  if (!gModuleInstance) gModuleInstance = moduleHandle;
}

// The one class, described once per module lifetime (a function-static is thread-safe).
const PClassInfo2& ClassInfo()
{
  static const TUID classId =
      INLINE_UID(ZorvikTarnavelleFactory::kClassIdPart1, ZorvikTarnavelleFactory::kClassIdPart2,
                 ZorvikTarnavelleFactory::kClassIdPart3, ZorvikTarnavelleFactory::kClassIdPart4);
  static const PClassInfo2 info(classId, PClassInfo::kManyInstances, kVstAudioEffectClass,
                                ZorvikTarnavelleFactory::kClassName, Vst::kSimpleModeSupported,
                                ZorvikTarnavelleFactory::kSubCategories, "",
                                ZorvikTarnavelleFactory::kClassVersion,
                                ZorvikTarnavelleFactory::kSdkVersion);
  return info;
}
}  // namespace

FUnknown* CreatePluginInstance(void* /*context*/)
{
  // Instances are constructed one at a time: construction touches process-wide caches. The lock
  // lives until the module unloads; the guard releases it on every path.
  static std::mutex creationLock;
  std::lock_guard<std::mutex> guard(creationLock);
  KeepModuleInstance();

  // A failing allocation inside the construction: no instance, and nothing escapes to the host.
  ++gConstructionsInProgress;
  FUnknown* instance = CallAtHostBoundary(nullptr, []() -> FUnknown* {
    auto* plugin = new (std::nothrow) ZorvikTarnavelle(nullptr);
    return plugin ? static_cast<Vst::IAudioProcessor*>(plugin) : nullptr;
  });
  --gConstructionsInProgress;
  return instance;
}

int ZorvikTarnavelleFactory::ConstructionsInProgress() { return gConstructionsInProgress.load(); }

bool InitModule()
{
  KeepModuleInstance();
#if IFX_CAIRO_OVERLAY
  ICairoOverlay::ModuleLoaded();
#endif
  return true;
}

bool DeinitModule()
{
#if IFX_CAIRO_OVERLAY
  ICairoOverlay::ModuleUnloading();
#endif
  gModuleInstance = nullptr;
  return true;
}

// [host's loading thread] Hosts call it once from one thread; the factory itself is not locked.
SMTG_EXPORT_SYMBOL IPluginFactory* PLUGIN_API GetPluginFactory()
{
  return CallAtHostBoundary(nullptr, []() -> IPluginFactory* {
    if (gPluginFactory)
    {
      gPluginFactory->addRef();
      return gPluginFactory;
    }
    static const PFactoryInfo factoryInfo(ZorvikTarnavelleFactory::kVendor,
                                          ZorvikTarnavelleFactory::kUrl,
                                          ZorvikTarnavelleFactory::kEmail, PFactoryInfo::kUnicode);
    auto* factory = new (std::nothrow) CPluginFactory(factoryInfo);
    if (!factory) return nullptr;
    if (!factory->registerClass(&ClassInfo(), &CreatePluginInstance))
    {
      factory->release();
      return nullptr;
    }
    gPluginFactory = factory;
    return factory;
  });
}
