#pragma once
// The host's IComponentHandler: receives the controller's edits and restart requests and
// checks the edit protocol. beginEdit, performEdit and endEdit must come in that order per
// parameter; anything else (an endEdit or performEdit without beginEdit, a second beginEdit,
// an unknown parameter id, an edit still open when the plug-in is terminated) is recorded as
// a violation and, for endEdit/performEdit, refused with kResultFalse.

#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "tools/hostkit/CallLog.h"
#include "tools/vst3host/HostRefCount.h"

namespace vst3host {

class ComponentHandler final : public Steinberg::Vst::IComponentHandler
{
public:
  explicit ComponentHandler(hostkit::CallLog& log) : log_(log) {}
  ComponentHandler(const ComponentHandler&) = delete;
  ComponentHandler& operator=(const ComponentHandler&) = delete;
  virtual ~ComponentHandler() = default;

  // [UI thread] The ids the controller reported; edits of other ids are violations.
  // An empty set accepts every id.
  void setKnownParameters(std::vector<Steinberg::Vst::ParamID> ids);
  // [UI thread] Records a violation for every edit still open (called at terminate).
  void checkNoOpenEdits();
  // [UI thread] The last value sent by performEdit for each id.
  std::map<Steinberg::Vst::ParamID, Steinberg::Vst::ParamValue> performedValues() const;

  // One edit call as the plug-in made it, refused or not: 'b'egin, 'p'erform (with its value),
  // 'e'nd.
  struct Edit
  {
    char kind = 0;
    Steinberg::Vst::ParamID id = 0;
    Steinberg::Vst::ParamValue value = 0.0;
    bool operator==(const Edit& o) const
    {
      return kind == o.kind && id == o.id && value == o.value;
    }
  };
  // [UI thread] Every edit call since the last clearEdits, in order.
  std::vector<Edit> edits() const;
  void clearEdits();
  int outstandingReferences() const { return refs_.outstanding(); }

  // FUnknown
  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
  Steinberg::uint32 PLUGIN_API addRef() override { return refs_.add(); }
  Steinberg::uint32 PLUGIN_API release() override { return refs_.remove(); }

  // IComponentHandler [UI thread] In a DAW; any thread accepted here.
  Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override;
  Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id,
                                            Steinberg::Vst::ParamValue valueNormalized) override;
  Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override;
  Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override;

private:
  bool knownLocked(Steinberg::Vst::ParamID id) const;

  hostkit::CallLog& log_;
  mutable std::mutex mutex_;
  std::set<Steinberg::Vst::ParamID> known_;
  std::set<Steinberg::Vst::ParamID> open_;
  std::map<Steinberg::Vst::ParamID, Steinberg::Vst::ParamValue> performed_;
  std::vector<Edit> edits_;
  HostRefCount refs_;
};

}  // namespace vst3host
