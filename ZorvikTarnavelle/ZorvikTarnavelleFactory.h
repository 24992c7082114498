#pragma once

// The plug-in module's VST3 factory entry: the exported GetPluginFactory (declared by the SDK's
// plug-in interface header), the creation callback of its one class, and the module hooks.

#include "ZorvikTarnavelle/PluginIds.h"
#include "pluginterfaces/base/ipluginbase.h"

#ifndef ZT_ZORVIK_URL
#define ZT_ZORVIK_URL "https://zorvik.invalid"
#endif
#ifndef ZT_ZORVIK_EMAIL
#define ZT_ZORVIK_EMAIL "mailto:support@zorvik.invalid"
#endif

namespace ZorvikTarnavelleFactory {
// The class id's four numbers: the GUID F2AEE70D-00DE-4F4E followed by the manufacturer id and
// the plug-in id (each four characters, first character in the most significant byte). The SDK's
// INLINE_UID lays them out per platform (COM byte order on Windows).
constexpr Steinberg::uint32 kClassIdPart1 = 0xF2AEE70D;
constexpr Steinberg::uint32 kClassIdPart2 = 0x00DE4F4E;
constexpr Steinberg::uint32 kClassIdPart3 = kZorvikMfrId;     // 'Zvqk'
constexpr Steinberg::uint32 kClassIdPart4 = kZorvikPluginId;  // 'Zvtl'

constexpr const char* kVendor = "Zorvik";
// The maker's web and mail addresses are settings of the build (ZT_ZORVIK_URL, ZT_ZORVIK_EMAIL).
constexpr const char* kUrl = ZT_ZORVIK_URL;
constexpr const char* kEmail = ZT_ZORVIK_EMAIL;
constexpr const char* kClassName = "ZorvikTarnavelle";
constexpr const char* kSubCategories = "Fx";
constexpr const char* kClassVersion = "1.2.1";
constexpr const char* kSdkVersion = "VST 3.7.12";
}  // namespace ZorvikTarnavelleFactory

// [any thread] The factory's creation function: a new instance's IAudioProcessor interface
// holding the creation reference, or null when it could not be created. Constructions are
// serialised by a lock of this function.
Steinberg::FUnknown* CreatePluginInstance(void* context);

namespace ZorvikTarnavelleFactory {
// [any thread] How many instances CreatePluginInstance is constructing at this moment: 0 or 1,
// as constructions are serialised. Lets the serialisation be observed.
int ConstructionsInProgress();
}  // namespace ZorvikTarnavelleFactory

// The module's instance handle for code that reads the module's own resources (the editor's
// images). Set by the first module entry and, for hosts that never call it, at the first instance
// creation from the handle the loader handed to the module.
extern void* gModuleInstance;
