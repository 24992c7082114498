/*
 * Wraps the host's render and restore functions in file reading, writing and reporting. Each
 * command stops at its first failure, sends the reason through Console::fail and returns that exit
 * code; the summary line is printed only after all the work succeeded.
 */
#include "tools/hostkit/FileCommands.h"

#include <fstream>

#include "tools/hostkit/AudioFile.h"

namespace hostkit {

namespace {
// State files are a few hundred bytes; anything this large is not one.
constexpr std::streamoff kMaxStateFileBytes = 64 << 20;
}  // namespace

int processFile(const Console& console, const std::string& input, const std::string& output,
                bool doublePrecision, std::int32_t blockSize, const RenderFunction& render)
{
  std::string error;
  AudioData in, result;
  // The || chain fixes the order: render runs only on audio that was read, and the output is
  // written only after a successful render. Whichever step fails leaves its message in the shared
  // error.
  if (!readAudioFile(input, in, error) || !render(in, result, error) ||
      !writeWavFile(output, result, doublePrecision, error))
    return console.fail(error);
  console.out << "processed " << result.frames() << " frames, " << result.channels.size()
              << " channel(s), " << number(result.sampleRate) << " Hz, "
              << (doublePrecision ? 64 : 32) << "-bit, blocks of " << blockSize << "\n";
  return kExitOk;
}

int saveStateFile(const Console& console, const std::string& path,
                  const std::vector<std::uint8_t>& state)
{
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(state.data()),
             static_cast<std::streamsize>(state.size()));
  // Closing flushes the buffer, so the one test after it covers a failed open, write or flush.
  file.close();
  if (!file) return console.fail("cannot write " + path);
  console.out << "saved " << state.size() << " bytes\n";
  return kExitOk;
}

int restoreStateFile(const Console& console, const std::string& path,
                     const RestoreFunction& restore)
{
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  // The file was opened at its end, so the position is its size; -1 stands for a failed open.
  const std::streamoff size = file ? static_cast<std::streamoff>(file.tellg()) : -1;
  // An empty file passes and gives restore an empty state. A size above 0 can only get here by
  // exceeding the limit, hence the longer message.
  if (size < 0 || size > kMaxStateFileBytes)
    return console.fail("cannot read " + path + (size > 0 ? " (too large for a state)" : ""));
  std::vector<std::uint8_t> state(static_cast<std::size_t>(size));
  file.seekg(0);
  file.read(reinterpret_cast<char*>(state.data()), static_cast<std::streamsize>(size));
  if (!file) return console.fail("cannot read " + path);
  std::string error;
  if (!restore(state, error)) return console.fail(error);
  console.out << "restored " << state.size() << " bytes\n";
  return kExitOk;
}

}  // namespace hostkit
