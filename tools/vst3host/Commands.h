#pragma once
// The vst3host subcommands, run against a bundle through the VST3 interfaces only.

#include <ostream>

#include "tools/hostkit/Console.h"
#include "tools/vst3host/CommandLine.h"

namespace vst3host {

// [main thread] Results go to out, messages to err; a hostkit::ExitCode.
int runCommand(const Command& command, std::ostream& out, std::ostream& err);

}  // namespace vst3host
