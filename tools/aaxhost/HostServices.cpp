/*
 * Collects assertion reports under one mutex, so threads may report while another reads or clears
 * the list.
 */
#include "tools/aaxhost/HostServices.h"

#include "platform/aax/AAX_Errors.h"

namespace aaxhost {

AAX_Result HostServices::HandleAssertFailure(const char* file, int32_t line, const char* expression,
                                             int32_t flags)
{
  std::lock_guard<std::mutex> lock(mutex_);
  // Null texts become empty ones, since std::string cannot hold null.
  reports_.push_back({file ? file : "", line, expression ? expression : "", flags});
  return AAX_SUCCESS;
}

std::vector<AssertionReport> HostServices::reports() const
{
  std::lock_guard<std::mutex> lock(mutex_);
  return reports_;
}

void HostServices::clear()
{
  std::lock_guard<std::mutex> lock(mutex_);
  reports_.clear();
}

}  // namespace aaxhost
