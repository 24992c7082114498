#pragma once
// The test hosts' command lines: a subcommand, its plain arguments and its options, parsed
// strictly (an unknown subcommand, an option the subcommand does not take, a missing or
// malformed value or a wrong number of arguments is an error, with the first fault's message),
// and the option values both hosts read alike.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/hostkit/Transport.h"

namespace hostkit {

// An option a subcommand takes: "--name", with or without a value (the next argument).
struct OptionRule
{
  std::string_view name;
  bool takesValue = false;
};

// The files a command names: the plug-in's bundle, and what the command reads and writes.
struct CommandFiles
{
  std::string bundle;
  std::string input;   // process: the audio file; restore-state: the state file
  std::string output;  // process: the audio file; save-state: the state file;
                       // screenshot: the PNG file
};

// What a subcommand's plain arguments name, in their order.
enum class Argument
{
  Bundle,
  Input,
  Output
};

// A subcommand: its name, its plain arguments and the options it takes.
struct SubcommandRule
{
  std::string_view name;
  std::vector<Argument> arguments;
  std::vector<OptionRule> options;
};

// What parseArguments found: a request for help (no arguments, "help", "--help" or "-h"), or the
// index of the subcommand among the rules and the files its arguments name.
struct ParsedArguments
{
  bool help = false;
  std::size_t subcommand = 0;
  CommandFiles files;
};

// Takes one option of the subcommand, in command-line order, with its value (empty for an
// option without one). False when the value is bad.
using OptionHandler = std::function<bool(std::string_view option, const std::string& value)>;

// args excludes the program name. Anything starting with "--" is an option, anything else a
// plain argument. False with the message in error.
bool parseArguments(const std::vector<std::string>& args, const std::vector<SubcommandRule>& rules,
                    const OptionHandler& takeOption, ParsedArguments& parsed, std::string& error);

// A finite decimal number, the whole text.
bool parseNumber(const std::string& text, double& value);
// A decimal integer, the whole text.
bool parseInteger(const std::string& text, long long& value);
// ID=VALUE: the text before the first '=' (not checked) and a number after it.
bool parseSetting(const std::string& text, std::string& id, double& value);

// The options both hosts take for how a file is played: --tempo BPM (above 0), --song-pos QN
// (quarter notes at the first sample), --block N (frames per process call) and --playing.
const std::vector<OptionRule>& playbackOptions();
bool isPlaybackOption(std::string_view option);
// Takes one of them; false for a bad value.
bool takePlaybackOption(std::string_view option, const std::string& value, std::int32_t& blockSize,
                        Transport& transport);
// A subcommand's own options followed by the playback options.
std::vector<OptionRule> withPlaybackOptions(std::vector<OptionRule> options);

// A host's whole command line into a fresh Command: a CommandFiles with a `kind` (Kind::Help
// unless a subcommand is named) and `settings` holding `blockSize` and `transport`. The i-th rule
// makes the command kinds[i]; the playback options go to the settings and every other option, in
// command-line order, to takeOption (which may write to the command: it is already fresh).
template <typename Command, std::size_t N>
bool parseCommand(const std::vector<std::string>& args, const std::vector<SubcommandRule>& rules,
                  const typename Command::Kind (&kinds)[N], const OptionHandler& takeOption,
                  Command& command, std::string& error)
{
  command = Command{};
  auto& settings = command.settings;
  const OptionHandler takeAny = [&](std::string_view option, const std::string& value) {
    if (isPlaybackOption(option))
      return takePlaybackOption(option, value, settings.blockSize, settings.transport);
    return takeOption(option, value);
  };
  ParsedArguments parsed;
  if (!parseArguments(args, rules, takeAny, parsed, error)) return false;
  if (parsed.help) return true;
  if (parsed.subcommand >= N)
  {
    error = "no command kind for '" + args[0] + "'";
    return false;
  }
  command.kind = kinds[parsed.subcommand];
  static_cast<CommandFiles&>(command) = parsed.files;
  return true;
}

}  // namespace hostkit
