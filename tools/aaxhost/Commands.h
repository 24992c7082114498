#pragma once
// The aaxhost subcommands, run against a bundle through the ACF entry points and the AAX layer's
// interfaces only.

#include <ostream>

#include "tools/aaxhost/CommandLine.h"
#include "tools/hostkit/Console.h"

namespace aaxhost {

// [main thread] Results go to out, messages to err; a hostkit::ExitCode.
int runCommand(const Command& command, std::ostream& out, std::ostream& err);

// The parameters of an instance as describe prints them: identifier, name, type, steps,
// default, and the texts of the default, the lowest and the highest value.
class PluginInstance;
void printParameters(PluginInstance& instance, std::ostream& out);

}  // namespace aaxhost
