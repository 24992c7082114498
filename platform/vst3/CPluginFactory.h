// The module's class factory (IPluginFactory3): vendor information, the registered classes and
// instance creation.
#pragma once

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/base/smartpointer.h"

#include <atomic>
#include <vector>

namespace Steinberg {

class CPluginFactory : public IPluginFactory3
{
public:
  // A class's creation function: a new object holding its creation reference, or null.
  using CreateFunction = FUnknown* (*)(void* context);

  // The reference count starts at 1: the creator owns that reference.
  explicit CPluginFactory(const PFactoryInfo& info);
  virtual ~CPluginFactory();
  CPluginFactory(const CPluginFactory&) = delete;
  CPluginFactory& operator=(const CPluginFactory&) = delete;

  // [set-up, not processing] Not concurrent with host queries. Registers a class described with
  // 8-bit texts; the UTF-16 description is derived from it (each byte widened to one unit). False
  // on a null argument or when memory runs out.
  bool registerClass(const PClassInfo2* info, CreateFunction create, void* context = nullptr);
  // Same for a class described only with UTF-16 texts: getClassInfo and getClassInfo2 then
  // answer kResultFalse with a zeroed struct.
  bool registerClass(const PClassInfoW* info, CreateFunction create, void* context = nullptr);

  //--- FUnknown [any thread]
  tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override;
  uint32 PLUGIN_API addRef() override;
  uint32 PLUGIN_API release() override;

  //--- IPluginFactory [any thread]
  tresult PLUGIN_API getFactoryInfo(PFactoryInfo* info) override;
  int32 PLUGIN_API countClasses() override;
  tresult PLUGIN_API getClassInfo(int32 index, PClassInfo* info) override;
  tresult PLUGIN_API createInstance(FIDString cid, FIDString iid, void** obj) override;

  //--- IPluginFactory2 [any thread]
  tresult PLUGIN_API getClassInfo2(int32 index, PClassInfo2* info) override;

  //--- IPluginFactory3 [any thread]
  tresult PLUGIN_API getClassInfoUnicode(int32 index, PClassInfoW* info) override;
  // Linux: keeps the host's run loop (IRunLoop) when the context offers one, kResultTrue.
  // Elsewhere kNotImplemented.
  tresult PLUGIN_API setHostContext(FUnknown* context) override;

private:
  struct ClassEntry
  {
    PClassInfo2 info8;
    PClassInfoW info16;
    bool hasInfo8;
    CreateFunction create;
    void* context;
  };

  const ClassEntry* entryAt(int32 index) const;
  bool addEntry(const ClassEntry& entry);

  std::atomic<uint32> refCount{1};
  PFactoryInfo factoryInfo;
  std::vector<ClassEntry> classes;
  IPtr<FUnknown> hostRunLoop;
};

// The module's factory: GetPluginFactory creates it when null and otherwise adds a reference to
// it; the factory clears this pointer when its last reference goes, so a later
// GetPluginFactory builds a new one.
extern CPluginFactory* gPluginFactory;

}  // namespace Steinberg
