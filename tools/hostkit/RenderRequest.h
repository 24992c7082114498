#pragma once
// What both hosts check before they render a file through a plug-in, with the messages they give.

#include <cstdint>
#include <string>

#include "tools/hostkit/AudioData.h"
#include "tools/hostkit/Transport.h"

namespace hostkit {

// Far above the block size any host asks for.
constexpr std::int32_t kMaxBlockSize = 1 << 16;

// Input channels of one length, a block size of 1..kMaxBlockSize and a valid transport. False
// with the message in error.
bool checkRenderRequest(const AudioData& in, std::int32_t blockSize, const Transport& transport,
                        std::string& error);

// A parameter value in 0..1 (not NaN). False with the message in error.
bool checkNormalized(double value, std::string& error);

}  // namespace hostkit
