#pragma once
// Where a test host's command writes, and the exit codes the hosts share: results go to out,
// messages to err, each message led by the tool's name ("vst3host: cannot read in.wav").

#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "tools/hostkit/CallLog.h"

namespace hostkit {

enum ExitCode : int
{
  kExitOk = 0,
  kExitFailure = 1,    // the plug-in or a file could not do what was asked
  kExitUsage = 2,      // bad command line
  kExitViolation = 3,  // the run completed but the host/plug-in protocol was broken
};

struct Console
{
  std::string_view tool;
  std::ostream& out;
  std::ostream& err;

  // [main thread] Writes the message to err; kExitFailure.
  int fail(const std::string& message) const;
};

// [main thread] Runs a command with a fresh call log, then writes every protocol violation the
// log holds to err ("<tool>: protocol violation: ...") and turns a run that succeeded despite
// them into kExitViolation. Whatever the command loaded is gone by then.
int runLogged(const Console& console, const std::function<int(CallLog& log)>& command);

// A number with every digit it needs to read back the same ("%.17g").
std::string number(double value);

}  // namespace hostkit
