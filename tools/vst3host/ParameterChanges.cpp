/*
 * Holds parameter changes as a pool of queues, one per parameter id, each with its points in order
 * of sample offset. addParameterData finds or claims a queue and addPoint fills it;
 * getParameterData and getPoint read them back. The pool's size is fixed by the constructor, and
 * used_ separates the live queues at the front from the spare ones.
 */
#include "tools/vst3host/ParameterChanges.h"

#include <algorithm>

namespace vst3host {

using namespace Steinberg;

tresult PLUGIN_API ParamValueQueue::queryInterface(const TUID iid, void** obj)
{
  if (obj == nullptr) return kInvalidArgument;
  if (FUnknownPrivate::iidEqual(iid, Vst::IParamValueQueue::iid) ||
      FUnknownPrivate::iidEqual(iid, FUnknown::iid))
  {
    *obj = static_cast<Vst::IParamValueQueue*>(this);
    addRef();
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

int32 PLUGIN_API ParamValueQueue::getPointCount() { return static_cast<int32>(points_.size()); }

tresult PLUGIN_API ParamValueQueue::getPoint(int32 index, int32& sampleOffset,
                                             Vst::ParamValue& value)
{
  if (index < 0 || index >= getPointCount()) return kResultFalse;
  sampleOffset = points_[static_cast<std::size_t>(index)].offset;
  value = points_[static_cast<std::size_t>(index)].value;
  return kResultOk;
}

tresult PLUGIN_API ParamValueQueue::addPoint(int32 sampleOffset, Vst::ParamValue value,
                                             int32& index)
{
  if (sampleOffset < 0) return kInvalidArgument;
  // Finds the first point at or after the offset. With points at 0 and 64, offset 32 goes in
  // between and gets index 1, while offset 64 only changes the value there.
  auto at = std::lower_bound(points_.begin(), points_.end(), sampleOffset,
                             [](const Point& p, int32 offset) { return p.offset < offset; });
  if (at != points_.end() && at->offset == sampleOffset)
  {
    at->value = value;
  }
  else
  {
    // Tested only for a new offset, so a full queue still accepts a new value for an offset it
    // holds. On refusal index is left untouched.
    if (points_.size() == points_.capacity()) return kResultFalse;  // never reallocate here
    at = points_.insert(at, Point{sampleOffset, value});
  }
  index = static_cast<int32>(at - points_.begin());
  return kResultOk;
}

ParameterChanges::ParameterChanges(std::size_t maxQueues, std::size_t maxPointsPerQueue)
{
  queues_.reserve(maxQueues);
  for (std::size_t i = 0; i < maxQueues; ++i)
    queues_.push_back(std::make_unique<ParamValueQueue>(maxPointsPerQueue));
}

tresult PLUGIN_API ParameterChanges::queryInterface(const TUID iid, void** obj)
{
  if (obj == nullptr) return kInvalidArgument;
  if (FUnknownPrivate::iidEqual(iid, Vst::IParameterChanges::iid) ||
      FUnknownPrivate::iidEqual(iid, FUnknown::iid))
  {
    *obj = static_cast<Vst::IParameterChanges*>(this);
    addRef();
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

int32 PLUGIN_API ParameterChanges::getParameterCount() { return static_cast<int32>(used_); }

Vst::IParamValueQueue* PLUGIN_API ParameterChanges::getParameterData(int32 index)
{
  if (index < 0 || static_cast<std::size_t>(index) >= used_) return nullptr;
  // The queue stays owned by this list and no reference is added for the caller.
  return queues_[static_cast<std::size_t>(index)].get();
}

Vst::IParamValueQueue* PLUGIN_API ParameterChanges::addParameterData(const Vst::ParamID& id,
                                                                     int32& index)
{
  // Spare queues may still carry ids from earlier use, so the search stops at used_.
  for (std::size_t i = 0; i < used_; ++i)
  {
    if (queues_[i]->getParameterId() == id)
    {
      index = static_cast<int32>(i);
      return queues_[i].get();
    }
  }
  if (used_ == queues_.size()) return nullptr;
  // clear only sets used_ to 0, so the old points are dropped here, when the queue is claimed
  // again. Its reserved storage is kept.
  queues_[used_]->reset(id);
  index = static_cast<int32>(used_);
  return queues_[used_++].get();
}

}  // namespace vst3host
