/*
 * Computes where a block lies in the song from the samples elapsed.
 */
#include "tools/hostkit/Transport.h"

#include <cmath>

namespace hostkit {

TransportPosition positionAt(const Transport& t, double sampleRate, std::int64_t elapsed)
{
  TransportPosition p;
  const std::int64_t played = t.playing ? elapsed : 0;  // a stopped transport stays put
  const double startSamples = t.songPosition * 60.0 / t.tempo * sampleRate;
  p.projectSamples = static_cast<std::int64_t>(std::llround(startSamples)) + played;
  p.continuousSamples = elapsed;
  // At 120 BPM and 48000 Hz, 24000 played samples add 1 quarter note.
  p.projectMusic = t.songPosition + static_cast<double>(played) * t.tempo / (60.0 * sampleRate);
  // 6/8 gives bars of 3 quarter notes.
  const double barLength = 4.0 * t.timeSigNumerator / t.timeSigDenominator;  // in quarter notes
  // floor rounds down below zero too: in 4/4, position -1 lies in the bar starting at -4.
  p.barStartMusic = std::floor(p.projectMusic / barLength) * barLength;
  return p;
}

bool validTransport(const Transport& t)
{
  return t.tempo > 0.0 && std::isfinite(t.tempo) && t.timeSigNumerator >= 1 &&
         t.timeSigDenominator >= 1 && std::isfinite(t.songPosition);
}

}  // namespace hostkit
