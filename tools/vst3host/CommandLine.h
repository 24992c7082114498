#pragma once
// The vst3host command line: subcommands and their options, parsed strictly (a malformed
// number, an unknown option or an option the subcommand does not take is an error).

#include <string>
#include <vector>

#include "tools/vst3host/Renderer.h"

namespace vst3host {

struct Command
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
  std::string bundle;
  std::string input;        // process: the audio file; restore-state: the state file
  std::string output;       // process: the audio file; save-state: the state file;
                            // screenshot: the PNG file
  RenderSettings settings;  // process: everything; save-state, screenshot: initial values only
  int dpi = 0;              // screenshot: the display's dots per inch to show it at; 0 as it is
};

std::string usageText();

// args excludes the program name.
bool parseCommandLine(const std::vector<std::string>& args, Command& command, std::string& error);

}  // namespace vst3host
