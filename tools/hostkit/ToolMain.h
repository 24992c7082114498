#pragma once
// The main of a test host's command-line tool: parse, then run; a bad command line gets its
// message and the usage text on standard error and kExitUsage.

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/hostkit/Console.h"

namespace hostkit {

template <typename Command>
int toolMain(std::string_view tool, int argc, char** argv,
             bool (*parse)(const std::vector<std::string>& args, Command& command,
                           std::string& error),
             std::string (*usage)(),
             int (*run)(const Command& command, std::ostream& out, std::ostream& err))
{
  const std::vector<std::string> args(argv + 1, argv + argc);
  Command command;
  std::string error;
  if (!parse(args, command, error))
  {
    std::cerr << tool << ": " << error << "\n" << usage();
    return kExitUsage;
  }
  return run(command, std::cout, std::cerr);
}

}  // namespace hostkit
