#pragma once

#include "platform/aax/AAX.h"

// The host's services for a loaded module, handed over by ACFStartup: here only the assertion
// service, which receives the module's failed checks. Implemented by the host.
class AAX_IHostServices
{
public:
  virtual ~AAX_IHostServices() = default;

  // [any thread] A check failed in the module: its source file, line, expression text and flags
  // (1 for the checks of this layer and the binding). The result is not used.
  virtual AAX_Result HandleAssertFailure(const char* file, int32_t line, const char* expression,
                                         int32_t flags) = 0;
};
