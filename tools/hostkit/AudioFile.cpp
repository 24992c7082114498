/*
 * Moves whole audio files between disk and AudioData through libsndfile. The library transfers
 * interleaved frames while AudioData keeps one vector per channel, so both directions go through a
 * chunk buffer of 8192 frames and rearrange the samples there. Failures return false with a
 * message in error, and each return after a successful open closes the handle first.
 */
#include "tools/hostkit/AudioFile.h"

#include <sndfile.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace hostkit {

namespace {

constexpr int kMaxChannels = 64;
constexpr sf_count_t kChunkFrames = 8192;

SNDFILE* openFile(const std::string& path, int mode, SF_INFO& info)
{
#if defined(_WIN32)
  // The path is UTF-8; opening it through the wide-character call keeps non-ASCII names working on
  // Windows.
  return sf_wchar_open(std::filesystem::u8path(path).wstring().c_str(), mode, &info);
#else
  return sf_open(path.c_str(), mode, &info);
#endif
}

}  // namespace

bool readAudioFile(const std::string& path, AudioData& out, std::string& error)
{
  SF_INFO info{};
  SNDFILE* file = openFile(path, SFM_READ, info);
  if (file == nullptr)
  {
    error = "cannot read " + path + ": " + sf_strerror(nullptr);
    return false;
  }
  // Checked before out is touched, so a rejected file leaves the caller's data as it was. A
  // decoding error further down does not: out then holds the samples read so far.
  if (info.channels < 1 || info.channels > kMaxChannels || info.samplerate <= 0)
  {
    sf_close(file);
    error = path + ": unsupported channel count or sample rate";
    return false;
  }
  const auto channels = static_cast<std::size_t>(info.channels);
  out.sampleRate = info.samplerate;
  out.channels.assign(channels, {});
  for (auto& ch : out.channels) ch.reserve(static_cast<std::size_t>(info.frames));
  std::vector<double> chunk(static_cast<std::size_t>(kChunkFrames) * channels);
  for (;;)
  {
    const sf_count_t got = sf_readf_double(file, chunk.data(), kChunkFrames);
    if (got <= 0) break;
    // Sample c of frame f sits at f * channels + c: in stereo, frame 3's second channel is
    // chunk[7].
    for (sf_count_t f = 0; f < got; ++f)
      for (std::size_t c = 0; c < channels; ++c)
        out.channels[c].push_back(chunk[static_cast<std::size_t>(f) * channels + c]);
  }
  // The loop ends alike at end of file and on a read error; only the error code tells them apart,
  // and it must be fetched while the handle is still open.
  const int err = sf_error(file);
  sf_close(file);
  if (err != SF_ERR_NO_ERROR)
  {
    error = path + ": " + sf_error_number(err);
    return false;
  }
  return true;
}

bool writeWavFile(const std::string& path, const AudioData& in, bool doublePrecision,
                  std::string& error)
{
  if (in.channels.empty() || in.channels.size() > static_cast<std::size_t>(kMaxChannels))
  {
    error = "nothing to write: no channels";
    return false;
  }
  SF_INFO info{};
  info.samplerate = static_cast<int>(in.sampleRate);
  info.channels = static_cast<int>(in.channels.size());
  info.format = SF_FORMAT_WAV | (doublePrecision ? SF_FORMAT_DOUBLE : SF_FORMAT_FLOAT);
  SNDFILE* file = openFile(path, SFM_WRITE, info);
  if (file == nullptr)
  {
    error = "cannot write " + path + ": " + sf_strerror(nullptr);
    return false;
  }
  // libsndfile adds a PEAK chunk with the current time to float files by default, which
  // would make two renders of the same input differ; the chunk is optional, so leave it out.
  sf_command(file, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
  const std::size_t channels = in.channels.size();
  const auto frames = static_cast<sf_count_t>(in.frames());
  std::vector<double> chunk(static_cast<std::size_t>(kChunkFrames) * channels);
  bool ok = true;
  for (sf_count_t pos = 0; pos < frames && ok; pos += kChunkFrames)
  {
    // The last chunk may be short: 20000 frames go out as 8192, 8192 and 3616.
    const sf_count_t n = std::min(kChunkFrames, frames - pos);
    for (sf_count_t f = 0; f < n; ++f)
      for (std::size_t c = 0; c < channels; ++c)
        chunk[static_cast<std::size_t>(f) * channels + c] =
            in.channels[c][static_cast<std::size_t>(pos + f)];
    ok = sf_writef_double(file, chunk.data(), n) == n;
  }
  if (!ok) error = "cannot write " + path + ": " + sf_strerror(file);
  // Closing can fail too, so its result counts, but an earlier write error keeps its own message.
  if (sf_close(file) != 0 && ok)
  {
    error = "cannot finish " + path;
    ok = false;
  }
  return ok;
}

}  // namespace hostkit
