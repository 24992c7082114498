#pragma once
// Audio files for the test hosts, through libsndfile. Reading accepts whatever libsndfile
// reads (WAV in practice) and converts to double exactly for 8- to 32-bit samples. Writing
// makes a WAV file of 32-bit float, or 64-bit float for double-precision output, so the
// plug-in's samples are stored without rounding.

#include <string>

#include "tools/hostkit/AudioData.h"

namespace hostkit {

// [main thread]
bool readAudioFile(const std::string& path, AudioData& out, std::string& error);
bool writeWavFile(const std::string& path, const AudioData& in, bool doublePrecision,
                  std::string& error);

}  // namespace hostkit
