#pragma once
// The aaxhost subcommands, run against a bundle through the ACF entry points and the AAX layer's
// interfaces only.

#include <ostream>

#include "tools/aaxhost/CommandLine.h"

namespace aaxhost {

enum ExitCode : int
{
  kExitOk = 0,
  kExitFailure = 1,    // the plug-in or a file could not do what was asked
  kExitUsage = 2,      // bad command line
  kExitViolation = 3,  // the run completed but the host/plug-in protocol was broken
};

// [main thread] Results go to out, messages to err.
int runCommand(const Command& command, std::ostream& out, std::ostream& err);

// The parameters of an instance as describe prints them: identifier, name, type, steps,
// default, and the texts of the default, the lowest and the highest value.
class PluginInstance;
void printParameters(PluginInstance& instance, std::ostream& out);

}  // namespace aaxhost
