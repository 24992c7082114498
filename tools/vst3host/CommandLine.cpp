/*
 * Turns the argument list into a Command: a table says which files and options each subcommand
 * takes, and a callback stores the option values in the command's settings. hostkit::parseCommand
 * gets the arguments, the table, a parallel list of kinds and the callback. The callback answers
 * false for a malformed value. Settings and automation points are appended in the order they are
 * given, so one option may be repeated.
 */
#include "tools/vst3host/CommandLine.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

#include "tools/hostkit/CommandLine.h"

namespace vst3host {

namespace {

// Decimal or 0x-prefixed hexadecimal, as ids are printed by `list`.
bool parseId(const std::string& text, Steinberg::Vst::ParamID& id)
{
  // strtoull itself takes leading spaces and signs, and negates a value after a minus sign, so
  // these are refused first.
  if (text.empty() || text[0] == '-' || text[0] == '+' || text[0] == ' ') return false;
  char* end = nullptr;
  // strtoull sets errno on overflow but does not clear it on success, so an older error would
  // otherwise count as this one's.
  errno = 0;
  const unsigned long long v = std::strtoull(text.c_str(), &end, 0);
  // The end test refuses trailing text such as "12abc". The range test refuses 4294967296, which
  // the cast below would turn into id 0.
  if (errno != 0 || end != text.c_str() + text.size() ||
      v > std::numeric_limits<std::uint32_t>::max())
    return false;
  id = static_cast<Steinberg::Vst::ParamID>(v);
  return true;
}

// ID=VALUE
bool parseSetting(const std::string& text, ParamSetting& p)
{
  std::string id;
  return hostkit::parseSetting(text, id, p.value) && parseId(id, p.id);
}

// ID@SAMPLE=VALUE
bool parseAutomation(const std::string& text, AutomationPoint& p)
{
  const auto at = text.find('@');
  // The search for '=' starts at the '@', so an '=' in front of it is not taken for the separator.
  // For "7@4800=0.5", at is 1 and eq is 6, and the sample text is the 6 - 1 - 1 = 4 characters
  // "4800".
  const auto eq = text.find('=', at == std::string::npos ? 0 : at);
  if (at == std::string::npos || eq == std::string::npos) return false;
  long long sample = 0;
  if (!parseId(text.substr(0, at), p.id) ||
      !hostkit::parseInteger(text.substr(at + 1, eq - at - 1), sample) ||
      !hostkit::parseNumber(text.substr(eq + 1), p.value))
    return false;
  p.sample = sample;
  return true;
}

// The subcommands, with their arguments and options, and the kind each makes.
const std::vector<hostkit::SubcommandRule>& subcommands()
{
  using hostkit::Argument;
  constexpr hostkit::OptionRule kParam{"--param", true};
  static const std::vector<hostkit::SubcommandRule> kRules = {
      {"list", {Argument::Bundle}, {}},
      {"process",
       {Argument::Bundle, Argument::Input, Argument::Output},
       hostkit::withPlaybackOptions({kParam, {"--automate", true}, {"--64bit", false}})},
      {"save-state", {Argument::Bundle, Argument::Output}, {kParam}},
      {"restore-state", {Argument::Bundle, Argument::Input}, {}},
      {"screenshot", {Argument::Bundle, Argument::Output}, {kParam, {"--dpi", true}}},
  };
  return kRules;
}
// Same order as the rules in subcommands(), so a new subcommand needs its kind at the matching
// position. Help has no entry; it is the kind a Command starts with.
constexpr Command::Kind kKinds[] = {Command::Kind::List, Command::Kind::Process,
                                    Command::Kind::SaveState, Command::Kind::RestoreState,
                                    Command::Kind::Screenshot};

}  // namespace

std::string usageText()
{
  return "usage:\n"
         "  vst3host list BUNDLE\n"
         "  vst3host process BUNDLE in.wav out.wav [--param ID=VALUE ...] [--automate "
         "ID@SAMPLE=VALUE ...]\n"
         "                   [--tempo BPM] [--playing] [--song-pos QN] [--block N] [--64bit]\n"
         "  vst3host save-state BUNDLE out.bin [--param ID=VALUE ...]\n"
         "  vst3host restore-state BUNDLE in.bin\n"
         "  vst3host screenshot BUNDLE out.png [--param ID=VALUE ...] [--dpi N]\n"
         "BUNDLE is the .vst3 folder. Parameter values are normalised (0..1); IDs are decimal or "
         "0x-hex.\n"
         "process writes a 32-bit float WAV (64-bit float with --64bit) with the input's length.\n"
         "screenshot opens the editor in a window (Windows build of vst3host, Windows bundle; "
         "under\n"
         "Wine too) and writes its client area as a PNG; --dpi shows it at that display setting\n"
         "(under Wine the prefix's setting is switched for the run). A GNUstep build of "
         "vst3host\n"
         "shows a macOS bundle's editor in an NSView instead (under an X display).\n";
}

bool parseCommandLine(const std::vector<std::string>& args, Command& cmd, std::string& error)
{
  RenderSettings& s = cmd.settings;
  // The lambda writes through s and cmd, so values accepted before a malformed one stay in the
  // command when parsing fails.
  auto takeOption = [&](std::string_view option, const std::string& value) {
    if (option == "--param")
    {
      ParamSetting p;
      if (!parseSetting(value, p)) return false;
      s.initial.push_back(p);
    }
    else if (option == "--automate")
    {
      AutomationPoint p;
      if (!parseAutomation(value, p)) return false;
      s.automation.push_back(p);
    }
    else if (option == "--64bit")
    {
      s.use64 = true;
    }
    else if (option == "--dpi")
    {
      // From half the standard 96 dpi (screens below 96 show the editor at its own size) to
      // 480 (500 %, the largest Windows setting).
      constexpr long long kMinDpi = 48, kMaxDpi = 480;
      long long n = 0;
      // Both limits are accepted. As 0 is refused, a dpi of 0 in the command still means that the
      // option was not given.
      if (!hostkit::parseInteger(value, n) || n < kMinDpi || n > kMaxDpi) return false;
      cmd.dpi = static_cast<int>(n);
    }
    return true;
  };
  return hostkit::parseCommand(args, subcommands(), kKinds, takeOption, cmd, error);
}

}  // namespace vst3host
