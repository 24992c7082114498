/*
 * Describes this host's subcommands as data and leaves the parsing to hostkit's shared parser.
 * parseCommandLine hands over the rules, the matching kinds and a callback for --param, and the
 * results arrive in the caller's Command or error text. The usage text is written by hand, so a
 * change to the rules needs the same change there.
 */
#include "tools/aaxhost/CommandLine.h"

#include "tools/hostkit/CommandLine.h"

namespace aaxhost {

namespace {

// The subcommands, with their arguments and options, and the kind each makes.
const std::vector<hostkit::SubcommandRule>& subcommands()
{
  using hostkit::Argument;
  constexpr hostkit::OptionRule kParam{"--param", true};
  static const std::vector<hostkit::SubcommandRule> kRules = {
      {"describe", {Argument::Bundle}, {}},
      {"process",
       {Argument::Bundle, Argument::Input, Argument::Output},
       hostkit::withPlaybackOptions({kParam})},
      {"save-state", {Argument::Bundle, Argument::Output}, {kParam}},
      {"restore-state", {Argument::Bundle, Argument::Input}, {}},
  };
  return kRules;
}
// Listed in the same order as kRules, so a new subcommand needs its entry at the same position in
// both.
constexpr Command::Kind kKinds[] = {Command::Kind::Describe, Command::Kind::Process,
                                    Command::Kind::SaveState, Command::Kind::RestoreState};

}  // namespace

std::string usageText()
{
  return "usage:\n"
         "  aaxhost describe BUNDLE\n"
         "  aaxhost process BUNDLE in.wav out.wav [--param ID=VALUE ...] [--tempo BPM] "
         "[--playing]\n"
         "                  [--song-pos QN] [--block N]\n"
         "  aaxhost save-state BUNDLE out.bin [--param ID=VALUE ...]\n"
         "  aaxhost restore-state BUNDLE in.bin\n"
         "BUNDLE is the .aaxplugin folder. IDs are the AAX parameter identifiers (see describe);\n"
         "values are normalised (0..1). process writes a 32-bit float WAV with the input's "
         "length.\n";
}

bool parseCommandLine(const std::vector<std::string>& args, Command& cmd, std::string& error)
{
  // --param ID=VALUE, the identifier as the plug-in names it ("1".."20", the master bypass's).
  auto takeParam = [&cmd](std::string_view, const std::string& value) {
    ParamSetting p;
    if (!hostkit::parseSetting(value, p.id, p.value) || p.id.empty()) return false;
    cmd.settings.initial.push_back(p);
    return true;
  };
  return hostkit::parseCommand(args, subcommands(), kKinds, takeParam, cmd, error);
}

}  // namespace aaxhost
