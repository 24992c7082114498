/*
 * Turns a command line into a subcommand index, its file names and a series of option callbacks.
 * parseArguments walks the words once, checks each option against the matched rule and passes it
 * to the handler, which for playback options can end in takePlaybackOption. The number parsers
 * beneath accept a text only when all of it was consumed. Failures come back as false, and
 * parseArguments also fills in the message.
 */
#include "tools/hostkit/CommandLine.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace hostkit {

namespace {

// Compares the whole word, so "--tempo=120" does not match "--tempo". The result points into the
// rule's own options and lives only as long as they do.
const OptionRule* findOption(const SubcommandRule& rule, std::string_view name)
{
  for (const auto& o : rule.options)
    if (o.name == name) return &o;
  return nullptr;
}

}  // namespace

bool parseArguments(const std::vector<std::string>& args, const std::vector<SubcommandRule>& rules,
                    const OptionHandler& takeOption, ParsedArguments& parsed, std::string& error)
{
  parsed = ParsedArguments{};
  // Help is recognised only as the first word, and whatever follows it is ignored.
  if (args.empty() || args[0] == "help" || args[0] == "--help" || args[0] == "-h")
  {
    parsed.help = true;
    return true;
  }
  const std::string& name = args[0];
  const auto rule = std::find_if(rules.begin(), rules.end(),
                                 [&](const SubcommandRule& r) { return r.name == name; });
  if (rule == rules.end())
  {
    error = "unknown command '" + name + "'";
    return false;
  }
  // The position among the rules is the result: a match on the third rule gives 2. parseCommand
  // indexes its kinds with it, so both lists must keep the same order.
  parsed.subcommand = static_cast<std::size_t>(rule - rules.begin());
  std::vector<std::string> arguments;
  for (std::size_t i = 1; i < args.size(); ++i)
  {
    const std::string& a = args[i];
    if (a.size() < 2 || a.compare(0, 2, "--") != 0)
    {
      arguments.push_back(a);
      continue;
    }
    const OptionRule* option = findOption(*rule, a);
    if (option == nullptr)
    {
      error = "'" + a + "' is not an option of " + name;
      return false;
    }
    if (option->takesValue && i + 1 >= args.size())
    {
      error = a + " needs a value";
      return false;
    }
    // The next word is taken as the value whatever it looks like, so "--song-pos -4" works; the
    // increment keeps the loop from reading it again as an argument.
    const std::string value = option->takesValue ? args[++i] : std::string();
    // Options take effect as they are met, so a later error returns false after earlier ones have
    // already reached the handler.
    if (!takeOption(a, value))
    {
      error = "bad value '" + value + "' for " + a;
      return false;
    }
  }
  // Checked before the loop below, which indexes the rule's arguments by the same i.
  if (arguments.size() != rule->arguments.size())
  {
    error = name + " takes " + std::to_string(rule->arguments.size()) + " argument(s), got " +
            std::to_string(arguments.size());
    return false;
  }
  for (std::size_t i = 0; i < arguments.size(); ++i)
  {
    switch (rule->arguments[i])
    {
      case Argument::Bundle: parsed.files.bundle = arguments[i]; break;
      case Argument::Input: parsed.files.input = arguments[i]; break;
      case Argument::Output: parsed.files.output = arguments[i]; break;
    }
  }
  return true;
}

bool parseNumber(const std::string& text, double& value)
{
  if (text.empty()) return false;
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it on success, so an old value would
  // fail a good number.
  errno = 0;
  value = std::strtod(text.c_str(), &end);
  // "12x" stops before the end, "1e999" sets errno, and "inf" parses but is not finite; all three
  // are refused.
  return errno == 0 && end == text.c_str() + text.size() && std::isfinite(value);
}

bool parseInteger(const std::string& text, long long& value)
{
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtoll(text.c_str(), &end, 10);
  return errno == 0 && end == text.c_str() + text.size();
}

bool parseSetting(const std::string& text, std::string& id, double& value)
{
  const auto eq = text.find('=');
  if (eq == std::string::npos) return false;
  id = text.substr(0, eq);
  // "gain=0.5" gives "gain" and 0.5. "a=b=1" splits at the first '=' and fails on "b=1", with id
  // already set.
  return parseNumber(text.substr(eq + 1), value);
}

const std::vector<OptionRule>& playbackOptions()
{
  static const std::vector<OptionRule> kOptions = {
      {"--tempo", true}, {"--song-pos", true}, {"--block", true}, {"--playing", false}};
  return kOptions;
}

bool isPlaybackOption(std::string_view option)
{
  const auto& all = playbackOptions();
  return std::any_of(all.begin(), all.end(), [&](const OptionRule& o) { return o.name == option; });
}

std::vector<OptionRule> withPlaybackOptions(std::vector<OptionRule> options)
{
  const auto& playback = playbackOptions();
  options.insert(options.end(), playback.begin(), playback.end());
  return options;
}

bool takePlaybackOption(std::string_view option, const std::string& value, std::int32_t& blockSize,
                        Transport& transport)
{
  if (option == "--tempo") return parseNumber(value, transport.tempo) && transport.tempo > 0.0;
  if (option == "--song-pos") return parseNumber(value, transport.songPosition);
  if (option == "--block")
  {
    // Parsed as long long so that a number beyond 32 bits is refused by the range check, not cut
    // off by the cast.
    long long n = 0;
    if (!parseInteger(value, n) || n < 1 || n > std::numeric_limits<std::int32_t>::max())
      return false;
    blockSize = static_cast<std::int32_t>(n);
    return true;
  }
  if (option == "--playing")
  {
    transport.playing = true;
    return true;
  }
  // An option listed in playbackOptions needs a branch above, or parseArguments reports it as a
  // bad value.
  return false;
}

}  // namespace hostkit
