#pragma once

// The host's transport as the plug-in sees it. Positions are -1 until the host reports them.
// The VST3 binding fills it from the last process context, the AAX binding from the transport.
struct IHostTimeInfo
{
  double mTempo = 120.0;      // beats per minute
  double mSamplePos = -1.0;   // project time in samples
  double mPPQPos = -1.0;      // project time in quarter notes
  double mLastBar = -1.0;     // start of the last bar, in quarter notes
  double mCycleStart = -1.0;  // in quarter notes
  double mCycleEnd = -1.0;    // in quarter notes
  int mNumerator = 4;
  int mDenominator = 4;
  bool mTransportIsRunning = false;
  bool mTransportLoopEnabled = false;
};
