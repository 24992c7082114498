#pragma once
// The aaxhost command line, on the rules vst3host's follows too: subcommands and their options,
// parsed strictly (a malformed number, an unknown option or an option the subcommand does not
// take is an error).

#include <string>
#include <vector>

#include "tools/aaxhost/Renderer.h"

namespace aaxhost {

struct Command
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
  std::string bundle;
  std::string input;        // process: the audio file; restore-state: the state file
  std::string output;       // process: the audio file; save-state: the state file
  RenderSettings settings;  // process: everything; save-state: initial values only
};

std::string usageText();

// args excludes the program name.
bool parseCommandLine(const std::vector<std::string>& args, Command& command, std::string& error);

}  // namespace aaxhost
