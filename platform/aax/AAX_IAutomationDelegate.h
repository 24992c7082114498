#pragma once

#include "platform/aax/AAX.h"

// The host's automation of one instance: the plug-in's edits of its parameters, as touch (the
// start of a gesture), new normalised values, and release (its end). Implemented by the host.
class AAX_IAutomationDelegate
{
public:
  virtual ~AAX_IAutomationDelegate() = default;

  // [UI thread] Each returns AAX_SUCCESS or an error code.
  virtual AAX_Result PostTouchRequest(const char* parameterId) = 0;
  virtual AAX_Result PostSetValueRequest(const char* parameterId, double normalizedValue) = 0;
  virtual AAX_Result PostReleaseRequest(const char* parameterId) = 0;
};
