/*
 * Each request is added to events before it is checked, so a violating call is still recorded, and
 * the caller gets AAX_SUCCESS either way.
 */
#include "tools/aaxhost/AutomationRecorder.h"

#include "platform/aax/AAX_Errors.h"

namespace aaxhost {

AAX_Result AutomationRecorder::PostTouchRequest(const char* parameterId)
{
  // A null identifier is kept as an empty string, because constructing std::string from null is
  // undefined.
  const std::string id = parameterId ? parameterId : "";
  events.push_back({AutomationEvent::Kind::Touch, id});
  if (!touched.insert(id).second) log_.violation("touch of parameter \"" + id + "\" while touched");
  return AAX_SUCCESS;
}

AAX_Result AutomationRecorder::PostSetValueRequest(const char* parameterId, double normalizedValue)
{
  const std::string id = parameterId ? parameterId : "";
  events.push_back({AutomationEvent::Kind::Value, id, normalizedValue});
  // The negated form also catches NaN, which fails both comparisons; 0.0 and 1.0 themselves pass.
  if (!(normalizedValue >= 0.0 && normalizedValue <= 1.0))
    log_.violation("value of parameter \"" + id + "\" outside 0..1");
  return AAX_SUCCESS;
}

AAX_Result AutomationRecorder::PostReleaseRequest(const char* parameterId)
{
  const std::string id = parameterId ? parameterId : "";
  events.push_back({AutomationEvent::Kind::Release, id});
  if (touched.erase(id) == 0) log_.violation("release of parameter \"" + id + "\" not touched");
  return AAX_SUCCESS;
}

}  // namespace aaxhost
