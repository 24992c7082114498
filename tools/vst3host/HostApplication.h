#pragma once
// The host context handed to initialize: answers IHostApplication with the host's name.

#include <string>
#include <utility>

#include "pluginterfaces/vst/ivsthostapplication.h"
#include "tools/hostkit/CallLog.h"
#include "tools/vst3host/HostRefCount.h"

namespace vst3host {

class HostApplication final : public Steinberg::Vst::IHostApplication
{
public:
  static constexpr const char* kDefaultName = "vst3host";

  explicit HostApplication(hostkit::CallLog& log, std::string name = kDefaultName)
    : log_(log), name_(std::move(name))
  {
  }
  HostApplication(const HostApplication&) = delete;
  HostApplication& operator=(const HostApplication&) = delete;
  virtual ~HostApplication() = default;

  int outstandingReferences() const { return refs_.outstanding(); }

  // FUnknown
  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
  Steinberg::uint32 PLUGIN_API addRef() override { return refs_.add(); }
  Steinberg::uint32 PLUGIN_API release() override { return refs_.remove(); }

  // IHostApplication [any thread]
  Steinberg::tresult PLUGIN_API getName(Steinberg::Vst::String128 name) override;
  // The host creates no objects for plug-ins (no messages: a single-component effect needs
  // none), so this always answers kNoInterface with a null object.
  Steinberg::tresult PLUGIN_API createInstance(Steinberg::TUID cid, Steinberg::TUID iid,
                                               void** obj) override;

private:
  hostkit::CallLog& log_;
  std::string name_;
  HostRefCount refs_;
};

}  // namespace vst3host
