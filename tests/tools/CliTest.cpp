// The vst3host command line against the fixture bundle: its files match an in-process run
// bit for bit, repeated runs are identical, state survives save-state/restore-state, and
// failures give the documented exit codes.

#if !defined(_WIN32)
#include <sys/wait.h>
#endif

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <thread>

#include "HostTestSupport.h"
#include "tools/hostkit/AudioFile.h"
#include "tools/vst3host/Commands.h"

using namespace hostkit;
using namespace vst3host;
using namespace vst3host::testing;

namespace {

namespace fs = std::filesystem;

// Each test builds a command line, runs the vst3host executable through runCli and judges it by
// exit code, captured text and the files it leaves behind. The Cli fixture gives each test its own
// folder: inputs are written there, passed to the tool as quoted paths, and its outputs are read
// back from the same place. The bit-for-bit test also renders in-process on an instance from
// FixtureHost and takes that result as the reference.
struct CliRun
{
  // Stays -1 when the pipe cannot be opened or, outside Windows, when the child is ended by a
  // signal, so neither case can pass for a real exit status of 0 to 255.
  int exitCode = -1;
  std::string output;  // stdout and stderr
};

#if defined(_WIN32)
std::string quoted(const std::string& s) { return "\"" + s + "\""; }
#else
// Single quotes keep the shell from expanding anything inside a path. The text is not escaped, so
// s must not contain an apostrophe.
std::string quoted(const std::string& s) { return "'" + s + "'"; }
#endif

CliRun runCli(const std::string& args)
{
  CliRun r;
  // The pipe carries only stdout, so stderr is folded into it; the failure test can then find a
  // message whichever stream it went to.
  std::string command = quoted(ZT_VST3HOST_EXE) + " " + args + " 2>&1";
#if defined(_WIN32)
  command = "\"" + command + "\"";  // cmd.exe strips one pair of outer quotes
  FILE* pipe = _popen(command.c_str(), "rb");
#else
  FILE* pipe = popen(command.c_str(), "r");
#endif
  if (pipe == nullptr) return r;
  char buf[4096];
  std::size_t n = 0;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) r.output.append(buf, n);
#if defined(_WIN32)
  r.exitCode = _pclose(pipe);
#else
  // Must come after the read loop has reached end of file, since a pipe closed earlier could break
  // the child's writes. pclose waits for the child and returns a wait status, not the exit code,
  // so the macros have to unpack it.
  const int status = pclose(pipe);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
  return r;
}

