#pragma once
// The song a test host plays a plug-in in: tempo, time signature, whether the transport runs and
// where the render starts, and the positions each block of a render is at. Both hosts hand the
// plug-in these positions in their format's own terms, so they play it the same song position.

#include <cstdint>

namespace hostkit {

struct Transport
{
  double tempo = 120.0;  // BPM
  std::int32_t timeSigNumerator = 4;
  std::int32_t timeSigDenominator = 4;
  bool playing = false;
  double songPosition = 0.0;  // quarter notes at the first sample
};

// Where a block starts.
struct TransportPosition
{
  std::int64_t projectSamples = 0;     // the song position in samples
  std::int64_t continuousSamples = 0;  // samples since the render start, playing or not
  double projectMusic = 0.0;           // the song position in quarter notes
  double barStartMusic = 0.0;          // the start of its bar, in quarter notes
};

// The position of the block starting `elapsed` samples after the render start: the song position
// and its bar advance only while playing; continuous time always advances. Positions are computed
// from the sample count, not accumulated, so they do not drift over long renders.
TransportPosition positionAt(const Transport& transport, double sampleRate, std::int64_t elapsed);

// A tempo above 0, a time signature of at least 1/1 and a finite song position.
bool validTransport(const Transport& transport);

}  // namespace hostkit
