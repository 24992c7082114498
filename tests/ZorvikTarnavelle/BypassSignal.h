#pragma once
// A signal for the bypass's null tests: every kind of sample a host can hand over (subnormal,
// normal, zero and negative zero, both signs), and a bit-for-bit comparison of two renders.

#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/hostkit/AudioData.h"

namespace zorviktest {

// `frames` frames of stereo at 48 kHz cycling through the kinds of samples: 32-bit subnormals
// (the smallest, mid-range and the largest below FLT_MIN) and, with `doubles`, 64-bit subnormals
// too, each of both signs, then normal samples, 0.0 and -0.0. Every value is exact in the
// render's sample type.
inline hostkit::AudioData SamplesOfEveryKind(std::int64_t frames, bool doubles)
{
  std::vector<double> kinds = {FLT_TRUE_MIN, 1000 * FLT_TRUE_MIN,
                               FLT_MIN / 2,  FLT_MIN - FLT_TRUE_MIN,
                               0.5,          -0.25f,
                               FLT_MIN,      1.0,
                               0.0,          -0.0,
                               1e-3f,        -0.999f};
  for (std::size_t i = 0, n = kinds.size(); i < 4 && i < n; ++i) kinds.push_back(-kinds[i]);
  if (doubles)
  {
    for (const double d : {DBL_TRUE_MIN, 12345 * DBL_TRUE_MIN, DBL_MIN / 3, DBL_MIN - DBL_TRUE_MIN})
    {
      kinds.push_back(d);
      kinds.push_back(-d);
    }
  }
  hostkit::AudioData a;
  a.sampleRate = 48000.0;
  a.channels.assign(2, std::vector<double>(static_cast<std::size_t>(frames)));
  for (std::size_t c = 0; c < 2; ++c)
    for (std::size_t i = 0; i < a.channels[c].size(); ++i)
      a.channels[c][i] = kinds[(i * 7 + c * 3) % kinds.size()];
  return a;
}

// The number of subnormal samples in a signal, in the given sample type.
inline std::size_t SubnormalCount(const hostkit::AudioData& a, bool doubles)
{
  std::size_t n = 0;
  for (const auto& channel : a.channels)
    for (const double x : channel)
      n += (doubles ? (x != 0.0 && x > -DBL_MIN && x < DBL_MIN)
                    : (x != 0.0 && x > -FLT_MIN && x < FLT_MIN));
  return n;
}

// Empty when both signals hold the same bits; else where the first difference is.
inline std::string FirstBitDifference(const hostkit::AudioData& a, const hostkit::AudioData& b)
{
  if (a.channels.size() != b.channels.size()) return "channel counts differ";
  for (std::size_t c = 0; c < a.channels.size(); ++c)
  {
    if (a.channels[c].size() != b.channels[c].size()) return "lengths differ";
    for (std::size_t i = 0; i < a.channels[c].size(); ++i)
      if (std::memcmp(&a.channels[c][i], &b.channels[c][i], sizeof(double)) != 0)
      {
        char text[96];
        std::snprintf(text, sizeof(text), "channel %zu, sample %zu: %a against %a", c, i,
                      a.channels[c][i], b.channels[c][i]);
        return text;
      }
  }
  return "";
}

}  // namespace zorviktest
