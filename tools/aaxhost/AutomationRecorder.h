#pragma once
// The test host's automation of one instance: records every touch, value and release, and
// reports a release of a parameter that was not touched, or a second touch of one that is, as a
// protocol violation in the call log.

#include <set>
#include <string>
#include <vector>

#include "platform/aax/AAX_IAutomationDelegate.h"
#include "tools/hostkit/CallLog.h"

namespace aaxhost {

struct AutomationEvent
{
  enum class Kind
  {
    Touch,
    Value,
    Release
  };
  Kind kind;
  std::string id;
  double value = 0.0;  // Value only
};

class AutomationRecorder final : public AAX_IAutomationDelegate
{
public:
  explicit AutomationRecorder(hostkit::CallLog& log) : log_(log) {}

  AAX_Result PostTouchRequest(const char* parameterId) override;
  AAX_Result PostSetValueRequest(const char* parameterId, double normalizedValue) override;
  AAX_Result PostReleaseRequest(const char* parameterId) override;

  std::vector<AutomationEvent> events;
  // Parameters touched and not yet released.
  std::set<std::string> touched;

private:
  hostkit::CallLog& log_;
};

}  // namespace aaxhost
