#pragma once
// The vst3host command line: subcommands and their options, parsed strictly (a malformed
// number, an unknown option or an option the subcommand does not take is an error).

#include <string>
#include <vector>

#include "tools/hostkit/CommandLine.h"
#include "tools/vst3host/Renderer.h"

namespace vst3host {

// A command line: the subcommand, the files it names and its settings.
struct Command : hostkit::CommandFiles
{
  enum class Kind
  {
    Help,
    List,
    Process,
    SaveState,
    RestoreState,
    Screenshot
  };
  Kind kind = Kind::Help;
  RenderSettings settings;  // process: everything; save-state, screenshot: initial values only
  int dpi = 0;              // screenshot: the display's dots per inch to show it at; 0 as it is
};

std::string usageText();

// args excludes the program name.
bool parseCommandLine(const std::vector<std::string>& args, Command& command, std::string& error);

}  // namespace vst3host
