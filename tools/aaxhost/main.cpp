// aaxhost: loads an AAX bundle the way an AAX host does and describes it, renders audio files
// through it, or saves and restores its state. See usageText() for the command line.

#include "tools/aaxhost/Commands.h"
#include "tools/hostkit/ToolMain.h"

int main(int argc, char** argv)
{
  return hostkit::toolMain<aaxhost::Command>("aaxhost", argc, argv, aaxhost::parseCommandLine,
                                             aaxhost::usageText, aaxhost::runCommand);
}
