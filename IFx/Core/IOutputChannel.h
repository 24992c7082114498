#pragma once

#include "IFx/Core/IGrowBuffer.h"
#include "IFx/Core/IGrowString.h"

// One output channel of the plug-in: connection flag, its place in the base's output pointer
// array, the host's 32-bit destination of the current block (when the block is 32-bit), and the
// scratch buffer the plug-in writes into before the conversion back to 32 bits.
struct IOutputChannel
{
  bool mConnected = false;
  double** mDest = nullptr;  // this channel's place in IFxBase::mOutputPointers
  float* mFDest = nullptr;   // host 32-bit buffer of the current block, or null
  IGrowBuffer mScratchBuf{IGrowBuffer::kDefaultGranularity};  // mBlockSize doubles
  IGrowString mLabel{IGrowString::kDefaultGranularity};

  double* Scratch() const { return static_cast<double*>(mScratchBuf.Get()); }
};
