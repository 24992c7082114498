// The plug-in module's AAX entry: the effect description's constants and the creation function
// of the AAX build. (The VST3 builds' factory entry is ZorvikTarnavelleFactory.cpp.)

#include <new>

#include "IFx/AAX/IFxAAX.h"
#include "IFx/AAX/IFxAAX_Describe.h"
#include "IFx/Core/IFxMutex.h"
#include "ZorvikTarnavelle/PluginIds.h"
#include "ZorvikTarnavelle/ZorvikTarnavelle.h"

namespace {

// The type ids of the two components, mono ("1-1") then stereo ("2-2"): native ids, then
// AudioSuite ids. In memory the table reads "1NFE2NFE1AFE2AFE".
constexpr int32_t kComponentCount = 2;
constexpr AAX_CTypeID kTypeIds[2 * kComponentCount] = {FourCharCode("EFN1"), FourCharCode("EFN2"),
                                                       FourCharCode("EFA1"), FourCharCode("EFA2")};

// The same texts and ids the plug-in class passes to its framework base, repeated for the
// description.
constexpr IFxAAXEffectInfo kEffectInfo = {
    "ZorvikTarnavelle\n",               // names
    "1-1 2-2",                          // channel pairs
    "com.Zorvik.aax.ZorvikTarnavelle",  // effect identifier
    "Zorvik\n",                         // manufacturer names
    "ZorvikTarnavelle Midi",            // input MIDI node name
    kZorvikMfrId,
    kZorvikPluginId,
    kTypeIds,
    kComponentCount,
    0x10201,  // 1.2.1
    0,        // latency
};

}  // namespace

const IFxAAXEffectInfo& IFxAAXEffectDescription() { return kEffectInfo; }

IFxAAX* CreatePluginInstance()
{
  // Instances are constructed one at a time: construction touches process-wide caches. A
  // recursive lock made on first use (thread-safe static initialisation), freed at exit.
  static IFxMutex creationLock;
  IFxMutexGuard guard(creationLock);
  try
  {
    return new (std::nothrow) ZorvikTarnavelle(nullptr);
  }
  catch (...)
  {
    // A failing allocation inside the construction: no instance, and nothing escapes to the host.
    return nullptr;
  }
}
