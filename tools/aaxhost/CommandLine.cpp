#include "tools/aaxhost/CommandLine.h"

#include "tools/hostkit/CommandLine.h"

namespace aaxhost {

namespace {

// The subcommands in the order of Command::Kind after Help, with their arguments and options.
const std::vector<hostkit::SubcommandRule>& subcommands()
{
  using hostkit::Argument;
  static const std::vector<hostkit::SubcommandRule> kRules = [] {
    const hostkit::OptionRule param{"--param", true};
    std::vector<hostkit::OptionRule> processOptions = {param};
    const auto& playback = hostkit::playbackOptions();
    processOptions.insert(processOptions.end(), playback.begin(), playback.end());
    return std::vector<hostkit::SubcommandRule>{
        {"describe", {Argument::Bundle}, {}},
        {"process", {Argument::Bundle, Argument::Input, Argument::Output}, processOptions},
        {"save-state", {Argument::Bundle, Argument::Output}, {param}},
        {"restore-state", {Argument::Bundle, Argument::Input}, {}},
    };
  }();
  return kRules;
}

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
  cmd = Command{};
  RenderSettings& s = cmd.settings;
  auto takeOption = [&](std::string_view option, const std::string& value) {
    if (hostkit::isPlaybackOption(option))
      return hostkit::takePlaybackOption(option, value, s.blockSize, s.transport);
    // --param ID=VALUE, the identifier as the plug-in names it ("1".."20", the master bypass's).
    ParamSetting p;
    if (!hostkit::parseSetting(value, p.id, p.value) || p.id.empty()) return false;
    s.initial.push_back(p);
    return true;
  };
  hostkit::ParsedArguments parsed;
  if (!hostkit::parseArguments(args, subcommands(), takeOption, parsed, error)) return false;
  if (parsed.help) return true;  // Kind::Help
  static constexpr Command::Kind kKinds[] = {Command::Kind::Describe, Command::Kind::Process,
                                             Command::Kind::SaveState, Command::Kind::RestoreState};
  cmd.kind = kKinds[parsed.subcommand];
  static_cast<hostkit::CommandFiles&>(cmd) = parsed.files;
  return true;
}

}  // namespace aaxhost
