#pragma once
// The vst3host subcommands, run against a bundle through the VST3 interfaces only.

#include <ostream>

#include "tools/vst3host/CommandLine.h"

namespace vst3host {

enum ExitCode : int
{
  kExitOk = 0,
  kExitFailure = 1,    // the plug-in or a file could not do what was asked
  kExitUsage = 2,      // bad command line
  kExitViolation = 3,  // the run completed but the host/plug-in protocol was broken
};

// [main thread] Results go to out, messages to err.
int runCommand(const Command& command, std::ostream& out, std::ostream& err);

}  // namespace vst3host
