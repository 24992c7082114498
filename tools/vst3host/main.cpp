// vst3host: loads a VST3 bundle the way a DAW does and lists it, renders audio files through
// it, or saves and restores its state. See usageText() for the command line.

#include <iostream>
#include <string>
#include <vector>

#include "tools/vst3host/Commands.h"

int main(int argc, char** argv)
{
  const std::vector<std::string> args(argv + 1, argv + argc);
  vst3host::Command command;
  std::string error;
  if (!vst3host::parseCommandLine(args, command, error))
  {
    std::cerr << "vst3host: " << error << "\n" << vst3host::usageText();
    return vst3host::kExitUsage;
  }
  return vst3host::runCommand(command, std::cout, std::cerr);
}