// Reads the raw bytes of a file. One that cannot be opened gives an empty vector rather than an
// error, so callers also check the size.
std::vector<char> fileBytes(const fs::path& p)
{
  std::ifstream f(p, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

class Cli : public FixtureHost
{
protected:
  void SetUp() override
  {
    FixtureHost::SetUp();
    // A skip or fatal failure inside the base SetUp only leaves that function, so it has to be
    // checked here. Returning early keeps dir empty, which TearDown takes to mean that there is
    // nothing to remove.
    if (IsSkipped() || HasFatalFailure()) return;
    dir =
        freshTempDir("vst3host-cli-" +
                     std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  }
  void TearDown() override
  {
    if (!dir.empty()) fs::remove_all(dir);
    FixtureHost::TearDown();
  }
  std::string path(const char* name) const { return (dir / name).string(); }
  std::string bundle() const { return quoted(kFixtureBundle); }

  fs::path dir;
};

TEST_F(Cli, ProcessWritesWhatTheLibraryRendersBitForBit)
{
  struct Case
  {
    const char* name;
    const char* options;
    RenderSettings settings;
  };
  // These settings must say the same as the option strings in the cases below: --param fills
  // initial, --automate fills automation, and Transport lists tempo, time signature, playing and
  // song position. Change one side and the other has to follow.
  RenderSettings automated;
  automated.blockSize = 256;
  automated.initial = {{kGainId, 0.3}};
  // In blocks of 256, sample 1000 falls into block 3 (768 to 1023) and sample 3000 into block 11
  // (2816 to 3071), so the run has a gain change followed by a bypassed tail.
  automated.automation = {{kGainId, 1000, 0.9}, {kBypassId, 3000, 1.0}};
  automated.transport = Transport{98.0, 4, 4, true, 8.0};
  RenderSettings wide = automated;
  wide.use64 = true;
  const std::vector<Case> cases = {
      {"defaults", "", RenderSettings{}},
      {"automated 32-bit",
       "--param 0=0.3 --automate 0@1000=0.9 --automate 1@3000=1 --block 256 --tempo 98 "
       "--playing --song-pos 8",
       automated},
      {"automated 64-bit",
       "--param 0=0.3 --automate 0@1000=0.9 --automate 1@3000=1 --block 256 --tempo 98 "
       "--playing --song-pos 8 --64bit",
       wide},
  };
  // 5000 frames are 19 blocks of 256 and a last one of 136, so the automated cases also cover a
  // short final block.
  const AudioData in = noise(5000, 2, 99);
  std::string error;
  ASSERT_TRUE(writeWavFile(path("in.wav"), in, false, error)) << error;
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    const CliRun run = runCli("process " + bundle() + " " + quoted(path("in.wav")) + " " +
                              quoted(path("out.wav")) + " " + c.options);
    ASSERT_EQ(run.exitCode, kExitOk) << run.output;
    AudioData fromCli;
    ASSERT_TRUE(readAudioFile(path("out.wav"), fromCli, error)) << error;
    // Each command runs in a new process, so the reference needs a new instance too; parameter
    // values left by the previous case could otherwise leak into it.
    auto instance = create();
    ASSERT_NE(instance, nullptr);
    // The reference takes its input from memory while the tool reads it from in.wav, so exact
    // equality also requires that writing and reading the files loses nothing.
    const AudioData expected = renderOrFail(*instance, c.settings, in);
    EXPECT_EQ(fromCli.sampleRate, 44100.0);
    EXPECT_EQ(fromCli.channels, expected.channels) << "seed 99";
  }
}

TEST_F(Cli, RepeatedRunsWriteIdenticalFiles)
{
  const AudioData in = noise(3 * 44100, 2, 5);
  std::string error;
  ASSERT_TRUE(writeWavFile(path("in.wav"), in, false, error)) << error;
  // The %s is a plain marker that the loop replaces with the output path; the string is never used
  // as a printf format.
  const std::string args = "process " + bundle() + " " + quoted(path("in.wav")) +
                           " %s --param 0=0.7 " +
                           "--automate 0@22050=0.2 --automate 1@88200=1 --playing --block 333";
  for (const char* out : {"a.wav", "b.wav"})
  {
    // Runs a wall-clock second apart: nothing time-dependent may reach the file.
    if (std::string(out) == "b.wav") std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    std::string a = args;
    a.replace(a.find("%s"), 2, quoted(path(out)));
    const CliRun run = runCli(a);
    ASSERT_EQ(run.exitCode, kExitOk) << run.output;
  }
  const auto a = fileBytes(path("a.wav"));
  // Two unreadable files would compare equal as empty vectors, so the size is checked as well:
  // 132300 frames * 2 channels * 4 bytes = 1058400 bytes of samples, and the header makes the file
  // larger than that.
  EXPECT_GT(a.size(), static_cast<std::size_t>(3 * 44100 * 2 * 4));
  EXPECT_EQ(a, fileBytes(path("b.wav")));
}

TEST_F(Cli, SaveStateThenRestoreStatePrintsTheSavedValues)
{
  const CliRun save = runCli("save-state " + bundle() + " " + quoted(path("s.bin")) +
                             " --param 0=0.25 --param 1=1");
  ASSERT_EQ(save.exitCode, kExitOk) << save.output;
  // The state is an 8-byte gain followed by a 4-byte bypass flag.
  EXPECT_EQ(fileBytes(path("s.bin")).size(), 12u);
  // This is a new process, so the saved values can reach it only through s.bin.
  const CliRun restore = runCli("restore-state " + bundle() + " " + quoted(path("s.bin")));
  ASSERT_EQ(restore.exitCode, kExitOk) << restore.output;
  // The space after 0.25 ends the number, so a value such as 0.251 would not match.
  EXPECT_NE(restore.output.find("id 0 \"Gain\" 0.25 "), std::string::npos) << restore.output;
  EXPECT_NE(restore.output.find("id 1 \"Bypass\" 1 \"On\""), std::string::npos) << restore.output;
}

TEST_F(Cli, FailuresGiveExitCodesAndMessages)
{
  // The temporary stream is closed at the end of this statement, so the three bytes are on disk
  // before the tool runs. A full state has 12.
  std::ofstream(path("short.bin"), std::ios::binary) << "abc";
  const AudioData in = noise(100, 2, 1);
  std::string error;
  ASSERT_TRUE(writeWavFile(path("in.wav"), in, false, error)) << error;
  struct Case
  {
    const char* name;
    std::string args;
    int exitCode;
    const char* message;
  };
  const std::vector<Case> cases = {
    {"no arguments at all prints usage", "", kExitOk, "usage:"},
    {"unknown command", "convert " + bundle(), kExitUsage, "unknown command"},
    {"missing bundle", "list " + quoted(path("Nope.vst3")), kExitFailure, "does not exist"},
    {"missing input file",
     "process " + bundle() + " " + quoted(path("none.wav")) + " " + quoted(path("o.wav")),
     kExitFailure, "cannot read"},
    {"unknown parameter",
     "process " + bundle() + " " + quoted(path("in.wav")) + " " + quoted(path("o.wav")) +
         " --param 5=0.5",
     kExitFailure, "no parameter with id 5"},
    {"value out of range", "save-state " + bundle() + " " + quoted(path("s.bin")) + " --param 0=2",
     kExitFailure, "0..1"},
    {"truncated state", "restore-state " + bundle() + " " + quoted(path("short.bin")), kExitFailure,
     "refused the state"},
#if defined(_WIN32) || defined(ZT_VST3HOST_COCOA)
    {"a plug-in without an editor", "screenshot " + bundle() + " " + quoted(path("e.png")),
     kExitFailure, "offers no editor view"},
#else
    {"screenshots need Windows", "screenshot " + bundle() + " " + quoted(path("e.png")),
     kExitFailure, "Windows build of vst3host"},
#endif
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    const CliRun run = runCli(c.args);
    // These checks are not fatal, so one run reports each failing case instead of stopping at the
    // first.
    EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
  }
}

}  // namespace
