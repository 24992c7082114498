/*
 * Reports a command's failures and protocol violations, and formats numbers for printing.
 */
#include "tools/hostkit/Console.h"

#include <cstdio>

namespace hostkit {

int Console::fail(const std::string& message) const
{
  err << tool << ": " << message << "\n";
  return kExitFailure;
}

int runLogged(const Console& console, const std::function<int(CallLog& log)>& command)
{
  CallLog log;
  int code = command(log);
  for (const auto& v : log.violations())
    console.err << console.tool << ": protocol violation: " << v << "\n";
  // Only a success is replaced; a command that failed keeps its own exit code.
  if (code == kExitOk && !log.clean()) code = kExitViolation;
  return code;
}

std::string number(double value)
{
  // The longest finite result has 24 characters, such as "-2.2250738585072014e-308".
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", value);
  return buf;
}

}  // namespace hostkit
