/*
 * Keeps a list of creatable classes, describes them to a host by index and builds objects by class
 * id. Each successful registration stores one entry with a UTF-16 description and, when the class
 * was given that way, an 8-bit one. The index queries share one range check, while instance
 * creation searches the list by raw id bytes. Registration has to be finished before hosts query,
 * because the list is read without a lock. The factory's own lifetime follows an atomic reference
 * count.
 */
#include "platform/vst3/CPluginFactory.h"

#include "platform/HostBoundary.h"
#include "platform/vst3/AlignedTuid.h"

#if SMTG_OS_LINUX
#include "pluginterfaces/gui/iplugview.h"
#endif

#include <cstring>
#include <new>

namespace Steinberg {

CPluginFactory* gPluginFactory = nullptr;

namespace {

// The shared N makes the compiler reject arrays of different lengths. Overwriting the last unit
// keeps the result terminated even when the source fills its whole array.
template <size_t N>
void widen(char16 (&dest)[N], const char8 (&source)[N])
{
  // Going through uint8 stops a signed char from sign-extending: byte 0xE9 becomes 0x00E9, not
  // 0xFFE9.
  for (size_t i = 0; i < N; ++i) dest[i] = static_cast<char16>(static_cast<uint8>(source[i]));
  dest[N - 1] = 0;
}

}  // namespace

CPluginFactory::CPluginFactory(const PFactoryInfo& info) : factoryInfo(info) {}

CPluginFactory::~CPluginFactory()
{
  // A different factory may be the global one, so the pointer is cleared only when it names this
  // object.
  if (gPluginFactory == this) gPluginFactory = nullptr;
}

bool CPluginFactory::addEntry(const ClassEntry& entry)
{
  // push_back leaves the list unchanged when it throws, so a failed registration adds no partial
  // entry.
  try
  {
    classes.push_back(entry);
  }
  catch (const std::bad_alloc&)
  {
    return false;
  }
  return true;
}

bool CPluginFactory::registerClass(const PClassInfo2* info, CreateFunction create, void* context)
{
  if (info == nullptr || create == nullptr) return false;
  ClassEntry entry;
  entry.info8 = *info;
  entry.info16 = PClassInfoW();
  memcpy(entry.info16.cid, info->cid, sizeof(TUID));
  entry.info16.cardinality = info->cardinality;
  // Category and subcategories are 8-bit text in both structs, so they are copied rather than
  // widened.
  memcpy(entry.info16.category, info->category, sizeof(entry.info16.category));
  widen(entry.info16.name, info->name);
  entry.info16.classFlags = info->classFlags;
  memcpy(entry.info16.subCategories, info->subCategories, sizeof(entry.info16.subCategories));
  widen(entry.info16.vendor, info->vendor);
  widen(entry.info16.version, info->version);
  widen(entry.info16.sdkVersion, info->sdkVersion);
  entry.hasInfo8 = true;
  entry.create = create;
  entry.context = context;
  return addEntry(entry);
}

bool CPluginFactory::registerClass(const PClassInfoW* info, CreateFunction create, void* context)
{
  if (info == nullptr || create == nullptr) return false;
  ClassEntry entry;
  entry.info8 = PClassInfo2();
  // createInstance matches the id held in info16, so a class without an 8-bit description can
  // still be created.
  entry.info16 = *info;
  entry.hasInfo8 = false;
  entry.create = create;
  entry.context = context;
  return addEntry(entry);
}

// The result points into the vector, so a later registration may invalidate it. Null means the
// index is out of range.
const CPluginFactory::ClassEntry* CPluginFactory::entryAt(int32 index) const
{
  if (index < 0 || index >= static_cast<int32>(classes.size())) return nullptr;
  return &classes[static_cast<size_t>(index)];
}

tresult PLUGIN_API CPluginFactory::queryInterface(const TUID iid, void** obj)
{
  return CallAtHostBoundary(kInternalError, [&]() -> tresult {
    if (obj == nullptr) return kInvalidArgument;
    if (iid == nullptr)
    {
      *obj = nullptr;
      return kInvalidArgument;
    }
    const AlignedTuid id(iid);
    // On a match the macro adds a reference and returns kResultOk, so the code after these lines
    // runs only for an unsupported id. FUnknown is answered through IPluginFactory.
    QUERY_INTERFACE(id.bytes, obj, IPluginFactory::iid, IPluginFactory)
    QUERY_INTERFACE(id.bytes, obj, IPluginFactory2::iid, IPluginFactory2)
    QUERY_INTERFACE(id.bytes, obj, IPluginFactory3::iid, IPluginFactory3)
    QUERY_INTERFACE(id.bytes, obj, FUnknown::iid, IPluginFactory)
    *obj = nullptr;
    return kNoInterface;
  });
}

uint32 PLUGIN_API CPluginFactory::addRef() { return ++refCount; }

uint32 PLUGIN_API CPluginFactory::release()
{
  // The count is kept in a local because no member may be read after the delete.
  const uint32 remaining = --refCount;
  if (remaining == 0) delete this;
  return remaining;
}

tresult PLUGIN_API CPluginFactory::getFactoryInfo(PFactoryInfo* info)
{
  if (info) *info = factoryInfo;
  return kResultOk;
}

int32 PLUGIN_API CPluginFactory::countClasses() { return static_cast<int32>(classes.size()); }

tresult PLUGIN_API CPluginFactory::getClassInfo(int32 index, PClassInfo* info)
{
  const ClassEntry* entry = entryAt(index);
  if (info == nullptr || entry == nullptr) return kInvalidArgument;
  if (!entry->hasInfo8)
  {
    *info = PClassInfo();
    return kResultFalse;
  }
  // PClassInfo is the leading part of PClassInfo2 (id, cardinality, category, name).
  memcpy(info->cid, entry->info8.cid, sizeof(TUID));
  info->cardinality = entry->info8.cardinality;
  memcpy(info->category, entry->info8.category, sizeof(info->category));
  memcpy(info->name, entry->info8.name, sizeof(info->name));
  return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfo2(int32 index, PClassInfo2* info)
{
  const ClassEntry* entry = entryAt(index);
  if (info == nullptr || entry == nullptr) return kInvalidArgument;
  if (!entry->hasInfo8)
  {
    *info = PClassInfo2();
    return kResultFalse;
  }
  *info = entry->info8;
  return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfoUnicode(int32 index, PClassInfoW* info)
{
  const ClassEntry* entry = entryAt(index);
  if (info == nullptr || entry == nullptr) return kInvalidArgument;
  *info = entry->info16;
  return kResultOk;
}

tresult PLUGIN_API CPluginFactory::createInstance(FIDString cid, FIDString iid, void** obj)
{
  if (obj == nullptr) return kInvalidArgument;
  *obj = nullptr;
  if (cid == nullptr || iid == nullptr) return kInvalidArgument;

  // A creation function that throws creates nothing (its object is its own to clean up).
  return CallAtHostBoundary(kInternalError, [&]() -> tresult {
    // Both ids arrive as 16 raw bytes, not text: compare bytes.
    for (const ClassEntry& entry : classes)
    {
      // With duplicate ids the first registered entry wins, and its failure ends the search.
      if (memcmp(entry.info16.cid, cid, sizeof(TUID)) != 0) continue;
      FUnknown* instance = entry.create(entry.context);
      if (instance == nullptr) return kNoInterface;
      const AlignedTuid interfaceId(iid);
      void* result = nullptr;
      // Clearing the result on failure keeps a leftover pointer from reaching the host as an
      // object.
      if (instance->queryInterface(interfaceId.bytes, &result) != kResultOk) result = nullptr;
      // Drop the creation reference: on success the interface's own reference keeps the
      // object alive, otherwise this deletes it.
      instance->release();
      *obj = result;
      return result ? kResultOk : kNoInterface;
    }
    return kNoInterface;
  });
}

tresult PLUGIN_API CPluginFactory::setHostContext(FUnknown* context)
{
#if SMTG_OS_LINUX
  return CallAtHostBoundary(kInternalError, [&]() -> tresult {
    // The host's run loop would drive timers of an editor; kept for the factory's lifetime.
    hostRunLoop = nullptr;
    if (context)
    {
      // A successful query already hands over a reference, which owned takes without adding
      // another. A null context just drops the run loop held before.
      FUnknown* runLoop = nullptr;
      if (context->queryInterface(Linux::IRunLoop::iid, reinterpret_cast<void**>(&runLoop)) ==
              kResultOk &&
          runLoop)
        hostRunLoop = owned(runLoop);
    }
    return kResultTrue;
  });
#else
  (void)context;
  return kNotImplemented;
#endif
}

}  // namespace Steinberg
