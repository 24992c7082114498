// aaxhost: loads an AAX bundle the way an AAX host does and describes it, renders audio files
// through it, or saves and restores its state. See usageText() for the command line.

#include <iostream>
#include <string>
#include <vector>

#include "tools/aaxhost/Commands.h"

int main(int argc, char** argv)
{
  const std::vector<std::string> args(argv + 1, argv + argc);
  aaxhost::Command command;
  std::string error;
  if (!aaxhost::parseCommandLine(args, command, error))
  {
    std::cerr << "aaxhost: " << error << "\n" << aaxhost::usageText();
    return aaxhost::kExitUsage;
  }
  return aaxhost::runCommand(command, std::cout, std::cerr);
}
