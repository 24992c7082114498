// The AAX test host itself: its command line, its refusal of modules that are not AAX modules,
// and the protocol checks it applies to a plug-in's automation.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tools/aaxhost/AutomationRecorder.h"
#include "tools/aaxhost/CommandLine.h"
#include "tools/aaxhost/Commands.h"
#include "tools/aaxhost/Module.h"

namespace {

using aaxhost::Command;

// Every table row is parsed into a fresh Command, so no row can inherit values from the one before
// it. The kind is compared only for accepted rows, which makes Help in a refused row mere filler.
// The table checks just the result and the kind, so one more command line is parsed after the loop
// to show where each value lands.
TEST(AaxHostCommandLine, ParsesLikeVst3hostsAndRefusesWhatItDoesNotKnow)
{
  struct Case
  {
    std::vector<std::string> args;
    bool ok;
    Command::Kind kind;
  };
  // No arguments at all count as a request for help and are accepted. The row with "=0.5" pins
  // down a rule of this host: hostkit's parseSetting accepts an empty identifier, so the refusal
  // has to be added on top of it.
  const Case kCases[] = {
      {{}, true, Command::Kind::Help},
      {{"describe", "B.aaxplugin"}, true, Command::Kind::Describe},
      {{"process", "B", "in.wav", "out.wav", "--param", "MasterBypass=1", "--param", "3=0.5",
        "--tempo", "128", "--playing", "--song-pos", "2.5", "--block", "256"},
       true,
       Command::Kind::Process},
      {{"save-state", "B", "s.bin", "--param", "1=0.25"}, true, Command::Kind::SaveState},
      {{"restore-state", "B", "s.bin"}, true, Command::Kind::RestoreState},
      {{"list", "B"}, false, Command::Kind::Help},
      {{"describe"}, false, Command::Kind::Help},
      {{"describe", "B", "--playing"}, false, Command::Kind::Help},
      {{"process", "B", "in.wav", "out.wav", "--param", "=0.5"}, false, Command::Kind::Help},
      {{"process", "B", "in.wav", "out.wav", "--param", "1=x"}, false, Command::Kind::Help},
      {{"process", "B", "in.wav", "out.wav", "--tempo", "0"}, false, Command::Kind::Help},
      {{"process", "B", "in.wav", "out.wav", "--block", "0"}, false, Command::Kind::Help},
      {{"process", "B", "in.wav", "out.wav", "--64bit"}, false, Command::Kind::Help},
      {{"process", "B", "in.wav", "out.wav", "--automate", "1@0=1"}, false, Command::Kind::Help},
      {{"restore-state", "B", "s.bin", "--param", "1=0"}, false, Command::Kind::Help},
  };
  for (const Case& c : kCases)
  {
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    Command cmd;
    std::string error;
    EXPECT_EQ(aaxhost::parseCommandLine(c.args, cmd, error), c.ok) << error;
    if (c.ok)
    {
      EXPECT_EQ(cmd.kind, c.kind);
    }
  }
  Command cmd;
  std::string error;
  ASSERT_TRUE(aaxhost::parseCommandLine({"process", "B", "i", "o", "--param", "MasterBypass=1",
                                         "--tempo", "99", "--playing", "--block", "64"},
                                        cmd, error));
  // This has to stop the test when it fails, because the next lines index initial[0].
  ASSERT_EQ(cmd.settings.initial.size(), 1u);
  EXPECT_EQ(cmd.settings.initial[0].id, "MasterBypass");
  EXPECT_EQ(cmd.settings.initial[0].value, 1.0);
  EXPECT_EQ(cmd.settings.transport.tempo, 99.0);
  EXPECT_TRUE(cmd.settings.transport.playing);
  EXPECT_EQ(cmd.settings.blockSize, 64);
  EXPECT_EQ(cmd.input, "i");
  EXPECT_EQ(cmd.output, "o");
}

TEST(AaxHostModule, RefusesWhatIsNotAnAaxModule)
{
  struct Case
  {
    const char* name;
    std::string path;
    const char* message;
  };
  // The two rows fail at different stages: the first path is not there at all, while the second
  // exists but lacks the exports. The messages are matched as substrings, so the error may carry
  // more text around them.
  const Case kCases[] = {
      {"missing", "/nonexistent/X.aaxplugin", "does not exist"},
      {"no entry points", ZT_NOENTRY_AAX_BUNDLE, "does not export all seven ACF entry points"},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    hostkit::CallLog log;
    std::string error;
    EXPECT_EQ(aaxhost::Module::load(c.path, log, error), nullptr);
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    // A refused module is reported through the error string alone; it must not count as a protocol
    // violation in the log.
    EXPECT_TRUE(log.clean());
  }
  // The command line says so and exits with the failure code.
  std::ostringstream out, err;
  Command cmd;
  cmd.kind = Command::Kind::Describe;
  cmd.bundle = ZT_NOENTRY_AAX_BUNDLE;
  EXPECT_EQ(aaxhost::runCommand(cmd, out, err), hostkit::kExitFailure);
  EXPECT_NE(err.str().find("aaxhost: "), std::string::npos);
}

TEST(AaxHostAutomation, AReleaseWithoutATouchOrATouchTwiceIsAViolation)
{
  hostkit::CallLog log;
  aaxhost::AutomationRecorder automation(log);
  automation.PostTouchRequest("1");
  automation.PostSetValueRequest("1", 0.5);
  // This ends the touch on "1", so the second release of "1" further down has no touch left to
  // match.
  automation.PostReleaseRequest("1");
  automation.PostSetValueRequest("2", 1.0);  // a value alone (a restored state) is fine
  EXPECT_TRUE(log.clean());
  automation.PostReleaseRequest("1");
  automation.PostTouchRequest("3");
  automation.PostTouchRequest("3");
  automation.PostSetValueRequest("3", 1.5);
  // The three are the second release of "1", the second touch of "3" and the value 1.5, which lies
  // above the normalised range of 0 to 1.
  EXPECT_EQ(log.violations().size(), 3u);
  // All eight requests are recorded, the offending ones included: a violation is logged but does
  // not drop the event.
  EXPECT_EQ(automation.events.size(), 8u);
}

}  // namespace
