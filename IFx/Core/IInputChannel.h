#pragma once

#include "IFx/Core/IGrowBuffer.h"
#include "IFx/Core/IGrowString.h"

// One input channel of the plug-in: whether the host connected it, its place in the base's
// input pointer array, and the scratch buffer that holds converted 32-bit input (and stands in
// for the channel while it is disconnected).
struct IInputChannel
{
  bool mConnected = false;
  double** mDest = nullptr;  // this channel's place in IFxBase::mInputPointers
  IGrowBuffer mScratchBuf{IGrowBuffer::kDefaultGranularity};  // mBlockSize doubles
  IGrowString mLabel{IGrowString::kDefaultGranularity};

  double* Scratch() const { return static_cast<double*>(mScratchBuf.Get()); }
};
