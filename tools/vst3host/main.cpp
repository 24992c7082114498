// vst3host: loads a VST3 bundle the way a DAW does and lists it, renders audio files through
// it, or saves and restores its state. See usageText() for the command line.

#include "tools/hostkit/ToolMain.h"
#include "tools/vst3host/Commands.h"

int main(int argc, char** argv)
{
  return hostkit::toolMain<vst3host::Command>("vst3host", argc, argv, vst3host::parseCommandLine,
                                              vst3host::usageText, vst3host::runCommand);
}
