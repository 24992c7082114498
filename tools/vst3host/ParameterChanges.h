#pragma once
// Parameter change lists for ProcessData (input and output). Storage is reserved up front, so
// filling and reading them during processing never allocates; a list or queue that is full
// refuses further entries (null queue / kResultFalse), as the interface allows.

#include <cstddef>
#include <memory>
#include <vector>

#include "pluginterfaces/vst/ivstparameterchanges.h"
#include "tools/vst3host/HostRefCount.h"

namespace vst3host {

class ParamValueQueue final : public Steinberg::Vst::IParamValueQueue
{
public:
  explicit ParamValueQueue(std::size_t capacity) { points_.reserve(capacity); }
  virtual ~ParamValueQueue() = default;

  void reset(Steinberg::Vst::ParamID id)
  {
    id_ = id;
    points_.clear();
  }

  // FUnknown
  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
  Steinberg::uint32 PLUGIN_API addRef() override { return refs_.add(); }
  Steinberg::uint32 PLUGIN_API release() override { return refs_.remove(); }

  // IParamValueQueue [audio thread]
  Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return id_; }
  Steinberg::int32 PLUGIN_API getPointCount() override;
  Steinberg::tresult PLUGIN_API getPoint(Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                         Steinberg::Vst::ParamValue& value) override;
  // Keeps the points ordered by offset; a point at an offset already present replaces its value.
  Steinberg::tresult PLUGIN_API addPoint(Steinberg::int32 sampleOffset,
                                         Steinberg::Vst::ParamValue value,
                                         Steinberg::int32& index) override;

private:
  struct Point
  {
    Steinberg::int32 offset;
    Steinberg::Vst::ParamValue value;
  };
  Steinberg::Vst::ParamID id_ = Steinberg::Vst::kNoParamId;
  std::vector<Point> points_;
  HostRefCount refs_;
};

class ParameterChanges final : public Steinberg::Vst::IParameterChanges
{
public:
  ParameterChanges(std::size_t maxQueues, std::size_t maxPointsPerQueue);
  virtual ~ParameterChanges() = default;

  // [set-up, not processing]
  void clear() { used_ = 0; }

  // FUnknown
  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
  Steinberg::uint32 PLUGIN_API addRef() override { return refs_.add(); }
  Steinberg::uint32 PLUGIN_API release() override { return refs_.remove(); }

  // IParameterChanges [audio thread]
  Steinberg::int32 PLUGIN_API getParameterCount() override;
  Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData(Steinberg::int32 index) override;
  // Returns the existing queue when the id already has one.
  Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData(const Steinberg::Vst::ParamID& id,
                                                                Steinberg::int32& index) override;

private:
  std::vector<std::unique_ptr<ParamValueQueue>> queues_;
  std::size_t used_ = 0;
  HostRefCount refs_;
};

}  // namespace vst3host
