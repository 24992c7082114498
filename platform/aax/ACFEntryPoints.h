#pragma once

// The module entry points of an AAX module, exported with C linkage and nothing else beside
// them. Their argument lists are this layer's:
//
//   ACFStartup(services)        the host's services (assertion service) for the module's life;
//                               AAX_SUCCESS
//   ACFShutdown()               forgets them; AAX_SUCCESS
//   ACFRegisterPlugin(coll)     describes the module's effects into the host's collection: calls
//                               DescribeEffects once; AAX_ERROR_NULL_OBJECT for a null collection
//   ACFRegisterComponent()      nothing to add: the effects' components are registered by
//                               ACFRegisterPlugin; AAX_SUCCESS
//   ACFGetClassFactory(factory) no class factory: the host creates objects through the creation
//                               procedures of the description; *factory = null,
//                               AAX_ERROR_NULL_OBJECT
//   ACFCanUnloadNow()           AAX_SUCCESS when no object of the module is alive, else 1
//   ACFGetSDKVersion(version)   this layer's version, kAAX_LayerVersion; AAX_SUCCESS
//
// The host calls them on its main thread: ACFStartup first, ACFShutdown last.

#include "platform/aax/AAX.h"

class AAX_ICollection;
class AAX_IHostServices;

// Version of this layer's interfaces (major in the high 16 bits).
constexpr uint64_t kAAX_LayerVersion = 0x00010000;

// [set-up, not processing] Defined by the plug-in's binding: describes its effects into the
// collection.
AAX_Result DescribeEffects(AAX_ICollection* collection);

// [set-up, not processing] The host's main thread, before and after every instance.
extern "C" {
AAX_Result ACFStartup(AAX_IHostServices* services);
AAX_Result ACFShutdown();
AAX_Result ACFRegisterPlugin(AAX_ICollection* collection);
AAX_Result ACFRegisterComponent();
AAX_Result ACFGetClassFactory(void** factory);
AAX_Result ACFCanUnloadNow();
AAX_Result ACFGetSDKVersion(uint64_t* version);
}

// The entry points' types, for hosts that look them up.
using ACFStartupProc = AAX_Result (*)(AAX_IHostServices*);
using ACFShutdownProc = AAX_Result (*)();
using ACFRegisterPluginProc = AAX_Result (*)(AAX_ICollection*);
using ACFRegisterComponentProc = AAX_Result (*)();
using ACFGetClassFactoryProc = AAX_Result (*)(void**);
using ACFCanUnloadNowProc = AAX_Result (*)();
using ACFGetSDKVersionProc = AAX_Result (*)(uint64_t*);
