#pragma once
// The aaxhost command line, on the rules vst3host's follows too: subcommands and their options,
// parsed strictly (a malformed number, an unknown option or an option the subcommand does not
// take is an error).

#include <string>
#include <vector>

#include "tools/aaxhost/Renderer.h"
#include "tools/hostkit/CommandLine.h"

namespace aaxhost {

// A command line: the subcommand, the files it names and its settings.
struct Command : hostkit::CommandFiles
{
  enum class Kind
  {
    Help,
    Describe,
    Process,
    SaveState,
    RestoreState
  };
  Kind kind = Kind::Help;
  RenderSettings settings;  // process: everything; save-state: initial values only
};

std::string usageText();

// args excludes the program name.
bool parseCommandLine(const std::vector<std::string>& args, Command& command, std::string& error);

}  // namespace aaxhost
