// The command-line rules both test hosts share: which fault is reported and with which message,
// how plain arguments and options are told apart, and the option values they read alike.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tools/hostkit/CommandLine.h"

namespace {

using namespace hostkit;

// A tool shaped like the hosts: one subcommand without options, one with a valued option and a
// flag.
const std::vector<SubcommandRule>& toolRules()
{
  // The order matters: ParsedArguments reports the subcommand as an index into this list, so show
  // is 0 and run is 1. The flag beside each option says whether it consumes the next argument as
  // its value. The list is static so that the returned reference stays valid.
  static const std::vector<SubcommandRule> kRules = {
      {"show", {Argument::Bundle}, {}},
      {"run",
       {Argument::Bundle, Argument::Input, Argument::Output},
       {{"--level", true}, {"--fast", false}}},
  };
  return kRules;
}

// Records every option it is handed; the value "bad" is refused.
struct Recorder
{
  std::vector<std::string> taken;
  OptionHandler handler()
  {
    // The handler captures this, so the Recorder must outlive it. An option is recorded before its
    // value is judged, and a flag arrives with an empty value, giving "--fast=".
    return [this](std::string_view option, const std::string& value) {
      taken.push_back(std::string(option) + "=" + value);
      return value != "bad";
    };
  }
};

TEST(CommandLine, ReportsTheFirstFaultWithItsMessage)
{
  struct Case
  {
    std::vector<std::string> args;
    const char* message;
  };
  // Options are judged from left to right, and the number of plain arguments only after them. The
  // line "run a --level bad --slow" has three faults: a bad value, an unknown option and one
  // argument instead of three. The bad value is reported because it comes first; with the two
  // options swapped, '--slow' is reported instead. The "--" row shows that it does not end the
  // options but is itself refused as one.
  const Case kCases[] = {
      {{"draw", "x"}, "unknown command 'draw'"},
      {{"show"}, "show takes 1 argument(s), got 0"},
      {{"show", "a", "b"}, "show takes 1 argument(s), got 2"},
      {{"show", "a", "--fast"}, "'--fast' is not an option of show"},
      {{"run", "a", "b", "c", "--slow"}, "'--slow' is not an option of run"},
      {{"run", "a", "b", "c", "--"}, "'--' is not an option of run"},
      {{"run", "a", "b", "c", "--level"}, "--level needs a value"},
      {{"run", "a", "b"}, "run takes 3 argument(s), got 2"},
      {{"run", "a", "--level", "bad", "--slow"}, "bad value 'bad' for --level"},
      {{"run", "a", "--slow", "--level", "bad"}, "'--slow' is not an option of run"},
      {{"run", "a", "--level", "bad"}, "bad value 'bad' for --level"},
  };
  for (const Case& c : kCases)
  {
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    Recorder recorder;
    ParsedArguments parsed;
    std::string error;
    EXPECT_FALSE(parseArguments(c.args, toolRules(), recorder.handler(), parsed, error));
    EXPECT_EQ(error, c.message);
  }
}

TEST(CommandLine, SplitsArgumentsFromOptionsAndHandsOptionsOverInOrder)
{
  Recorder recorder;
  ParsedArguments parsed;
  std::string error;
  // Options may stand between plain arguments. The 3 and the 4 are consumed as values of --level,
  // which leaves B, -in and out to fill bundle, input and output in that order. A repeated option
  // is handed over each time rather than merged.
  ASSERT_TRUE(parseArguments({"run", "--level", "3", "B", "-in", "--fast", "out", "--level", "4"},
                             toolRules(), recorder.handler(), parsed, error))
      << error;
  EXPECT_FALSE(parsed.help);
  EXPECT_EQ(parsed.subcommand, 1u);
  EXPECT_EQ(parsed.files.bundle, "B");
  EXPECT_EQ(parsed.files.input, "-in") << "one dash is no option";
  EXPECT_EQ(parsed.files.output, "out");
  EXPECT_EQ(recorder.taken, (std::vector<std::string>{"--level=3", "--fast=", "--level=4"}));
  // The same ParsedArguments is used again on purpose, so that a field the parser fails to reset
  // would show up below.
  ASSERT_TRUE(parseArguments({"show", "B"}, toolRules(), recorder.handler(), parsed, error));
  EXPECT_EQ(parsed.subcommand, 0u);
  EXPECT_EQ(parsed.files.bundle, "B");
  EXPECT_EQ(parsed.files.input, "") << "nothing left from the run before";

  // An empty line asks for help too, and in the last form help wins although "run" follows without
  // its arguments.
  const std::vector<std::vector<std::string>> helpForms = {{}, {"help"}, {"--help"}, {"-h", "run"}};
  for (const auto& args : helpForms)
  {
    Recorder quiet;
    ASSERT_TRUE(parseArguments(args, toolRules(), quiet.handler(), parsed, error));
    EXPECT_TRUE(parsed.help);
    EXPECT_TRUE(quiet.taken.empty());
  }
}

TEST(CommandLine, PlaybackOptionsTakeWhatAHostCanPlay)
{
  // What a taken option leaves in the block size and transport (a refused value fails the whole
  // command line, so what it leaves does not matter).
  struct Case
  {
    const char* option;
    const char* value;
    bool ok;
    std::int32_t block;
    double tempo, songPosition;
    bool playing;
  };
  // Refused rows just repeat the defaults in the last columns, which are not compared for them.
  // Tempo must be finite and above zero, while a song position may be negative. 1e400 is refused
  // because it overflows a double. Block sizes run from 1 to 2147483647, the largest 32-bit signed
  // value, and one more is refused. Text left over after the number, as in "120bpm" or "64k",
  // refuses the whole value.
  const Case kCases[] = {
      {"--tempo", "98.5", true, 512, 98.5, 0.0, false},
      {"--tempo", "0", false, 512, 120.0, 0.0, false},
      {"--tempo", "-120", false, 512, 120.0, 0.0, false},
      {"--tempo", "inf", false, 512, 120.0, 0.0, false},
      {"--tempo", "nan", false, 512, 120.0, 0.0, false},
      {"--tempo", "120bpm", false, 512, 120.0, 0.0, false},
      {"--song-pos", "-2.5", true, 512, 120.0, -2.5, false},
      {"--song-pos", "1e400", false, 512, 120.0, 0.0, false},
      {"--song-pos", "", false, 512, 120.0, 0.0, false},
      {"--block", "1", true, 1, 120.0, 0.0, false},
      {"--block", "2147483647", true, 2147483647, 120.0, 0.0, false},
      {"--block", "0", false, 512, 120.0, 0.0, false},
      {"--block", "2147483648", false, 512, 120.0, 0.0, false},
      {"--block", "64k", false, 512, 120.0, 0.0, false},
      {"--block", "1.5", false, 512, 120.0, 0.0, false},
      {"--playing", "", true, 512, 120.0, 0.0, true},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(std::string(c.option) + " " + c.value);
    ASSERT_TRUE(isPlaybackOption(c.option));
    // Both start from the defaults in every row, so an accepted option that changed anything
    // besides its own value would be caught.
    std::int32_t block = 512;
    Transport transport;
    EXPECT_EQ(takePlaybackOption(c.option, c.value, block, transport), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(block, c.block);
    EXPECT_EQ(transport.tempo, c.tempo);
    EXPECT_EQ(transport.songPosition, c.songPosition);
    EXPECT_EQ(transport.playing, c.playing);
  }
  EXPECT_FALSE(isPlaybackOption("--param"));
  // The four are --tempo, --song-pos, --block and --playing; adding another means changing this
  // count.
  EXPECT_EQ(playbackOptions().size(), 4u);
}

// A command shaped like the hosts': files, a kind and settings with the playback values.
struct ToolCommand : CommandFiles
{
  enum class Kind
  {
    Help,
    Show,
    Run
  };
  Kind kind = Kind::Help;
  // parseCommand writes the playback values to settings.blockSize and settings.transport, so these
  // names have to match what it expects; levels belongs to this test's own handler.
  struct
  {
    std::int32_t blockSize = 512;
    Transport transport;
    std::vector<std::string> levels;
  } settings;
};

TEST(CommandLine, ACommandIsMadeFreshWithPlaybackInItsSettings)
{
  // Only run gets the playback options, which is why show refuses --tempo further down.
  const std::vector<SubcommandRule> rules = {
      {"show", {Argument::Bundle}, {}},
      {"run",
       {Argument::Bundle, Argument::Input, Argument::Output},
       withPlaybackOptions({{"--level", true}})},
  };
  // This runs parallel to rules: the index of the matched subcommand picks the kind, so both must
  // keep the same order.
  constexpr ToolCommand::Kind kKinds[] = {ToolCommand::Kind::Show, ToolCommand::Kind::Run};
  ToolCommand command;
  std::vector<std::string> handed;
  // The handler writes into the very command that parseCommand is filling. The command therefore
  // has to be reset before the first option is handed over; a later reset would wipe the levels
  // collected here.
  const OptionHandler takeLevel = [&](std::string_view option, const std::string& value) {
    handed.push_back(std::string(option));
    command.settings.levels.push_back(value);
    return value != "bad";
  };
  std::string error;
  ASSERT_TRUE(parseCommand(
      {"run", "B", "--block", "64", "in", "--level", "3", "--playing", "out", "--tempo", "90"},
      rules, kKinds, takeLevel, command, error))
      << error;
  EXPECT_EQ(command.kind, ToolCommand::Kind::Run);
  EXPECT_EQ(command.bundle, "B");
  EXPECT_EQ(command.input, "in");
  EXPECT_EQ(command.output, "out");
  EXPECT_EQ(command.settings.blockSize, 64);
  EXPECT_TRUE(command.settings.transport.playing);
  EXPECT_EQ(command.settings.transport.tempo, 90.0);
  EXPECT_EQ(command.settings.levels, std::vector<std::string>{"3"});
  EXPECT_EQ(handed, std::vector<std::string>{"--level"}) << "playback options stay in hostkit";

  ASSERT_TRUE(parseCommand({"show", "C"}, rules, kKinds, takeLevel, command, error));
  EXPECT_EQ(command.kind, ToolCommand::Kind::Show);
  EXPECT_EQ(command.input, "") << "nothing left from the command before";
  EXPECT_EQ(command.settings.blockSize, 512);
  EXPECT_TRUE(command.settings.levels.empty());

  // Help also starts from a fresh command, so the bundle "C" from the line before is gone.
  ASSERT_TRUE(parseCommand({"--help"}, rules, kKinds, takeLevel, command, error));
  EXPECT_EQ(command.kind, ToolCommand::Kind::Help);
  EXPECT_EQ(command.bundle, "");

  EXPECT_FALSE(parseCommand({"run", "B", "in", "out", "--block", "0"}, rules, kKinds, takeLevel,
                            command, error));
  EXPECT_EQ(error, "bad value '0' for --block");
  EXPECT_FALSE(parseCommand({"run", "B", "in", "out", "--level", "bad"}, rules, kKinds, takeLevel,
                            command, error));
  EXPECT_EQ(error, "bad value 'bad' for --level");
  EXPECT_FALSE(
      parseCommand({"show", "B", "--tempo", "90"}, rules, kKinds, takeLevel, command, error));
  EXPECT_EQ(error, "'--tempo' is not an option of show");

  // A kinds table shorter than the rules is refused, not read past.
  constexpr ToolCommand::Kind kShort[] = {ToolCommand::Kind::Show};
  // run has index 1, but kShort has only one entry, so no kind exists for it even though the
  // command line itself is well formed.
  EXPECT_FALSE(parseCommand({"run", "B", "in", "out"}, rules, kShort, takeLevel, command, error));
}

TEST(CommandLine, SettingsSplitAtTheFirstEqualsSign)
{
  std::string id;
  double value = 0.0;
  ASSERT_TRUE(parseSetting("MasterBypass=1", id, value));
  EXPECT_EQ(id, "MasterBypass");
  EXPECT_EQ(value, 1.0);
  ASSERT_TRUE(parseSetting("=0.5", id, value)) << "the identifier is the host's to check";
  EXPECT_EQ(id, "");
  // The split leaves "3" and "0.5=1", and the second part is not a number as a whole.
  EXPECT_FALSE(parseSetting("3=0.5=1", id, value));
  EXPECT_FALSE(parseSetting("3", id, value));
  // An empty value is refused, unlike the empty identifier above.
  EXPECT_FALSE(parseSetting("3=", id, value));
}

}  // namespace
