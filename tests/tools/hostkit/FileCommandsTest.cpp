// The file side of the hosts' commands and their console: what process, save-state and
// restore-state print, the messages and exit codes of their failures, and how protocol
// violations change a command's exit code.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/FreshTempDir.h"
#include "tools/hostkit/AudioFile.h"
#include "tools/hostkit/Console.h"
#include "tools/hostkit/FileCommands.h"

namespace {

using namespace hostkit;
namespace fs = std::filesystem;

// googletest builds a new fixture object for every test, so each one starts with empty streams and
// a fresh folder. Within a test the streams keep accumulating, which is why out and err are reset
// with str("") before the next exact comparison.
class FileCommands : public ::testing::Test
{
protected:
  void SetUp() override { dir = tooltest::freshTempDir("hostkit-files"); }
  void TearDown() override { fs::remove_all(dir); }

  std::string path(const char* name) const { return (dir / name).u8string(); }
  // Each call makes a new Console over the same two streams, so whatever a command prints can be
  // read back from out and err.
  Console console() { return Console{"tool", out, err}; }

  fs::path dir;
  std::ostringstream out, err;
};

TEST_F(FileCommands, StateFilesRoundTripAndFailuresSayWhatFailed)
{
  // The 0 and 255 bytes show that the state is handled as binary: stopping at a zero byte would
  // save 2 bytes instead of 4.
  const std::vector<std::uint8_t> state = {1, 2, 0, 255};
  ASSERT_EQ(saveStateFile(console(), path("s.bin"), state), kExitOk) << err.str();
  EXPECT_EQ(out.str(), "saved 4 bytes\n");

  out.str("");
  std::vector<std::uint8_t> restored;
  // Takes the plug-in's place: it receives the bytes read from the file and accepts them by
  // returning true.
  auto keep = [&](const std::vector<std::uint8_t>& bytes, std::string&) {
    restored = bytes;
    return true;
  };
  ASSERT_EQ(restoreStateFile(console(), path("s.bin"), keep), kExitOk) << err.str();
  EXPECT_EQ(restored, state);
  EXPECT_EQ(out.str(), "restored 4 bytes\n");
  EXPECT_EQ(err.str(), "");

  // A file far larger than any state is not read (a sparse file: nothing is written).
  {
    // The temporary stream creates an empty file and closes it at the end of the statement;
    // resize_file needs the file to exist already.
    std::ofstream(path("huge.bin"), std::ios::binary);
  }
  // 64 << 20 is 67,108,864, so the file is one byte longer than 64 MiB.
  fs::resize_file(dir / "huge.bin", (std::uintmax_t{64} << 20) + 1);
  struct Case
  {
    const char* name;
    std::string file;
    bool restoreAnswer;
    std::string message;
  };
  const Case kCases[] = {
      {"missing file", path("none.bin"), true, "tool: cannot read " + path("none.bin") + "\n"},
      {"too large", path("huge.bin"), true,
       "tool: cannot read " + path("huge.bin") + " (too large for a state)\n"},
      {"refused by the plug-in", path("s.bin"), false, "tool: the plug-in refused it\n"},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    out.str("");
    err.str("");
    int calls = 0;
    // The error is set whatever the answer, and without prefix or line end; the expected message
    // shows that the command adds "tool: " and the newline.
    auto answer = [&](const std::vector<std::uint8_t>&, std::string& error) {
      ++calls;
      error = "the plug-in refused it";
      return c.restoreAnswer;
    };
    EXPECT_EQ(restoreStateFile(console(), c.file, answer), kExitFailure);
    EXPECT_EQ(err.str(), c.message);
    EXPECT_EQ(out.str(), "");
    // restoreAnswer also tells the rows apart: it is false only for the readable s.bin, where one
    // call is expected. The unreadable files carry true, so a mistaken call would also make the
    // restore succeed and fail the exit code check.
    EXPECT_EQ(calls, c.restoreAnswer ? 0 : 1) << "the plug-in sees only a file that was read";
  }

  // A folder cannot be opened as an output file, which forces the write failure without depending
  // on permissions.
  err.str("");
  EXPECT_EQ(saveStateFile(console(), dir.u8string(), state), kExitFailure) << "a folder";
  EXPECT_EQ(err.str(), "tool: cannot write " + dir.u8string() + "\n");
}

TEST_F(FileCommands, ProcessReadsRendersAndWritesOrSaysWhy)
{
  AudioData in;
  in.sampleRate = 48000.0;
  // Two channels of three frames. The samples and their halves are sums of powers of two, exact
  // even in 32-bit floats, so the result can be compared with plain equality.
  in.channels = {{0.5, -1.0, 0.25}, {1.0, 0.0, -0.5}};
  std::string error;
  ASSERT_TRUE(writeWavFile(path("in.wav"), in, false, error)) << error;
  // Copying the input first gives the output its sample rate and channel layout; only the samples
  // are then scaled, for example -1.0 to -0.5.
  auto halve = [](const AudioData& a, AudioData& b, std::string&) {
    b = a;
    for (auto& ch : b.channels)
      for (auto& x : ch) x *= 0.5;
    return true;
  };

  struct Case
  {
    bool doublePrecision;
    const char* summary;
  };
  const Case kCases[] = {
      {false, "processed 3 frames, 2 channel(s), 48000 Hz, 32-bit, blocks of 64\n"},
      {true, "processed 3 frames, 2 channel(s), 48000 Hz, 64-bit, blocks of 64\n"},
  };
  // Both precisions must give the same samples and differ only in the summary's bit count. The
  // second pass writes over the first one's out.wav.
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.summary);
    out.str("");
    ASSERT_EQ(processFile(console(), path("in.wav"), path("out.wav"), c.doublePrecision, 64, halve),
              kExitOk)
        << err.str();
    EXPECT_EQ(out.str(), c.summary);
    AudioData written;
    ASSERT_TRUE(readAudioFile(path("out.wav"), written, error)) << error;
    EXPECT_EQ(written.sampleRate, 48000.0);
    EXPECT_EQ(written.channels,
              (std::vector<std::vector<double>>{{0.25, -0.5, 0.125}, {0.5, 0.0, -0.25}}));
  }

  out.str("");
  err.str("");
  // Counts across both failing calls below: the first must render once and the second, whose input
  // is missing, must add nothing.
  int renders = 0;
  auto refuse = [&](const AudioData&, AudioData&, std::string& e) {
    ++renders;
    e = "process failed at sample 0";
    return false;
  };
  EXPECT_EQ(processFile(console(), path("in.wav"), path("o2.wav"), false, 64, refuse),
            kExitFailure);
  EXPECT_EQ(err.str(), "tool: process failed at sample 0\n");
  // A failed render must not leave an output file behind.
  EXPECT_FALSE(fs::exists(dir / "o2.wav"));
  err.str("");
  EXPECT_EQ(processFile(console(), path("none.wav"), path("o3.wav"), false, 64, refuse),
            kExitFailure);
  // rfind with position 0 matches only at the start, so the message may go on with a reason after
  // the path.
  EXPECT_EQ(err.str().rfind("tool: cannot read " + path("none.wav"), 0), 0u) << err.str();
  EXPECT_EQ(renders, 1) << "nothing is rendered without an input";
  EXPECT_EQ(out.str(), "");
}

