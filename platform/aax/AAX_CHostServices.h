#pragma once

#include "platform/aax/AAX.h"

class AAX_IHostServices;

// The module's side of the host services: which host services the module was started with, and
// the assertion hook every check of the layer and the binding goes through.
class AAX_CHostServices
{
public:
  // The flags every check of this layer and the binding passes.
  static constexpr int32_t kAssertFlags = 1;

  // [set-up, not processing] The services ACFStartup received; null (ACFShutdown) forgets them.
  static void Set(AAX_IHostServices* services);
  static AAX_IHostServices* Get();

  // [any thread] The assertion hook: hands the failed check to the host's assertion service when
  // there is one and returns in any case.
  static void HandleAssertFailure(const char* file, int32_t line, const char* expression,
                                  int32_t flags);
};
