/*
 * Records what a plug-in's controller tells its host and checks that parameter edits are well
 * formed. An id enters the open set at beginEdit and leaves it at endEdit; a performEdit in
 * between updates the last performed value. Each of the three calls is logged and kept in the edit
 * list before it is judged, so refused calls appear there too. One mutex guards this state, and
 * the readers return copies.
 */
#include "tools/vst3host/ComponentHandler.h"

#include <cmath>
#include <string>

namespace vst3host {

using namespace Steinberg;

void ComponentHandler::setKnownParameters(std::vector<Vst::ParamID> ids)
{
  std::lock_guard<std::mutex> lock(mutex_);
  known_ = std::set<Vst::ParamID>(ids.begin(), ids.end());
}

// Emptying the set means that a second check does not report the same edits again.
void ComponentHandler::checkNoOpenEdits()
{
  std::lock_guard<std::mutex> lock(mutex_);
  for (Vst::ParamID id : open_)
    log_.violation("beginEdit(" + std::to_string(id) + ") never ended by endEdit");
  open_.clear();
}

std::map<Vst::ParamID, Vst::ParamValue> ComponentHandler::performedValues() const
{
  std::lock_guard<std::mutex> lock(mutex_);
  return performed_;
}

std::vector<ComponentHandler::Edit> ComponentHandler::edits() const
{
  std::lock_guard<std::mutex> lock(mutex_);
  return edits_;
}

void ComponentHandler::clearEdits()
{
  std::lock_guard<std::mutex> lock(mutex_);
  edits_.clear();
}

// The caller must hold mutex_. It is not recursive, so locking it again here would be an error.
bool ComponentHandler::knownLocked(Vst::ParamID id) const
{
  return known_.empty() || known_.count(id) != 0;
}

tresult PLUGIN_API ComponentHandler::queryInterface(const TUID iid, void** obj)
{
  if (obj == nullptr) return kInvalidArgument;
  if (FUnknownPrivate::iidEqual(iid, Vst::IComponentHandler::iid) ||
      FUnknownPrivate::iidEqual(iid, FUnknown::iid))
  {
    *obj = static_cast<Vst::IComponentHandler*>(this);
    addRef();
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

tresult PLUGIN_API ComponentHandler::beginEdit(Vst::ParamID id)
{
  const std::string name = "handler.beginEdit(" + std::to_string(id) + ")";
  log_.record(name);
  std::lock_guard<std::mutex> lock(mutex_);
  edits_.push_back({'b', id, 0.0});
  if (!knownLocked(id))
  {
    log_.violation(name + ": unknown parameter id");
    return kInvalidArgument;
  }
  // A second beginEdit is reported but still answered with kResultOk. Edits do not nest: the id is
  // in the set once, and one endEdit closes it.
  if (!open_.insert(id).second) log_.violation(name + ": edit already open");
  return kResultOk;
}

tresult PLUGIN_API ComponentHandler::performEdit(Vst::ParamID id, Vst::ParamValue value)
{
  const std::string name = "handler.performEdit(" + std::to_string(id) + ")";
  log_.record(name);
  std::lock_guard<std::mutex> lock(mutex_);
  edits_.push_back({'p', id, value});
  if (!knownLocked(id))
  {
    log_.violation(name + ": unknown parameter id");
    return kInvalidArgument;
  }
  // Written as a negated range so that NaN, for which both comparisons are false, is refused as
  // well. 0 and 1 themselves are accepted.
  if (!(value >= 0.0 && value <= 1.0))
  {
    log_.violation(name + ": value " + std::to_string(value) + " outside 0..1");
    return kInvalidArgument;
  }
  if (open_.count(id) == 0)
  {
    log_.violation(name + " without beginEdit");
    return kResultFalse;
  }
  // Reached only by a known id, a value in range and an open edit, so refused values never replace
  // the last good one.
  performed_[id] = value;
  return kResultOk;
}

tresult PLUGIN_API ComponentHandler::endEdit(Vst::ParamID id)
{
  const std::string name = "handler.endEdit(" + std::to_string(id) + ")";
  log_.record(name);
  std::lock_guard<std::mutex> lock(mutex_);
  edits_.push_back({'e', id, 0.0});
  // No test for unknown ids is needed: beginEdit does not open them, so they are reported here as
  // never begun.
  if (open_.erase(id) == 0)
  {
    log_.violation(name + " without beginEdit");
    return kResultFalse;
  }
  return kResultOk;
}

tresult PLUGIN_API ComponentHandler::restartComponent(int32 flags)
{
  log_.record("handler.restartComponent(" + std::to_string(flags) + ")");
  return kResultOk;
}

}  // namespace vst3host