TEST(Console, ViolationsAreReportedAndTurnOnlySuccessIntoTheirOwnCode)
{
  struct Case
  {
    const char* name;
    int code;
    std::vector<std::string> violations;
    int exitCode;
    const char* messages;
  };
  const Case kCases[] = {
      {"clean success", kExitOk, {}, kExitOk, ""},
      {"success with violations",
       kExitOk,
       {"endEdit without beginEdit", "ModuleExit returned false"},
       kExitViolation,
       "tool: protocol violation: endEdit without beginEdit\n"
       "tool: protocol violation: ModuleExit returned false\n"},
      {"failure keeps its code",
       kExitFailure,
       {"x"},
       kExitFailure,
       "tool: protocol violation: x\n"},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    std::ostringstream out, err;
    const Console console{"tool", out, err};
    const int exitCode = runLogged(console, [&](CallLog& log) {
      // An ordinary record must print nothing: the clean row expects an empty error stream
      // although this call is logged.
      log.record("call");
      for (const auto& v : c.violations) log.violation(v);
      return c.code;
    });
    EXPECT_EQ(exitCode, c.exitCode);
    EXPECT_EQ(err.str(), c.messages);
    EXPECT_EQ(out.str(), "");
  }
  std::ostringstream out, err;
  // fail both prints the message and returns the failure code, so a command can report and return
  // in one statement.
  EXPECT_EQ(Console({"vst3host", out, err}).fail("cannot write x.bin"), kExitFailure);
  EXPECT_EQ(err.str(), "vst3host: cannot write x.bin\n");
}

}  // namespace
