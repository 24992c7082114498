#pragma once

#include <cstdint>

// One "inputs-outputs" pair of the plug-in's channel-I/O text, such as 2-2 in "1-1 2-2".
struct IChannelIOPair
{
  int32_t mIn = 0;
  int32_t mOut = 0;
};
