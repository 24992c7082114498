#include "platform/aax/AAX_CHostServices.h"

#include <atomic>

#include "platform/aax/AAX_IHostServices.h"

namespace {
// Written at module start and shut-down, read by checks on any thread.
std::atomic<AAX_IHostServices*> gHostServices{nullptr};
}  // namespace

void AAX_CHostServices::Set(AAX_IHostServices* services) { gHostServices = services; }

AAX_IHostServices* AAX_CHostServices::Get() { return gHostServices; }

void AAX_CHostServices::HandleAssertFailure(const char* file, int32_t line, const char* expression,
                                            int32_t flags)
{
  if (AAX_IHostServices* services = gHostServices)
    services->HandleAssertFailure(file, line, expression, flags);
}
