#pragma once
// The host services the test host hands a module at start-up: an assertion service that records
// every failed check the module reports.

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/aax/AAX_IHostServices.h"

namespace aaxhost {

struct AssertionReport
{
  std::string file;
  int32_t line = 0;
  std::string expression;
  int32_t flags = 0;
};

class HostServices final : public AAX_IHostServices
{
public:
  // [any thread]
  AAX_Result HandleAssertFailure(const char* file, int32_t line, const char* expression,
                                 int32_t flags) override;

  std::vector<AssertionReport> reports() const;
  void clear();

private:
  mutable std::mutex mutex_;
  std::vector<AssertionReport> reports_;
};

}  // namespace aaxhost
