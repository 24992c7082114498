#pragma once
// The file side of the commands both hosts have: process (audio file in, audio file out) and
// save-state / restore-state (the plug-in's state as a file of its bytes). The plug-in side comes
// from the host, as a function; what they print and the messages they give are the same.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/hostkit/AudioData.h"
#include "tools/hostkit/Console.h"

namespace hostkit {

using RenderFunction = std::function<bool(const AudioData& in, AudioData& out, std::string& error)>;
using RestoreFunction =
    std::function<bool(const std::vector<std::uint8_t>& state, std::string& error)>;

// [main thread] Reads the audio file `input`, renders it and writes the result to `output`, a WAV
// file of 32-bit float (64-bit with doublePrecision); prints "processed N frames, C channel(s),
// R Hz, B-bit, blocks of K".
int processFile(const Console& console, const std::string& input, const std::string& output,
                bool doublePrecision, std::int32_t blockSize, const RenderFunction& render);

// [main thread] Writes the state's bytes to the file at path; prints "saved N bytes".
int saveStateFile(const Console& console, const std::string& path,
                  const std::vector<std::uint8_t>& state);

// [main thread] Reads the file at path (refusing one far larger than any state), hands its bytes
// to restore and prints "restored N bytes".
int restoreStateFile(const Console& console, const std::string& path,
                     const RestoreFunction& restore);

}  // namespace hostkit
