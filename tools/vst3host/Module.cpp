/*
 * Brings a plug-in module from a path to a usable factory and takes it down again. load creates
 * the object and runs open, which finds the binary, runs the platform's entry function, fetches
 * the factory and asks it for its newer interfaces. close undoes whatever part of that succeeded,
 * so it serves failed opens as well as the destructor. factoryInfo and classes copy the factory's
 * fixed-size fields into strings that do not depend on the module staying loaded.
 */
#include "tools/vst3host/Module.h"

#include <cstring>
#include <filesystem>
#include <string>

#include "tools/hostkit/BundleBinary.h"
#include "tools/vst3host/Text.h"

namespace vst3host {

using namespace Steinberg;
namespace fs = std::filesystem;

namespace {

using GetFactoryProc = IPluginFactory*(PLUGIN_API*)();
#if defined(_WIN32)
using InitDllProc = bool (*)();
using ExitDllProc = bool (*)();
#else
using ModuleEntryProc = bool (*)(void*);
using ModuleExitProc = bool (*)();
using BundleEntryProc = bool (*)(void*);
using BundleExitProc = bool (*)();
#endif

// A function-local static is constructed on first use, so setBundleRefs works whatever the order
// of static initialisation.
BundleRefs& bundleRefs()
{
  static BundleRefs refs;
  return refs;
}

// Where a VST3 bundle keeps this platform's binary.
hostkit::BundleLayout bundleLayout()
{
#if defined(_WIN32)
#if defined(_M_ARM64) || defined(__aarch64__)
  return {"a VST3 bundle folder", "arm64-win", ".vst3"};
#else
  return {"a VST3 bundle folder", "x86_64-win", ".vst3"};
#endif
#else
  return {"a VST3 bundle folder", hostkit::linuxPlatformFolder(), ".so"};
#endif
}

#if !defined(_WIN32)
// The bundle folder of a binary at <bundle>/Contents/<platform>/<binary>.
std::string bundleFolderOf(const std::string& binary)
{
  // Three steps up: A.vst3/Contents/platform/A.so becomes A.vst3.
  return fs::u8path(binary).parent_path().parent_path().parent_path().u8string();
}
#endif

std::string ascii(const char* text, std::size_t capacity)
{
  // strnlen stops at the capacity, so a field filled to its last byte without a terminator is not
  // read beyond its end.
  return std::string(text, strnlen(text, capacity));
}

// A class text field as UTF-8: the 8-bit fields are ASCII, the Unicode ones UTF-16.
std::string classText(const char* text, std::size_t capacity) { return ascii(text, capacity); }
// For char fields the plain overload above wins over this template, so PClassInfo2 takes the 8-bit
// path and PClassInfoW this one.
template <typename Char>
std::string classText(const Char* text, std::size_t capacity)
{
  return toUtf8(text, capacity);
}

// The fields PClassInfo2 and PClassInfoW share; they differ only in their text type.
template <typename Info>
void readClassInfo2(ClassInfo& c, const Info& info)
{
  std::memcpy(c.cid.data(), info.cid, 16);
  c.name = classText(info.name, PClassInfo::kNameSize);
  c.category = ascii(info.category, PClassInfo::kCategorySize);
  c.subCategories = ascii(info.subCategories, PClassInfo2::kSubCategoriesSize);
  c.vendor = classText(info.vendor, PClassInfo2::kVendorSize);
  c.version = classText(info.version, PClassInfo2::kVersionSize);
  c.sdkVersion = classText(info.sdkVersion, PClassInfo2::kVersionSize);
  c.cardinality = info.cardinality;
  c.classFlags = info.classFlags;
}

}  // namespace

// close reads these functions again to release the reference, so they have to stay installed while
// a macOS-flavour module is loaded.
void setBundleRefs(const BundleRefs& refs) { bundleRefs() = refs; }

std::shared_ptr<Module> Module::load(const std::string& path, hostkit::CallLog& log,
                                     std::string& error)
{
  // The constructor is private, which rules out make_shared. When open fails, the shared pointer
  // destroys the half-opened module.
  std::shared_ptr<Module> module(new Module(log));
  if (!module->open(path, error)) return nullptr;
  return module;
}

bool Module::open(const std::string& path, std::string& error)
{
  if (!hostkit::findBundleBinary(path, bundleLayout(), binaryPath_, error) ||
      !library_.open(binaryPath_, error))
    return false;

#if defined(_WIN32)
  // InitDll is optional on Windows; when exported it must succeed.
  if (auto initDll = library_.find<InitDllProc>("InitDll"))
  {
    log_.record("InitDll");
    if (!initDll())
    {
      error = "InitDll failed";
      close();
      return false;
    }
  }
  // Set even when InitDll is not exported; close looks up ExitDll on its own and calls it if
  // present.
  entered_ = true;
#else
  // Linux hosts require both module functions (the SDK's hosting code refuses the module); a
  // module of the macOS flavour has the macOS pair, which a Mac host requires likewise.
  auto moduleEntry = library_.find<ModuleEntryProc>("ModuleEntry");
  auto bundleEntry = library_.find<BundleEntryProc>("bundleEntry");
  // The exit function is looked up before anything is entered, because close calls it without a
  // null check.
  if (moduleEntry != nullptr && library_.find<ModuleExitProc>("ModuleExit") != nullptr)
  {
    log_.record("ModuleEntry");
    if (!moduleEntry(library_.handle()))
    {
      error = "ModuleEntry failed";
      close();
      return false;
    }
  }
  else if (bundleEntry != nullptr && library_.find<BundleExitProc>("bundleExit") != nullptr)
  {
    bundleEntry_ = true;
    const BundleRefs& refs = bundleRefs();
    // Having no installed create function and getting null from it both end the load; only the
    // error text differs.
    bundleRef_ = refs.create ? refs.create(bundleFolderOf(binaryPath_)) : nullptr;
    if (bundleRef_ == nullptr)
    {
      error = refs.create ? "cannot make a bundle reference for " + bundleFolderOf(binaryPath_)
                          : "the module has the macOS entry points (bundleEntry): loading it "
                            "needs vst3host's Cocoa layer (a GNUstep build)";
      close();
      return false;
    }
    log_.record("bundleEntry");
    if (!bundleEntry(bundleRef_))
    {
      error = "bundleEntry failed";
      close();
      return false;
    }
  }
  else
  {
    error =
        "the module does not export the required ModuleEntry and ModuleExit functions "
        "(nor bundleEntry and bundleExit)";
    close();
    return false;
  }
  // Reached only after an entry function succeeded. On the failures above it is still false, so
  // close skips the exit function.
  entered_ = true;
#endif

  auto getFactory = library_.find<GetFactoryProc>("GetPluginFactory");
  if (getFactory == nullptr)
  {
    error = "the module does not export GetPluginFactory";
    close();
    return false;
  }
  log_.record("GetPluginFactory");
  factory_ = getFactory();
  if (factory_ == nullptr)
  {
    error = "GetPluginFactory returned no factory";
    close();
    return false;
  }
  void* obj = nullptr;
  // Each successful query adds a reference of its own, which close releases separately. A factory
  // without the interface leaves the pointer null, and classes falls back to an older call.
  if (factory_->queryInterface(IPluginFactory2::iid, &obj) == kResultOk && obj != nullptr)
    factory2_ = static_cast<IPluginFactory2*>(obj);
  obj = nullptr;
  if (factory_->queryInterface(IPluginFactory3::iid, &obj) == kResultOk && obj != nullptr)
  {
    factory3_ = static_cast<IPluginFactory3*>(obj);
    // Like a DAW, hand the factory the host context; not implementing it is allowed.
    log_.record("factory.setHostContext");
    factory3_->setHostContext(&context_);
  }
  return true;
}

Module::~Module() { close(); }

// The order matters: the factory's code lives in the library, so its interfaces are released
// before the exit function runs, and the library is unloaded last. The pointers are reset to null
// so that the destructor, running after a failed open, does not release them twice.
void Module::close()
{
  if (factory3_ != nullptr) factory3_->release();
  if (factory2_ != nullptr) factory2_->release();
  if (factory_ != nullptr)
  {
    log_.record("factory.release");
    factory_->release();
  }
  factory3_ = nullptr;
  factory2_ = nullptr;
  factory_ = nullptr;
  if (!library_.isOpen()) return;
#if defined(_WIN32)
  if (entered_)
  {
    if (auto exitDll = library_.find<ExitDllProc>("ExitDll"))
    {
      log_.record("ExitDll");
      if (!exitDll()) log_.violation("ExitDll returned false");
    }
  }
#else
  if (entered_ && bundleEntry_)
  {
    log_.record("bundleExit");
    if (!library_.find<BundleExitProc>("bundleExit")()) log_.violation("bundleExit returned false");
  }
  else if (entered_)
  {
    log_.record("ModuleExit");
    if (!library_.find<ModuleExitProc>("ModuleExit")()) log_.violation("ModuleExit returned false");
  }
  if (bundleRef_ != nullptr && bundleRefs().release) bundleRefs().release(bundleRef_);
  bundleRef_ = nullptr;
#endif
  entered_ = false;
  // Counted after the exit function, since a module may hold the context until then. Two addRef
  // calls and one release leave 1; an over-release gives a negative count and is reported too.
  if (context_.outstandingReferences() != 0)
    log_.violation("the module kept " + std::to_string(context_.outstandingReferences()) +
                   " reference(s) to the host context after exit");
  library_.close();
}

FactoryInfo Module::factoryInfo() const
{
  FactoryInfo info;
  PFactoryInfo raw{};
  // Without a factory, or when it refuses, the caller gets empty strings and zero flags.
  if (factory_ == nullptr || factory_->getFactoryInfo(&raw) != kResultOk) return info;
  info.vendor = ascii(raw.vendor, PFactoryInfo::kNameSize);
  info.url = ascii(raw.url, PFactoryInfo::kURLSize);
  info.email = ascii(raw.email, PFactoryInfo::kEmailSize);
  info.flags = raw.flags;
  return info;
}

std::vector<ClassInfo> Module::classes() const
{
  std::vector<ClassInfo> out;
  if (factory_ == nullptr) return out;
  const int32 count = factory_->countClasses();
  for (int32 i = 0; i < count; ++i)
  {
    ClassInfo c;
    c.index = i;
    PClassInfoW w{};
    PClassInfo2 two{};
    PClassInfo one{};
    // Tries the richest description first and falls back one interface at a time, for each class
    // separately. With the plain PClassInfo, the subcategories, vendor and versions stay empty.
    if (factory3_ != nullptr && factory3_->getClassInfoUnicode(i, &w) == kResultOk)
    {
      readClassInfo2(c, w);
    }
    else if (factory2_ != nullptr && factory2_->getClassInfo2(i, &two) == kResultOk)
    {
      readClassInfo2(c, two);
    }
    else if (factory_->getClassInfo(i, &one) == kResultOk)
    {
      std::memcpy(c.cid.data(), one.cid, 16);
      c.name = ascii(one.name, PClassInfo::kNameSize);
      c.category = ascii(one.category, PClassInfo::kCategorySize);
      c.cardinality = one.cardinality;
    }
    else
    {
      log_.violation("getClassInfo(" + std::to_string(i) + ") failed below countClasses");
      // The failed class is left out, so a place in the result can differ from the factory's
      // index. If class 1 of 3 fails, the result holds the indexes 0 and 2.
      continue;
    }
    out.push_back(std::move(c));
  }
  return out;
}

}  // namespace vst3host
