#pragma once
// Audio as the test hosts hold it between files and plug-ins: planar, in double precision (16-,
// 24- and 32-bit file samples convert to it exactly).

#include <cstdint>
#include <vector>

namespace hostkit {

struct AudioData
{
  double sampleRate = 44100.0;
  std::vector<std::vector<double>> channels;
  std::int64_t frames() const
  {
    return channels.empty() ? 0 : static_cast<std::int64_t>(channels[0].size());
  }
};

}  // namespace hostkit
